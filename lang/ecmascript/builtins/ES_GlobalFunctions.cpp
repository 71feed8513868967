// lang/ecmascript/builtins/ES_GlobalFunctions.cpp
// parseInt, parseFloat, escape, unescape, isNaN, isFinite and String.fromCharCode.
#include "lang/ecmascript/builtins/ES_GlobalFunctions.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/ES_Eval.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Converts script arguments to primitives and runs plain text or number routines on them. Each
// handler first calls ES_PrimitiveArguments, which leaves the converted values in `state.values`;
// a nonzero result is passed straight back to the caller before any value is read. The parsing
// itself lives in ES_ParseIntText and ES_ParseFloatText, which need no context or state. The table
// at the end binds the script names to the handlers, and one handler can serve two names through
// its selector.
int ParseInt(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    int r = ES_PrimitiveArguments(context, caller, state, 2, ES_KIND_TO_NUMBER_HINT);
    if (r != 0)
        return r;
    ToString(state.values[0]);
    int radix = 0;
    if (ES_ArgumentCount(caller) >= 2) {
        double d = ES_RoundHalfEven(ToNumberValue(state.values[1]));
        // A radix that is no number at all chooses by the text, as 0 does.
        if (std::isnan(d) || d == 0)
            radix = 0;
        else if (d < 2 || d > 36)
            return ES_ReturnNumber(state, ES_NaN);
        else
            radix = int(d);
    }
    return ES_ReturnNumber(state, ES_ParseIntText(state.values[0].GetStringText(), radix));
}

int ParseFloat(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
    if (r != 0)
        return r;
    return ES_ReturnNumber(state, ES_ParseFloatText(state.values[0].GetStringText()));
}

// The caller must exclude 0 first: strchr also matches the terminator of its list, so a zero
// character would count as unescaped.
bool IsUnescaped(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("@*_+-./", c);
}

int Escape(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
    if (r != 0)
        return r;
    const JS_Value& text = state.values[0];
    const char* p = text.GetStringText();
    uint32_t length = text.GetStringLength();
    ES_StringBuffer result("");
    // Runs by length, not to a terminator, so a zero character inside the text is kept and written
    // as %00.
    for (uint32_t i = 0; i < length; ++i) {
        // Unsigned, so that a character above 127 prints as two digits: 0xE9 gives %E9, not a
        // sign-extended value.
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c != 0 && IsUnescaped(c)) {
            result.AppendChar(char(c));
        } else {
            // Room for the percent sign, two hex digits and the NUL that snprintf adds; only the
            // first three are appended.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            result.Append(code, 3);
        }
    }
    return ES_ReturnString(state, result.Text(), result.Length());
}

int Unescape(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
    if (r != 0)
        return r;
    const char* p = state.values[0].GetStringText();
    ES_StringBuffer result("");
    while (*p) {
        // The long form is tested first and needs all four digits: "%u0041" gives 4 * 16 + 1 = 65,
        // "A".
        if (p[0] == '%' && p[1] == 'u' && ES_HexDigitValue(p[2]) >= 0 && ES_HexDigitValue(p[3]) >= 0 &&
            ES_HexDigitValue(p[4]) >= 0 && ES_HexDigitValue(p[5]) >= 0) {
            // Only the low 8 bits of the code fit an engine character.
            result.AppendChar(char(ES_HexDigitValue(p[4]) * 16 + ES_HexDigitValue(p[5])));
            p += 6;
        } else if (p[0] == '%' && ES_HexDigitValue(p[1]) >= 0 && ES_HexDigitValue(p[2]) >= 0) {
            result.AppendChar(char(ES_HexDigitValue(p[1]) * 16 + ES_HexDigitValue(p[2])));
            p += 3;
        } else {
            // An incomplete escape is no error: its percent sign is copied and reading goes on at
            // the next character, so "%%41" gives "%A".
            result.AppendChar(*p++);
        }
    }
    return ES_ReturnString(state, result.Text(), result.Length());
}

enum {
    IS_NAN = 0,
    IS_FINITE = 1
};

int NumberTest(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_NUMBER_HINT);
    if (r != 0)
        return r;
    double d = ToNumberValue(state.values[0]);
    // The two tests are not opposites: an infinity is false for both.
    return ES_ReturnBoolean(state, selector == IS_NAN ? std::isnan(d) : std::isfinite(d));
}
}  // namespace

// The sign is read first, then the prefix settles the radix, then the digits are read up to the
// first one that does not fit. With radix 0, "0x1F" is read in radix 16 and gives 31, and "010" is
// read in radix 8 and gives 8.
double ES_ParseIntText(const char* text, int radix)
{
    int sign = 0;
    const char* p = SkipBlanksAndSign(text, &sign);
    if (radix == 0) {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            radix = 16;
            p += 2;
        } else {
            radix = p[0] == '0' ? 8 : 10;
        }
    } else if (radix == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
    }
    const char* end = p;
    double value = ParseDigits(p, radix, &end);
    // No digit was read, as for "abc" in radix 10 or a bare "0x".
    if (end == p)
        return ES_NaN;
    // Negated as a double, so "-0" gives -0.
    return sign < 0 ? -value : value;
}

double ES_ParseFloatText(const char* text)
{
    int sign = 0;
    const char* p = SkipBlanksAndSign(text, &sign);
    // A sign alone or a second sign is no number.
    if (sign && (!*p || *p == '-' || *p == '+'))
        return ES_NaN;
    double value;
    // Only the first eight characters are compared, so text after the word is ignored.
    if (std::strncmp(p, "Infinity", 8) == 0) {
        // The sign is applied at the end, which makes "-Infinity" work through this same branch.
        value = ES_Infinity;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && ES_HexDigitValue(p[2]) >= 0) {
        value = ParseDigits(p + 2, 16);
    } else {
        char* end = nullptr;
        // strtod stops at the first character it cannot use, so "3.14abc" gives 3.14; `end` stays
        // at `p` when nothing could be read.
        value = std::strtod(p, &end);
        if (end == p)
            return ES_NaN;
    }
    return sign < 0 ? -value : value;
}

int ES_StringFromCharCode(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    uint32_t count = ES_ArgumentCount(caller);
    int r = ES_PrimitiveArguments(context, caller, state, count, ES_KIND_TO_NUMBER_HINT);
    if (r != 0)
        return r;
    ES_StringBuffer result("");
    for (uint32_t i = 0; i < count; ++i) {
        double d = ES_RoundHalfEven(ToNumberValue(state.values[i]));
        // The low 8 bits of the integer, taken modulo 256 like a 32-bit conversion.
        uint32_t code = std::isfinite(d) ? uint32_t(int64_t(std::fmod(d, 4294967296.0))) : 0;
        // 321 gives 321 - 256 = 65, "A"; -1 wraps to 0xFFFFFFFF and gives character 255.
        result.AppendChar(char(code & 0xff));
    }
    return ES_ReturnString(state, result.Text(), result.Length());
}

const ES_BuiltinSpec kGlobalFunctions[] = {
    {"eval", ES_Eval, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"parseInt", ParseInt, 2, 0, ES_BUILTIN_DONT_ENUM},
    {"parseFloat", ParseFloat, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"escape", Escape, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"unescape", Unescape, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"isNaN", NumberTest, 1, IS_NAN, ES_BUILTIN_DONT_ENUM},
    {"isFinite", NumberTest, 1, IS_FINITE, ES_BUILTIN_DONT_ENUM},
};
const uint32_t kGlobalFunctionCount = sizeof kGlobalFunctions / sizeof kGlobalFunctions[0];
