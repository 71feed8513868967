// lang/ecmascript/ast/expressions/binary/AST_NumericExpression.cpp
// The numeric binary operators: both operands to primitives with hint Number, then to numbers.
#include "lang/ecmascript/ast/expressions/binary/AST_NumericExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Computes an arithmetic, shift or bitwise operator on two numbers. Evaluate keeps the operands in
// slots 0 and 1 and, unless both are numbers already, builds their primitives in slots 2 and 3,
// entering again at phase 3 or 4 after converting an object. One op index selects the operator,
// its text and its print level, so the two tables below must keep the same order.
void AST_NumericExpression::ApplyToNumbers(double l, double r, JS_Value& result) const
{
    result.SetNumber(ES_ApplyBinaryOperator(op, l, r));
}

bool AST_NumericExpression::EvaluatePure(ES_Context* context, JS_Value& value)
{
    double l, r;
    if (!PureNumbers(context, l, r))
        return false;
    value.SetNumber(ES_ApplyBinaryOperator(op, l, r));
    return true;
}

int AST_NumericExpression::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
    case 1:
    case 2:
        if (int r = EvaluateOperands(context, state))
            return r;
        if (v[0].IsNumber() && v[1].IsNumber()) {
            // Nothing to convert: the result (on top) is all that is used.
            v[1].SetNumber(ES_ApplyBinaryOperator(op, v[0].GetNumber(), v[1].GetNumber()));
            return ES_NORMAL_VALUE;
        }
        // The left object is converted before the right one, an order that scripts can observe
        // through valueOf.
        if (v[0].IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 0);
            return 3;
        }
        v.Push(v[0]);
        [[fallthrough]];
    case 3:
        if (v[1].IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 1);
            return 4;
        }
        v.Push(v[1]);
        [[fallthrough]];
    default:
        // Numbers are made only after both sides are primitives. For "6" * "7" the stack holds
        // "6", "7", "6", "7", and slot 3 then becomes 42.
        ToNumber(v[2]);
        ToNumber(v[3]);
        v[3].SetNumber(ES_ApplyBinaryOperator(op, v[2].GetNumber(), v[3].GetNumber()));
        return ES_NORMAL_VALUE;
    }
}

void AST_NumericExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    static const char* const texts[] = {" & ", " ^ ", " | ", " - ", " * ", " / ", " % ", " << ", " >> ", " >>> "};
    PrintOperator(buffer, op >= 0 && op <= 9 ? texts[op] : " ? ", place);
}

int AST_NumericExpression::PrintLevel() const
{
    static const int levels[] = {
        ES_PRINT_BIT_AND,        ES_PRINT_BIT_XOR,        ES_PRINT_BIT_OR, ES_PRINT_ADDITIVE, ES_PRINT_MULTIPLICATIVE,
        ES_PRINT_MULTIPLICATIVE, ES_PRINT_MULTIPLICATIVE, ES_PRINT_SHIFT,  ES_PRINT_SHIFT,    ES_PRINT_SHIFT};
    // An op outside the table gets the comma level, and PrintAt shows it as a question mark.
    return op >= 0 && op <= 9 ? levels[op] : ES_PRINT_COMMA;
}
