// lang/ecmascript/ast/statements/AST_CatchClause.h
// One catch clause of a try statement: the name the exception is bound to, and the block.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class JS_Identifier;

class AST_CatchClause : public AST_Statement {
public:
    // Holds a reference to the identifier; owns the block (may be null).
    AST_CatchClause(JS_Identifier* identifier, AST_Statement* block);
    ~AST_CatchClause() override;

    JS_Identifier* GetIdentifier() const { return identifier; }

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    JS_Identifier* identifier;
    AST_Statement* block;
};
