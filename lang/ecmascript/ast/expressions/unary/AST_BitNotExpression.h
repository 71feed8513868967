// lang/ecmascript/ast/expressions/unary/AST_BitNotExpression.h
// The bitwise complement operator "~".
#pragma once

#include "lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.h"

// Adds only the complement step and its operator text, while the base class owns the operand and
// handles its evaluation and conversion.
class AST_BitNotExpression : public AST_UnaryExpression {
public:
    explicit AST_BitNotExpression(AST_Expression* operand) : AST_UnaryExpression(operand) {}

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
};
