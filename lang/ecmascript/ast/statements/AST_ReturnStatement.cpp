// lang/ecmascript/ast/statements/AST_ReturnStatement.cpp
// A return completes with the value of its expression, or undefined.
#include "lang/ecmascript/ast/statements/AST_ReturnStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Evaluates the expression, if there is one, and completes with ES_RETURN and the result on top of
// the value stack. Phase 1 is entered only when the expression could not be finished on the spot.
AST_ReturnStatement::AST_ReturnStatement(AST_Expression* expression) : expression(expression)
{
}

AST_ReturnStatement::~AST_ReturnStatement()
{
    delete expression;
}

int AST_ReturnStatement::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        if (!expression) {
            // ES_RETURN goes with a value on the stack, so a bare return pushes one too.
            state.values.Push(JS_Value());
            return ES_RETURN;
        }
        if (!ES_FinishValueNow(context, state, expression))
            return 1;
    }
    // Reached from both phases; a throw or error in the expression ends the statement with that
    // status instead.
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    if (!GetValue(state.values.Top(), context))
        return ES_ERROR;
    return ES_RETURN;
}

void AST_ReturnStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("return ");
    if (expression)
        expression->Print(buffer);
    buffer.Append(";\n");
}
