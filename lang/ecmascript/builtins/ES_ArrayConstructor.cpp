// lang/ecmascript/builtins/ES_ArrayConstructor.cpp
// The Array constructor and the generic methods of Array.prototype (sort is in ES_ArraySort.cpp).
#include "lang/ecmascript/builtins/ES_ArrayConstructor.h"

#include "lang/ecmascript/builtins/ES_ArrayMethods.h"
#include "lang/ecmascript/builtins/ES_ArrayObject.h"
#include "lang/ecmascript/builtins/ES_ArraySort.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Implements the Array constructor and prototype methods as builtins that can stop while script
// code runs and be entered again at a stored phase. Join and the methods that need the length
// begin with a shared prologue, which leaves the converted arguments and then the length in
// state.values; its nonzero results are returned as they are. Methods that move or copy elements
// work on the receiver's sorted table of index entries, so holes stay holes. Sums of lengths are
// formed in double and checked against this limit before they are narrowed to 32 bits.
constexpr double kMaxLength = 4294967295.0;

int OutOfMemory(ES_Context* context)
{
    return ES_Fail(context, "out of memory");
}

int InvalidLength(ES_Context* context, JS_State& state)
{
    return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "invalid array length");
}

int TooLong(ES_Context* context, JS_State& state)
{
    return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "string too long");
}

ES_ArrayObject* NewArray(ES_Context* context)
{
    return ES_ArrayObject::Make(context);
}

// join, toString and toLocaleString.
//
// Values: 0 the separator, 1 the length, 2 the text so far, 3 the next index;
// above them the element being converted and its text.
enum JoinPhase {
    // The phases below kArrayMethodPhase belong to the prologue, so join's own phases start there
    // and the two cannot be confused on re-entry.
    JOIN_LOOP = kArrayMethodPhase,
    JOIN_CONVERTED,
    JOIN_LOCALE_CALLED
};
// The first two slots follow the prologue's layout for one argument, the argument and then the
// length; the next two must be pushed in this order by JoinEntry.
enum JoinSlot {
    JOIN_SEPARATOR = 0,
    JOIN_LENGTH,
    JOIN_TEXT,
    JOIN_NEXT,
    JOIN_ELEMENT
};

// Appends elements from the stored index until one needs script code. It then saves its place and
// returns a phase; JoinEntry adds the converted text and calls this again.
int JoinLoop(ES_Context* context, JS_State& state, bool locale)
{
    ES_Object* self = context->ThisObject();
    NewStack<JS_Value>& v = state.values;
    uint32_t length = uint32_t(v[JOIN_LENGTH].GetNumber());
    const char* separator = v[JOIN_SEPARATOR].GetStringText();
    uint32_t separator_length = v[JOIN_SEPARATOR].GetStringLength();
    uint32_t k = uint32_t(v[JOIN_NEXT].GetNumber());
    while (k < length) {
        JS_Value element;
        ES_GetElement(context, self, k, element);
        if (element.IsUndefined() || element.IsNull()) {
            // Holes add nothing but their separators: jump to the next
            // element that exists.
            uint32_t next = ES_NextElementIndex(self, k + 1, length);
            // The last index takes no separator after it. With length 5 and elements only at 0 and
            // 3, k = 1 gives next = 3 and adds two separators; at k = 4 none is added, so the text
            // ends up as "a,,,d,".
            uint32_t last = length - 1;
            // (The separators of a long run of holes fit: the prologue
            // checked the length against the longest string.)
            for (uint32_t i = k; separator_length && i < next && i < last; ++i)
                if (!ES_AppendToString(v[JOIN_TEXT], separator, separator_length))
                    return TooLong(context, state);
            k = next;
            continue;
        }
        if (locale) {
            // The index must be saved before leaving, because k is lost when the call returns and
            // JoinEntry reads it back from this slot.
            v[JOIN_NEXT].SetNumber(double(k));
            if (!ToObject(element, context))
                return ES_ERROR;
            JS_Value method;
            ES_Object::GetByText(element.GetObject(), "toLocaleString", method, element.GetObject());
            if (!method.IsObject() || !method.GetObject()->IsFunction())
                return ES_ThrowNativeError(context, state, ES_TYPE_ERROR, "object.toLocaleString is not a function");
            // The element becomes the this object of its own toLocaleString. Each push needs one
            // pop: below when the call cannot start, otherwise in JoinEntry when it has ended,
            // normally or not.
            if (!context->PushThisObject(element.GetObject()))
                return OutOfMemory(context);
            int r = ES_CallFromBuiltin(context, state, method.GetObject(), nullptr, 0, JOIN_LOCALE_CALLED);
            if (r < 0)
                context->PopThisObject();
            return r;
        }
        if (element.IsObject()) {
            v[JOIN_NEXT].SetNumber(double(k));
            // The element stays on the stack beneath its text, and JoinEntry pops both.
            if (!v.Push(element) || !context->PushConversion(ES_KIND_TO_STRING, v.Size() - 1))
                return OutOfMemory(context);
            return JOIN_CONVERTED;
        }
        ToString(element);
        if (!ES_AppendToString(v[JOIN_TEXT], element.GetStringText(), element.GetStringLength()))
            return TooLong(context, state);
        if (k + 1 < length && !ES_AppendToString(v[JOIN_TEXT], separator, separator_length))
            return TooLong(context, state);
        ++k;
    }
    return ES_ReturnValue(state, v[JOIN_TEXT]);
}

