// lang/ecmascript/ast/expressions/binary/AST_BitwiseExpression.h
// The bitwise operators "&", "^" and "|".
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_NumericExpression.h"

class AST_BitwiseExpression : public AST_NumericExpression {
public:
    // op: ES_OP_BIT_AND, ES_OP_BIT_XOR or ES_OP_BIT_OR.
    AST_BitwiseExpression(AST_Expression* left, AST_Expression* right, int op) : AST_NumericExpression(left, right, op)
    {
    }
};
