// lang/ecmascript/AST_Expression.cpp
// The expression statement: evaluate, read through the reference, complete with the value.
#include "lang/ecmascript/AST_Expression.h"

#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_StringBuffer.h"

// Runs an expression as a statement: phase 0 pushes the same node to be evaluated, and the next
// phase turns its outcome into the statement's completion, passing on an abrupt status as it is.
int AST_Expression::Execute(ES_Context *context, JS_State &state)
{
    if (state.phase == 0) {
        context->PushExpression(this);
        return 1;
    }
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    // An evaluation that left no value completes the statement without one.
    if (state.values.Size() == 0)
        return ES_NORMAL;
    if (!GetValue(state.values[0], context))
        return ES_ERROR;
    return ES_NORMAL_VALUE;
}

void AST_Expression::PrintStatement(ES_StringBuffer &buffer)
{
    Print(buffer);
    buffer.Append(";\n");
}

bool AST_Expression::TakesAbruptCompletion(const JS_State &) const
{
    return false;
}
