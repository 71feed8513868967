// lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.h
// The base of the operators with one operand, which it owns.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"

class AST_UnaryExpression : public AST_Expression {
public:
    explicit AST_UnaryExpression(AST_Expression* operand) : operand(operand) {}
    ~AST_UnaryExpression() override;

protected:
    // Phase 0 of every unary operator: evaluate the operand, then phase 1.
    int PushOperand(ES_Context* context, JS_State& state);
    // Phase 1 of the numeric unary operators: read the operand and turn an
    // object into a primitive (phase 2). Returns the phase or status to
    // return, or 0 when the newest value is the primitive to work on.
    static int ReadNumericOperand(ES_Context* context, JS_State& state);
    // Appends a prefix operator's text, then the operand (parenthesised
    // when it binds more loosely than a unary expression).
    void PrintPrefix(ES_StringBuffer& buffer, const char* operator_text, int place);

public:
    int PrintLevel() const override;

protected:
    AST_Expression* operand;
};
