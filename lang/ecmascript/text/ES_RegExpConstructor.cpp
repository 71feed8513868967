// lang/ecmascript/text/ES_RegExpConstructor.cpp
// The RegExp constructor, exec, test and toString, and the lastIndex rule of matching.
#include "lang/ecmascript/text/ES_RegExpConstructor.h"

#include "lang/ecmascript/builtins/ES_ArrayObject.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/text/ES_RegExpObject.h"
#include "lang/ecmascript/text/ES_RegExpProgram.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cmath>
#include <cstring>

namespace {
// Creates regular expression objects and runs exec, test and toString on them. Call and Construct
// lead to MakeRegExp, which compiles the arguments or copies an existing expression. The prototype
// methods share one function, told apart by these selectors; exec and test both go through
// ES_RegExpExec, which reads and updates "lastIndex", and exec then builds its result with
// ES_MakeMatchArray. The captures array is the link between the two steps: pairs of start and end
// offsets, pair 0 being the whole match, in room supplied by the caller.
enum RegExpMethod {
    REGEXP_EXEC,
    REGEXP_TEST,
    REGEXP_TO_STRING
};

int Method(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    ES_Object* self = context->ThisObject();
    // Has to precede the cast below, since a script can call these methods on other objects.
    if (!self->IsRegExp()) {
        const char* message = selector == REGEXP_EXEC ? "RegExp.exec() attempted on non-regexp object"
            : selector == REGEXP_TEST                 ? "RegExp.test() attempted on non-regexp object"
                                                      : "RegExp.toString() attempted on non-regexp object";
        return ES_ThrowNativeError(context, state, ES_TYPE_ERROR, message);
    }
    auto* regexp = static_cast<ES_RegExpObject*>(self);
    if (selector == REGEXP_TO_STRING) {
        JS_Value text;
        text.SetString(ES_StringBuffer::Make(""));
        // A string value with a null record reads as empty, so lack of memory shows only in the
        // pointer.
        if (!text.GetString())
            return ES_Fail(context, "out of memory");
        regexp->AppendSourceText(*text.GetString());
        return ES_ReturnValue(state, text);
    }
    // A missing argument is undefined, which reads as "undefined".
    if (state.values.Size() == 0 && ES_ArgumentCount(caller) == 0 && !state.values.Push(JS_Value::String("undefined")))
        return ES_Fail(context, "out of memory");
    if (ES_ArgumentCount(caller) > 0) {
        int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
        // Any status but 0 goes straight up; values[0] is read only after the conversion has
        // finished.
        if (r != 0)
            return r;
    }
    // This copy holds its own reference, so the text stays alive while the match and the result
    // array read from it.
    JS_Value text = state.values[0];
    // The count includes the whole match: up to 16 pairs fit the local array, 17 need the heap.
    ES_MatchCaptures captures(regexp->CaptureCount());
    if (!captures.Get())
        return ES_Fail(context, "out of memory");
    int r = ES_RegExpExec(context, state, regexp, text, captures.Get());
    if (r < 0)
        return r;
    // test differs from exec only in what it returns, so it moves "lastIndex" of a global
    // expression as well.
    if (selector == REGEXP_TEST)
        return ES_ReturnBoolean(state, r == 1);
    if (r == 0) {
        JS_Value null_value;
        null_value.SetNull();
        return ES_ReturnValue(state, null_value);
    }
    ES_Object* array = ES_MakeMatchArray(context, regexp, text, captures.Get());
    if (!array)
        return ES_Fail(context, "out of memory");
    return ES_ReturnValue(state, JS_Value::Object(array));
}

// The source and flags texts of the arguments: values 0 and 1 of the
// state hold them once this returns 0.
int MakeRegExp(ES_Context* context, JS_State& caller, JS_State& state)
{
    const JS_Value& pattern = ES_Argument(caller, 0);
    const JS_Value& flags = ES_Argument(caller, 1);
    const char* error = nullptr;
    ES_RegExpObject* made = nullptr;
    ES_GlobalObject* global = ES_ContextGlobal(context);
    if (pattern.IsObject() && pattern.GetObject()->IsRegExp()) {
        // A copied expression brings its own flags, so giving flags next to it is a TypeError.
        if (!flags.IsUndefined())
            return ES_ThrowNativeError(context, state, ES_TYPE_ERROR, "pattern has invalid type");
        auto* original = static_cast<ES_RegExpObject*>(pattern.GetObject());
        ES_StringBuffer flag_text("");
        // The flags are written out as text so that the copy is compiled by the same Make as an
        // expression given as strings.
        original->AppendFlags(flag_text);
        made = ES_RegExpObject::Make(global, original->GetSource().GetStringText(),
                                     original->GetSource().GetStringLength(), flag_text.Text(), flag_text.Length(),
                                     &error);
    } else {
        int r = ES_PrimitiveArguments(context, caller, state, 2, ES_KIND_TO_STRING_HINT);
        if (r != 0)
            return r;
        // The conversions below work on these copies and leave the values in the state as they
        // are.
        JS_Value source = state.values[0], flag_text = state.values[1];
        // Undefined has to be caught before ToString, which would turn it into the pattern
        // "undefined". The flags follow the same rule.
        if (source.IsUndefined())
            source.SetStringText("");
        else
            ToString(source);
        if (flag_text.IsUndefined())
            flag_text.SetStringText("");
        else
            ToString(flag_text);
        made = ES_RegExpObject::Make(global, source.GetStringText(), source.GetStringLength(),
                                     flag_text.GetStringText(), flag_text.GetStringLength(), &error);
    }
    if (!made) {
        // Make reports both kinds of failure through one message, so its text decides: lack of
        // memory ends in ES_Fail, anything else becomes a SyntaxError.
        if (error && std::strcmp(error, "out of memory") == 0)
            return ES_Fail(context, error);
        ES_StringBuffer message("invalid regular expression: ");
        message.Append(error ? error : "does not compile");
        return ES_ThrowNativeError(context, state, ES_SYNTAX_ERROR, message.Text());
    }
    return ES_ReturnValue(state, JS_Value::Object(made));
}
}  // namespace

