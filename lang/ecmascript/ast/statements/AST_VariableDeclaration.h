// lang/ecmascript/ast/statements/AST_VariableDeclaration.h
// One declared variable with its optional initialiser.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"

class AST_Identifier;

class AST_VariableDeclaration : public AST_Expression {
public:
    // The initialiser may be null. Both owned.
    AST_VariableDeclaration(AST_Identifier* identifier, AST_Expression* initialiser);
    ~AST_VariableDeclaration() override;

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    AST_Identifier* identifier;
    AST_Expression* initialiser;
};
