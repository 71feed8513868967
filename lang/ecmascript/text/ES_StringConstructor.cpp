// lang/ecmascript/text/ES_StringConstructor.cpp
// String conversion and construction, and the text methods of String.prototype (the pattern methods are in ES_StringPatterns.cpp).
#include "lang/ecmascript/text/ES_StringConstructor.h"

#include "lang/ecmascript/builtins/ES_ArrayMethods.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/text/ES_CaseMapping.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/text/ES_StringObject.h"
#include "lang/ecmascript/text/ES_StringPatterns.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {
// Phases the prologue returns while a conversion step is pending: 2 for this, 10 + i for argument
// i. On re-entry they tell it that a child's result waits on top of values.
constexpr int kThisPhase = 2;
constexpr int kFirstArgumentPhase = 10;

// The letter for argument i, the last one repeating: "sn" gives 'n' for i = 1 and for i = 5. An
// empty text gives 0, which ConvertByLetter leaves alone.
char Letter(const char* letters, uint32_t i)
{
    std::size_t n = std::strlen(letters);
    if (n == 0)
        return 0;
    return letters[i < n ? i : n - 1];
}

// 'r' keeps a RegExp object and 'f' a function; any other value of theirs
// becomes a string.
bool KeepsObject(const JS_Value& value, char letter)
{
    return value.IsObject() &&
        ((letter == 'r' && value.GetObject()->IsRegExp()) || (letter == 'f' && value.GetObject()->IsFunction()));
}

// Works in place and starts no child step, so an object that needs converting must have gone
// through PushConversion before it gets here.
void ConvertByLetter(JS_Value& value, char letter)
{
    if (KeepsObject(value, letter))
        return;
    if (letter == 's' || letter == 'r' || letter == 'f')
        ToString(value);
    else if (letter == 'n')
        ToNumber(value);
}

// ToInteger of a number: NaN is 0, the rest truncated toward zero.
double Integer(double d)
{
    // Infinities pass through unchanged, so a caller has to check the range before casting the
    // result to an integer type.
    return std::isnan(d) ? 0 : std::trunc(d);
}

// A position clamped to [0, length].
uint32_t Clamp(double d, uint32_t length)
{
    d = Integer(d);
    // The comparisons are made on doubles, before the cast, because casting an out-of-range double
    // is undefined. With length 5, -3 and NaN give 0, and Infinity gives 5.
    return d < 0 ? 0 : d > double(length) ? length : uint32_t(d);
}
}  // namespace

// Resumable: the size of values records the progress. Slot 0 is this and slot i + 1 is argument i,
// so each re-entry finishes the pending slot and goes on with the next argument. A method must
// return any nonzero result at once and call this again when it is re-entered.
int ES_StringPrologue(ES_Context* context, JS_State& caller, JS_State& state, const char* letters, uint32_t count)
{
    NewStack<JS_Value>& v = state.values;
    if (state.phase == 0 && v.Size() == 0) {
        ES_Object* self = context->ThisObject();
        // A String wrapper gives up its inner string directly, so no script-defined toString runs
        // for it.
        if (self->IsString()) {
            if (!v.Push(self->GetInternalValue()))
                return ES_Fail(context, "out of memory");
        } else {
            // The object takes slot 0 first; the converted value arrives above it and replaces it
            // on re-entry.
            if (!v.Push(JS_Value::Object(self)) || !context->PushConversion(ES_KIND_TO_STRING, 0))
                return ES_Fail(context, "out of memory");
            return kThisPhase;
        }
    } else if (state.phase == kThisPhase || state.phase >= kFirstArgumentPhase) {
        // A failed child leaves no result to take, so its status is passed on before the stack is
        // touched.
        if (state.child_status == ES_THROW || state.child_status == ES_ERROR)
            return state.child_status;
        // The child's result sits one above the value it was made from. With [this, object, "abc"]
        // the pop leaves two entries, so "abc" goes into slot 1 and is finished with the letter of
        // argument 0.
        JS_Value converted = std::move(v.Top());
        v.Pop();
        uint32_t slot = v.Size() - 1;
        v[slot] = std::move(converted);
        ConvertByLetter(v[slot], slot == 0 ? 's' : Letter(letters, slot - 1));
    }
    // Starting from the current size, the loop picks up after the last finished argument and
    // converts none of them twice.
    while (v.Size() < count + 1) {
        uint32_t i = v.Size() - 1;
        const JS_Value& argument = ES_Argument(caller, i);
        char letter = Letter(letters, i);
        if (!v.Push(argument))
            return ES_Fail(context, "out of memory");
        // Only objects with a converting letter need a child step. The push above comes first
        // because the conversion is told the slot of its value.
        if (argument.IsObject() && !KeepsObject(argument, letter) &&
            (letter == 's' || letter == 'n' || letter == 'r' || letter == 'f')) {
            ES_StateKind kind = letter == 'n' ? ES_KIND_TO_NUMBER_HINT : ES_KIND_TO_STRING_HINT;
            if (!context->PushConversion(kind, v.Size() - 1))
                return ES_Fail(context, "out of memory");
            return kFirstArgumentPhase + int(i);
        }
        ConvertByLetter(v.Top(), letter);
    }
    return 0;
}

