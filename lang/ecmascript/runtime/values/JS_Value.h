// lang/ecmascript/runtime/values/JS_Value.h
// The engine's one value type, its ownership rules, and the conversions that need no script code to run.
#pragma once

#include <cstdint>

class ES_Object;
class ES_StringBuffer;
class JS_Identifier;

// A script value: a type word and its payload. Copying a value adds one
// reference to the string, object, base object and identifier it holds;
// destroying it releases them. Every setter takes its new references before
// it releases the old ones, so self-assignment is safe.
//
// A string value whose record is null (a string made while no memory was
// available) reads as the empty string everywhere.
class JS_Value {
public:
    enum Type : uint32_t {
        IS_UNDEFINED = 0,
        IS_NULL = 1,
        IS_BOOLEAN = 2,
        IS_NUMBER = 3,
        IS_STRING = 4,
        IS_OBJECT = 5,
        IS_REFERENCE = 6,       // base object (null when unresolved) and name
        IS_ARRAY_REFERENCE = 7  // base object and property index
    };

    JS_Value() = default;
    JS_Value(const JS_Value& other) : word(other.word), u(other.u)
    {
        if (HoldsReferences())
            AddContentRefs();
    }
    JS_Value(JS_Value&& other) noexcept : word(other.word), u(other.u) { other.word = IS_UNDEFINED; }
    JS_Value& operator=(const JS_Value& other)
    {
        // Primitives hold nothing: they are copied without any counting.
        if (!HoldsReferences() && !other.HoldsReferences()) {
            word = other.word;
            u = other.u;
            return *this;
        }
        return AssignCounted(other);
    }
    JS_Value& operator=(JS_Value&& other) noexcept
    {
        if (this != &other) {
            JS_Value old(static_cast<JS_Value&&>(*this));  // releases the previous content last
            word = other.word;
            u = other.u;
            other.word = IS_UNDEFINED;
        }
        return *this;
    }
    ~JS_Value()
    {
        if (HoldsReferences())
            ReleaseContent();
    }

    static JS_Value Number(double d)
    {
        JS_Value v;
        v.SetNumber(d);
        return v;
    }
    static JS_Value Boolean(bool b)
    {
        JS_Value v;
        v.SetBoolean(b);
        return v;
    }
    // A new string value with a copy of the text.
    static JS_Value String(const char* text);
    static JS_Value Object(ES_Object* object);

    uint32_t GetType() const { return uint32_t(word & kTypeMask); }
    bool IsUndefined() const { return word == IS_UNDEFINED; }
    bool IsNull() const { return word == IS_NULL; }
    bool IsBoolean() const { return word == IS_BOOLEAN; }
    bool IsNumber() const { return word == IS_NUMBER; }
    bool IsString() const { return word == IS_STRING; }
    bool IsObject() const { return word == IS_OBJECT; }
    // Types 6 and 7 are the only ones with both of these bits.
    bool IsReference() const { return (word & IS_REFERENCE) == IS_REFERENCE; }
    // Strings, objects and references hold counted records; the other types
    // hold nothing.
    bool HoldsReferences() const { return word >= IS_STRING; }

    // Types 0 and 1 only (undefined, null).
    void SetType(uint32_t type)
    {
        if (HoldsReferences())
            ReleaseContent();
        word = type == IS_NULL ? IS_NULL : IS_UNDEFINED;
    }
    void SetUndefined() { SetType(IS_UNDEFINED); }
    void SetNull() { SetType(IS_NULL); }
    void SetBoolean(bool b)
    {
        if (HoldsReferences())
            ReleaseContent();
        word = IS_BOOLEAN;
        u.boolean = b ? 1 : 0;
    }
    void SetNumber(double d)
    {
        if (HoldsReferences())
            ReleaseContent();
        word = IS_NUMBER;
        u.number = d;
    }
    // Holds the record (adds a reference); null gives the empty string.
    void SetString(ES_StringBuffer* string);
    // Makes a new record with a copy of the text.
    void SetStringText(const char* text);
    void SetStringBytes(const char* bytes, uint32_t length);
    // A null object gives undefined: an object value never holds null.
    void SetObject(ES_Object* object);
    void SetReference(ES_Object* base, JS_Identifier* name);
    void SetIndexReference(ES_Object* base, uint32_t index);
    void SetUnresolvedReference(JS_Identifier* name);

