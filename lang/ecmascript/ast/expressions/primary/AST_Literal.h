// lang/ecmascript/ast/expressions/primary/AST_Literal.h
// A literal value: undefined, null, a boolean, a number, a string, or an object the parser made.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

class AST_Literal : public AST_Expression {
public:
    // The node holds a copy of the value (with its references).
    explicit AST_Literal(const JS_Value& value) : value(value) { leaf_kind = ES_LEAF_LITERAL; }

    const JS_Value& GetValue() const { return value; }

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    JS_Value value;
};

// Appends the bytes as a double-quoted string literal that reads back as
// the same bytes.
void ES_AppendQuotedText(ES_StringBuffer& buffer, const char* bytes, uint32_t length);
