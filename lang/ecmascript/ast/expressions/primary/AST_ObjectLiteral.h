// lang/ecmascript/ast/expressions/primary/AST_ObjectLiteral.h
// An object literal: a new object with the listed properties put on it in source order.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class AST_ObjectLiteral : public AST_Expression {
public:
    AST_ObjectLiteral() = default;
    ~AST_ObjectLiteral() override;

    // Appends a property: a copy of the name's text and the value expression
    // (owned; deleted when no memory is available, which gives 0).
    int AddProperty(const char* name, AST_Expression* value);

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    struct Property {
        char* name = nullptr;
        AST_Expression* value = nullptr;
    };
    Stack<Property> properties;
};

// Starts making the object of an object or array literal: a construction by
// the global object's standard constructor of the kind when there is one
// (returns phase 1, which then receives the object), else a plain object of
// the kind's prototype pushed at once (returns 0). A status on failure.
int AST_StartLiteralObject(ES_Context* context, JS_State& state, int kind, const char* class_name);