    bool GetBoolean() const { return u.boolean != 0; }
    double GetNumber() const { return u.number; }
    ES_StringBuffer* GetString() const { return u.string; }
    // The text of a string value ("" for a string without text).
    const char* GetStringText() const;
    uint32_t GetStringLength() const;
    ES_Object* GetObject() const { return u.object; }
    ES_Object* GetBase() const { return reinterpret_cast<ES_Object*>(word & ~uintptr_t(kTypeMask)); }
    JS_Identifier* GetPropertyName() const { return u.name; }
    uint32_t GetPropertyIndex() const { return u.index; }

    // Number values only: the language's 32-bit integer conversions (NaN and
    // the infinities give 0, other numbers are truncated toward zero and
    // taken modulo 2^32), and truncation toward zero keeping NaN and the
    // infinities.
    int32_t Int32() const
    {
        double d = u.number;
        if (d > -2147483649.0 && d < 2147483648.0)
            return int32_t(d);  // in range: the cast truncates toward zero
        return Int32Slow();
    }
    uint32_t Uint32() const
    {
        double d = u.number;
        if (d > -1.0 && d < 4294967296.0)
            return uint32_t(d);
        return Uint32Slow();
    }
    double Integer() const;

    // Appends the source-like text of a literal value.
    void Print(ES_StringBuffer& buffer) const;

private:
    void AddContentRefs() const;
    void ReleaseContent();
    JS_Value& AssignCounted(const JS_Value& other);
    int32_t Int32Slow() const;
    uint32_t Uint32Slow() const;

    // The type in the low three bits. For a reference the bits above hold
    // its base object (objects are at least 8-aligned; null when
    // unresolved); for every other type they are zero, so that the type
    // tests compare the whole word. Sixteen bytes a value in all.
    static constexpr uintptr_t kTypeMask = 7;
    uintptr_t word = IS_UNDEFINED;
    union Payload {
        uint32_t boolean;
        double number;
        ES_StringBuffer* string;
        ES_Object* object;
        JS_Identifier* name;  // of a reference
        uint32_t index;       // of an array reference
    } u {};
};

static_assert(sizeof(JS_Value) == 16, "a value is a type word and a payload");

// One shared undefined value for the life of the program.
const JS_Value& JS_UndefinedValue();

// Engine-wide NaN and positive infinity.
extern const double ES_NaN;
extern const double ES_Infinity;

bool ToBoolean(const JS_Value& value);
// The language's ToNumber of a value that is no object (objects give NaN;
// they are turned into primitives by the interpreter first).
double ToNumberValue(const JS_Value& value);
void ToNumber(JS_Value& value);
JS_Value ToNumberCopy(const JS_Value& value);

// Reads a number from text: blanks around it, an optional sign, "Infinity",
// hexadecimal after "0x", or a decimal literal. With allow_trailing clear
// anything else left after the number gives NaN.
double StringToNumber(const char* text, bool allow_trailing);
// Skips the blanks (tab, space, form feed, vertical tab and line ends) that
// may open a number text, then one sign: *sign becomes -1 for "-", 1 for
// "+", 0 without one. Returns the position after them.
const char* SkipBlanksAndSign(const char* text, int* sign);
// Reads digits of the radix (2..36) from text; no digits give 0. When end is
// given it receives the position after the last digit.
double ParseDigits(const char* text, int radix, const char** end = nullptr);

// The language's ToString of a value that is no object: objects and
// references give the empty string.
void ToString(JS_Value& value);
JS_Value ToStringCopy(const JS_Value& value);
// Appends the text of a number ("NaN", "Infinity", shortest round-trip digits).
int AppendNumberText(ES_StringBuffer& buffer, double number);

bool StrictEquals(const JS_Value& a, const JS_Value& b);
