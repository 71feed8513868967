// lang/ecmascript/ast/expressions/unary/AST_VoidExpression.cpp
// The void operator.
#include "lang/ecmascript/ast/expressions/unary/AST_VoidExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Runs the operand for its effects, then overwrites its result with undefined, so one value is
// left on the stack.
int AST_VoidExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (state.phase == 0)
        return PushOperand(context, state);
    state.values.Top().SetUndefined();
    return ES_NORMAL_VALUE;
}

void AST_VoidExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    (void)place;
    // The parentheses are always written, so the operand needs no check of how tightly it binds.
    buffer.Append("void(");
    operand->Print(buffer);
    buffer.Append(")");
}
