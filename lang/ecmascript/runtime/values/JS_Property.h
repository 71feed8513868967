// lang/ecmascript/runtime/values/JS_Property.h
// One entry of an object's property tables: attribute bits, the value, and the name or index that keys it.
#pragma once

#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstdint>

// Entries live in NewArray tables and move bitwise; a named entry holds one
// reference to its name, which the entry's destruction releases.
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
        if (!(attributes & IS_INDEX) && key.name)
            key.name->Release();
    }

    bool IsIndex() const { return attributes & IS_INDEX; }
    bool IsDontEnum() const { return attributes & DONT_ENUM; }
    bool IsReadOnly() const { return attributes & READ_ONLY; }
    bool IsDontDelete() const { return attributes & DONT_DELETE; }

    JS_Identifier* GetName() const { return IsIndex() ? nullptr : key.name; }
    uint32_t GetIndex() const { return IsIndex() ? key.index : 0; }

    // Makes this a named entry holding the name (one reference added).
    void SetName(JS_Identifier* name)
    {
        if (name)
            name->AddRef();
        if (!IsIndex() && key.name)
            key.name->Release();
        attributes &= uint8_t(~IS_INDEX);
        key.name = name;
    }
    // Makes this an indexed entry.
    void SetIndex(uint32_t index)
    {
        if (!IsIndex() && key.name)
            key.name->Release();
        attributes |= IS_INDEX;
        key.index = index;
    }
    // Sets the DontEnum, ReadOnly and DontDelete bits, keeping the others.
    void SetFlags(bool dont_enum, bool read_only, bool dont_delete)
    {
        attributes = uint8_t((attributes & ~(DONT_ENUM | READ_ONLY | DONT_DELETE)) | (dont_enum ? DONT_ENUM : 0) |
                             (read_only ? READ_ONLY : 0) | (dont_delete ? DONT_DELETE : 0));
    }

    uint8_t attributes = 0;
    JS_Value value;

private:
    union {
        JS_Identifier* name;
        uint32_t index;
    } key {nullptr};
};
