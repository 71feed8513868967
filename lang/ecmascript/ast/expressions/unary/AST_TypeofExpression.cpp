// lang/ecmascript/ast/expressions/unary/AST_TypeofExpression.cpp
// The typeof operator.
#include "lang/ecmascript/ast/expressions/unary/AST_TypeofExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Evaluates the operand, then replaces its result with the name of its type. The unresolved-name
// test must come before GetValue, which would report an error for such a name.
int AST_TypeofExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (state.phase == 0)
        return PushOperand(context, state);
    JS_Value& value = state.values[0];
    const char* type = "undefined";
    // A name that resolves nowhere is "undefined", without an error.
    if (!(value.GetType() == JS_Value::IS_REFERENCE && !value.GetBase())) {
        // Replaces a reference with the value it refers to, so the switch below sees the value's
        // own type. Reading a property can still fail, and that ends the evaluation.
        if (!GetValue(value, context))
            return ES_ERROR;
        switch (value.GetType()) {
        case JS_Value::IS_UNDEFINED:
            type = "undefined";
            break;
        case JS_Value::IS_NULL:
            // The language defines typeof null as "object".
            type = "object";
            break;
        case JS_Value::IS_BOOLEAN:
            type = "boolean";
            break;
        case JS_Value::IS_NUMBER:
            type = "number";
            break;
        case JS_Value::IS_STRING:
            type = "string";
            break;
        case JS_Value::IS_OBJECT:
            // Functions are objects too, so only the object itself can tell the two answers apart.
            type = value.GetObject()->IsFunction() ? "function" : "object";
            break;
        default:
            type = "";
            break;
        }
    }
    value.SetStringText(type);
    return ES_NORMAL_VALUE;
}

void AST_TypeofExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintPrefix(buffer, "typeof ", place);
}