int JoinEntry(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    enum {
        JOIN = 0,
        TO_STRING = 1,
        TO_LOCALE_STRING = 2
    };
    bool locale = selector == TO_LOCALE_STRING;
    NewStack<JS_Value>& v = state.values;
    // While the phase is below kArrayMethodPhase the prologue is still at work, and each re-entry
    // comes back through here until it returns 0.
    if (state.phase < kArrayMethodPhase) {
        // An undefined argument counts as none, so join(undefined) uses a comma.
        bool explicit_separator = selector == JOIN && !ES_Argument(caller, 0).IsUndefined();
        // Only join converts its argument; the others hold a place for the
        // separator, so that nothing they are passed runs script code.
        if (selector != JOIN && state.phase == 0 && !v.Push(JS_Value()))
            return OutOfMemory(context);
        int r = ES_ArrayPrologue(context, caller, state, 1, ES_KIND_TO_STRING_HINT);
        if (r != 0)
            return r;
        if (explicit_separator)
            ToString(v[JOIN_SEPARATOR]);
        else
            v[JOIN_SEPARATOR].SetStringText(",");
        uint32_t length = uint32_t(v[JOIN_LENGTH].GetNumber());
        // Refuses a hopeless join before any looping. The product is taken in double because 32
        // bits could overflow: a length of 4294967295 with a one-character separator needs
        // 4294967294 characters for separators alone. An empty separator gives 0 and passes.
        if (length > 0 && double(length - 1) * v[JOIN_SEPARATOR].GetStringLength() > ES_StringBuffer::kMaxLength)
            return TooLong(context, state);
        JS_Value text;
        text.SetString(ES_StringBuffer::Make(""));
        // Fills slots 2 and 3, the empty text and the index 0, which JoinLoop expects above the
        // separator and the length.
        if (!text.GetString() || !v.Push(text) || !v.Push(JS_Value::Number(0)))
            return OutOfMemory(context);
        return JoinLoop(context, state, locale);
    }
    // An abrupt end of a conversion or call ends the join, but the this object pushed for
    // toLocaleString must come off first.
    if (state.child_status == ES_THROW || state.child_status == ES_ERROR) {
        if (state.phase == JOIN_LOCALE_CALLED)
            context->PopThisObject();
        return state.child_status;
    }
    if (state.phase == JOIN_LOCALE_CALLED) {
        context->PopThisObject();
        // The method's result, made a string.
        if (v.Top().IsObject()) {
            if (!context->PushConversion(ES_KIND_TO_STRING, v.Size() - 1))
                return OutOfMemory(context);
            return JOIN_CONVERTED;
        }
        // A primitive result needs no conversion; pushing it twice gives the layout that a
        // conversion leaves, so the code below can pop two values in both cases.
        if (!v.Push(v.Top()))
            return OutOfMemory(context);
    }
    // The element's text is on top, the element (or the method's result)
    // beneath it.
    JS_Value piece = v.Top();
    // Works on a copy, which keeps the text available after the two stack values are popped.
    ToString(piece);
    v.Pop();
    v.Pop();
    uint32_t k = uint32_t(v[JOIN_NEXT].GetNumber());
    uint32_t length = uint32_t(v[JOIN_LENGTH].GetNumber());
    if (!ES_AppendToString(v[JOIN_TEXT], piece.GetStringText(), piece.GetStringLength()))
        return TooLong(context, state);
    if (k + 1 < length &&
        !ES_AppendToString(v[JOIN_TEXT], v[JOIN_SEPARATOR].GetStringText(), v[JOIN_SEPARATOR].GetStringLength()))
        return TooLong(context, state);
    // The element and its separator are done, so the loop goes on with the next index.
    v[JOIN_NEXT].SetNumber(double(k + 1));
    return JoinLoop(context, state, locale);
}

