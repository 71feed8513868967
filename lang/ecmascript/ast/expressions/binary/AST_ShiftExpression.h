// lang/ecmascript/ast/expressions/binary/AST_ShiftExpression.h
// The shift operators "<<", ">>" and ">>>".
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_NumericExpression.h"

class AST_ShiftExpression : public AST_NumericExpression {
public:
    // op: ES_OP_SHIFT_LEFT, ES_OP_SHIFT_RIGHT or ES_OP_SHIFT_RIGHT_UNSIGNED.
    AST_ShiftExpression(AST_Expression* left, AST_Expression* right, int op) : AST_NumericExpression(left, right, op) {}
};
