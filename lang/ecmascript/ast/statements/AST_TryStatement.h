// lang/ecmascript/ast/statements/AST_TryStatement.h
// A try statement with catch clauses and an optional finally block.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class AST_CatchClause;

class AST_TryStatement : public AST_Statement {
public:
    // Either block may be null (empty). Both owned.
    AST_TryStatement(AST_Statement* try_block, AST_Statement* finally_block);
    ~AST_TryStatement() override;

    // Appends a catch clause and takes ownership (deleted when no memory is
    // available, which gives 0).
    int AddCatchClause(AST_CatchClause* clause);

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    int RunCatch(ES_Context* context, JS_State& state, uint32_t clause);
    int Finally(ES_Context* context, JS_State& state, int status);

    AST_Statement* try_block;
    Stack<AST_CatchClause*> catch_clauses;
    AST_Statement* finally_block;
};
