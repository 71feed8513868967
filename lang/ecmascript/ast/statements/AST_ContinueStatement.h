// lang/ecmascript/ast/statements/AST_ContinueStatement.h
// A continue statement, with an optional label.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class JS_Identifier;

class AST_ContinueStatement : public AST_Statement {
public:
    // The label may be null; the node holds a reference to it.
    explicit AST_ContinueStatement(JS_Identifier* label);
    ~AST_ContinueStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    JS_Identifier* label;
};
