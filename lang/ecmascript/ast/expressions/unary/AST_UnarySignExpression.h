// lang/ecmascript/ast/expressions/unary/AST_UnarySignExpression.h
// Unary plus and minus.
#pragma once

#include "lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.h"

class AST_UnarySignExpression : public AST_UnaryExpression {
public:
    // plus: true for unary "+", false for unary "-".
    AST_UnarySignExpression(AST_Expression* operand, bool plus) : AST_UnaryExpression(operand), plus(plus) {}

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    bool plus;
};