// The length of this, with the arguments (converted to numbers when asked)
// before it. Returns 0 with *length set.
int Prologue(ES_Context* context, JS_State& caller, JS_State& state, uint32_t count, uint32_t* length)
{
    // A nonzero result means the prologue has not finished or has failed, and *length is not set;
    // callers must return it before touching the receiver.
    int r = ES_ArrayPrologue(context, caller, state, count, ES_KIND_TO_NUMBER_HINT);
    if (r != 0)
        return r;
    *length = uint32_t(state.values[count].GetNumber());
    return 0;
}

int Pop(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 0, &length))
        return r;
    ES_Object* self = context->ThisObject();
    JS_Value result;
    // An empty receiver skips the removal, but its length is still written below as 0.
    if (length > 0) {
        ES_GetElement(context, self, length - 1, result);
        self->DeleteIndex(length - 1);
        --length;
    }
    ES_PutLength(context, self, length);
    return ES_ReturnValue(state, result);
}

int Push(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 0, &length))
        return r;
    ES_Object* self = context->ThisObject();
    uint32_t count = ES_ArgumentCount(caller);
    // Every item is put, also past the last index a length can reach: those
    // above 2^32 - 1 become properties named by their digits. Only an array's
    // own length rule then refuses a length past 2^32 - 1.
    for (uint32_t i = 0; i < count; ++i) {
        // Added in double so that the index cannot wrap to 0. With length 4294967295 and two
        // items, the first goes to index 4294967295 and the second to the property "4294967296".
        double index = double(length) + i;
        if (index <= kMaxLength) {
            self->PutIndex(uint32_t(index), caller.values[i], self, false, false, false);
        } else {
            char digits[24];
            // This format prints a whole number without a fraction or an exponent, so the text is
            // the plain property name.
            std::snprintf(digits, sizeof digits, "%.0f", index);
            ES_Object::PutByText(self, context, digits, caller.values[i], self, false, false, false);
        }
    }
    double new_length = double(length) + count;
    // The check comes after the items are stored, so they remain even when an array refuses the
    // length; other objects accept the larger number.
    if (new_length > kMaxLength && self->IsArray())
        return InvalidLength(context, state);
    ES_PutLength(context, self, new_length);
    return ES_ReturnNumber(state, new_length);
}

int Reverse(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 0, &length))
        return r;
    ES_Object* self = context->ThisObject();
    if (length > 0) {
        // Entries below the length mirror around its middle: entry i and
        // entry p - 1 - i change places, and holes go with the mirror.
        uint32_t p = self->FindIndexPosition(length);
        // Index i moves to last - i. With length 5 and entries 0:a, 1:b, 3:d, last is 4 and p is
        // 3: the outer pair becomes 1:d and 4:a, and the middle entry moves from 1 to 3.
        uint32_t last = length - 1;
        for (uint32_t i = 0; i < p / 2; ++i) {
            JS_Property& low = self->IndexPropertyAt(i);
            JS_Property& high = self->IndexPropertyAt(p - 1 - i);
            // Both indices are read before either is changed, since each entry's new index comes
            // from the other's old one. Swapping contents along with mirrored indices keeps the
            // table sorted.
            uint32_t low_index = low.GetIndex(), high_index = high.GetIndex();
            JS_Value value = low.value;
            low.value = high.value;
            high.value = value;
            uint8_t attributes = low.Attributes();
            low.SetAttributes(high.Attributes());
            high.SetAttributes(attributes);
            low.SetIndex(last - high_index);
            high.SetIndex(last - low_index);
        }
        // With an odd number of entries the middle one has no partner, yet its index must still be
        // mirrored.
        if (p % 2) {
            JS_Property& middle = self->IndexPropertyAt(p / 2);
            middle.SetIndex(last - middle.GetIndex());
        }
    }
    return ES_ReturnValue(state, JS_Value::Object(self));
}

