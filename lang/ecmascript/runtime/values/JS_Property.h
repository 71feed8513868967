// lang/ecmascript/runtime/values/JS_Property.h
// One entry of an object's property tables: the value, and in one word the attribute bits and the name or index that keys it.
#pragma once

#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstdint>

// Entries live in NewArray tables and move bitwise; a named entry holds one
// reference to its name, which the entry's destruction releases.
//
// An entry is 24 bytes: the value and one key word. The key word holds the
// attribute bits in its top byte (user-space addresses leave it clear) and
// below them the name's address, or for an indexed entry the index.
class JS_Property {
public:
    enum Attribute : uint8_t {
        DONT_ENUM = 1 << 0,
        READ_ONLY = 1 << 1,
        DONT_DELETE = 1 << 2,
        IS_INDEX = 1 << 3
    };

    JS_Property() = default;
    JS_Property(const JS_Property&) = delete;
    JS_Property& operator=(const JS_Property&) = delete;
    ~JS_Property()
    {
        if (JS_Identifier* name = GetName())
            name->Release();
    }

    uint8_t Attributes() const { return uint8_t(key >> kAttributeShift); }
    // Sets every attribute bit but IS_INDEX, which the key decides.
    void SetAttributes(uint8_t attributes)
    {
        uint8_t kept = Attributes() & IS_INDEX;
        key = (key & kKeyMask) | (uint64_t((attributes & ~IS_INDEX) | kept) << kAttributeShift);
    }

    bool IsIndex() const { return Attributes() & IS_INDEX; }
    bool IsDontEnum() const { return Attributes() & DONT_ENUM; }
    bool IsReadOnly() const { return Attributes() & READ_ONLY; }
    bool IsDontDelete() const { return Attributes() & DONT_DELETE; }

    JS_Identifier* GetName() const
    {
        return IsIndex() ? nullptr : reinterpret_cast<JS_Identifier*>(uintptr_t(key & kKeyMask));
    }
    uint32_t GetIndex() const { return IsIndex() ? uint32_t(key) : 0; }
    // GetName() == name in one comparison: the key without the attribute
    // bits but IS_INDEX (which no address has) is the name's address.
    bool HasName(const JS_Identifier* name) const
    {
        return (key & (kKeyMask | (uint64_t(IS_INDEX) << kAttributeShift))) ==
            uint64_t(reinterpret_cast<uintptr_t>(name));
    }

    // Makes this a named entry holding the name (one reference added).
    void SetName(JS_Identifier* name)
    {
        if (name)
            name->AddRef();
        if (JS_Identifier* old = GetName())
            old->Release();
        uint8_t attributes = Attributes() & uint8_t(~IS_INDEX);
        key = uint64_t(reinterpret_cast<uintptr_t>(name)) | (uint64_t(attributes) << kAttributeShift);
    }
    // Makes this an indexed entry.
    void SetIndex(uint32_t index)
    {
        if (JS_Identifier* old = GetName())
            old->Release();
        uint8_t attributes = Attributes() | IS_INDEX;
        key = uint64_t(index) | (uint64_t(attributes) << kAttributeShift);
    }
    // Sets the DontEnum, ReadOnly and DontDelete bits, keeping the others.
    void SetFlags(bool dont_enum, bool read_only, bool dont_delete)
    {
        SetAttributes(uint8_t((Attributes() & ~(DONT_ENUM | READ_ONLY | DONT_DELETE)) | (dont_enum ? DONT_ENUM : 0) |
                              (read_only ? READ_ONLY : 0) | (dont_delete ? DONT_DELETE : 0)));
    }

    JS_Value value;

private:
    static constexpr unsigned kAttributeShift = 56;
    static constexpr uint64_t kKeyMask = (uint64_t(1) << kAttributeShift) - 1;

    uint64_t key = 0;
};

static_assert(sizeof(JS_Property) == 24, "an entry is a value and a key word");
