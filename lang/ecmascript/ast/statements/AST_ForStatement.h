// lang/ecmascript/ast/statements/AST_ForStatement.h
// The three-part for loop.
#pragma once

#include "lang/ecmascript/ast/statements/AST_LoopStatement.h"

class AST_Expression;

class AST_ForStatement : public AST_LoopStatement {
public:
    // Every part may be null. With var_flag the initialiser is the var
    // declaration list written after `var`. All owned.
    AST_ForStatement(AST_Expression* initialiser, AST_Expression* condition, AST_Expression* update,
                     AST_Statement* body, bool var_flag);
    ~AST_ForStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    int AfterBody(ES_Context* context, JS_State& state);
    int TestCondition(ES_Context* context, JS_State& state);

    AST_Expression* initialiser;
    AST_Expression* condition;
    AST_Expression* update;
    AST_Statement* body;
    bool var_flag;
};
