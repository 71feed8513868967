// lang/ecmascript/ast/expressions/binary/AST_LogicalExpression.h
// The logical operators "&&" and "||", which yield one of their operands.
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

class AST_LogicalExpression : public AST_BinaryExpression {
public:
    // and_flag: true for "&&", false for "||".
    AST_LogicalExpression(AST_Expression* left, AST_Expression* right, bool and_flag)
        : AST_BinaryExpression(left, right),
          and_flag(and_flag)
    {
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    bool and_flag;
};