int Shift(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 0, &length))
        return r;
    ES_Object* self = context->ThisObject();
    JS_Value result;
    if (length > 0) {
        // When index 0 has an entry, its value is read before the entry is removed; otherwise an
        // ordinary lookup supplies the result.
        if (self->CountIndexProperties() > 0 && self->IndexPropertyAt(0).GetIndex() == 0) {
            ES_EntryValue(context, self->IndexPropertyAt(0).value, result);
            self->RemoveIndexPropertyAt(0);
        } else {
            ES_GetElement(context, self, 0, result);
        }
        // Looked up after the removal, which changes table positions. No entry has index 0 now, so
        // taking 1 from each cannot wrap. With entries 0 and 2 and length 3, entry 2 becomes 1 and
        // the length 2.
        uint32_t p = self->FindIndexPosition(length);
        for (uint32_t i = 0; i < p; ++i) {
            JS_Property& entry = self->IndexPropertyAt(i);
            entry.SetIndex(entry.GetIndex() - 1);
        }
        --length;
    }
    ES_PutLength(context, self, length);
    return ES_ReturnValue(state, result);
}

// Removes the entries whose index lies in [from, to), from table position p.
void RemoveEntries(ES_Object* self, uint32_t p, double to)
{
    // Position p must be that of the first entry at or above the start of the range; the scan only
    // looks for its end. The bound is a double because a length plus a count may not fit in 32
    // bits.
    uint32_t end = p;
    while (end < self->CountIndexProperties() && double(self->IndexPropertyAt(end).GetIndex()) < to)
        ++end;
    // Removing from the back leaves the positions of the entries still to be removed unchanged.
    while (end > p)
        self->RemoveIndexPropertyAt(--end);
}

// Moves the entries from table position p whose index is below `below` by
// delta (which keeps them sorted).
void MoveEntries(ES_Object* self, uint32_t p, uint32_t below, int64_t delta)
{
    for (uint32_t i = p; i < self->CountIndexProperties(); ++i) {
        JS_Property& entry = self->IndexPropertyAt(i);
        // The table is sorted, so the first entry at or above the bound ends the work; those
        // beyond it keep their indices.
        if (entry.GetIndex() >= below)
            break;
        // Computed in 64 signed bits because delta may be negative: index 7 with delta -2 becomes
        // 5.
        entry.SetIndex(uint32_t(int64_t(entry.GetIndex()) + delta));
    }
}

// Inserts values as entries with the indices first, first + 1, ... at
// table position p.
int InsertEntries(ES_Object* self, uint32_t p, uint32_t first, const JS_Value* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        // On failure the entries inserted so far stay in the table, and the caller reports the
        // lack of memory.
        if (!self->InsertIndexPropertyAt(p + i))
            return 0;
        JS_Property& entry = self->IndexPropertyAt(p + i);
        entry.SetIndex(first + i);
        entry.SetFlags(false, false, false);
        entry.value = values[i];
    }
    return 1;
}

int Unshift(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 0, &length))
        return r;
    ES_Object* self = context->ThisObject();
    uint32_t count = ES_ArgumentCount(caller);
    // Unlike in Push, the limit is checked before anything changes and holds for every receiver,
    // so a refused call leaves the elements as they were.
    if (double(length) + count > kMaxLength)
        return InvalidLength(context, state);
    if (count > 0) {
        uint32_t p = self->FindIndexPosition(length);
        // Entries at the length and above that the moved elements would
        // meet are overwritten, as the language's moves would.
        RemoveEntries(self, p, double(length) + count);
        // The target range is cleared first, then the old elements move up, and only then are the
        // new ones inserted, so no index occurs twice. With length 3 and two items, entries at 3
        // and 4 go, 0 to 2 become 2 to 4, and the items take 0 and 1.
        MoveEntries(self, 0, length, count);
        if (!InsertEntries(self, 0, 0, &caller.values[0], count))
            return OutOfMemory(context);
    }
    ES_PutLength(context, self, double(length) + count);
    return ES_ReturnNumber(state, double(length) + count);
}

