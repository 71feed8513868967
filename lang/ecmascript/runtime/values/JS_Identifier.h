// lang/ecmascript/runtime/values/JS_Identifier.h
// Interned names: one engine-wide table of identifiers, found by text through a hash index and compared by pointer.
#pragma once

#include <cstdint>

// One interned name. Property names, variable names and labels are
// interned, so two names are the same exactly when they are the same
// JS_Identifier. Holders count their references; the identifier is
// destroyed when the last holder lets go.
class JS_Identifier {
public:
    // Makes a new identifier with a copy of the text and enters it into the
    // identifier table (newest first). Null when no memory is available.
    // It does not look for an existing identifier: use Intern for that.
    static JS_Identifier* Create(const char* text);
    static JS_Identifier* Create(const char* text, uint32_t length);

    // The interning rule: the live identifier with this text, or a new one.
    // Null only when a new one was needed and could not be made.
    static JS_Identifier* Intern(const char* text);
    static JS_Identifier* Intern(const char* text, uint32_t length);

    // Destroying an identifier removes it from the table (when it is there)
    // and frees its text. Normally done by Release.
    ~JS_Identifier();

    JS_Identifier(const JS_Identifier&) = delete;
    JS_Identifier& operator=(const JS_Identifier&) = delete;

    const char* Text() const { return text; }
    uint32_t Length() const { return length; }
    uint32_t RefCount() const { return ref_count; }

    void AddRef() { ++ref_count; }
    // Subtracts one reference; destroys the identifier when the count was 1.
    // A release at count 0 (a holder that never counted) does nothing.
    void Release()
    {
        if (ref_count > 1)
            --ref_count;  // the common case, without a call
        else
            ReleaseLast();
    }

private:
    friend class ES_IdentifierTable;
    // Release at count 0 or 1.
    void ReleaseLast();
    JS_Identifier() = default;

    char* text = nullptr;
    uint32_t length = 0;
    uint32_t ref_count = 0;
    uint32_t hash = 0;
    bool in_table = false;
    JS_Identifier* hash_next = nullptr;  // next (older) identifier in the same bucket
};

// The live identifier whose text equals the given text (byte comparison);
// when several have the same text, the newest. Null when there is none.
JS_Identifier* FindIdentifier(const char* text);
JS_Identifier* FindIdentifier(const char* text, uint32_t length);

// Number of identifiers in the table (for tests and diagnostics).
uint32_t ES_IdentifierCount();

// Names the engine itself looks up on every call, array or function made.
enum ES_KnownName : uint32_t {
    ES_NAME_ARGUMENTS,
    ES_NAME_CALLEE,
    ES_NAME_CONSTRUCTOR,
    ES_NAME_LENGTH,
    ES_NAME_PROTOTYPE,
    ES_KNOWN_NAME_COUNT
};

// The interned identifier of a known name, made on first use and held from
// then on (so it is the one Intern gives for its text). Null only when it
// could not be made; a later call tries again.
inline JS_Identifier* ES_KnownIdentifier(ES_KnownName which);

// The held known names (null until made) and their maker.
extern JS_Identifier* g_es_known_identifiers[ES_KNOWN_NAME_COUNT];
JS_Identifier* ES_MakeKnownIdentifier(ES_KnownName which);

inline JS_Identifier* ES_KnownIdentifier(ES_KnownName which)
{
    JS_Identifier* id = which < ES_KNOWN_NAME_COUNT ? g_es_known_identifiers[which] : nullptr;
    return id ? id : ES_MakeKnownIdentifier(which);
}
