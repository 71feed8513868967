// lang/ecmascript/builtins/ES_FunctionPrototype.cpp
// Function.prototype's methods: the source text of a function, and calls with a chosen this and arguments.
#include "lang/ecmascript/builtins/ES_FunctionPrototype.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cmath>

namespace {
// Phase of call and apply once the called function has completed.
constexpr int kCalled = 1;
// The most arguments apply passes on from its argument list.
constexpr double kMaxApplyArguments = 65536;

int FunctionToString(ES_Context* context, JS_State&, JS_State& state, int)
{
    ES_Object* self = context->ThisObject();
    if (!self->IsFunction())
        return ES_Fail(context, "Function.toString() attempted on non-function object");
    JS_Value value;
    value.SetString(ES_StringBuffer::Make(""));
    if (ES_StringBuffer* text = value.GetString())
        self->AppendSourceText(*text);
    return ES_ReturnValue(state, value);
}

// The this of the called function: the global object for a missing,
// undefined or null thisArg, otherwise thisArg as an object. 0 after an
// error was reported.
int NewThis(ES_Context* context, const JS_State& caller, JS_Value& result)
{
    const JS_Value& this_argument = ES_Argument(caller, 0);
    if (this_argument.IsUndefined() || this_argument.IsNull()) {
        result.SetObject(context->global_object);
        return 1;
    }
    if (!ToObject(this_argument, context, result)) {
        ES_ReportError(context, "couldn't convert thisArg to object");
        return 0;
    }
    return 1;
}

// Pushes the new this and the Call state; the arguments are already this
// state's values.
int StartCall(ES_Context* context, ES_Object* function, const JS_Value& new_this)
{
    if (!context->PushThisObject(new_this.GetObject()))
        return ES_Fail(context, "out of memory");
    if (!context->PushFunction(ES_KIND_CALL, function)) {
        context->PopThisObject();
        return ES_Fail(context, "out of memory");
    }
    return kCalled;
}

// The called function has completed: its status (a returned value is on
// top of this state's values) is the method's own.
int FinishCall(ES_Context* context, JS_State& state)
{
    context->PopThisObject();
    return state.child_status;
}

int FunctionCall(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    if (state.phase == kCalled)
        return FinishCall(context, state);
    ES_Object* function = context->ThisObject();
    JS_Value new_this;
    if (!NewThis(context, caller, new_this))
        return ES_ERROR;
    for (uint32_t i = 1; i < ES_ArgumentCount(caller); ++i)
        if (!state.values.Push(caller.values[i]))
            return ES_Fail(context, "out of memory");
    return StartCall(context, function, new_this);
}

int FunctionApply(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    if (state.phase == kCalled)
        return FinishCall(context, state);
    ES_Object* function = context->ThisObject();
    JS_Value new_this;
    if (!NewThis(context, caller, new_this))
        return ES_ERROR;
    const JS_Value& array = ES_Argument(caller, 1);
    // A missing, undefined or null argArray passes no arguments.
    if (ES_ArgumentCount(caller) >= 2 && !array.IsUndefined() && !array.IsNull()) {
        if (!array.IsObject())
            return ES_Fail(context, "argArray is not array");
        ES_Object* elements = array.GetObject();
        JS_Value length;
        ES_Object::GetByText(elements, "length", length, elements);
        double n = length.IsNumber() ? ES_RoundHalfEven(length.GetNumber()) : 0;
        if (!(n > 0))
            n = 0;
        // A length such as 1e9 would otherwise copy that many values before
        // the call even starts.
        if (n > kMaxApplyArguments)
            return ES_Fail(context, "too many arguments", ES_RANGE_ERROR);
        for (uint32_t i = 0; double(i) < n && i < UINT32_MAX; ++i) {
            JS_Value element;
            elements->GetIndex(i, element, elements);
            if (!state.values.Push(element))
                return ES_Fail(context, "out of memory");
        }
    }
    return StartCall(context, function, new_this);
}
}  // namespace

const ES_BuiltinSpec ES_FunctionPrototype::kMethods[] = {
    {"toString", FunctionToString, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"apply", FunctionApply, 2, -1, ES_BUILTIN_DONT_ENUM},
    {"call", FunctionCall, 1, -1, ES_BUILTIN_DONT_ENUM},
};
const uint32_t ES_FunctionPrototype::kMethodCount = sizeof kMethods / sizeof kMethods[0];

ES_FunctionPrototype::ES_FunctionPrototype(ES_Object* owner, ES_Object* object_prototype, JS_Identifier* name)
    : ES_ScriptFunction(owner, object_prototype, name)
{
}
