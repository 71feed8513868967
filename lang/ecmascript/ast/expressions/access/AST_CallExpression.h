// lang/ecmascript/ast/expressions/access/AST_CallExpression.h
// A function call, and with the construct flag a new expression: arguments evaluated in order, then a Call or Construct step.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class AST_CallExpression : public AST_Expression {
public:
    explicit AST_CallExpression(AST_Expression* callee);  // owned
    ~AST_CallExpression() override;

    // Appends an argument (owned; deleted when no memory is available,
    // which gives 0).
    int AddArgument(AST_Expression* argument);

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;
    bool TakesAbruptCompletion(const JS_State& state) const override;
    // A call of a built-in function of one number (Math.floor(x)) with a
    // pure argument: its result, when the callee is such a function and the
    // argument a number.
    bool EvaluatePure(ES_Context* context, JS_Value& value) override;

protected:
    AST_CallExpression(AST_Expression* callee, bool construct, bool has_argument_list);
    void PrintArguments(ES_StringBuffer& buffer);

    AST_Expression* callee;
    Stack<AST_Expression*> arguments;
    bool construct;
    bool has_argument_list;
    // Where the callee's reference found its function last.
    ES_LookupHint callee_hint;
};
