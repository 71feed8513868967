// lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.cpp
// What the binary operators share: ownership of the operands, printing, and the numeric operator table.
#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

#include "lang/ecmascript/ast/expressions/primary/AST_LeafValue.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cmath>

AST_BinaryExpression::~AST_BinaryExpression()
{
    delete left;
    delete right;
}

void AST_BinaryExpression::PrintOperator(ES_StringBuffer& buffer, const char* operator_text, int place)
{
    const int level = PrintLevel();
    PrintOperand(buffer, left, level, place);
    buffer.Append(operator_text);
    PrintOperand(buffer, right, level + 1, place & ES_PLACE_NO_IN);
}

void AST_BinaryExpression::PrintAssignment(ES_StringBuffer& buffer, const char* operator_text, int place)
{
    PrintOperand(buffer, left, ES_PRINT_NEW, place);
    buffer.Append(operator_text);
    PrintOperand(buffer, right, ES_PRINT_ASSIGN, place & ES_PLACE_NO_IN);
}

int AST_BinaryExpression::EvaluateOperands(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
        if (!ES_FinishValueNow(context, state, left))
            return 1;
        [[fallthrough]];
    case 1:
        if (!GetValue(v[0], context))
            return ES_ERROR;
        if (!ES_FinishValueNow(context, state, right))
            return 2;
        [[fallthrough]];
    default:
        return GetValue(v[1], context) ? 0 : ES_ERROR;
    }
}

int AST_BinaryExpression::EvaluateTargetOperands(ES_Context* context, JS_State& state, uint32_t hint)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
        if (!ES_FinishChildNow(context, state, left))
            return 1;
        [[fallthrough]];
    case 1: {
        JS_Value value;
        if (!GetValue(v[0], context, value))
            return ES_ERROR;
        v.Push(value);
        if (!ES_FinishValueNow(context, state, right))
            return 2;
        [[fallthrough]];
    }
    case 2:
        if (!GetValue(v[2], context))
            return ES_ERROR;
        if (v[1].IsObject()) {
            context->PushConversion(ES_StateKind(hint), 1);
            return 3;
        }
        v.Push(v[1]);
        [[fallthrough]];
    case 3:
        if (v[2].IsObject()) {
            context->PushConversion(ES_StateKind(hint), 2);
            return 4;
        }
        v.Push(v[2]);
        [[fallthrough]];
    default:
        return 0;
    }
}

void AST_BinaryExpression::AllowNumbersAtOnce()
{
    auto plain = [](const AST_Expression* operand) {
        return operand && (operand->leaf_kind == ES_LEAF_NAME || operand->leaf_kind == ES_LEAF_LITERAL);
    };
    if (plain(left) && plain(right))
        number_steps = 5;
}

bool AST_BinaryExpression::PureNumbers(ES_Context* context, double& l, double& r)
{
    JS_Value a, b;
    if (!ES_PureValue(context, left, a) || !a.IsNumber() || !ES_PureValue(context, right, b) || !b.IsNumber())
        return false;
    l = a.GetNumber();
    r = b.GetNumber();
    return true;
}

void AST_BinaryExpression::ApplyToNumbers(double, double, JS_Value& result) const
{
    result.SetUndefined();
}

bool AST_BinaryExpression::EvaluateNumbersAtOnce(ES_Context* context, JS_State& parent)
{
    // The operator's start, the left operand's step and the step that reads
    // it, as EvaluateOperands runs them.
    context->step_budget -= 3;
    JS_Value l;
    ES_LeafValue(context, left, l);
    if (!GetValue(l, context)) {
        parent.child_status = ES_ERROR;
        return true;
    }
    // The right operand's step.
    --context->step_budget;
    JS_Value r;
    ES_LeafValue(context, right, r);
    if (l.IsNumber() && r.IsNumber()) {
        // The step that reads it and applies the operator.
        --context->step_budget;
        ApplyToNumbers(l.GetNumber(), r.GetNumber(), *parent.values.Append());
        parent.child_status = ES_NORMAL_VALUE;
        return true;
    }
    // Conversions (and the error of a right name not found) are the work of
    // that step: it runs in the operator's own state, as it would have.
    JS_State* own = context->PushExpression(this);
    if (own) {
        own->values.PushMoved(l);
        own->values.PushMoved(r);
        own->phase = 2;
        if (own->values.Size() == 2)
            return false;
        context->PopState();
    }
    ES_ReportError(context, "out of memory");
    parent.child_status = ES_ERROR;
    return true;
}

double ES_ApplyBinaryOperator(int op, double l, double r)
{
    // The arithmetic first and the 32-bit conversions only where the
    // operator takes them: `n - 1` pays for no integer conversion.
    switch (op) {
    case ES_OP_SUBTRACT:
        return l - r;
    case ES_OP_MULTIPLY:
        return l * r;
    case ES_OP_DIVIDE:
        return l / r;
    case ES_OP_REMAINDER:
        // Integers of 32 bits (the common case) by integer division; the
        // result takes the dividend's sign, also when it is zero.
        if (l >= -2147483648.0 && l <= 2147483647.0 && r >= -2147483648.0 && r <= 2147483647.0 && r != 0 &&
            l == double(int64_t(l)) && r == double(int64_t(r))) {
            int64_t m = int64_t(l) % int64_t(r);
            if (m == 0)
                return std::signbit(l) ? -0.0 : 0.0;
            return double(m);
        }
        return std::fmod(l, r);
    case ES_OP_BIT_AND:
        return double(JS_Value::Number(l).Int32() & JS_Value::Number(r).Int32());
    case ES_OP_BIT_XOR:
        return double(JS_Value::Number(l).Int32() ^ JS_Value::Number(r).Int32());
    case ES_OP_BIT_OR:
        return double(JS_Value::Number(l).Int32() | JS_Value::Number(r).Int32());
    case ES_OP_SHIFT_LEFT:
        return double(int32_t(uint32_t(JS_Value::Number(l).Int32()) << (JS_Value::Number(r).Uint32() & 31)));
    case ES_OP_SHIFT_RIGHT:
        return double(JS_Value::Number(l).Int32() >> (JS_Value::Number(r).Uint32() & 31));
    case ES_OP_SHIFT_RIGHT_UNSIGNED:
        return double(JS_Value::Number(l).Uint32() >> (JS_Value::Number(r).Uint32() & 31));
    default:
        return std::nan("");
    }
}
