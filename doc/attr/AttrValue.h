// doc/attr/AttrValue.h
// One typed attribute value as the element store keeps it: its type, word and ownership.
#pragma once

#include <cstdint>

// Value types of stored attributes.
enum AttrValueType : int {
    ATTR_TYPE_NONE = 0,  // nothing to store
    ATTR_TYPE_FLAG = 1,
    ATTR_TYPE_NUMBER = 2,  // lengths: negative is a percentage; keywords: a keyword value
    ATTR_TYPE_STRING = 3,  // NUL-terminated text
    ATTR_TYPE_URL = 4,     // a Url object
    ATTR_TYPE_DECLARATIONS = 5,
    ATTR_TYPE_STYLE_SHEET = 6,
    ATTR_TYPE_SCRIPT_PROPERTY = 7,
    ATTR_TYPE_TEXT_BUFFER = 9,
    ATTR_TYPE_NUMBER_LIST = 10,
    ATTR_TYPE_PLUGIN_PARAMETERS = 11,
    ATTR_TYPE_SCRIPT_OBJECT = 12,  // an ElementScriptObject of the script host, always owned
};

// The word is a number or a pointer (pointer-sized, so a pointer is never cut). A value that
// is owned was made on the heap and is freed by its holder; any other lives in document
// memory and is freed with it (a Url there still drops its references).
struct AttrValue {
    int type = ATTR_TYPE_NONE;
    uintptr_t word = 0;
    bool owned = false;

    int32_t Number() const { return static_cast<int32_t>(static_cast<intptr_t>(word)); }
    template <typename T>
    T* Pointer() const
    {
        return reinterpret_cast<T*>(word);
    }
    static AttrValue Flag(bool on) { return {ATTR_TYPE_FLAG, on ? 1u : 0u, false}; }
    static AttrValue Number(int32_t n)
    {
        return {ATTR_TYPE_NUMBER, static_cast<uintptr_t>(static_cast<intptr_t>(n)), false};
    }
};

// Releases what the value holds: a Url drops its references (and is freed when owned);
// owned strings, number lists and parameter lists are freed. The value becomes none.
void ReleaseAttrValue(AttrValue& value);
