// lang/ecmascript/AST_ArrayLiteral.h
// An array literal, built as a construction of the Array constructor with the element values.
#ifndef TIREL_AST_ARRAYLITERAL_H
#define TIREL_AST_ARRAYLITERAL_H

#include "lang/ecmascript/AST_Expression.h"
#include "lang/ecmascript/ES_Stack.h"

class AST_ArrayLiteral : public AST_Expression
{
public:
    AST_ArrayLiteral() = default;
    ~AST_ArrayLiteral() override;

    // Appends an element (owned); null for an elided element. 0 when no
    // memory is available (the element is then deleted).
    int AddElement(AST_Expression *element);

    int Evaluate(ES_Context *context, JS_State &state) override;
    void Print(ES_StringBuffer &buffer) override;
    bool TakesAbruptCompletion(const JS_State &state) const override;

private:
    int PushFrom(ES_Context *context, JS_State &state, uint32_t element);

    Stack<AST_Expression *> elements;
};

#endif
