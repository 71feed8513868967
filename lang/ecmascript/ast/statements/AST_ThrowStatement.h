// lang/ecmascript/ast/statements/AST_ThrowStatement.h
// A throw statement.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

// A throw statement owns one expression, evaluates it in a resumable Execute, completes with its
// value as the exception, and can print itself as source.
class AST_Expression;

class AST_ThrowStatement : public AST_Statement {
public:
    explicit AST_ThrowStatement(AST_Expression* expression);  // owned
    ~AST_ThrowStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    AST_Expression* expression;
};
