// lang/ecmascript/ast/expressions/binary/AST_ConditionalExpression.cpp
// The conditional operator "? :".
#include "lang/ecmascript/ast/expressions/binary/AST_ConditionalExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

AST_ConditionalExpression::AST_ConditionalExpression(AST_Expression* condition, AST_Expression* then_expression,
                                                     AST_Expression* else_expression)
    : condition(condition),
      then_expression(then_expression),
      else_expression(else_expression)
{
}

AST_ConditionalExpression::~AST_ConditionalExpression()
{
    delete condition;
    delete then_expression;
    delete else_expression;
}

int AST_ConditionalExpression::Evaluate(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        if (!ES_FinishValueNow(context, state, condition))
            return 1;
        [[fallthrough]];
    case 1:
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        // The branch not chosen is never evaluated, so its side effects do not happen.
        if (!ES_FinishValueNow(context, state, ToBoolean(state.values[0]) ? then_expression : else_expression))
            return 2;
        [[fallthrough]];
    default:
        return GetValue(state.values[1], context) ? ES_NORMAL_VALUE : ES_ERROR;
    }
}

void AST_ConditionalExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintOperand(buffer, condition, ES_PRINT_LOGICAL_OR, place);
    buffer.Append(" ? ");
    PrintOperand(buffer, then_expression, ES_PRINT_ASSIGN, 0);
    buffer.Append(" : ");
    // The last operand never opens the statement, so just the no-in flag is passed on.
    PrintOperand(buffer, else_expression, ES_PRINT_ASSIGN, place & ES_PLACE_NO_IN);
}

int AST_ConditionalExpression::PrintLevel() const
{
    return ES_PRINT_CONDITIONAL;
}
