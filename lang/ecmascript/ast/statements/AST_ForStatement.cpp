// lang/ecmascript/ast/statements/AST_ForStatement.cpp
// Running the three-part for loop.
#include "lang/ecmascript/ast/statements/AST_ForStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Steps through initialiser, condition, body and update as child states, where any of the four may
// be absent. Phase 1 waits for the initialiser or the update, phase 3 for the condition and phase
// 5 for the body. TestCondition and AfterBody pick the next part that is present and call each
// other across missing ones. Between parts the value stack holds at most one entry, the completion
// value of the newest body that had one.
AST_ForStatement::AST_ForStatement(AST_Expression* initialiser, AST_Expression* condition, AST_Expression* update,
                                   AST_Statement* body, bool var_flag)
    : initialiser(initialiser),
      condition(condition),
      update(update),
      body(body),
      var_flag(var_flag)
{
}

AST_ForStatement::~AST_ForStatement()
{
    delete initialiser;
    delete condition;
    delete update;
    delete body;
}

// Tests the condition next, or goes straight to the body without one.
int AST_ForStatement::TestCondition(ES_Context* context, JS_State& state)
{
    if (condition) {
        ES_StartChild(context, state, condition);
        return 3;
    }
    if (body) {
        context->PushStatement(body);
        return 5;
    }
    return AfterBody(context, state);
}

// The update, then the next test.
int AST_ForStatement::AfterBody(ES_Context* context, JS_State& state)
{
    if (update) {
        ES_StartChild(context, state, update);
        return 1;
    }
    // Without update, condition and body, this method and TestCondition would call each other
    // without end, so `for (;;);` is reported as an error.
    if (!condition && !body) {
        ES_ReportError(context, "infinite loop");
        return ES_ERROR;
    }
    return TestCondition(context, state);
}

int AST_ForStatement::Execute(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        if (initialiser) {
            ES_StartChild(context, state, initialiser);
            return 1;
        }
        return TestCondition(context, state);
    case 1:  // initialiser or update done
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        // The result is dropped, yet it is still read, so that a failing read ends the loop with
        // ES_ERROR.
        if (!GetValue(state.values.Top(), context))
            return ES_ERROR;
        state.values.Pop();
        return TestCondition(context, state);
    case 3: {
        if (int status = TakeCondition(context, state))
            return status;
        if (body) {
            context->PushStatement(body);
            return 5;
        }
        return AfterBody(context, state);
    }
    default: {
        int status;
        // Nothing lies below the completion value, hence 0. With false, a plain break keeps the
        // value of an earlier pass: after a pass that yielded 7, it ends the loop with 7.
        if (FinishBody(context, state, &status, 0, false) == COMPLETE)
            return status;
        return AfterBody(context, state);
    }
    }
}

void AST_ForStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("for (");
    if (initialiser) {
        if (var_flag)
            buffer.Append("var ");
        // A bare `in` here could make the header read as a for-in loop.
        initialiser->PrintAt(buffer, ES_PLACE_NO_IN);
    }
    buffer.Append("; ");
    if (condition)
        condition->Print(buffer);
    buffer.Append("; ");
    if (update)
        update->Print(buffer);
    buffer.Append(")\n");
    if (body)
        body->PrintStatement(buffer);
    else
        buffer.Append(";\n");
}
