// lang/ecmascript/ast/expressions/binary/AST_NumericExpression.h
// The numeric binary operators: both operands converted to numbers, then one operator of the shared numbering.
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

class AST_NumericExpression : public AST_BinaryExpression {
public:
    AST_NumericExpression(AST_Expression* left, AST_Expression* right, int op)
        : AST_BinaryExpression(left, right),
          op(op)
    {
        AllowNumbersAtOnce();
        AllowPure();
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    bool EvaluatePure(ES_Context* context, JS_Value& value) override;
    void ApplyToNumbers(double l, double r, JS_Value& result) const override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

protected:
    int op;
};
