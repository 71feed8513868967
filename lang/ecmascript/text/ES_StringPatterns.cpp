// lang/ecmascript/text/ES_StringPatterns.cpp
// String match, search, replace (with $ patterns or a function) and split, on RegExp objects and on plain texts.
#include "lang/ecmascript/text/ES_StringPatterns.h"

#include "lang/ecmascript/builtins/ES_ArrayObject.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/text/ES_RegExpConstructor.h"
#include "lang/ecmascript/text/ES_RegExpObject.h"
#include "lang/ecmascript/text/ES_RegExpProgram.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/text/ES_StringConstructor.h"

#include <cstring>
#include <new>

namespace {

int OutOfMemory(ES_Context* context)
{
    return ES_Fail(context, "out of memory");
}

int TooLong(ES_Context* context, JS_State& state)
{
    return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "string too long");
}

// The RegExp a pattern argument stands for: a RegExp object itself, else a
// new one made from the text (a missing argument is the empty pattern).
// 1 with it in result; otherwise the completion status of the thrown error.
int PatternRegExp(ES_Context* context, JS_State& state, const JS_Value& pattern, bool missing, JS_Value& result)
{
    if (pattern.IsObject() && pattern.GetObject()->IsRegExp()) {
        result = pattern;
        return 1;
    }
    const char* text = missing ? "" : pattern.GetStringText();
    uint32_t length = missing ? 0 : pattern.GetStringLength();
    const char* error = nullptr;
    ES_RegExpObject* made = ES_RegExpObject::Make(context->global_object, text, length, "", 0, &error);
    if (!made) {
        ES_StringBuffer message("invalid regular expression: ");
        message.Append(error ? error : "does not compile");
        return ES_ThrowNativeError(context, state, ES_SYNTAX_ERROR, message.Text());
    }
    result.SetObject(made);
    return 1;
}

JS_Value Piece(const JS_Value& text, int32_t start, int32_t end)
{
    JS_Value piece;
    if (start >= 0)
        piece.SetStringBytes(text.GetStringText() + start, uint32_t(end - start));
    return piece;
}

// The matches of one global match: equal short matches share one string
// record, so that a text of many repeated words keeps one record per
// distinct word rather than one per match. A shared record is never changed
// in place (appends copy a record that more than one value holds), so
// nothing can tell the shared values from copies.
class MatchPieces {
public:
    JS_Value Get(const JS_Value& text, int32_t start, int32_t end)
    {
        if (start < 0 || end - start > kLongestShared)
            return Piece(text, start, end);
        const char* bytes = text.GetStringText() + start;
        uint32_t length = uint32_t(end - start);
        uint32_t hash = 2166136261u;
        for (uint32_t i = 0; i < length; ++i)
            hash = (hash ^ uint8_t(bytes[i])) * 16777619u;
        JS_Value& slot = slots[hash % kSlots];
        if (slot.IsString() && slot.GetStringLength() == length &&
            std::memcmp(slot.GetStringText(), bytes, length) == 0)
            return slot;
        JS_Value piece = Piece(text, start, end);
        if (piece.GetString() && piece.GetString()->RawText())
            slot = piece;
        return piece;
    }

private:
    static constexpr int32_t kLongestShared = 32;
    static constexpr uint32_t kSlots = 64;
    JS_Value slots[kSlots];
};

JS_Value NewText()
{
    JS_Value text;
    text.SetString(ES_StringBuffer::Make(""));
    return text;
}

