// lang/ecmascript/AST_NotExpression.h
// The logical not operator "!".
#ifndef TIREL_AST_NOTEXPRESSION_H
#define TIREL_AST_NOTEXPRESSION_H

#include "lang/ecmascript/AST_UnaryExpression.h"

// Gives the opposite truth value of its operand, which the base class owns and pushes first; the
// result is a boolean, so !!x is the truth value of x.
class AST_NotExpression : public AST_UnaryExpression
{
public:
    explicit AST_NotExpression(AST_Expression *operand) : AST_UnaryExpression(operand) {}

    int Evaluate(ES_Context *context, JS_State &state) override;
    void PrintAt(ES_StringBuffer &buffer, int place) override;
};

#endif
