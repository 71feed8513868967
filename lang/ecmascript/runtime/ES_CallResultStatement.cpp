// lang/ecmascript/runtime/ES_CallResultStatement.cpp
// How the bottom statement of a host's function call completes.
#include "lang/ecmascript/runtime/ES_CallResultStatement.h"

#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/JS_State.h"

#include <utility>

namespace {
// Set on the state once the result is in place.
constexpr int kResultReady = 1;
}  // namespace

ES_CallResultStatement* ES_CallResultStatement::Instance()
{
    static ES_CallResultStatement instance;
    return &instance;
}

int ES_CallResultStatement::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == kResultReady) {
        // The result came back as a string: keep only that.
        if (state.values.Size() > 0) {
            JS_Value newest = std::move(state.values.Top());
            state.values.Clear();
            state.values.Push(newest);
        }
        return ES_NORMAL_VALUE;
    }
    int status = state.child_status;
    if (status == ES_THROW || status == ES_ERROR)
        return ES_ERROR;
    if (status == ES_RETURN && state.values.Size() > 0) {
        if (!GetValue(state.values.Top(), context))
            return ES_ERROR;
    } else if (!state.values.Push(JS_Value())) {
        return ES_ERROR;
    }
    state.phase = kResultReady;
    return ES_NORMAL_VALUE;
}

void ES_CallResultStatement::PrintStatement(ES_StringBuffer&)
{
}
