// lang/ecmascript/ast/statements/AST_VarDeclarationList.h
// Two declarations of a var statement, nested to the left for longer lists.
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"

class AST_VarDeclarationList : public AST_BinaryExpression {
public:
    // first: an AST_VarDeclarationList or AST_VariableDeclaration; second:
    // an AST_VariableDeclaration. Both owned.
    AST_VarDeclarationList(AST_Expression* first, AST_Expression* second) : AST_BinaryExpression(first, second) {}

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
};
