// lang/ecmascript/ast/expressions/assignment/AST_AssignExpression.h
// Simple assignment "=".
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

// Borrows operand ownership and assignment printing from the binary base, but evaluates by its own
// steps, because the target's old value is not needed.
class AST_AssignExpression : public AST_BinaryExpression {
public:
    AST_AssignExpression(AST_Expression* target, AST_Expression* value) : AST_BinaryExpression(target, value) {}

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;
};
