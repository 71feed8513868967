// lang/ecmascript/ast/expressions/unary/AST_BitNotExpression.cpp
// The bitwise complement operator "~".
#include "lang/ecmascript/ast/expressions/unary/AST_BitNotExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Evaluates the operand, reduces an object to a primitive through the shared base phases, then
// complements its 32-bit integer value in place.
int AST_BitNotExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (state.phase == 0)
        return PushOperand(context, state);
    if (int r = ReadNumericOperand(context, state))
        return r;
    JS_Value& value = state.values.Top();
    ToNumber(value);
    // The integer result is stored as a double, like other script numbers: 5 gives -6.
    value.SetNumber(double(~value.Int32()));
    return ES_NORMAL_VALUE;
}

void AST_BitNotExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintPrefix(buffer, "~", place);
}
