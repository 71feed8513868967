// lang/ecmascript/ast/statements/AST_IfStatement.cpp
// Running an if statement.
#include "lang/ecmascript/ast/statements/AST_IfStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Evaluates the condition, picks one branch and hands that branch's completion on unchanged. Phase
// 1 waits for a condition that could not be finished on the spot, phase 2 for the branch. When the
// chosen branch is null the statement completes without a value.
AST_IfStatement::AST_IfStatement(AST_Expression* condition, AST_Statement* then_statement,
                                 AST_Statement* else_statement)
    : condition(condition),
      then_statement(then_statement),
      else_statement(else_statement)
{
}

AST_IfStatement::~AST_IfStatement()
{
    delete condition;
    delete then_statement;
    delete else_statement;
}

int AST_IfStatement::Execute(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        // When the value is ready at once, control runs on into phase 1, which finds child_status
        // and the top value just as it would after a child state.
        if (!ES_FinishValueNow(context, state, condition))
            return 1;
        [[fallthrough]];
    case 1: {
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        if (!GetValue(state.values.Top(), context))
            return ES_ERROR;
        AST_Statement* branch = ToBoolean(state.values.Top()) ? then_statement : else_statement;
        // Popped before the branch starts, so that the condition's value does not stay underneath
        // the branch's.
        state.values.Pop();
        if (!branch)
            return ES_NORMAL;
        context->PushStatement(branch);
        return 2;
    }
    default:
        // Break, continue, return and throw pass through here to the statement around this one.
        return state.child_status;
    }
}

void AST_IfStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("if (");
    condition->Print(buffer);
    buffer.Append(")\n");
    if (then_statement)
        then_statement->PrintStatement(buffer);
    else
        buffer.Append(";\n");  // the empty statement, or the next one would become the branch
    if (else_statement) {
        buffer.Append("else\n");
        else_statement->PrintStatement(buffer);
    }
}
