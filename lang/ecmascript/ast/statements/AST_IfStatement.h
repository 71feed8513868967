// lang/ecmascript/ast/statements/AST_IfStatement.h
// An if statement with an optional else branch.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class AST_Expression;

class AST_IfStatement : public AST_Statement {
public:
    // Either branch may be null (an empty statement). All owned.
    AST_IfStatement(AST_Expression* condition, AST_Statement* then_statement, AST_Statement* else_statement);
    ~AST_IfStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    AST_Expression* condition;
    AST_Statement* then_statement;
    AST_Statement* else_statement;
};
