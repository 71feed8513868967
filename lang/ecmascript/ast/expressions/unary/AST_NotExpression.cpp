// lang/ecmascript/ast/expressions/unary/AST_NotExpression.cpp
// The logical not operator "!".
#include "lang/ecmascript/ast/expressions/unary/AST_NotExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Reads the operand's value and replaces it with the negated truth value. An object needs no
// conversion phase here, unlike in the numeric operators.
int AST_NotExpression::Evaluate(ES_Context* context, JS_State& state)
{
    // Phase 1 means the operand was run as a separate step and its result is already in values[0].
    if (state.phase == 0 && !ES_FinishValueNow(context, state, operand))
        return 1;
    if (!GetValue(state.values[0], context))
        return ES_ERROR;
    state.values[0].SetBoolean(!ToBoolean(state.values[0]));
    return ES_NORMAL_VALUE;
}

void AST_NotExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintPrefix(buffer, "!", place);
}
