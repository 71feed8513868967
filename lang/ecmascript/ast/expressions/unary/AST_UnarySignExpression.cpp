// lang/ecmascript/ast/expressions/unary/AST_UnarySignExpression.cpp
// Unary plus and minus.
#include "lang/ecmascript/ast/expressions/unary/AST_UnarySignExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Both signs convert the operand to a number, after the base phases have made an object primitive.
// Plus stops there, so +"5" gives the number 5.
int AST_UnarySignExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (state.phase == 0)
        return PushOperand(context, state);
    if (int r = ReadNumericOperand(context, state))
        return r;
    JS_Value& value = state.values.Top();
    ToNumber(value);
    if (!plus)
        value.SetNumber(-value.GetNumber());
    return ES_NORMAL_VALUE;
}

void AST_UnarySignExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintPrefix(buffer, plus ? "+" : "-", place);
}