namespace {

// The values index kLetters in TextMethod and are the selectors in kPrototypeMethods, so a new
// method needs its entry at the same place in both enum and letters.
enum StringMethod {
    STRING_TO_STRING,
    STRING_CHAR_AT,
    STRING_CHAR_CODE_AT,
    STRING_CONCAT,
    STRING_INDEX_OF,
    STRING_LAST_INDEX_OF,
    STRING_SLICE,
    STRING_SUBSTRING,
    STRING_SUBSTR,
    STRING_LOWER,
    STRING_UPPER
};

// Serves toString and valueOf. Unlike the text methods it converts nothing: a this that is no
// String wrapper is a TypeError.
int ValueOf(ES_Context* context, JS_State&, JS_State& state, int)
{
    ES_Object* self = context->ThisObject();
    if (!self->IsString())
        return ES_ThrowNativeError(context, state, ES_TYPE_ERROR, "String.toString() attempted on non-string object");
    return ES_ReturnValue(state, self->GetInternalValue());
}

// Expects both positions within the text. The full range returns the value itself without building
// a new string; an empty or reversed range gives "".
int Substring(ES_Context* context, JS_State& state, const JS_Value& text, uint32_t start, uint32_t end)
{
    if (start == 0 && end == text.GetStringLength())
        return ES_ReturnValue(state, text);
    if (end <= start)
        return ES_ReturnText(state, "");
    JS_Value result;
    result.SetStringBytes(text.GetStringText() + start, end - start);
    if (!result.GetString())
        return ES_Fail(context, "out of memory");
    return ES_ReturnValue(state, result);
}

// The first position from `from` on where the pattern occurs; -1 when none.
int64_t Find(const char* text, uint32_t length, const char* pattern, uint32_t pattern_length, uint32_t from)
{
    // An empty pattern matches at from itself, even at the very end: "abc".indexOf("", 9) clamps
    // from to 3 and returns 3.
    if (pattern_length > length)
        return -1;
    for (uint32_t k = from; k + pattern_length <= length; ++k)
        if (std::memcmp(text + k, pattern, pattern_length) == 0)
            return k;
    return -1;
}

// Runs from the top again after each conversion step; the switch is reached only once the prologue
// has all values ready.
int TextMethod(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    static const char* const kLetters[] = {"", "n", "n", "s", "sn", "sn", "nn", "nn", "nn", "", ""};
    uint32_t count = selector == STRING_CONCAT                          ? ES_ArgumentCount(caller)
        : selector == STRING_CHAR_AT || selector == STRING_CHAR_CODE_AT ? 1
        : selector == STRING_LOWER || selector == STRING_UPPER          ? 0
                                                                        : 2;
    if (int r = ES_StringPrologue(context, caller, state, kLetters[selector], count))
        return r;
    NewStack<JS_Value>& v = state.values;
    // s and text refer into values, so nothing may be pushed onto it from here on.
    const JS_Value& s = v[0];
    const char* text = s.GetStringText();
    uint32_t length = s.GetStringLength();
    switch (selector) {
    case STRING_CHAR_AT:
    case STRING_CHAR_CODE_AT: {
        // The range is checked on the double, before any cast. NaN becomes position 0, and so does
        // -0.5, which truncates to -0.
        double position = Integer(v[1].GetNumber());
        bool inside = position >= 0 && position < double(length);
        // Going through unsigned char keeps bytes above 127 positive. Outside the text charCodeAt
        // gives NaN, while charAt gives "".
        if (selector == STRING_CHAR_CODE_AT)
            return ES_ReturnNumber(state,
                                   inside ? double(static_cast<unsigned char>(text[uint32_t(position)])) : ES_NaN);
        return inside ? ES_ReturnString(state, text + uint32_t(position), 1) : ES_ReturnText(state, "");
    }
    case STRING_CONCAT: {
        // Summed in 64 bits so that the total cannot wrap before it is compared with the limit,
        // and checked before anything is built.
        uint64_t total = length;
        for (uint32_t i = 1; i <= count; ++i)
            total += v[i].GetStringLength();
        if (total > ES_StringBuffer::kMaxLength)
            return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "string too long");
        ES_StringBuffer* joined = ES_StringBuffer::Make(text, length);
        JS_Value result;
        result.SetString(joined);
        for (uint32_t i = 1; joined && i <= count; ++i)
            if (!joined->Append(v[i].GetStringText(), v[i].GetStringLength()))
                return ES_Fail(context, "out of memory");
        if (!joined)
            return ES_Fail(context, "out of memory");
        return ES_ReturnValue(state, result);
    }
    case STRING_INDEX_OF: {
        uint32_t from = Clamp(v[2].GetNumber(), length);
        return ES_ReturnNumber(state, double(Find(text, length, v[1].GetStringText(), v[1].GetStringLength(), from)));
    }
    case STRING_LAST_INDEX_OF: {
        double position = v[2].GetNumber();
        // A missing position converts to NaN and means the end of the text here, whereas indexOf
        // clamps NaN to 0.
        uint32_t from = std::isnan(position) ? length : Clamp(position, length);
        uint32_t pattern_length = v[1].GetStringLength();
        // Must come before the subtraction below, which is unsigned and would wrap for a longer
        // pattern.
        if (pattern_length > length)
            return ES_ReturnNumber(state, -1);
        if (from > length - pattern_length)
            from = length - pattern_length;
        // k is signed so that the loop can end below 0. "canal".lastIndexOf("a") starts at 4, the
        // last place where the pattern fits, and returns 3.
        for (int64_t k = from; k >= 0; --k)
            if (std::memcmp(text + k, v[1].GetStringText(), pattern_length) == 0)
                return ES_ReturnNumber(state, double(k));
        return ES_ReturnNumber(state, -1);
    }
    case STRING_SLICE: {
        uint32_t start = ES_RelativePosition(v[1].GetNumber(), length);
        // The caller's argument is asked because values[2] already holds a number, in which
        // undefined can't be told from NaN.
        uint32_t end = ES_Argument(caller, 1).IsUndefined() ? length : ES_RelativePosition(v[2].GetNumber(), length);
        return Substring(context, state, s, start, end);
    }
    case STRING_SUBSTRING: {
        uint32_t start = Clamp(v[1].GetNumber(), length);
        uint32_t end = ES_Argument(caller, 1).IsUndefined() ? length : Clamp(v[2].GetNumber(), length);
        // Reversed positions are swapped: "hello".substring(4, 1) becomes 1 to 4 and gives "ell".
        // slice has no such swap.
        if (end < start)
            std::swap(start, end);
        return Substring(context, state, s, start, end);
    }
    case STRING_SUBSTR: {
        uint32_t start = ES_RelativePosition(v[1].GetNumber(), length);
        double wanted = ES_Argument(caller, 1).IsUndefined() ? double(length) : Integer(v[2].GetNumber());
        if (!(wanted > 0))
            return ES_ReturnText(state, "");
        // Compared as doubles so that start + wanted cannot overflow; start must not exceed
        // length. For "abcdef", substr(2, 3) ends at 5 and substr(2, Infinity) at 6.
        uint32_t end = wanted >= double(length - start) ? length : start + uint32_t(wanted);
        return Substring(context, state, s, start, end);
    }
    case STRING_LOWER:
    case STRING_UPPER: {
        JS_Value result;
        // The bytes are mapped in place, so this works on a copy and leaves the subject as it was.
        // One byte maps to one byte, so the length stays.
        result.SetStringBytes(text, length);
        ES_StringBuffer* mapped = result.GetString();
        if (!mapped)
            return ES_Fail(context, "out of memory");
        char* bytes = mapped->WritableText();
        for (uint32_t i = 0; bytes && i < length; ++i) {
            auto c = static_cast<unsigned char>(bytes[i]);
            bytes[i] = char(selector == STRING_LOWER ? ES_ToLowerByte(c) : ES_ToUpperByte(c));
        }
        return ES_ReturnValue(state, result);
    }
    default:
        return ES_ReturnValue(state, s);
    }
}

