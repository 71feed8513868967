// lang/ecmascript/AST_Expression.h
// The base of every expression node: evaluation as a resumable step, and the expression-statement behaviour all expressions share.
#ifndef TIREL_AST_EXPRESSION_H
#define TIREL_AST_EXPRESSION_H

#include "lang/ecmascript/AST_Statement.h"

// An expression is also a statement: executed as one it evaluates itself,
// reads the value through a reference, and completes with that value.
class AST_Expression : public AST_Statement
{
public:
    AST_Expression() = default;

    // The expression statement.
    int Execute(ES_Context *context, JS_State &state) final;
    // The expression's text, then ";\n".
    void PrintStatement(ES_StringBuffer &buffer) final;

    // 0 or more: the next phase; negative: the completion status, with the
    // result (often a reference) on top of the state's values.
    virtual int Evaluate(ES_Context *context, JS_State &state) = 0;
    // Appends the expression's source text (no parentheses are added).
    virtual void Print(ES_StringBuffer &buffer) = 0;

    // The run loop ends an expression at once when a child completed
    // abruptly (continue, break, throw, error). An expression that must see
    // such a completion in the given state (a call taking back its
    // this-object) answers true.
    virtual bool TakesAbruptCompletion(const JS_State &state) const;
};

#endif
