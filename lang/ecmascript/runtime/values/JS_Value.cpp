// lang/ecmascript/runtime/values/JS_Value.cpp
// Ownership of script values and the conversions between primitive types.
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include "lang/ecmascript/runtime/values/ES_NumberText.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// A reference keeps its base object in the bits above the type.
static_assert(alignof(ES_Object) > JS_Value::IS_ARRAY_REFERENCE, "objects leave the type bits free");

// Keeps the reference counts of script values and converts primitives to booleans, numbers and
// strings. The inline members in the header deal with values that hold nothing and pass those from
// IS_STRING upward to the functions here, where ReleaseContent leaves a value undefined until its
// setter writes the new word and payload. Text becomes a number through StringToNumber, which
// takes off blanks and sign and then hands the rest to ReadDecimal or ParseDigits. ToString works
// through ToStringCopy, and numbers get their text from AppendNumberText. No conversion here turns
// an object into a primitive, so callers do that beforehand.
const double ES_NaN = std::numeric_limits<double>::quiet_NaN();
const double ES_Infinity = std::numeric_limits<double>::infinity();

const JS_Value& JS_UndefinedValue()
{
    // Built on the first call, so initialisers of other static objects can use it too.
    static const JS_Value undefined;
    return undefined;
}

// Reached from operator= when at least one side holds references, so either side may still be a
// primitive.
JS_Value& JS_Value::AssignCounted(const JS_Value& other)
{
    // The common case: an object copied over a value that holds nothing.
    if (other.word == IS_OBJECT && !HoldsReferences()) {
        // This value holds nothing here, so there is nothing to release and `other` cannot be this
        // same value.
        other.u.object->AddRef();
        word = IS_OBJECT;
        u = other.u;
        return *this;
    }
    other.AddContentRefs();
    // `old` takes over the raw word and payload without counting, so its destructor drops exactly
    // the references this value had. Whatever that release sets off finds this value already
    // complete. When `other` is this value, the added and the dropped reference cancel out.
    JS_Value old;
    old.word = word;
    old.u = u;
    word = other.word;
    u = other.u;
    return *this;  // `old` releases the previous content last
}

JS_Value JS_Value::String(const char* text)
{
    JS_Value v;
    v.SetStringText(text);
    return v;
}

JS_Value JS_Value::Object(ES_Object* object)
{
    JS_Value v;
    v.SetObject(object);
    return v;
}

void JS_Value::AddContentRefs() const
{
    // GetType masks the word, because a reference also carries its base address there and would
    // match no case otherwise.
    switch (GetType()) {
    case IS_STRING:
        if (u.string)
            u.string->AddRef();
        break;
    case IS_OBJECT:
        // Needs no null test: SetObject turns a null object into undefined.
        u.object->AddRef();
        break;
    case IS_REFERENCE:
        if (ES_Object* base = GetBase())
            base->AddRef();
        if (u.name)
            u.name->AddRef();
        break;
    case IS_ARRAY_REFERENCE:
        if (ES_Object* base = GetBase())
            base->AddRef();
        break;
    default:
        break;
    }
}

void JS_Value::ReleaseContent()
{
    // The content is copied out and the value marked undefined before anything is released. A
    // release that leads back to this value then finds nothing to release a second time.
    uintptr_t w = word;
    Payload p = u;
    word = IS_UNDEFINED;
    // Objects first: they are most of what values release.
    if (w == IS_OBJECT) [[likely]] {
        p.object->Release();
        return;
    }
    if (w == IS_STRING) {
        if (p.string)
            p.string->Release();
        return;
    }
    // Below IS_STRING are the primitives. What remains after this test is the two reference types,
    // and of those the array reference has an index in the union, which must not be taken for a
    // name pointer.
    if (w < IS_STRING)
        return;
    // A reference: its name (of a named one), then its base.
    if ((w & kTypeMask) == IS_REFERENCE && p.name)
        p.name->Release();
    // Masking off the type gives the base back: a word of 0x1006 is type 6 with its base at
    // 0x1000. An unresolved reference gives null.
    if (ES_Object* base = reinterpret_cast<ES_Object*>(w & ~kTypeMask))
        base->Release();
}

