// lang/ecmascript/AST_AssignExpression.cpp
// Simple assignment, and the comma, logical and conditional operators.
#include "lang/ecmascript/AST_AssignExpression.h"

#include "lang/ecmascript/AST_CommaExpression.h"
#include "lang/ecmascript/AST_ConditionalExpression.h"
#include "lang/ecmascript/AST_LogicalExpression.h"
#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_StringBuffer.h"

// Runs the assignment, comma, logical and conditional operators as resumable steps: each Evaluate
// pushes one operand, returns the phase to resume in, and finds the operand's result in
// state.values. The first operand's result is values[0], the next one's values[1]. Assignment
// leaves values[0] an unread reference so that PutValue can store through it, while the other
// operators read their first operand before they go on.
int AST_AssignExpression::Evaluate(ES_Context *context, JS_State &state)
{
    NewStack<JS_Value> &v = state.values;
    switch (state.phase) {
    case 0:
        context->PushExpression(left);
        return 1;
    case 1:
        context->PushExpression(right);
        return 2;
    default:
        if (!GetValue(v.Top(), context))
            return ES_ERROR;
        // Result 2 comes back to this same phase once the conversion has run, and v.Top() is then
        // the converted value; result 3 is a failed store.
        switch (PutValue(v[0], context, v.Top())) {
        case 2:
            // The target wants a primitive: convert and assign again.
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, v.Size() - 1);
            return 2;
        case 3:
            return ES_ERROR;
        default:
            return ES_NORMAL_VALUE;
        }
    }
}

void AST_AssignExpression::Print(ES_StringBuffer &buffer)
{
    PrintOperator(buffer, " = ");
}

int AST_CommaExpression::Evaluate(ES_Context *context, JS_State &state)
{
    switch (state.phase) {
    case 0:
        context->PushExpression(left);
        return 1;
    case 1:
        // The left value is dropped, but reading it still makes an operand that cannot be read
        // fail before the right one runs.
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        context->PushExpression(right);
        return 2;
    default:
        return GetValue(state.values[1], context) ? ES_NORMAL_VALUE : ES_ERROR;
    }
}

void AST_CommaExpression::Print(ES_StringBuffer &buffer)
{
    PrintOperator(buffer, ", ");
}

int AST_LogicalExpression::Evaluate(ES_Context *context, JS_State &state)
{
    switch (state.phase) {
    case 0:
        context->PushExpression(left);
        return 1;
    case 1:
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        // The right operand runs only when the left has not settled the result: 0 && x stops with
        // 0, since false differs from and_flag, while 0 || x goes on to x.
        if (ToBoolean(state.values[0]) == and_flag) {
            context->PushExpression(right);
            return 2;
        }
        return ES_NORMAL_VALUE; // the left value itself
    default:
        return GetValue(state.values[1], context) ? ES_NORMAL_VALUE : ES_ERROR;
    }
}

void AST_LogicalExpression::Print(ES_StringBuffer &buffer)
{
    PrintOperator(buffer, and_flag ? " && " : " || ");
}

AST_ConditionalExpression::AST_ConditionalExpression(AST_Expression *condition, AST_Expression *then_expression,
                                                     AST_Expression *else_expression)
    : condition(condition), then_expression(then_expression), else_expression(else_expression)
{
}

// The node owns its three operands.
AST_ConditionalExpression::~AST_ConditionalExpression()
{
    delete condition;
    delete then_expression;
    delete else_expression;
}

int AST_ConditionalExpression::Evaluate(ES_Context *context, JS_State &state)
{
    switch (state.phase) {
    case 0:
        context->PushExpression(condition);
        return 1;
    case 1:
        if (!GetValue(state.values[0], context))
            return ES_ERROR;
        // Only the chosen branch is pushed, so the other one has no side effects.
        context->PushExpression(ToBoolean(state.values[0]) ? then_expression : else_expression);
        return 2;
    default:
        return GetValue(state.values[1], context) ? ES_NORMAL_VALUE : ES_ERROR;
    }
}

void AST_ConditionalExpression::Print(ES_StringBuffer &buffer)
{
    condition->Print(buffer);
    buffer.Append(" ? ");
    then_expression->Print(buffer);
    buffer.Append(" : ");
    else_expression->Print(buffer);
}
