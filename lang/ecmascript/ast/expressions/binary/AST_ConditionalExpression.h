// lang/ecmascript/ast/expressions/binary/AST_ConditionalExpression.h
// The conditional operator "? :".
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"

// Chooses between two expressions by the truth of a third. Evaluate works in phases kept in
// JS_State, first the condition and then the selected branch alone, so the node itself stores no
// progress.
class AST_ConditionalExpression : public AST_Expression {
public:
    // All three owned.
    AST_ConditionalExpression(AST_Expression* condition, AST_Expression* then_expression,
                              AST_Expression* else_expression);
    ~AST_ConditionalExpression() override;

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    AST_Expression* condition;
    AST_Expression* then_expression;
    AST_Expression* else_expression;
};
