// lang/ecmascript/ast/expressions/primary/AST_ArrayLiteral.h
// An array literal: a new array with the element values put at their indices.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class AST_ArrayLiteral : public AST_Expression {
public:
    AST_ArrayLiteral() = default;
    ~AST_ArrayLiteral() override;

    // Appends an element (owned); null for an elided element. 0 when no
    // memory is available (the element is then deleted).
    int AddElement(AST_Expression* element);

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    int PushFrom(ES_Context* context, JS_State& state, uint32_t element);

    Stack<AST_Expression*> elements;
};
