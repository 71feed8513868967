// lang/ecmascript/ast/statements/AST_VarStatement.h
// A var statement: runs its declarations and completes without a value.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class AST_Expression;

class AST_VarStatement : public AST_Statement {
public:
    // The declarations: an AST_VarDeclarationList or a single
    // AST_VariableDeclaration (owned).
    explicit AST_VarStatement(AST_Expression* declarations);
    ~AST_VarStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    AST_Expression* declarations;
};
