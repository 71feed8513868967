// lang/ecmascript/builtins/ES_ArrayMethods.h
// What the generic Array methods share: reading the length of this, elements through aliases, the next element of a sparse object.
#pragma once

#include "lang/ecmascript/runtime/JS_State.h"

#include <cstdint>

class ES_Context;
class ES_Object;

// The phase after which a method's own phases start.
inline constexpr int kArrayMethodPhase = 3;

// Turns arguments 0 .. count-1 into primitives of the kind in values 0 ..
// count-1 (phase 1), then reads "length" of this into values[count] as
// ToUint32 of its number (phase 2 when it is an object that needs its
// primitive first). 0 when both are done, otherwise the phase or status to
// return. Called while state.phase is below kArrayMethodPhase.
int ES_ArrayPrologue(ES_Context* context, JS_State& caller, JS_State& state, uint32_t count, ES_StateKind kind);

// Element k of an object: its value, with an arguments object's alias of a
// parameter read through. Undefined when there is none.
void ES_GetElement(ES_Context* context, ES_Object* object, uint32_t k, JS_Value& result);

// The smallest index from k on and below end that the object or an object
// on its prototype chain holds; end when there is none. A host object on the
// chain may hold any index, so k is returned then.
uint32_t ES_NextElementIndex(ES_Object* object, uint32_t k, uint32_t end);

// Puts "length" of an object.
void ES_PutLength(ES_Context* context, ES_Object* object, double length);

// ToInteger of a number clamped to [0, length], a negative value counting
// from the end (NaN is 0, the infinities reach the ends).
uint32_t ES_RelativePosition(double position, uint32_t length);

// The value of a table entry, an alias read through.
void ES_EntryValue(ES_Context* context, const JS_Value& stored, JS_Value& result);
