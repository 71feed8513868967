// lang/ecmascript/ast/statements/AST_LoopStatement.h
// What loops and the switch share: the label test and the rules for a finished body's completion.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

#include <cstdint>

class AST_LoopStatement : public AST_Statement {
public:
    // True when the context's pending label (if any) names this statement
    // through its label chain; a matching label is consumed.
    bool TakesPendingLabel(ES_Context* context) const;

protected:
    enum BodyOutcome {
        NEXT_ITERATION,
        COMPLETE
    };
    // Applies the body completion rules to a finished body. COMPLETE leaves
    // the statement's completion status in *status; NEXT_ITERATION means go
    // on. `values_below` is the number of values the statement keeps under
    // its held completion value (the for-in key list).
    BodyOutcome FinishBody(ES_Context* context, JS_State& state, int* status, uint32_t values_below,
                           bool break_without_value) const;
    // Takes the loop condition's value off the state: 0 to run the body,
    // otherwise the status to end the loop with (the condition's abrupt
    // completion, an error, or the normal end with the value held so far).
    static int TakeCondition(ES_Context* context, JS_State& state);
};