void JS_Value::SetString(ES_StringBuffer* string)
{
    // The argument may be the record already held. With a count of 1 it goes to 2 and back to 1,
    // where the other order would reach 0 and destroy it.
    if (string)
        string->AddRef();
    ReleaseContent();
    word = IS_STRING;
    u.string = string;
}

void JS_Value::SetStringText(const char* text)
{
    // Make copies the text before SetString releases the old record, so `text` may point into this
    // value's own string.
    SetString(ES_StringBuffer::Make(text));
}

void JS_Value::SetStringBytes(const char* bytes, uint32_t length)
{
    SetString(ES_StringBuffer::Make(bytes, length));
}

void JS_Value::SetObject(ES_Object* object)
{
    if (!object) {
        SetUndefined();
        return;
    }
    object->AddRef();
    ReleaseContent();
    word = IS_OBJECT;
    u.object = object;
}

void JS_Value::SetReference(ES_Object* base, JS_Identifier* name)
{
    if (base)
        base->AddRef();
    if (name)
        name->AddRef();
    ReleaseContent();
    // Base and type share one word, which works because the alignment of objects leaves the low
    // three bits of their address zero. A null base leaves just the type.
    word = reinterpret_cast<uintptr_t>(base) | IS_REFERENCE;
    u.name = name;
}

void JS_Value::SetIndexReference(ES_Object* base, uint32_t index)
{
    if (base)
        base->AddRef();
    ReleaseContent();
    word = reinterpret_cast<uintptr_t>(base) | IS_ARRAY_REFERENCE;
    u.index = index;
}

void JS_Value::SetUnresolvedReference(JS_Identifier* name)
{
    SetReference(nullptr, name);
}

// The pointer belongs to the record and is good only while something holds that record. The type
// is tested first because the union may contain a number or another pointer.
const char* JS_Value::GetStringText() const
{
    return word == IS_STRING && u.string ? u.string->Text() : "";
}

uint32_t JS_Value::GetStringLength() const
{
    return word == IS_STRING && u.string ? u.string->Length() : 0;
}

namespace {
// Truncates toward zero and takes the result modulo 2^32.
uint32_t Modulo32(double d)
{
    // NaN and the infinities have no remainder, and casting the resulting NaN to an integer would
    // be undefined.
    if (!std::isfinite(d))
        return 0;
    // Truncation has to come first: -0.5 must give 0, but adding 2^32 to it directly would give
    // 4294967295.
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first operand, so negative results are moved up: -5 becomes
    // 4294967291.
    if (m < 0)
        m += 4294967296.0;
    return uint32_t(m);
}
}  // namespace

int32_t JS_Value::Int32Slow() const
{
    // Results from 2^31 up wrap to negative numbers: 3000000000 gives -1294967296.
    return int32_t(Modulo32(u.number));
}

uint32_t JS_Value::Uint32Slow() const
{
    return Modulo32(u.number);
}

double JS_Value::Integer() const
{
    double d = u.number;
    if (std::isnan(d) || std::isinf(d))
        return d;
    return std::trunc(d);
}

void JS_Value::Print(ES_StringBuffer& buffer) const
{
    switch (GetType()) {
    case IS_UNDEFINED:
        buffer.Append("undefined");
        break;
    case IS_NULL:
        buffer.Append("null");
        break;
    case IS_BOOLEAN:
        buffer.Append(u.boolean ? "true" : "false");
        break;
    case IS_NUMBER:
        AppendNumberText(buffer, u.number);
        break;
    case IS_STRING:
        buffer.AppendChar('"');
        if (u.string)
            buffer.Append(*u.string);
        buffer.AppendChar('"');
        break;
    case IS_OBJECT:
        buffer.Append("object");
        break;
    case IS_REFERENCE:
        buffer.Append("(reference)");
        break;
    default:
        buffer.Append("(illegal type)");
        break;
    }
}

bool ToBoolean(const JS_Value& value)
{
    switch (value.GetType()) {
    case JS_Value::IS_BOOLEAN:
        return value.GetBoolean();
    case JS_Value::IS_NUMBER: {
        double d = value.GetNumber();
        // Minus zero compares equal to 0, so it is false as well.
        return !(d == 0 || std::isnan(d));
    }
    case JS_Value::IS_STRING:
        return value.GetStringLength() != 0;
    case JS_Value::IS_OBJECT:
        return true;
    default:
        return false;
    }
}