int Slice(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 2, &length))
        return r;
    ES_Object* self = context->ThisObject();
    uint32_t start = ES_RelativePosition(ToNumberValue(state.values[0]), length);
    // The caller's own argument is tested, because an undefined end means the length and that can
    // no longer be seen once it is a number.
    uint32_t end =
        ES_Argument(caller, 1).IsUndefined() ? length : ES_RelativePosition(ToNumberValue(state.values[1]), length);
    ES_ArrayObject* result = NewArray(context);
    if (!result)
        return OutOfMemory(context);
    JS_Value result_value = JS_Value::Object(result);
    // Only existing entries are copied, so holes stay holes. With start 1, end 4 and entries at 0,
    // 2 and 5, only entry 2 is copied, to index 1, and the length becomes 3.
    for (uint32_t p = self->FindIndexPosition(start); p < self->CountIndexProperties(); ++p) {
        JS_Property& entry = self->IndexPropertyAt(p);
        if (entry.GetIndex() >= end)
            break;
        JS_Value value;
        ES_EntryValue(context, entry.value, value);
        result->PutIndex(entry.GetIndex() - start, value, result, false, false, false);
    }
    // Set explicitly because holes at the end create no entry that would raise the length. The
    // comparison keeps the unsigned subtraction from wrapping when end is below start.
    result->SetLength(end > start ? end - start : 0);
    return ES_ReturnValue(state, result_value);
}

int Splice(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t length;
    if (int r = Prologue(context, caller, state, 2, &length))
        return r;
    ES_Object* self = context->ThisObject();
    uint32_t start = ES_RelativePosition(ToNumberValue(state.values[0]), length);
    double wanted = std::trunc(ToNumberValue(state.values[1]));
    // The negated test also turns NaN into 0, and the upper clamp comes before the cast, so the
    // value always fits. With length 5 and start 3, a wanted count of 9 becomes 2.
    uint32_t delete_count = !(wanted > 0) ? 0 : wanted > double(length - start) ? length - start : uint32_t(wanted);
    uint32_t count = ES_ArgumentCount(caller) > 2 ? ES_ArgumentCount(caller) - 2 : 0;
    // Worked out and checked before the receiver changes, so a refused splice removes nothing.
    double new_length = double(length) - delete_count + count;
    if (new_length > kMaxLength)
        return InvalidLength(context, state);

    ES_ArrayObject* removed = NewArray(context);
    if (!removed)
        return OutOfMemory(context);
    JS_Value removed_value = JS_Value::Object(removed);
    // This position stays valid through the steps below, as they change nothing in the table
    // before it.
    uint32_t p = self->FindIndexPosition(start);
    for (uint32_t i = p; i < self->CountIndexProperties(); ++i) {
        JS_Property& entry = self->IndexPropertyAt(i);
        if (double(entry.GetIndex()) >= double(start) + delete_count)
            break;
        JS_Value value;
        ES_EntryValue(context, entry.value, value);
        removed->PutIndex(entry.GetIndex() - start, value, removed, false, false, false);
    }
    removed->SetLength(delete_count);

    // The entries must be copied into the result first, since this drops them from the receiver.
    RemoveEntries(self, p, double(start) + delete_count);
    // Only a growing splice pushes elements past the old length, so only then can they meet
    // entries there.
    if (count > delete_count) {
        // Entries at the length and above that the moved elements would
        // meet are overwritten.
        RemoveEntries(self, self->FindIndexPosition(length), double(length) + (count - delete_count));
    }
    // The entries from p on now lie at or above start + delete_count, so a negative shift cannot
    // take them below start + count. For splice(1, 2, x) on a,b,c,d,e, indices 3 and 4 become 2
    // and 3, and x then takes 1.
    MoveEntries(self, p, length, int64_t(count) - int64_t(delete_count));
    // The address of the third argument is taken only when it exists.
    if (!InsertEntries(self, p, start, count ? &caller.values[2] : nullptr, count))
        return OutOfMemory(context);
    ES_PutLength(context, self, new_length);
    return ES_ReturnValue(state, removed_value);
}

