// lang/ecmascript/ast/expressions/binary/AST_CommaExpression.h
// The comma operator.
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

// Runs both operands and yields the right one, which ends on top of the value stack with the left
// value still beneath it.
class AST_CommaExpression : public AST_BinaryExpression {
public:
    AST_CommaExpression(AST_Expression* left, AST_Expression* right) : AST_BinaryExpression(left, right) {}

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;
};