// The replacement text with its $ patterns expanded, appended to out: $$ a
// dollar, $& the match, $` and $' the texts before and after it, $n and $nn
// the groups (two digits when that group exists). Anything else after a $,
// $0 among it, stays as written. 0 when the text grows too long.
int ExpandReplacement(JS_Value& out, const JS_Value& subject, const int32_t* captures, uint32_t capture_count,
                      const JS_Value& replacement)
{
    const char* r = replacement.GetStringText();
    uint32_t n = replacement.GetStringLength();
    const char* s = subject.GetStringText();
    uint32_t s_length = subject.GetStringLength();
    uint32_t plain = 0;  // start of the text not yet copied
    for (uint32_t i = 0; i < n; ++i) {
        if (r[i] != '$' || i + 1 >= n)
            continue;
        char c = r[i + 1];
        const char* insert = nullptr;
        uint32_t insert_length = 0, used = 0;
        if (c == '$') {
            insert = "$", insert_length = 1, used = 2;
        } else if (c == '&') {
            insert = s + captures[0], insert_length = uint32_t(captures[1] - captures[0]), used = 2;
        } else if (c == '`') {
            insert = s, insert_length = uint32_t(captures[0]), used = 2;
        } else if (c == '\'') {
            insert = s + captures[1], insert_length = s_length - uint32_t(captures[1]), used = 2;
        } else if (c >= '0' && c <= '9') {
            uint32_t group = uint32_t(c - '0');
            used = 2;
            if (i + 2 < n && r[i + 2] >= '0' && r[i + 2] <= '9') {
                uint32_t two = group * 10 + uint32_t(r[i + 2] - '0');
                if (two >= 1 && two < capture_count)
                    group = two, used = 3;
            }
            if (group == 0 || group >= capture_count)
                continue;  // no such group: stays as written
            if (captures[2 * group] >= 0)
                insert = s + captures[2 * group],
                insert_length = uint32_t(captures[2 * group + 1] - captures[2 * group]);
            else
                insert = "", insert_length = 0;
        } else {
            continue;
        }
        if (!ES_AppendToString(out, r + plain, i - plain) || !ES_AppendToString(out, insert, insert_length))
            return 0;
        i += used - 1;
        plain = i + 1;
    }
    return ES_AppendToString(out, r + plain, n - plain);
}

// What match and search begin with: the text of this, and the RegExp of
// the argument. 0 when both are there.
int PatternPrologue(ES_Context* context, JS_State& caller, JS_State& state, JS_Value& subject, JS_Value& regexp)
{
    if (int r = ES_StringPrologue(context, caller, state, "r", 1))
        return r;
    subject = state.values[0];
    int r = PatternRegExp(context, state, state.values[1], ES_Argument(caller, 0).IsUndefined(), regexp);
    return r == 1 ? 0 : r;
}

}  // namespace

int ES_StringMatch(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    JS_Value subject, regexp_value;
    if (int r = PatternPrologue(context, caller, state, subject, regexp_value))
        return r;
    auto* regexp = static_cast<ES_RegExpObject*>(regexp_value.GetObject());
    ES_MatchCaptures room(regexp->CaptureCount());
    int32_t* captures = room.Get();
    if (!captures)
        return OutOfMemory(context);
    JS_Value null_value;
    null_value.SetNull();
    if (!regexp->IsGlobal()) {
        int r = ES_RegExpExec(context, state, regexp, subject, captures);
        if (r < 0)
            return r;
        if (r == 0)
            return ES_ReturnValue(state, null_value);
        ES_Object* array = ES_MakeMatchArray(context, regexp, subject, captures);
        return array ? ES_ReturnValue(state, JS_Value::Object(array)) : OutOfMemory(context);
    }
    ES_ArrayObject* array = ES_ArrayObject::Make(context);
    if (!array)
        return OutOfMemory(context);
    JS_Value array_value = JS_Value::Object(array);
    ES_PutLastIndex(context, regexp, 0);
    uint32_t n = 0;
    MatchPieces pieces;
    for (;;) {
        int r = ES_RegExpExec(context, state, regexp, subject, captures);
        if (r < 0)
            return r;
        if (r == 0)
            break;
        if (captures[1] == captures[0])
            ES_PutLastIndex(context, regexp, captures[1] + 1);
        array->PutIndex(n++, pieces.Get(subject, captures[0], captures[1]), array, false, false, false);
    }
    return ES_ReturnValue(state, n ? array_value : null_value);
}

