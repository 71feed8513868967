// lang/ecmascript/ast/expressions/unary/AST_VoidExpression.h
// The void operator.
#pragma once

#include "lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.h"

// Relies on the base class to own and run the operand, and replaces both the result and the prefix
// style of printing.
class AST_VoidExpression : public AST_UnaryExpression {
public:
    explicit AST_VoidExpression(AST_Expression* operand) : AST_UnaryExpression(operand) {}

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
};
