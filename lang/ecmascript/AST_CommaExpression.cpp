// lang/ecmascript/AST_CommaExpression.cpp
// The comma operator.
#include "lang/ecmascript/AST_CommaExpression.h"

#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_StringBuffer.h"

// Evaluates the left operand, then the right, and completes with the right one's value. The left
// value is read through its reference in phase 1, so a failing read ends the expression before the
// right operand starts.
int AST_CommaExpression::Evaluate(ES_Context *context, JS_State &state)
{
    switch (state.phase) {
    case 0:
        context->PushExpression(left);
        return 1;
    case 1:
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        context->PushExpression(right);
        return 2;
    default:
        return GetValue(state.values[1], context) ? ES_NORMAL_VALUE : ES_ERROR;
    }
}

void AST_CommaExpression::Print(ES_StringBuffer &buffer)
{
    PrintOperator(buffer, ", ");
}
