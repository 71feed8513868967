// lang/ecmascript/ast/expressions/unary/AST_IncDecExpression.h
// The increment and decrement operators, prefix and postfix.
#pragma once

#include "lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.h"

class AST_IncDecExpression : public AST_UnaryExpression {
public:
    // increment: "++" (else "--"); prefix: written before the operand.
    AST_IncDecExpression(AST_Expression* operand, bool increment, bool prefix)
        : AST_UnaryExpression(operand),
          increment(increment),
          prefix(prefix)
    {
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    bool increment;
    bool prefix;
};
