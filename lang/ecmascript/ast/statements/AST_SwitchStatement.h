// lang/ecmascript/ast/statements/AST_SwitchStatement.h
// A switch statement: strict matching of case values, fall-through, and default anywhere.
#pragma once

#include "lang/ecmascript/ast/statements/AST_CaseClause.h"
#include "lang/ecmascript/ast/statements/AST_LoopStatement.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class AST_SwitchStatement : public AST_LoopStatement {
public:
    // Built empty; the parser then adds the clauses in source order.
    explicit AST_SwitchStatement(AST_Expression* discriminant);
    ~AST_SwitchStatement() override;

    // Both take ownership of their arguments (deleted when no memory is
    // available, which gives 0). The statements of a clause (a block or a
    // single statement) may be null. A second default clause gives 0.
    int AddCaseClause(AST_Expression* case_expression, AST_Statement* statements);
    int AddDefaultClause(AST_Statement* statements);

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    int NextCase(ES_Context* context, JS_State& state, int position);
    int RunFrom(ES_Context* context, JS_State& state, int clause);

    AST_Expression* discriminant;
    Stack<AST_CaseClause> clauses;
    int default_index = -1;
};
