// lang/ecmascript/builtins/ES_BuiltinArguments.h
// Helpers shared by the built-in methods: reading arguments, making them primitive in resumable phases, and completing with a value.
#pragma once

#include "lang/ecmascript/runtime/JS_State.h"

#include <cstdint>

class ES_Context;
class ES_GlobalObject;

// Number of arguments the caller passed.
inline uint32_t ES_ArgumentCount(const JS_State& caller)
{
    return caller.values.Size();
}

// Argument i, or the shared undefined when it was not passed.
const JS_Value& ES_Argument(const JS_State& caller, uint32_t i);

// Turns arguments 0 .. count-1 (missing ones count as undefined) into
// primitives held as the state's values 0 .. count-1. An object argument
// goes through a conversion step of the given kind (ES_KIND_TO_NUMBER_HINT,
// ES_KIND_TO_STRING_HINT, ES_KIND_TO_PRIMITIVE, or ES_KIND_TO_STRING, which
// also makes the result a string); a primitive is copied as it is.
//
// Returns 0 when all are done; ES_THROW or ES_ERROR when a conversion threw
// or failed (return it at once: a thrown value is already on top); otherwise
// the phase to return (kResumePhase): the method is to call this again when
// it is resumed. A method that uses its own phases as well numbers them
// above kResumePhase.
int ES_PrimitiveArguments(ES_Context* context, const JS_State& caller, JS_State& state, uint32_t count,
                          ES_StateKind kind);
inline constexpr int kResumePhase = 1;

// ES_PrimitiveArguments with hint Number, and then ToNumber of each: the
// numbers are the state's values 0 .. count-1 when it gives 0.
int ES_NumberArguments(ES_Context* context, const JS_State& caller, JS_State& state, uint32_t count);

// Completes a method with a value: pushes it on the state and returns
// ES_RETURN, which the call hands to the caller. Without memory for the
// value the method completes without one (the caller sees undefined).
int ES_ReturnValue(JS_State& state, const JS_Value& value);
int ES_ReturnNumber(JS_State& state, double number);
int ES_ReturnBoolean(JS_State& state, bool b);
// A new string with a copy of the bytes.
int ES_ReturnString(JS_State& state, const char* bytes, uint32_t length);
int ES_ReturnText(JS_State& state, const char* text);

// Reports the message and gives ES_ERROR; a statement list throws it as the
// native error object of the kind (an ES_NativeErrorKind, TypeError when not
// given).
int ES_Fail(ES_Context* context, const char* message);
int ES_Fail(ES_Context* context, const char* message, int error_kind);
// Reports the message and throws the global object's native error object of
// the kind (an ES_NativeErrorKind) with the message as its "message": the
// object is pushed on the state and ES_THROW returned. Without that object
// (or memory to push it) the result is ES_ERROR.
int ES_ThrowNativeError(ES_Context* context, JS_State& state, int kind, const char* message);

// Calls a function from a built-in method and resumes the method at
// resume_phase with the function's result on top of its values (the
// method's child status is then ES_RETURN, or ES_THROW / ES_ERROR from the
// function). The arguments are copied into an argument holder: a call of
// the method's own function at kHolderPhase, which the called function sees
// as its caller and which passes its result on. The this of the call is
// the context's current this-object. Returns resume_phase, or ES_ERROR.
int ES_CallFromBuiltin(ES_Context* context, JS_State& state, ES_Object* function, const JS_Value* arguments,
                       uint32_t count, int resume_phase);
inline constexpr int kHolderPhase = 0x40000000;
// What an argument holder does when the called function has ended.
int ES_FinishHolder(JS_State& holder);

// Appends bytes to a string value that the method alone holds: the text
// grows in place (a record shared with anything else is copied first). 0
// when the text would pass the longest string or memory runs out.
int ES_AppendToString(JS_Value& target, const char* bytes, uint32_t length);

// The value of a hexadecimal digit, -1 for any other character.
inline int ES_HexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The global object of the running context.
ES_GlobalObject* ES_ContextGlobal(ES_Context* context);

// The nearest integer, halves to the even neighbour; NaN and the
// infinities stay as they are.
double ES_RoundHalfEven(double d);
