// lang/ecmascript/runtime/values/ES_Conversion.h
// Conversions and reference operations that need a context: ToObject, GetValue, PutValue, and the ToString and ToPrimitive steps.
#pragma once

#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstdint>

class ES_Context;
class ES_Object;
class JS_State;

// An object is returned as it is; a boolean, number or string becomes a new
// wrapper object owned by the context's global object. 1 with the object in
// result; 0 after reporting "cannot convert undefined or null to object".
int ToObject(const JS_Value& value, ES_Context* context, JS_Value& result);
int ES_ToObjectInPlace(JS_Value& value, ES_Context* context);
inline int ToObject(JS_Value& value, ES_Context* context)
{
    return value.IsObject() ? 1 : ES_ToObjectInPlace(value, context);
}

// Reads through a reference: 1 with the value in result (a value that is no
// reference is copied); 0 after reporting an unresolvable name.
int GetValue(const JS_Value& reference, ES_Context* context, JS_Value& result);
// In place: a value that is no reference stays as it is (checked inline,
// as most operands are values already).
int ES_ReadThroughReference(JS_Value& reference, ES_Context* context);
inline int GetValue(JS_Value& value, ES_Context* context)
{
    return value.IsReference() ? ES_ReadThroughReference(value, context) : 1;
}

// Assigns through a reference: the target's Put or PutIndex result (0 done or
// refused, 1 out of memory, 2 the target wants a primitive), 3 after
// reporting that the target is no reference, or 4 when an array refused a
// "length" that is no valid length. An unresolved name is assigned on the
// outermost object of the current scope chain (the global object).
enum ES_PutValueResult : int {
    ES_PUT_ERROR = 3,
    ES_PUT_INVALID_LENGTH = 4
};
int PutValue(const JS_Value& reference, ES_Context* context, const JS_Value& value);
// What a step does with a PutValue result: 0 go on; otherwise the completion
// status to end with (ES_ERROR, or ES_THROW of a RangeError "invalid array
// length" pushed on the state).
int ES_PutValueFailure(ES_Context* context, JS_State& state, int put_result);

// The conversion steps of the run loop (kinds 2 to 5): the operand is the
// parent's value at the state's index; the result is pushed on the state's
// own values.
int ES_ToStringStep(const JS_Value& operand, ES_Context* context, JS_State& state);
int ES_ToPrimitiveStep(const JS_Value& operand, ES_Context* context, JS_State& state, uint32_t kind);
