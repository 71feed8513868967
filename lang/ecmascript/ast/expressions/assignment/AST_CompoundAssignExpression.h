// lang/ecmascript/ast/expressions/assignment/AST_CompoundAssignExpression.h
// The compound assignments "&=" ... ">>>=" (all but "+=").
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

class AST_CompoundAssignExpression : public AST_BinaryExpression {
public:
    // op: an operator of the shared numbering (ES_BinaryOperator).
    AST_CompoundAssignExpression(AST_Expression* target, AST_Expression* value, int op)
        : AST_BinaryExpression(target, value),
          op(op)
    {
    }

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;

private:
    int op;
};
