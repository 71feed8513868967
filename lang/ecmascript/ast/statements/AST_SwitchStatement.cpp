// lang/ecmascript/ast/statements/AST_SwitchStatement.cpp
// Running a switch statement: matching the case values in order, then running clauses with fall-through.
#include "lang/ecmascript/ast/statements/AST_SwitchStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Tests the case values one by one against the discriminant, then runs statements from the chosen
// clause on. The number of entries on the value stack tells the stages apart: none before the
// start, 1 or 2 while matching, 3 or more while clauses run. The phase is read differently in
// each: while the value of clause i is tested it is i + 2, while its statements run it is i + 1.
// The clauses must be added before the first run, as phases are built from their indices.
AST_SwitchStatement::AST_SwitchStatement(AST_Expression* discriminant) : discriminant(discriminant)
{
}

AST_SwitchStatement::~AST_SwitchStatement()
{
    delete discriminant;
    for (uint32_t i = 0; i < clauses.Size(); ++i) {
        delete clauses[i].statements;
        delete clauses[i].case_expression;
    }
}

int AST_SwitchStatement::AddCaseClause(AST_Expression* case_expression, AST_Statement* statements)
{
    AST_CaseClause clause;
    clause.case_expression = case_expression;
    clause.statements = statements;
    // Ownership passes even on failure: both trees are deleted here and the caller must not use
    // them again. Refusing a null expression leaves the default clause as the only one without an
    // expression.
    if (!case_expression || clauses.Size() >= kMaxNodeListLength || !clauses.Push(clause)) {
        delete case_expression;
        delete statements;
        return 0;
    }
    return 1;
}

int AST_SwitchStatement::AddDefaultClause(AST_Statement* statements)
{
    AST_CaseClause clause;
    clause.statements = statements;
    // A second default is refused, since default_index is already set.
    if (default_index >= 0 || clauses.Size() >= kMaxNodeListLength || !clauses.Push(clause)) {
        delete statements;
        return 0;
    }
    default_index = int(clauses.Size()) - 1;
    return 1;
}

// Pushes the next case expression to test from the search position, or
// starts running the default clause (or ends) when none is left.
int AST_SwitchStatement::NextCase(ES_Context* context, JS_State& state, int position)
{
    // The position is one past the clause to try: 1 after the discriminant gives clause 0, and 2
    // after testing clause 0 gives clause 1.
    int index = position - 1;
    // The default clause has no expression to evaluate. There is at most one, so a single step
    // past it is enough.
    if (index == default_index)
        ++index;
    if (index < int(clauses.Size())) {
        ES_StartChild(context, state, clauses[index].case_expression);
        return index + 2;
    }
    if (default_index < 0)
        return ES_NORMAL;
    // Two fillers over the discriminant bring the stack to 3 entries, the same depth as after a
    // match.
    state.values.Push(JS_Value());
    state.values.Push(JS_Value());
    return RunFrom(context, state, default_index);
}

// Runs the first clause with statements from the given one on, so that
// execution falls through to the following clauses until a break.
int AST_SwitchStatement::RunFrom(ES_Context* context, JS_State&, int clause)
{
    for (; clause < int(clauses.Size()); ++clause) {
        if (clauses[clause].statements) {
            context->PushStatement(clauses[clause].statements);
            return clause + 1;
        }
    }
    return ES_NORMAL;
}

int AST_SwitchStatement::Execute(ES_Context* context, JS_State& state)
{
    if (clauses.Size() == 0)
        return ES_NORMAL;
    uint32_t held = state.values.Size();
    if (held == 0) {
        ES_StartChild(context, state, discriminant);
        return 1;
    }
    if (held <= 2) {
        // Matching: the discriminant, and the case value under test.
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        if (!GetValue(state.values.Top(), context))
            return ES_ERROR;
        if (held == 2) {
            if (StrictEquals(state.values[1], state.values[0])) {
                // The third entry marks the running stage. The phase was the clause index + 2, so
                // phase 2 starts at clause 0.
                state.values.Push(JS_Value());
                return RunFrom(context, state, state.phase - 2);
            }
            // Drops the case value that did not match, leaving only the discriminant for the next
            // test.
            state.values.Pop();
        }
        return NextCase(context, state, state.phase);
    }
    {
        // Running: a clause has finished.
        int s = state.child_status;
        if (s <= ES_CONTINUE && s >= ES_BREAK_VALUE && !TakesPendingLabel(context))
            return s;
        switch (s) {
        case ES_BREAK:
            return ES_NORMAL;
        case ES_BREAK_VALUE:
            return ES_NORMAL_VALUE;
        case ES_NORMAL_VALUE:
        case ES_NORMAL:
            // A clause's own value is the fourth entry; it is dropped so that the next clause
            // starts from 3 again.
            if (state.values.Size() == 4)
                state.values.Pop();
            break;
        // A plain continue belongs to a loop around the switch and goes on outward, as do return,
        // throw and errors.
        default:
            return s;
        }
        // The phase is already one past the finished clause, which gives the fall-through.
        return RunFrom(context, state, state.phase);
    }
}

void AST_SwitchStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("switch (");
    discriminant->Print(buffer);
    buffer.Append(") {\n");
    for (uint32_t i = 0; i < clauses.Size(); ++i) {
        if (clauses[i].case_expression) {
            buffer.Append("case ");
            clauses[i].case_expression->Print(buffer);
            buffer.Append(": ");
        } else {
            buffer.Append("default: ");
        }
        if (clauses[i].statements)
            clauses[i].statements->PrintStatement(buffer);
    }
    buffer.Append("}\n");
}
