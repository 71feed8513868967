// lang/ecmascript/ast/statements/AST_ReturnStatement.h
// A return statement, with an optional value.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class AST_Expression;

class AST_ReturnStatement : public AST_Statement {
public:
    // The expression may be null (owned).
    explicit AST_ReturnStatement(AST_Expression* expression);
    ~AST_ReturnStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    AST_Expression* expression;
};
