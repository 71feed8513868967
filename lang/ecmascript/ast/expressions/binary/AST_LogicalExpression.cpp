// lang/ecmascript/ast/expressions/binary/AST_LogicalExpression.cpp
// The logical operators "&&" and "||", which yield one of their operands.
#include "lang/ecmascript/ast/expressions/binary/AST_LogicalExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Evaluates the left operand first and runs the right one only when the left does not settle the
// answer. Evaluate ends with the result on top of state.values: slot 0 alone after a short cut,
// otherwise slot 1 above the left value.
int AST_LogicalExpression::Evaluate(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        if (!ES_FinishValueNow(context, state, left))
            return 1;
        [[fallthrough]];
    case 1:
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        // For 0 || "a" the test is false != false, so the right side runs; for 0 && "a" it is
        // false != true, so 0 is the result.
        if (ToBoolean(state.values[0]) != and_flag)
            return ES_NORMAL_VALUE;  // the left value itself
        if (!ES_FinishValueNow(context, state, right))
            return 2;
        [[fallthrough]];
    default:
        return GetValue(state.values[1], context) ? ES_NORMAL_VALUE : ES_ERROR;
    }
}

void AST_LogicalExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintOperator(buffer, and_flag ? " && " : " || ", place);
}

int AST_LogicalExpression::PrintLevel() const
{
    return and_flag ? ES_PRINT_LOGICAL_AND : ES_PRINT_LOGICAL_OR;
}
