// lang/ecmascript/ast/statements/AST_WithStatement.h
// A with statement: runs its body with an object added to the scope chain.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class AST_Expression;

class AST_WithStatement : public AST_Statement {
public:
    // The body may be null. Both owned.
    AST_WithStatement(AST_Expression* object, AST_Statement* body);
    ~AST_WithStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    AST_Expression* object;
    AST_Statement* body;
};
