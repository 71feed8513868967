// lang/ecmascript/ast/statements/AST_LabelledStatement.h
// A labelled statement: the target of labelled break and continue.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class JS_Identifier;

class AST_LabelledStatement : public AST_Statement {
public:
    // Holds a reference to the label and owns the statement, whose label
    // link it sets to itself (so `A: B: while ...` gives the loop the chain
    // B, A as the labelled statements are built inside out).
    AST_LabelledStatement(JS_Identifier* label, AST_Statement* statement);
    ~AST_LabelledStatement() override;

    JS_Identifier* GetLabel() const { return label; }

    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;

private:
    JS_Identifier* label;
    AST_Statement* statement;
};
