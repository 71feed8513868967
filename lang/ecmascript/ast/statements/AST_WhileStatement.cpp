// lang/ecmascript/ast/statements/AST_WhileStatement.cpp
// Running while and do-while loops.
#include "lang/ecmascript/ast/statements/AST_WhileStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Runs both loop forms as one state machine: phase 1 follows the condition and phase 2 the body.
// test_first only decides where the loop enters; after that both forms alternate between condition
// and body until TakeCondition or FinishBody ends them.
AST_WhileStatement::AST_WhileStatement(AST_Expression* condition, AST_Statement* body, bool test_first)
    : condition(condition),
      body(body),
      test_first(test_first)
{
}

AST_WhileStatement::~AST_WhileStatement()
{
    delete condition;
    delete body;
}

int AST_WhileStatement::Execute(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        // A do-while without a body has nothing to run first, so it too begins with the condition.
        if (test_first || !body) {
            ES_StartChild(context, state, condition);
            return 1;
        }
        context->PushStatement(body);
        return 2;
    case 1: {
        // A nonzero status leaves the loop here; zero lets it go on to the body.
        if (int status = TakeCondition(context, state))
            return status;
        if (body) {
            context->PushStatement(body);
            return 2;
        }
        // With no body the loop stays in phase 1 and evaluates the condition again, whose side
        // effects may end it.
        ES_StartChild(context, state, condition);
        return 1;
    }
    default: {
        int status;
        // COMPLETE means the loop is over and status has been filled in; otherwise the condition
        // comes next.
        if (FinishBody(context, state, &status, 0, false) == COMPLETE)
            return status;
        ES_StartChild(context, state, condition);
        return 1;
    }
    }
}

void AST_WhileStatement::PrintStatement(ES_StringBuffer& buffer)
{
    if (test_first) {
        buffer.Append("while (");
        condition->Print(buffer);
        buffer.Append(")");
        if (body)
            body->PrintStatement(buffer);
        else
            buffer.Append(";\n");
    } else {
        buffer.Append("do ");
        if (body)
            body->PrintStatement(buffer);
        else
            buffer.Append(";\n");
        buffer.Append("while (");
        condition->Print(buffer);
        buffer.Append(");");
    }
}