// The string of the first argument ("" without one): an object through
// ToPrimitive with hint String. 0 when it is in values[0].
int StringArgument(ES_Context* context, JS_State& caller, JS_State& state)
{
    if (ES_ArgumentCount(caller) == 0) {
        // The size check keeps a second entry from pushing again. String() gives "", while
        // String(undefined) takes the path below and gives "undefined".
        if (state.values.Size() == 0 && !state.values.Push(JS_Value::String("")))
            return ES_Fail(context, "out of memory");
        return 0;
    }
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
    if (r != 0)
        return r;
    ToString(state.values[0]);
    return 0;
}

}  // namespace

// The locale variants share the selectors of the plain ones, so a locale changes nothing. concat
// is listed with 1 but takes every argument it is given.
const ES_BuiltinSpec ES_StringConstructor::kPrototypeMethods[] = {
    {"toString", ValueOf, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"valueOf", ValueOf, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"charAt", TextMethod, 1, STRING_CHAR_AT, ES_BUILTIN_DONT_ENUM},
    {"charCodeAt", TextMethod, 1, STRING_CHAR_CODE_AT, ES_BUILTIN_DONT_ENUM},
    {"concat", TextMethod, 1, STRING_CONCAT, ES_BUILTIN_DONT_ENUM},
    {"indexOf", TextMethod, 2, STRING_INDEX_OF, ES_BUILTIN_DONT_ENUM},
    {"lastIndexOf", TextMethod, 2, STRING_LAST_INDEX_OF, ES_BUILTIN_DONT_ENUM},
    {"match", ES_StringMatch, 1, -1, ES_BUILTIN_DONT_ENUM},
    {"replace", ES_StringReplace, 2, 0, ES_BUILTIN_DONT_ENUM},
    {"search", ES_StringSearch, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"slice", TextMethod, 2, STRING_SLICE, ES_BUILTIN_DONT_ENUM},
    {"split", ES_StringSplit, 2, -1, ES_BUILTIN_DONT_ENUM},
    {"substring", TextMethod, 2, STRING_SUBSTRING, ES_BUILTIN_DONT_ENUM},
    {"substr", TextMethod, 2, STRING_SUBSTR, ES_BUILTIN_DONT_ENUM},
    {"toLocaleLowerCase", TextMethod, 0, STRING_LOWER, ES_BUILTIN_DONT_ENUM},
    {"toLocaleUpperCase", TextMethod, 0, STRING_UPPER, ES_BUILTIN_DONT_ENUM},
    {"toLowerCase", TextMethod, 0, STRING_LOWER, ES_BUILTIN_DONT_ENUM},
    {"toUpperCase", TextMethod, 0, STRING_UPPER, ES_BUILTIN_DONT_ENUM},
};
const uint32_t ES_StringConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_StringConstructor::ES_StringConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_StringConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    if (int r = StringArgument(context, parent, state))
        return r;
    return ES_ReturnValue(state, state.values[0]);
}

int ES_StringConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    // The wrapper is made only after the conversion has finished, since ES_StringObject requires a
    // value that is already a string.
    if (int r = StringArgument(context, parent, state))
        return r;
    ES_GlobalObject* global = ES_ContextGlobal(context);
    auto* wrapper =
        new (std::nothrow) ES_StringObject(global, global->GetStandardObject(ES_STANDARD_STRING), state.values[0]);
    if (!wrapper)
        return ES_Fail(context, "out of memory");
    return ES_ReturnValue(state, JS_Value::Object(wrapper));
}
