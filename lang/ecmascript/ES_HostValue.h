// lang/ecmascript/ES_HostValue.h
// The value record that crosses the engine API: a tag and a payload wide enough for a double or a pointer.
#pragma once

#include <cstdint>

class ES_Object;

// The payload is a union of pointer width, so that strings and objects
// travel as whole pointers on every platform.
struct ES_HostValue {
    enum Tag : uint32_t {
        HV_UNDEFINED = 0,
        HV_NULL = 1,
        HV_BOOLEAN = 2,
        HV_NUMBER = 3,
        HV_STRING = 4,  // NUL-terminated 8-bit text
        HV_OBJECT = 5
    };

    uint32_t tag = HV_UNDEFINED;
    union {
        int boolean;
        double number;
        const char* string;
        ES_Object* object;
    } value {0};

    static ES_HostValue Undefined() { return ES_HostValue(); }
    static ES_HostValue Null()
    {
        ES_HostValue v;
        v.tag = HV_NULL;
        return v;
    }
    static ES_HostValue Boolean(bool b)
    {
        ES_HostValue v;
        v.tag = HV_BOOLEAN;
        v.value.boolean = b ? 1 : 0;
        return v;
    }
    static ES_HostValue Number(double d)
    {
        ES_HostValue v;
        v.tag = HV_NUMBER;
        v.value.number = d;
        return v;
    }
    static ES_HostValue String(const char* text)
    {
        ES_HostValue v;
        v.tag = HV_STRING;
        v.value.string = text;
        return v;
    }
    static ES_HostValue Object(ES_Object* object)
    {
        ES_HostValue v;
        v.tag = HV_OBJECT;
        v.value.object = object;
        return v;
    }
};