int Concat(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    ES_Object* self = context->ThisObject();
    ES_ArrayObject* result = NewArray(context);
    if (!result)
        return OutOfMemory(context);
    JS_Value result_value = JS_Value::Object(result);
    double n = 0;
    uint32_t count = ES_ArgumentCount(caller);
    // Item 0 is the receiver itself and the arguments follow; arrays are spread out, while any
    // other value is added as one element.
    for (uint32_t item = 0; item <= count; ++item) {
        JS_Value element = item == 0 ? JS_Value::Object(self) : caller.values[item - 1];
        if (element.IsObject() && element.GetObject()->IsArray()) {
            ES_Object* array = element.GetObject();
            JS_Value length;
            ES_Object::GetKnown(array, ES_NAME_LENGTH, length, array);
            ToNumber(length);
            uint32_t array_length = length.Uint32();
            // As n plus the array's length stays within the limit, the 32-bit index sums in the
            // loop below cannot wrap.
            if (n + array_length > kMaxLength)
                return InvalidLength(context, state);
            for (uint32_t p = 0; p < array->CountIndexProperties(); ++p) {
                JS_Property& entry = array->IndexPropertyAt(p);
                if (entry.GetIndex() >= array_length)
                    break;
                JS_Value value;
                ES_EntryValue(context, entry.value, value);
                result->PutIndex(uint32_t(n) + entry.GetIndex(), value, result, false, false, false);
            }
            // Counts the whole length, not just the entries: after an array of length 3 whose only
            // entry is 0, the next item starts at index 3.
            n += array_length;
        } else {
            if (n + 1 > kMaxLength)
                return InvalidLength(context, state);
            result->PutIndex(uint32_t(n), element, result, false, false, false);
            n += 1;
        }
    }
    // Needed when the last array ends in holes, which store nothing in the result.
    result->SetLength(uint32_t(n));
    return ES_ReturnValue(state, result_value);
}

// A new array: one number argument is its length; otherwise the arguments
// are its elements.
int ConstructArray(ES_Context* context, JS_State& caller, JS_State& state)
{
    ES_ArrayObject* array = NewArray(context);
    if (!array)
        return OutOfMemory(context);
    JS_Value array_value = JS_Value::Object(array);
    uint32_t count = ES_ArgumentCount(caller);
    // Array(3) gives length 3 without elements, while Array("3") gives one element, because only a
    // value that is already a number counts as a length.
    if (count == 1 && caller.values[0].IsNumber()) {
        double d = caller.values[0].GetNumber();
        // The negated range test also rejects NaN, and the floor test rejects fractions such as
        // 2.5; both must come before the cast to 32 bits.
        if (!(d >= 0 && d <= kMaxLength) || d != std::floor(d))
            return InvalidLength(context, state);
        array->SetLength(uint32_t(d));
    } else {
        for (uint32_t i = 0; i < count; ++i)
            array->PutIndex(i, caller.values[i], array, false, false, false);
    }
    return ES_ReturnValue(state, array_value);
}

}  // namespace

// The fourth field is the selector handed to the function. JoinEntry tells its three names apart
// by it, so 0, 1 and 2 must match its enum.
const ES_BuiltinSpec ES_ArrayConstructor::kPrototypeMethods[] = {
    {"toString", JoinEntry, 0, 1, ES_BUILTIN_DONT_ENUM}, {"toLocaleString", JoinEntry, 0, 2, ES_BUILTIN_DONT_ENUM},
    {"concat", Concat, 1, -1, ES_BUILTIN_DONT_ENUM},     {"join", JoinEntry, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"pop", Pop, 0, -1, ES_BUILTIN_DONT_ENUM},           {"push", Push, 1, -1, ES_BUILTIN_DONT_ENUM},
    {"reverse", Reverse, 0, -1, ES_BUILTIN_DONT_ENUM},   {"shift", Shift, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"slice", Slice, 2, -1, ES_BUILTIN_DONT_ENUM},       {"sort", ES_ArraySort, 1, -1, ES_BUILTIN_DONT_ENUM},
    {"splice", Splice, 2, -1, ES_BUILTIN_DONT_ENUM},     {"unshift", Unshift, 1, -1, ES_BUILTIN_DONT_ENUM},
};
// Taken from the table itself, so a new row needs no change here.
const uint32_t ES_ArrayConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_ArrayConstructor::ES_ArrayConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_ArrayConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    return ConstructArray(context, parent, state);
}

int ES_ArrayConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    // Array(...) and new Array(...) build the same result, so both entry points share one
    // function.
    return ConstructArray(context, parent, state);
}
