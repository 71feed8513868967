// lang/ecmascript/ast/expressions/unary/AST_IncDecExpression.cpp
// The increment and decrement operators, prefix and postfix.
#include "lang/ecmascript/ast/expressions/unary/AST_IncDecExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Reads the operand, converts it to a number, and writes the changed number back through the
// reference. The reference stays in values[0] throughout, with the old value pushed above it. An
// object pauses in phase 2 for its conversion.
int AST_IncDecExpression::Evaluate(ES_Context* context, JS_State& state)
{
    int phase = state.phase;
    if (phase == 0) {
        if (!ES_FinishChildNow(context, state, operand))
            return 1;
        phase = 1;
    }
    if (phase == 1) {
        JS_Value old;
        // Read into a separate variable so that slot 0 keeps the reference that PutValue needs.
        if (!GetValue(state.values[0], context, old))
            return ES_ERROR;
        state.values.Push(old);
        if (old.IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 1);
            return 2;
        }
    }
    // Converted in place, since this is the postfix result: with x = "5", x++ gives the number 5
    // and stores 6.
    ToNumber(state.values.Top());
    JS_Value updated = JS_Value::Number(state.values.Top().GetNumber() + (increment ? 1.0 : -1.0));
    if (int r = ES_PutValueFailure(context, state, PutValue(state.values[0], context, updated)))
        return r;
    // The prefix form puts the new number on top instead, so ++x gives 6.
    if (prefix)
        state.values.Push(updated);
    return ES_NORMAL_VALUE;
}

void AST_IncDecExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    const char* text = increment ? "++" : "--";
    if (prefix) {
        PrintPrefix(buffer, text, place);
        return;
    }
    PrintOperand(buffer, operand, ES_PRINT_NEW, place);
    buffer.Append(text);
}

int AST_IncDecExpression::PrintLevel() const
{
    return prefix ? ES_PRINT_UNARY : ES_PRINT_POSTFIX;
}
