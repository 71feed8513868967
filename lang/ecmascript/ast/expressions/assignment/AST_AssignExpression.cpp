// lang/ecmascript/ast/expressions/assignment/AST_AssignExpression.cpp
// Simple assignment "=".
#include "lang/ecmascript/ast/expressions/assignment/AST_AssignExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Assigns in resumable steps: the target is evaluated first and stays an unread reference in value
// 0, then the right side is evaluated and stored through it. A returned 1 or 2 is the phase to
// resume at once the child has finished.
int AST_AssignExpression::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
        if (!ES_FinishChildNow(context, state, left))
            return 1;
        [[fallthrough]];
    case 1:
        if (!ES_FinishValueNow(context, state, right))
            return 2;
        [[fallthrough]];
    default:
        // Only the right side is read through, so v[0] remains the reference that PutValue needs.
        if (!GetValue(v.Top(), context))
            return ES_ERROR;
        switch (PutValue(v[0], context, v.Top())) {
        case 2:
            // The target wants a primitive: convert and assign again.
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, v.Size() - 1);
            // The primitive lands above the object, so the default branch runs again with it as
            // v.Top().
            return 2;
        case ES_PUT_ERROR:
            return ES_ERROR;
        case ES_PUT_INVALID_LENGTH:
            return ES_PutValueFailure(context, state, ES_PUT_INVALID_LENGTH);
        default:
            return ES_NORMAL_VALUE;
        }
    }
}

void AST_AssignExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintAssignment(buffer, " = ", place);
}

int AST_AssignExpression::PrintLevel() const
{
    return ES_PRINT_ASSIGN;
}