double ToNumberValue(const JS_Value& value)
{
    switch (value.GetType()) {
    case JS_Value::IS_NUMBER:
        return value.GetNumber();
    case JS_Value::IS_NULL:
        return 0;
    case JS_Value::IS_BOOLEAN:
        return value.GetBoolean() ? 1 : 0;
    case JS_Value::IS_STRING:
        // The whole text has to be a number: "12px" gives NaN, while an empty or blank string
        // gives 0.
        return StringToNumber(value.GetStringText(), false);
    default:
        return ES_NaN;
    }
}

void ToNumber(JS_Value& value)
{
    // The argument is computed before SetNumber releases the string it is read from.
    if (!value.IsNumber())
        value.SetNumber(ToNumberValue(value));
}

JS_Value ToNumberCopy(const JS_Value& value)
{
    return JS_Value::Number(ToNumberValue(value));
}

namespace {
bool IsBlank(char c)
{
    return c == 9 || c == 32 || c == 12 || c == 11 || c == 13 || c == 10;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an unsigned decimal literal (digits with an optional fraction and
// exponent) at text. Returns the number of characters read, 0 when there is
// none, and the value in *result.
std::size_t ReadDecimal(const char* text, double* result)
{
    // `p` marks the end of the text accepted so far; `q` looks ahead and is taken over only if
    // what it read is complete.
    const char* p = text;
    std::size_t int_digits = 0, frac_digits = 0;
    while (IsDigit(*p)) {
        ++p;
        ++int_digits;
    }
    if (*p == '.') {
        const char* q = p + 1;
        while (IsDigit(*q)) {
            ++q;
            ++frac_digits;
        }
        // A point needs a digit on at least one side: "5." and ".5" are read whole, a lone "." is
        // not a number.
        if (int_digits || frac_digits)
            p = q;
    }
    if (!int_digits && !frac_digits)
        return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        // An exponent without digits is left unread, so "2e+" reads as 2 with one character used.
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    double value = 0;
    // from_chars does not depend on the locale. When the result is out of range it leaves `value`
    // unchanged, which does not tell too large from too small.
    auto res = std::from_chars(text, p, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: find the decimal magnitude.
        long magnitude = 0;
        const char* d = text;
        bool seen_nonzero = false;
        long position = 0;  // digits before the first non-zero one, relative to the point
        for (; IsDigit(*d); ++d) {
            if (*d != '0' && !seen_nonzero) {
                seen_nonzero = true;
                // The magnitude is the power of ten that goes with the form 0.ddd, here the count
                // of whole digits from the first non-zero one: "00123" has 5 - 2 = 3.
                magnitude = long(int_digits) - position;
            }
            ++position;
        }
        if (*d == '.') {
            ++d;
            long after = 0;
            for (; IsDigit(*d); ++d) {
                ++after;
                if (*d != '0' && !seen_nonzero) {
                    seen_nonzero = true;
                    // Zeros after the point lower it: in "0.004" the first non-zero digit is the
                    // third, giving 1 - 3 = -2.
                    magnitude = 1 - after;
                }
            }
        }
        long exponent = 0;
        if (*d == 'e' || *d == 'E') {
            ++d;
            bool negative = *d == '-';
            if (*d == '+' || *d == '-')
                ++d;
            // The exponent stops growing once it passes 100000, so a long run of digits cannot
            // overflow it.
            for (; IsDigit(*d) && d < p; ++d)
                exponent = exponent > 100000 ? exponent : exponent * 10 + (*d - '0');
            if (negative)
                exponent = -exponent;
        }
        // 1e400 has 1 + 400 = 401 and becomes infinity; 1e-400 has 1 - 400 = -399 and becomes 0.
        value = (seen_nonzero && magnitude + exponent > 0) ? ES_Infinity : 0.0;
    }
    *result = value;
    return std::size_t(p - text);
}
}  // namespace

// Stops at the first character that is no digit of the radix: "129" in radix 8 gives 1 * 8 + 2 =
// 10 with the end at "9". A radix outside 2..36 reads nothing and gives 0.
double ParseDigits(const char* text, int radix, const char** end)
{
    long double value = 0;
    const char* p = text;
    if (radix >= 2 && radix <= 36) {
        for (;; ++p) {
            int digit;
            char c = *p;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'z')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'Z')
                digit = c - 'A' + 10;
            else
                break;
            if (digit >= radix)
                break;
            value = value * radix + digit;
        }
    }
    // Written only after reading is done, so a caller may pass the address of its own text
    // pointer.
    if (end)
        *end = p;
    return double(value);
}

