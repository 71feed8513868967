// lang/ecmascript/ast/expressions/binary/AST_CommaExpression.cpp
// The comma operator.
#include "lang/ecmascript/ast/expressions/binary/AST_CommaExpression.h"

#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/JS_State.h"

int AST_CommaExpression::Evaluate(ES_Context* context, JS_State& state)
{
    // Both values are kept; the right one, on top, is the result.
    if (int r = EvaluateOperands(context, state))
        return r;
    return ES_NORMAL_VALUE;
}

void AST_CommaExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintOperator(buffer, ", ", place);
}

int AST_CommaExpression::PrintLevel() const
{
    return ES_PRINT_COMMA;
}
