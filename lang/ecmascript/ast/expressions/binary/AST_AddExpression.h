// lang/ecmascript/ast/expressions/binary/AST_AddExpression.h
// Addition and string concatenation, "+" and "+=".
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

class AST_AddExpression : public AST_BinaryExpression {
public:
    // assign: true for "+=" (left is then the target).
    AST_AddExpression(AST_Expression* left, AST_Expression* right, bool assign)
        : AST_BinaryExpression(left, right),
          assign(assign)
    {
        // "+=" stores: only the operator of two operands is pure.
        if (!assign)
            AllowPure();
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    // The sum of two numbers; a string operand answers false.
    bool EvaluatePure(ES_Context* context, JS_Value& value) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    bool assign;
};
