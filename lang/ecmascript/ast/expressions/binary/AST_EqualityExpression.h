// lang/ecmascript/ast/expressions/binary/AST_EqualityExpression.h
// The equality operators "==", "!=", "===" and "!==".
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

class AST_EqualityExpression : public AST_BinaryExpression {
public:
    // code: an ES_Equality code.
    AST_EqualityExpression(AST_Expression* left, AST_Expression* right, int code)
        : AST_BinaryExpression(left, right),
          code(code)
    {
        AllowPure();
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    // The comparisons that convert nothing: === and !== of any values, ==
    // and != of two values of one type or with undefined or null.
    bool EvaluatePure(ES_Context* context, JS_Value& value) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    int code;
};
