// lang/ecmascript/AST_UnaryExpression.h
// The base of the operators with one operand, which it owns.
#ifndef TIREL_AST_UNARYEXPRESSION_H
#define TIREL_AST_UNARYEXPRESSION_H

#include "lang/ecmascript/AST_Expression.h"

class AST_UnaryExpression : public AST_Expression
{
public:
    explicit AST_UnaryExpression(AST_Expression *operand) : operand(operand) {}
    ~AST_UnaryExpression() override;

protected:
    // Phase 0 of every unary operator: evaluate the operand, then phase 1.
    int PushOperand(ES_Context *context);

    AST_Expression *operand;
};

#endif
