// lang/ecmascript/ast/expressions/primary/AST_FunctionExpression.h
// A function expression: makes a script function closed over the current scope chain.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"

class ES_FunctionCode;
class JS_Identifier;

class AST_FunctionExpression : public AST_Expression {
public:
    // The name may be null. The node holds a reference to the name and to
    // the compiled code.
    AST_FunctionExpression(JS_Identifier* name, ES_FunctionCode* code);
    ~AST_FunctionExpression() override;

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    JS_Identifier* name;
    ES_FunctionCode* code;
};
