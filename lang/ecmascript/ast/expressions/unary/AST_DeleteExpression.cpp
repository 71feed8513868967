// lang/ecmascript/ast/expressions/unary/AST_DeleteExpression.cpp
// The delete operator.
#include "lang/ecmascript/ast/expressions/unary/AST_DeleteExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Evaluates the operand but does not read its value, since the reference itself says which object
// and property to delete. The boolean result then replaces the reference in its slot.
int AST_DeleteExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (state.phase == 0)
        return PushOperand(context, state);
    JS_Value& value = state.values[0];
    bool result = true;
    // A plain value or a reference without a base has nothing to remove, so the result stays true.
    if (ES_Object* base = value.IsReference() ? value.GetBase() : nullptr) {
        // Named and indexed properties have separate delete calls.
        if (value.GetType() == JS_Value::IS_REFERENCE)
            result = base->Delete(value.GetPropertyName()) != 0;
        else
            result = base->DeleteIndex(value.GetPropertyIndex()) != 0;
    }
    value.SetBoolean(result);
    return ES_NORMAL_VALUE;
}

void AST_DeleteExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintPrefix(buffer, "delete ", place);
}