const char* SkipBlanksAndSign(const char* text, int* sign)
{
    // Null text is read as empty text.
    const char* p = text ? text : "";
    while (IsBlank(*p))
        ++p;
    *sign = *p == '-' ? -1 : *p == '+' ? 1 : 0;
    return *sign ? p + 1 : p;
}

double StringToNumber(const char* text, bool allow_trailing)
{
    int sign = 0;
    const char* p = SkipBlanksAndSign(text, &sign);
    // Without this test a lone "-" would pass as an empty number and give minus zero.
    if (sign && !*p)
        return ES_NaN;  // a sign alone
    bool negative = sign < 0;
    double value = 0;
    if (std::strncmp(p, "Infinity", 8) == 0) {
        value = ES_Infinity;
        p += 8;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        value = ParseDigits(p, 16, &p);
    } else {
        p += ReadDecimal(p, &value);
    }
    if (!allow_trailing) {
        while (IsBlank(*p))
            ++p;
        if (*p)
            return ES_NaN;
    }
    // The sign is applied last, so it covers infinity and hexadecimal too, and "-0" gives minus
    // zero.
    return negative ? -value : value;
}

int AppendNumberText(ES_StringBuffer& buffer, double number)
{
    if (std::isnan(number))
        return buffer.Append("NaN");
    char text[kNumberTextSize];
    return buffer.Append(NumberToText(text, number));
}

void ToString(JS_Value& value)
{
    if (value.IsString())
        return;
    value = ToStringCopy(value);
}

JS_Value ToStringCopy(const JS_Value& value)
{
    JS_Value result;
    switch (value.GetType()) {
    case JS_Value::IS_UNDEFINED:
        result.SetStringText("undefined");
        break;
    case JS_Value::IS_NULL:
        result.SetStringText("null");
        break;
    case JS_Value::IS_BOOLEAN:
        result.SetStringText(value.GetBoolean() ? "true" : "false");
        break;
    case JS_Value::IS_NUMBER: {
        // If no record can be made, the result is still a string value, with a null record.
        ES_StringBuffer* text = ES_StringBuffer::Make("");
        if (text)
            AppendNumberText(*text, value.GetNumber());
        result.SetString(text);
        break;
    }
    case JS_Value::IS_STRING:
        // Shares the record and adds a reference; no characters are copied.
        result = value;
        break;
    default:
        result.SetString(nullptr);
        break;
    }
    return result;
}

bool StrictEquals(const JS_Value& a, const JS_Value& b)
{
    // Nothing is converted, so 1 and "1" differ, and so do null and undefined.
    if (a.GetType() != b.GetType())
        return false;
    switch (a.GetType()) {
    case JS_Value::IS_UNDEFINED:
    case JS_Value::IS_NULL:
        return true;
    case JS_Value::IS_BOOLEAN:
        return a.GetBoolean() == b.GetBoolean();
    case JS_Value::IS_OBJECT:
        return a.GetObject() == b.GetObject();
    case JS_Value::IS_NUMBER:
        // The comparison of doubles gives what the language asks for: NaN differs from itself, and
        // 0 equals minus zero.
        return a.GetNumber() == b.GetNumber();
    case JS_Value::IS_STRING:
        // Equal lengths come first, so memcmp stays within both texts; it also compares zero bytes
        // inside them.
        return a.GetStringLength() == b.GetStringLength() &&
            std::memcmp(a.GetStringText(), b.GetStringText(), a.GetStringLength()) == 0;
    default:
        return false;
    }
}
