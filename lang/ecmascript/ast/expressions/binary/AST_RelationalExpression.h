// lang/ecmascript/ast/expressions/binary/AST_RelationalExpression.h
// The relational operators "<", ">", "<=", ">=", instanceof and in.
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

// Holds a relational operator as a code beside its two operands. That code decides in the
// constructor which short evaluation paths are open, and in the methods which comparison runs.
class AST_RelationalExpression : public AST_BinaryExpression {
public:
    // relation: an ES_Relation code.
    AST_RelationalExpression(AST_Expression* left, AST_Expression* right, int relation)
        : AST_BinaryExpression(left, right),
          relation(relation)
    {
        // The short paths work on plain numbers, which instanceof and in cannot use, as they need
        // an object on the right.
        if (relation <= ES_REL_GREATER_EQUAL) {
            AllowNumbersAtOnce();
            AllowPure();
        }
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    bool EvaluatePure(ES_Context* context, JS_Value& value) override;
    void ApplyToNumbers(double l, double r, JS_Value& result) const override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    int relation;
};