int ES_StringSearch(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    JS_Value subject, regexp_value;
    if (int r = PatternPrologue(context, caller, state, subject, regexp_value))
        return r;
    auto* regexp = static_cast<ES_RegExpObject*>(regexp_value.GetObject());
    ES_MatchCaptures room(regexp->CaptureCount());
    if (!room.Get())
        return OutOfMemory(context);
    // From the start, whatever lastIndex says; lastIndex stays.
    int r = regexp->MatchFrom(subject.GetStringText(), subject.GetStringLength(), 0, room.Get());
    if (r == ES_RegExpProgram::NO_MATCH)
        return ES_ReturnNumber(state, -1);
    if (r != ES_RegExpProgram::MATCHED)
        return ES_RegExpFailure(context, state, r);
    return ES_ReturnNumber(state, room.Get()[0]);
}

namespace {
// Working values of replace above the converted arguments (0 this, 1 the
// pattern, 2 the replacement).
enum ReplaceSlot : uint32_t {
    REPLACE_SUBJECT = 0,
    REPLACE_PATTERN,
    REPLACE_WITH,
    REPLACE_RESULT,
    REPLACE_REGEXP,  // the RegExp, or undefined for a text pattern
    REPLACE_SEARCH,  // where the next match is looked for
    REPLACE_DONE,    // the end of the text already handled
    REPLACE_MATCH_START,
    REPLACE_MATCH_END,
    REPLACE_SLOT_COUNT
};
enum ReplacePhase {
    REPLACE_CALLED = kStringMethodPhase,
    REPLACE_CONVERTED
};

uint32_t Number(const JS_State& state, uint32_t slot)
{
    return uint32_t(state.values[slot].GetNumber());
}

// The text after the last match, the lastIndex a global RegExp is left with,
// and the result.
int FinishReplace(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    uint32_t done = Number(state, REPLACE_DONE);
    const JS_Value& subject = v[REPLACE_SUBJECT];
    if (!ES_AppendToString(v[REPLACE_RESULT], subject.GetStringText() + done, subject.GetStringLength() - done))
        return TooLong(context, state);
    if (v[REPLACE_REGEXP].IsObject()) {
        auto* regexp = static_cast<ES_RegExpObject*>(v[REPLACE_REGEXP].GetObject());
        if (regexp->IsGlobal())
            ES_PutLastIndex(context, regexp, 0);
    }
    return ES_ReturnValue(state, v[REPLACE_RESULT]);
}

// The function's answer (made a string) replaces the match; then on to the
// next one.
int TakeReplacement(ES_Context* context, JS_State& state, const JS_Value& text);

// Finds the next match and replaces it, calling the replacement function in
// a child step when there is one.
int ReplaceLoop(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    const JS_Value subject = v[REPLACE_SUBJECT];
    uint32_t length = subject.GetStringLength();
    bool has_regexp = v[REPLACE_REGEXP].IsObject();
    auto* regexp = has_regexp ? static_cast<ES_RegExpObject*>(v[REPLACE_REGEXP].GetObject()) : nullptr;
    bool global = regexp && regexp->IsGlobal();
    for (;;) {
        uint32_t search = Number(state, REPLACE_SEARCH);
        if (search > length)
            return FinishReplace(context, state);
        uint32_t capture_count = regexp ? regexp->CaptureCount() : 1;
        ES_MatchCaptures room(capture_count);
        int32_t* captures = room.Get();
        if (!captures)
            return OutOfMemory(context);
        if (regexp) {
            int r = regexp->MatchFrom(subject.GetStringText(), length, search, captures);
            if (r == ES_RegExpProgram::NO_MATCH) {
                if (!global)
                    ES_PutLastIndex(context, regexp, 0);
                return FinishReplace(context, state);
            }
            if (r != ES_RegExpProgram::MATCHED)
                return ES_RegExpFailure(context, state, r);
        } else {
            // A text pattern: its first occurrence, as it is.
            const JS_Value& pattern = v[REPLACE_PATTERN];
            uint32_t n = pattern.GetStringLength();
            int64_t found = -1;
            for (uint32_t k = search; n <= length && k <= length - n && found < 0; ++k)
                if (std::memcmp(subject.GetStringText() + k, pattern.GetStringText(), n) == 0)
                    found = k;
            if (found < 0)
                return FinishReplace(context, state);
            captures[0] = int32_t(found);
            captures[1] = int32_t(found + n);
        }
        uint32_t done = Number(state, REPLACE_DONE);
        if (!ES_AppendToString(v[REPLACE_RESULT], subject.GetStringText() + done, uint32_t(captures[0]) - done))
            return TooLong(context, state);
        v[REPLACE_MATCH_START].SetNumber(captures[0]);
        v[REPLACE_MATCH_END].SetNumber(captures[1]);
        v[REPLACE_DONE].SetNumber(captures[1]);
        // Past an empty match the search moves on by one byte.
        v[REPLACE_SEARCH].SetNumber(global ? double(captures[1] + (captures[1] == captures[0] ? 1 : 0))
                                           : double(length + 1));
        const JS_Value& with = v[REPLACE_WITH];
        if (with.IsObject()) {
            // (match, the groups, position, subject)
            uint32_t count = capture_count + 2;
            JS_Value* arguments = new (std::nothrow) JS_Value[count];
            if (!arguments)
                return OutOfMemory(context);
            for (uint32_t i = 0; i < capture_count; ++i)
                arguments[i] = Piece(subject, captures[2 * i], captures[2 * i + 1]);
            arguments[capture_count].SetNumber(captures[0]);
            arguments[capture_count + 1] = subject;
            int r = ES_CallFromBuiltin(context, state, with.GetObject(), arguments, count, REPLACE_CALLED);
            delete[] arguments;
            return r;
        }
        if (!ExpandReplacement(v[REPLACE_RESULT], subject, captures, capture_count, with))
            return TooLong(context, state);
    }
}

int TakeReplacement(ES_Context* context, JS_State& state, const JS_Value& text)
{
    if (!ES_AppendToString(state.values[REPLACE_RESULT], text.GetStringText(), text.GetStringLength()))
        return TooLong(context, state);
    return ReplaceLoop(context, state);
}
}  // namespace

