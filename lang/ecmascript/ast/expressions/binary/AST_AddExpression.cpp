// lang/ecmascript/ast/expressions/binary/AST_AddExpression.cpp
// Addition and string concatenation, "+" and "+=".
#include "lang/ecmascript/ast/expressions/binary/AST_AddExpression.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

namespace {
// How many values of statement steps hold the text: the completion values
// that blocks and loops keep (a loop of `s += t` keeps the text of the round
// before). They are only ever replaced or handed on, never read back as an
// older text while the statement runs.
uint32_t StatementHolders(ES_Context* context, const ES_StringBuffer* text)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < context->states.Size(); ++i) {
        const JS_State& step = context->states[i];
        if (step.kind != ES_KIND_STATEMENT)
            continue;
        for (uint32_t k = 0; k < step.values.Size(); ++k)
            if (step.values[k].IsString() && step.values[k].GetString() == text)
                ++n;
    }
    return n;
}

// `s += t` where the text of s is held only by the variable it is read from,
// by this step (the value read and its primitive copy) and by completion
// values: the text grows in place, and the put stores the same record back.
// A loop of += thus costs the length it builds, not its square. Any other
// holder keeps seeing its text unchanged, so then the result is a new record
// as for `s + t`.
bool AppendInPlace(ES_Context* context, NewStack<JS_Value>& v)
{
    const JS_Value& target = v[0];
    if (target.GetType() != JS_Value::IS_REFERENCE || !target.GetBase() || !v[1].IsString() || !v[3].IsString())
        return false;
    ES_StringBuffer* text = v[3].GetString();
    if (!text || v[1].GetString() != text || v[4].GetString() == text || text->RefCount() < 3)
        return false;
    JS_Property* entry = target.GetBase()->FindProperty(target.GetPropertyName());
    if (!entry || entry->IsReadOnly() || !entry->value.IsString() || entry->value.GetString() != text)
        return false;
    if (text->RefCount() != 3 + StatementHolders(context, text))
        return false;
    return text->Append(v[4].GetStringText(), v[4].GetStringLength()) != 0;
}
}  // namespace

bool AST_AddExpression::EvaluatePure(ES_Context* context, JS_Value& value)
{
    double l, r;
    if (!PureNumbers(context, l, r))
        return false;
    value.SetNumber(l + r);
    return true;
}

int AST_AddExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (int r = EvaluateTargetOperands(context, state, ES_KIND_TO_PRIMITIVE))
        return r;
    NewStack<JS_Value>& v = state.values;
    if (v[3].IsString() || v[4].IsString()) {
        ToString(v[3]);
        ToString(v[4]);
        if (uint64_t(v[3].GetStringLength()) + v[4].GetStringLength() > ES_StringBuffer::kMaxLength)
            return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "string too long");
        if (assign && AppendInPlace(context, v)) {
            v[4] = v[3];
            if (int r = ES_PutValueFailure(context, state, PutValue(v[0], context, v[4])))
                return r;
            return ES_NORMAL_VALUE;
        }
        ES_StringBuffer* joined = ES_StringBuffer::MakeJoined(v[3].GetStringText(), v[3].GetStringLength(),
                                                              v[4].GetStringText(), v[4].GetStringLength());
        if (joined && !joined->RawText()) {
            delete joined;
            joined = nullptr;
        }
        if (!joined) {
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        v[4].SetString(joined);
    } else {
        ToNumber(v[3]);
        ToNumber(v[4]);
        v[4].SetNumber(v[3].GetNumber() + v[4].GetNumber());
    }
    if (assign) {
        if (int r = ES_PutValueFailure(context, state, PutValue(v[0], context, v[4])))
            return r;
    }
    return ES_NORMAL_VALUE;
}

void AST_AddExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    if (assign)
        PrintAssignment(buffer, " += ", place);
    else
        PrintOperator(buffer, " + ", place);
}

int AST_AddExpression::PrintLevel() const
{
    return assign ? ES_PRINT_ASSIGN : ES_PRINT_ADDITIVE;
}