const ES_BuiltinSpec ES_RegExpConstructor::kPrototypeMethods[] = {
    {"exec", Method, 1, REGEXP_EXEC, ES_BUILTIN_DONT_ENUM},
    {"test", Method, 1, REGEXP_TEST, ES_BUILTIN_DONT_ENUM},
    {"toString", Method, 0, REGEXP_TO_STRING, ES_BUILTIN_DONT_ENUM},
};
// Has to follow the table: the header declares the array without a size, so sizeof works only
// after this definition.
const uint32_t ES_RegExpConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_RegExpConstructor::ES_RegExpConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_RegExpConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    const JS_Value& pattern = ES_Argument(parent, 0);
    // The same object comes back, so a change of its "lastIndex" is seen through both. An explicit
    // undefined as second argument counts as no flags.
    if (pattern.IsObject() && pattern.GetObject()->IsRegExp() && ES_Argument(parent, 1).IsUndefined())
        return ES_ReturnValue(state, pattern);
    return MakeRegExp(context, parent, state);
}

int ES_RegExpConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    // Skips the shortcut of Call, so `new` makes a separate object even from a RegExp argument.
    return MakeRegExp(context, parent, state);
}

double ES_GetLastIndex(ES_RegExpObject* regexp)
{
    JS_Value value;
    ES_Object::GetByText(regexp, "lastIndex", value, regexp);
    double d = ToNumberValue(value);
    // The result stays a double so that infinity or a huge number is still out of range for
    // ES_RegExpExec instead of wrapping to a valid offset. 2.7 gives 2, and NaN gives 0.
    return std::isnan(d) ? 0 : std::trunc(d);
}

void ES_PutLastIndex(ES_Context* context, ES_RegExpObject* regexp, double value)
{
    ES_Object::PutByText(regexp, context, "lastIndex", JS_Value::Number(value), nullptr, true, false, true);
}

// Callers must sort out MATCHED and NO_MATCH first, because every result other than TOO_COMPLEX is
// reported here as lack of memory.
int ES_RegExpFailure(ES_Context* context, JS_State& state, int result)
{
    if (result == ES_RegExpProgram::TOO_COMPLEX)
        return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "regular expression too complex");
    return ES_Fail(context, "out of memory");
}

int ES_RegExpExec(ES_Context* context, JS_State& state, ES_RegExpObject* regexp, const JS_Value& text,
                  int32_t* captures)
{
    uint32_t length = text.GetStringLength();
    double start = regexp->IsGlobal() ? ES_GetLastIndex(regexp) : 0;
    // A start equal to the length is allowed, since an empty match can still succeed at the end of
    // the text. The test also makes the cast to uint32_t below valid.
    if (start < 0 || start > double(length)) {
        ES_PutLastIndex(context, regexp, 0);
        return 0;
    }
    int r = regexp->MatchFrom(text.GetStringText(), length, uint32_t(start), captures);
    if (r == ES_RegExpProgram::NO_MATCH) {
        // The reset applies to expressions that are not global, too.
        ES_PutLastIndex(context, regexp, 0);
        return 0;
    }
    if (r != ES_RegExpProgram::MATCHED)
        return ES_RegExpFailure(context, state, r);
    // With /b/g on "abab" the first call matches 1 to 2 and stores 2, the next matches 3 to 4 and
    // stores 4, and the third fails and stores 0. An empty match ends where it starts, so a loop
    // over matches has to step forward itself.
    if (regexp->IsGlobal())
        ES_PutLastIndex(context, regexp, captures[1]);
    return 1;
}

ES_Object* ES_MakeMatchArray(ES_Context* context, ES_RegExpObject* regexp, const JS_Value& text,
                             const int32_t* captures)
{
    ES_ArrayObject* array = ES_ArrayObject::Make(context);
    if (!array)
        return nullptr;
    for (uint32_t i = 0; i < regexp->CaptureCount(); ++i) {
        JS_Value piece;
        // A group that took no part has -1 and stays undefined, while one that matched nothing has
        // equal offsets and gives "". For /(a)|(b)/ on "b" the pairs 0,1 -1,-1 0,1 give "b",
        // undefined, "b".
        if (captures[2 * i] >= 0)
            piece.SetStringBytes(text.GetStringText() + captures[2 * i],
                                 uint32_t(captures[2 * i + 1] - captures[2 * i]));
        array->PutIndex(i, piece, array, false, false, false);
    }
    // The start of pair 0 is the position of the whole match in the text.
    ES_Object::PutByText(array, context, "index", JS_Value::Number(captures[0]), nullptr, false, false, false);
    ES_Object::PutByText(array, context, "input", text, nullptr, false, false, false);
    return array;
}
