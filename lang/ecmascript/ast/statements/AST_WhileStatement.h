// lang/ecmascript/ast/statements/AST_WhileStatement.h
// The while and do-while loops.
#pragma once

#include "lang/ecmascript/ast/statements/AST_LoopStatement.h"

class AST_Expression;

class AST_WhileStatement : public AST_LoopStatement {
public:
    // test_first: true for `while`, false for `do ... while`. The body may
    // be null. All owned.
    AST_WhileStatement(AST_Expression* condition, AST_Statement* body, bool test_first);
    ~AST_WhileStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    AST_Expression* condition;
    AST_Statement* body;
    bool test_first;
};
