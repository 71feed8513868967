// lang/ecmascript/AST_MemberExpression.h
// Member access, a.b and a[b]: evaluates to a reference on the object.
#ifndef TIREL_AST_MEMBEREXPRESSION_H
#define TIREL_AST_MEMBEREXPRESSION_H

#include "lang/ecmascript/AST_Expression.h"

class JS_Identifier;

class AST_MemberExpression : public AST_Expression
{
public:
    // a.b: holds a reference to the name.
    AST_MemberExpression(AST_Expression *object, JS_Identifier *name);
    // a[b]: owns the property expression.
    AST_MemberExpression(AST_Expression *object, AST_Expression *property);
    ~AST_MemberExpression() override;

    int Evaluate(ES_Context *context, JS_State &state) override;
    void Print(ES_StringBuffer &buffer) override;

private:
    int MakeReference(ES_Context *context, JS_State &state);

    AST_Expression *object;
    JS_Identifier *name;
    AST_Expression *property;
};

#endif
