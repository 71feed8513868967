// lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.cpp
// The base of the operators with one operand, which it owns.
#include "lang/ecmascript/ast/expressions/unary/AST_UnaryExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Supplies the phases and printing that the unary operators share: one helper runs the operand,
// another reads it and converts an object to a primitive, and derived classes then finish the work
// on the newest value.
AST_UnaryExpression::~AST_UnaryExpression()
{
    delete operand;
}

int AST_UnaryExpression::PushOperand(ES_Context* context, JS_State& state)
{
    ES_RunChild(context, state, operand);
    return 1;
}

int AST_UnaryExpression::ReadNumericOperand(ES_Context* context, JS_State& state)
{
    // On return from a conversion the phase is 2, so this block is skipped and the caller goes
    // straight to its arithmetic.
    if (state.phase == 1) {
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        if (state.values[0].IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 0);
            return 2;
        }
    }
    return 0;
}

void AST_UnaryExpression::PrintPrefix(ES_StringBuffer& buffer, const char* operator_text, int place)
{
    buffer.Append(operator_text);
    // Only the no-in restriction passes to the operand, which does not stand at a statement's
    // start once the operator is written.
    PrintOperand(buffer, operand, ES_PRINT_UNARY, place & ES_PLACE_NO_IN);
}

int AST_UnaryExpression::PrintLevel() const
{
    return ES_PRINT_UNARY;
}