int ES_StringReplace(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    NewStack<JS_Value>& v = state.values;
    if (state.phase < kStringMethodPhase) {
        if (int r = ES_StringPrologue(context, caller, state, "rf", 2))
            return r;
        JS_Value regexp_value;
        if (v[REPLACE_PATTERN].IsObject())
            regexp_value = v[REPLACE_PATTERN];
        if (!v.Push(NewText()) || !v.Push(regexp_value) || !v.Push(JS_Value::Number(0)) ||
            !v.Push(JS_Value::Number(0)) || !v.Push(JS_Value::Number(0)) || !v.Push(JS_Value::Number(0)) ||
            !v[REPLACE_RESULT].GetString())
            return OutOfMemory(context);
        if (regexp_value.IsObject() && static_cast<ES_RegExpObject*>(regexp_value.GetObject())->IsGlobal())
            ES_PutLastIndex(context, static_cast<ES_RegExpObject*>(regexp_value.GetObject()), 0);
        return ReplaceLoop(context, state);
    }
    if (state.child_status == ES_THROW || state.child_status == ES_ERROR)
        return state.child_status;
    if (state.phase == REPLACE_CALLED && v.Top().IsObject()) {
        if (!context->PushConversion(ES_KIND_TO_STRING, v.Size() - 1))
            return OutOfMemory(context);
        return REPLACE_CONVERTED;
    }
    JS_Value text = v.Top();
    ToString(text);
    while (v.Size() > REPLACE_SLOT_COUNT)
        v.Pop();
    return TakeReplacement(context, state, text);
}

