// lang/ecmascript/ast/statements/AST_LoopStatement.cpp
// The label test and body completion rules shared by the loops and the switch statement.
#include "lang/ecmascript/ast/statements/AST_LoopStatement.h"

#include "lang/ecmascript/ast/statements/AST_LabelledStatement.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"

// Decides what a finished body or condition means for the statement that ran it. FinishBody first
// asks TakesPendingLabel whether a break or continue is meant for this statement, then sorts the
// status and keeps a single completion value on the stack; TakeCondition reads the loop test.
// Labels are matched by pointer along label_link, from the innermost outward.
bool AST_LoopStatement::TakesPendingLabel(ES_Context* context) const
{
    if (!context->pending_label)
        return true;
    for (AST_LabelledStatement* l = label_link; l; l = l->label_link) {
        if (l->GetLabel() == context->pending_label) {
            context->pending_label = nullptr;
            return true;
        }
    }
    return false;
}

auto AST_LoopStatement::FinishBody(ES_Context* context, JS_State& state, int* status, uint32_t values_below,
                                   bool break_without_value) const -> BodyOutcome
{
    int s = state.child_status;
    // The range test depends on the numeric order of the break and continue statuses. A label that
    // does not match stays pending for the statements further out.
    if (s <= ES_CONTINUE && s >= ES_BREAK_VALUE && !TakesPendingLabel(context)) {
        *status = s;  // the break or continue belongs to an outer statement
        return COMPLETE;
    }
    uint32_t held = state.values.Size() - values_below;
    switch (s) {
    case ES_BREAK_VALUE:
        *status = ES_NORMAL_VALUE;
        return COMPLETE;
    case ES_BREAK:
        *status = (held && !break_without_value) ? ES_NORMAL_VALUE : ES_NORMAL;
        return COMPLETE;
    case ES_CONTINUE_VALUE:
    case ES_NORMAL_VALUE:
        // The newer value replaces the older one: with two keys below, k0, k1, 5, 6 becomes k0,
        // k1, 6.
        if (held >= 2) {
            state.values[state.values.Size() - 2] = state.values.Top();
            state.values.Pop();
        }
        return NEXT_ITERATION;
    // The body gave no value, so the one from an earlier pass stays.
    case ES_CONTINUE:
    case ES_NORMAL:
        return NEXT_ITERATION;
    default:
        *status = s;
        return COMPLETE;
    }
}

int AST_LoopStatement::TakeCondition(ES_Context* context, JS_State& state)
{
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    if (!GetValue(state.values.Top(), context))
        return ES_ERROR;
    bool go_on = ToBoolean(state.values.Top());
    // Popped first, so that the size test below sees only a held completion value.
    state.values.Pop();
    if (!go_on)
        return state.values.Size() ? ES_NORMAL_VALUE : ES_NORMAL;
    return 0;
}
