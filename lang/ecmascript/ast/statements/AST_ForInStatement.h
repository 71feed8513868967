// lang/ecmascript/ast/statements/AST_ForInStatement.h
// The for-in loop over the enumerable properties of an object and its prototypes.
#pragma once

#include "lang/ecmascript/ast/statements/AST_LoopStatement.h"

class AST_Expression;

class AST_ForInStatement : public AST_LoopStatement {
public:
    // With var_flag the target is the AST_VariableDeclaration written after
    // `var`. The body may be null. All owned.
    AST_ForInStatement(AST_Expression* target, AST_Expression* object, AST_Statement* body, bool var_flag);
    ~AST_ForInStatement() override;

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    int Visit(ES_Context* context, JS_State& state, int keys);

    AST_Expression* target;
    AST_Expression* object;
    AST_Statement* body;
    bool var_flag;
};
