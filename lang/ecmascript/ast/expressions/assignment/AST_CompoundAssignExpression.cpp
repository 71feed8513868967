// lang/ecmascript/ast/expressions/assignment/AST_CompoundAssignExpression.cpp
// The compound assignments "&=" ... ">>>=" (all but "+=").
#include "lang/ecmascript/ast/expressions/assignment/AST_CompoundAssignExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Reads the target once, combines its old value with the right side as numbers, and stores the
// result through the same reference. Any nonzero status or phase from the shared operand steps is
// passed on, so the arithmetic runs only when both primitives are ready.
int AST_CompoundAssignExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (int r = EvaluateTargetOperands(context, state, ES_KIND_TO_NUMBER_HINT))
        return r;
    NewStack<JS_Value>& v = state.values;
    ToNumber(v[3]);
    ToNumber(v[4]);
    // With 7 in the target, "-= 2" has op 3 and turns v[4] from 2 into 5.
    v[4].SetNumber(ES_ApplyBinaryOperator(op, v[3].GetNumber(), v[4].GetNumber()));
    if (int r = ES_PutValueFailure(context, state, PutValue(v[0], context, v[4])))
        return r;
    return ES_NORMAL_VALUE;
}

void AST_CompoundAssignExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    static const char* const texts[] = {
        " &= ", " ^= ", " |= ", " -= ", " *= ", " /= ", " %= ", " <<= ", " >>= ", " >>>= "};
    // The table is indexed by op, so its order must match ES_BinaryOperator.
    PrintAssignment(buffer, op >= 0 && op <= 9 ? texts[op] : " ?= ", place);
}

int AST_CompoundAssignExpression::PrintLevel() const
{
    return ES_PRINT_ASSIGN;
}
