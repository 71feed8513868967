// lang/ecmascript/ast/statements/AST_Block.h
// A statement list: runs its statements in order and keeps the value of the newest one that had a value.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class AST_Block : public AST_Statement {
public:
    AST_Block() = default;
    ~AST_Block() override;

    // Appends a statement and takes ownership of it. A null statement (an
    // empty statement or block) is not put into the list. 0 when no memory
    // is available; the statement is then deleted.
    int AddStatement(AST_Statement* statement);

    uint32_t Count() const { return statements.Size(); }
    AST_Statement* StatementAt(uint32_t i) const { return statements[i]; }

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    Stack<AST_Statement*> statements;
};
