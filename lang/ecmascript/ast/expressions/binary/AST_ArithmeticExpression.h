// lang/ecmascript/ast/expressions/binary/AST_ArithmeticExpression.h
// The operators "-", "*", "/" and "%".
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_NumericExpression.h"

class AST_ArithmeticExpression : public AST_NumericExpression {
public:
    // op: ES_OP_SUBTRACT, ES_OP_MULTIPLY, ES_OP_DIVIDE or ES_OP_REMAINDER.
    AST_ArithmeticExpression(AST_Expression* left, AST_Expression* right, int op)
        : AST_NumericExpression(left, right, op)
    {
    }
};
