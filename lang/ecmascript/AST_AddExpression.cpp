// lang/ecmascript/AST_AddExpression.cpp
// Addition, string concatenation and "+=", and the other compound assignments.
#include "lang/ecmascript/AST_AddExpression.h"

#include "lang/ecmascript/AST_CompoundAssignExpression.h"
#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_StringBuffer.h"

namespace {
// Steps shared by "+" and the compound assignments: evaluate the left
// (keeping its reference in value 0 and its value in value 1), the right
// (value 2), and the primitives of both (values 3 and 4). Returns a phase or
// a status, or 0 when values 3 and 4 are ready.
int EvaluateOperands(ES_Context *context, JS_State &state, AST_Expression *left, AST_Expression *right,
                     ES_StateKind hint)
{
    NewStack<JS_Value> &v = state.values;
    switch (state.phase) {
    case 0:
        context->PushExpression(left);
        return 1;
    case 1: {
        JS_Value value;
        if (!GetValue(v[0], context, value))
            return ES_ERROR;
        v.Push(value);
        context->PushExpression(right);
        return 2;
    }
    case 2:
        if (!GetValue(v[2], context))
            return ES_ERROR;
        if (v[1].IsObject()) {
            context->PushConversion(hint, 1);
            return 3;
        }
        v.Push(v[1]);
        [[fallthrough]];
    case 3:
        if (v[2].IsObject()) {
            context->PushConversion(hint, 2);
            return 4;
        }
        v.Push(v[2]);
        [[fallthrough]];
    default:
        return 0;
    }
}
}

int AST_AddExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (int r = EvaluateOperands(context, state, left, right, ES_KIND_TO_PRIMITIVE))
        return r;
    NewStack<JS_Value> &v = state.values;
    if (v[3].IsString() || v[4].IsString()) {
        ToString(v[3]);
        ToString(v[4]);
        ES_StringBuffer *joined = ES_StringBuffer::Make(v[3].GetStringText(), v[3].GetStringLength());
        if (joined && !joined->Append(v[4].GetStringText(), v[4].GetStringLength())) {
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
    if (assign && PutValue(v[0], context, v[4]) == 3)
        return ES_ERROR;
    return ES_NORMAL_VALUE;
}

void AST_AddExpression::Print(ES_StringBuffer &buffer)
{
    PrintOperator(buffer, assign ? " += " : " + ");
}

int AST_CompoundAssignExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (int r = EvaluateOperands(context, state, left, right, ES_KIND_TO_NUMBER_HINT))
        return r;
    NewStack<JS_Value> &v = state.values;
    ToNumber(v[3]);
    ToNumber(v[4]);
    v[4].SetNumber(ES_ApplyBinaryOperator(op, v[3].GetNumber(), v[4].GetNumber()));
    if (PutValue(v[0], context, v[4]) == 3)
        return ES_ERROR;
    return ES_NORMAL_VALUE;
}

void AST_CompoundAssignExpression::Print(ES_StringBuffer &buffer)
{
    static const char *const texts[] = {" &= ", " ^= ", " |= ", " -= ", " *= ", " /= ", " %= ", " <<= ", " >>= ", " >>>= "};
    PrintOperator(buffer, op >= 0 && op <= 9 ? texts[op] : " ?= ");
}
