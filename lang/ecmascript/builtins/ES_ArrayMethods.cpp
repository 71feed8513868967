// lang/ecmascript/builtins/ES_ArrayMethods.cpp
// The length prologue, element reads and sparse walks that the generic Array methods share.
#include "lang/ecmascript/builtins/ES_ArrayMethods.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <cmath>
#include <utility>

namespace {
// Stays below kArrayMethodPhase, so a method that tests for that on entry runs the prologue again
// once the conversion has finished.
constexpr int kLengthPhase = 2;

void TakeLength(JS_Value& slot)
{
    // Length wraps modulo 2^32 instead of clamping: 4294967297 becomes 1, and -1 becomes
    // 4294967295.
    ToNumber(slot);
    slot.SetNumber(double(slot.Uint32()));
}
}  // namespace

int ES_ArrayPrologue(ES_Context* context, JS_State& caller, JS_State& state, uint32_t count, ES_StateKind kind)
{
    if (state.phase == kLengthPhase) {
        if (state.child_status == ES_THROW || state.child_status == ES_ERROR)
            return state.child_status;
        // The converted primitive lies on top of the length object. It replaces that object at
        // values[count], so the stack is as deep as when no conversion was needed.
        JS_Value primitive = std::move(state.values.Top());
        state.values.Pop();
        state.values[count] = std::move(primitive);
        TakeLength(state.values[count]);
        return 0;
    }
    int r = ES_PrimitiveArguments(context, caller, state, count, kind);
    if (r != 0)
        return r;
    ES_Object* self = context->ThisObject();
    JS_Value length;
    ES_Object::GetKnown(self, ES_NAME_LENGTH, length, self);
    if (length.IsReference())
        GetValue(length, context);
    // Lands in values[count] because the arguments fill exactly the slots below it.
    if (!state.values.Push(length))
        return ES_Fail(context, "out of memory");
    if (length.IsObject()) {
        if (!context->PushConversion(ES_KIND_TO_NUMBER_HINT, count))
            return ES_Fail(context, "out of memory");
        return kLengthPhase;
    }
    TakeLength(state.values[count]);
    return 0;
}

void ES_EntryValue(ES_Context* context, const JS_Value& stored, JS_Value& result)
{
    if (stored.IsReference()) {
        // An alias that cannot be read counts as undefined, not as an error.
        if (!GetValue(stored, context, result))
            result.SetUndefined();
        return;
    }
    result = stored;
}

void ES_GetElement(ES_Context* context, ES_Object* object, uint32_t k, JS_Value& result)
{
    JS_Value read;
    object->GetIndex(k, read, object);
    ES_EntryValue(context, read, result);
}

uint32_t ES_NextElementIndex(ES_Object* object, uint32_t k, uint32_t end)
{
    uint32_t next = end;
    // Each object can only lower the candidate, and the walk stops early once it reaches k. With k
    // 3 and end 10, an object holding 2 and 7 gives 7, then a prototype holding 5 gives 5.
    for (ES_Object* o = object; o && next > k; o = o->GetPrototype()) {
        if (o->IsHostObject())
            return k;
        uint32_t position = o->FindIndexPosition(k);
        if (position < o->CountIndexProperties()) {
            uint32_t index = o->IndexPropertyAt(position).GetIndex();
            if (index < next)
                next = index;
        }
    }
    return next;
}

void ES_PutLength(ES_Context* context, ES_Object* object, double length)
{
    ES_Object::PutKnown(object, context, ES_NAME_LENGTH, JS_Value::Number(length), nullptr, false, false, false);
}

uint32_t ES_RelativePosition(double position, uint32_t length)
{
    if (std::isnan(position))
        return 0;
    // Truncation comes before the sign test, so -0.5 counts as 0, not as a position from the end.
    // With length 5, -2 gives 3, -9 gives 0 and 7.9 gives 5. Clamping while still a double keeps
    // infinities out of the integer cast, where they would be undefined behaviour.
    double p = std::trunc(position);
    if (p < 0) {
        p += double(length);
        return p < 0 ? 0 : uint32_t(p);
    }
    return p > double(length) ? length : uint32_t(p);
}
