// lang/ecmascript/ast/expressions/primary/AST_LeafValue.h
// The value of a leaf expression (a name, a literal, this) as its own step and the read after it leave it.
#pragma once

#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"
#include "lang/ecmascript/runtime/ES_Context.h"

// A name not found stays an unresolved reference, whose GetValue reports it.
inline void ES_LeafValue(ES_Context* context, AST_Expression* leaf, JS_Value& value)
{
    switch (leaf->leaf_kind) {
    case ES_LEAF_NAME:
        static_cast<AST_Identifier*>(leaf)->ReadValue(context, value);
        break;
    case ES_LEAF_LITERAL:
        value = static_cast<AST_Literal*>(leaf)->GetValue();
        break;
    default:
        value = JS_Value::Object(context->ThisObject());
        break;
    }
}
