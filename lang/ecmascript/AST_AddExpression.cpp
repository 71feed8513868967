// lang/ecmascript/AST_AddExpression.cpp
// Addition and string concatenation, "+" and "+=".
#include "lang/ecmascript/AST_AddExpression.h"

#include "lang/ecmascript/ES_BuiltinArguments.h"
#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_GlobalObject.h"
#include "lang/ecmascript/ES_StringBuffer.h"

// Adds or concatenates two primitives, and for "+=" stores the result in the target.
// EvaluateTargetOperands returns a non-zero phase or status until both operands are ready in v[3]
// and v[4]. The result then replaces v[4], from where PutValue stores it through the target in
// v[0].
int AST_AddExpression::Evaluate(ES_Context* context, JS_State& state)
{
    if (int r = EvaluateTargetOperands(context, state, ES_KIND_TO_PRIMITIVE))
        return r;
    NewStack<JS_Value>& v = state.values;
    // One string operand is enough to join: 1 + "2" gives "12", while 1 + 2 gives 3.
    if (v[3].IsString() || v[4].IsString()) {
        ToString(v[3]);
        ToString(v[4]);
        // The sum is taken in 64 bits so that two long lengths cannot wrap around and pass the
        // limit check.
        if (uint64_t(v[3].GetStringLength()) + v[4].GetStringLength() > ES_StringBuffer::kMaxLength)
            return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "string too long");
        ES_StringBuffer* joined = ES_StringBuffer::Make(v[3].GetStringText(), v[3].GetStringLength());
        // A failed append drops the half-made buffer, so both allocation failures reach the one
        // error exit below.
        if (joined && !joined->Append(v[4].GetStringText(), v[4].GetStringLength())) {
            delete joined;
            joined = nullptr;
        }
        if (!joined) {
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        v[4].SetString(joined);
    } else {
        ToNumber(v[3]);
        ToNumber(v[4]);
        v[4].SetNumber(v[3].GetNumber() + v[4].GetNumber());
    }
    if (assign) {
        if (int r = ES_PutValueFailure(context, state, PutValue(v[0], context, v[4])))
            return r;
    }
    return ES_NORMAL_VALUE;
}

void AST_AddExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    if (assign)
        PrintAssignment(buffer, " += ", place);
    else
        PrintOperator(buffer, " + ", place);
}

int AST_AddExpression::PrintLevel() const
{
    return assign ? ES_PRINT_ASSIGN : ES_PRINT_ADDITIVE;
}