int ES_StringSplit(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    if (int r = ES_StringPrologue(context, caller, state, "rn", 2))
        return r;
    const JS_Value subject = state.values[0];
    const char* s = subject.GetStringText();
    uint32_t length = subject.GetStringLength();
    ES_ArrayObject* array = ES_ArrayObject::Make(context);
    if (!array)
        return OutOfMemory(context);
    JS_Value array_value = JS_Value::Object(array);
    uint32_t limit = ES_Argument(caller, 1).IsUndefined() ? UINT32_MAX : state.values[2].Uint32();
    uint32_t n = 0;
    auto add = [&](const JS_Value& piece) {
        array->PutIndex(n, piece, array, false, false, false);
        return ++n == limit;
    };
    if (limit == 0)
        return ES_ReturnValue(state, array_value);
    // Only a call without arguments keeps the text whole: an explicit
    // undefined separator is the text "undefined".
    if (ES_ArgumentCount(caller) == 0) {
        add(subject);
        return ES_ReturnValue(state, array_value);
    }
    const JS_Value& separator = state.values[1];
    if (separator.IsObject()) {
        auto* regexp = static_cast<ES_RegExpObject*>(separator.GetObject());
        ES_MatchCaptures room(regexp->CaptureCount());
        int32_t* captures = room.Get();
        if (!captures)
            return OutOfMemory(context);
        if (length == 0) {
            int r = regexp->MatchFrom(s, 0, 0, captures);
            if (r != ES_RegExpProgram::MATCHED && r != ES_RegExpProgram::NO_MATCH)
                return ES_RegExpFailure(context, state, r);
            if (r == ES_RegExpProgram::NO_MATCH)
                add(subject);
            return ES_ReturnValue(state, array_value);
        }
        // Splits at each match that ends past the last split; an empty match
        // at the last split moves the search on by one byte.
        uint32_t p = 0, q = 0;
        while (q < length) {
            int r = regexp->MatchFrom(s, length, q, captures);
            if (r != ES_RegExpProgram::MATCHED && r != ES_RegExpProgram::NO_MATCH)
                return ES_RegExpFailure(context, state, r);
            if (r == ES_RegExpProgram::NO_MATCH || uint32_t(captures[0]) >= length)
                break;
            uint32_t start = uint32_t(captures[0]), end = uint32_t(captures[1]);
            if (end == p) {
                q = start + 1;
                continue;
            }
            if (add(Piece(subject, int32_t(p), int32_t(start))))
                return ES_ReturnValue(state, array_value);
            for (uint32_t i = 1; i < regexp->CaptureCount(); ++i)
                if (add(Piece(subject, captures[2 * i], captures[2 * i + 1])))
                    return ES_ReturnValue(state, array_value);
            p = q = end;
        }
        add(Piece(subject, int32_t(p), int32_t(length)));
        return ES_ReturnValue(state, array_value);
    }
    const char* t = separator.GetStringText();
    uint32_t t_length = separator.GetStringLength();
    if (t_length == 0) {
        for (uint32_t k = 0; k < length; ++k)
            if (add(Piece(subject, int32_t(k), int32_t(k + 1))))
                break;
        return ES_ReturnValue(state, array_value);
    }
    uint32_t p = 0;
    for (uint32_t k = 0; t_length <= length && k <= length - t_length;) {
        if (std::memcmp(s + k, t, t_length) == 0) {
            if (add(Piece(subject, int32_t(p), int32_t(k))))
                return ES_ReturnValue(state, array_value);
            k += t_length;
            p = k;
        } else {
            ++k;
        }
    }
    add(Piece(subject, int32_t(p), int32_t(length)));
    return ES_ReturnValue(state, array_value);
}
