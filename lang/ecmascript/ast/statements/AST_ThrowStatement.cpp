// lang/ecmascript/ast/statements/AST_ThrowStatement.cpp
// A throw completes with its expression's value as the exception.
#include "lang/ecmascript/ast/statements/AST_ThrowStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Runs in two steps: the first call starts the expression as a child and returns 1, the phase to
// resume at; the second makes the child's value the exception.
AST_ThrowStatement::AST_ThrowStatement(AST_Expression* expression) : expression(expression)
{
}

AST_ThrowStatement::~AST_ThrowStatement()
{
    delete expression;
}

int AST_ThrowStatement::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        ES_StartChild(context, state, expression);
        return 1;
    }
    // A throw or an error inside the operand passes on with its own status.
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    // The operand may have left a reference, so it is resolved in place on top of the stack; a
    // failed lookup gives ES_ERROR instead.
    return GetValue(state.values.Top(), context) ? ES_THROW : ES_ERROR;
}

void AST_ThrowStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("throw ");
    expression->Print(buffer);
    buffer.Append(";\n");
}
