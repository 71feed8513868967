// lang/ecmascript/AST_UnaryExpression.cpp
// The unary operators: sign, complement, not, increment and decrement, typeof, delete and void.
#include "lang/ecmascript/AST_UnaryExpression.h"

#include "lang/ecmascript/AST_BitNotExpression.h"
#include "lang/ecmascript/AST_DeleteExpression.h"
#include "lang/ecmascript/AST_IncDecExpression.h"
#include "lang/ecmascript/AST_NotExpression.h"
#include "lang/ecmascript/AST_TypeofExpression.h"
#include "lang/ecmascript/AST_UnarySignExpression.h"
#include "lang/ecmascript/AST_VoidExpression.h"
#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_Object.h"
#include "lang/ecmascript/ES_StringBuffer.h"

// Evaluates and prints the operators with one operand. Each Evaluate starts with PushOperand in
// phase 0 and finds the operand's result in values[0] in phase 1. Sign and complement share
// ReadNumericOperand, which adds a phase 2 when an object must first become a primitive; increment
// and decrement take the same detour themselves. Typeof and delete look at the reference before,
// or instead of, reading its value.
AST_UnaryExpression::~AST_UnaryExpression()
{
    delete operand;
}

int AST_UnaryExpression::PushOperand(ES_Context *context)
{
    context->PushExpression(operand);
    return 1;
}

namespace {
// Phase 1 of the numeric unary operators: read the operand and turn an object
// into a primitive (phase 2). Returns the phase or status to return, or 0
// when the newest value is the primitive to work on.
int ReadNumericOperand(ES_Context *context, JS_State &state)
{
    // In phase 2 the conversion has already run, so the read and the object test are passed over
    // and the primitive is on top.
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
}

int AST_UnarySignExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    if (int r = ReadNumericOperand(context, state))
        return r;
    JS_Value &value = state.values.Top();
    ToNumber(value);
    // Negation works on the converted number, so -"5" gives -5; for plus the conversion is the
    // whole effect.
    if (!plus)
        value.SetNumber(-value.GetNumber());
    return ES_NORMAL_VALUE;
}

void AST_UnarySignExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append(plus ? "+" : "-");
    operand->Print(buffer);
}

int AST_BitNotExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    if (int r = ReadNumericOperand(context, state))
        return r;
    JS_Value &value = state.values.Top();
    ToNumber(value);
    // The complement is taken on a 32-bit integer and stored as a double: ~5 gives -6.
    value.SetNumber(double(~value.Int32()));
    return ES_NORMAL_VALUE;
}

void AST_BitNotExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append("~");
    operand->Print(buffer);
}

// An object needs no conversion phase here, since ToBoolean takes the value as it is: !0 gives
// true and !1 false.
int AST_NotExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    if (!GetValue(state.values[0], context))
        return ES_ERROR;
    state.values[0].SetBoolean(!ToBoolean(state.values[0]));
    return ES_NORMAL_VALUE;
}

void AST_NotExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append("!");
    operand->Print(buffer);
}

// The reference stays in values[0] for the store and the old value goes above it. With x at 5, x++
// stores 6 and leaves 5 on top, while ++x stores 6 and pushes it.
int AST_IncDecExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    if (state.phase == 1) {
        JS_Value old;
        // The three-argument read puts the value in old, leaving values[0] a reference that
        // PutValue can still use.
        if (!GetValue(state.values[0], context, old))
            return ES_ERROR;
        state.values.Push(old);
        if (old.IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 1);
            return 2;
        }
    }
    // The old value is converted in its place on the stack, so a postfix result is a number too:
    // "5" becomes 5.
    ToNumber(state.values.Top());
    JS_Value updated = JS_Value::Number(state.values.Top().GetNumber() + (increment ? 1.0 : -1.0));
    if (PutValue(state.values[0], context, updated) == 3)
        return ES_ERROR;
    if (prefix)
        state.values.Push(updated);
    return ES_NORMAL_VALUE;
}

void AST_IncDecExpression::Print(ES_StringBuffer &buffer)
{
    const char *text = increment ? "++" : "--";
    if (prefix)
        buffer.Append(text);
    operand->Print(buffer);
    if (!prefix)
        buffer.Append(text);
}

int AST_TypeofExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    JS_Value &value = state.values[0];
    const char *type = "undefined";
    // A name that resolves nowhere is "undefined", without an error.
    if (!(value.GetType() == JS_Value::IS_REFERENCE && !value.GetBase())) {
        if (!GetValue(value, context))
            return ES_ERROR;
        switch (value.GetType()) {
        case JS_Value::IS_UNDEFINED:
            type = "undefined";
            break;
        case JS_Value::IS_NULL:
            type = "object";
            break;
        case JS_Value::IS_BOOLEAN:
            type = "boolean";
            break;
        case JS_Value::IS_NUMBER:
            type = "number";
            break;
        case JS_Value::IS_STRING:
            type = "string";
            break;
        case JS_Value::IS_OBJECT:
            // Functions are objects too, and only IsFunction tells them apart.
            type = value.GetObject()->IsFunction() ? "function" : "object";
            break;
        default:
            type = "";
            break;
        }
    }
    value.SetStringText(type);
    return ES_NORMAL_VALUE;
}

void AST_TypeofExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append("typeof ");
    operand->Print(buffer);
}

// The reference itself is used and its value is not read. An operand that is no reference, or a
// reference without a base, deletes nothing and gives true.
int AST_DeleteExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    JS_Value &value = state.values[0];
    bool result = true;
    if (ES_Object *base = value.IsReference() ? value.GetBase() : nullptr) {
        // IS_REFERENCE carries a property name; the other kind of reference carries an index.
        if (value.GetType() == JS_Value::IS_REFERENCE)
            result = base->Delete(value.GetPropertyName()) != 0;
        else
            result = base->DeleteIndex(value.GetPropertyIndex()) != 0;
    }
    value.SetBoolean(result);
    return ES_NORMAL_VALUE;
}

void AST_DeleteExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append("delete ");
    operand->Print(buffer);
}

int AST_VoidExpression::Evaluate(ES_Context *context, JS_State &state)
{
    if (state.phase == 0)
        return PushOperand(context);
    // The operand ran for its effects alone; undefined takes the place of its result.
    state.values.Top().SetUndefined();
    return ES_NORMAL_VALUE;
}

void AST_VoidExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append("void(");
    operand->Print(buffer);
    buffer.Append(")");
}
