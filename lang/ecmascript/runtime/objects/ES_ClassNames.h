// lang/ecmascript/runtime/objects/ES_ClassNames.h
// The class names of objects, each kept once and named by a 16-bit code, so that an object holds two bytes instead of a pointer.
#pragma once

#include <cstdint>

// Code 0 is "Object". A name is entered on its first use and kept until the
// program ends (a program meets a few dozen: the standard classes and the
// host's). Should the table ever be full, or without memory, a new name gets
// code 0.
class ES_ClassNames {
public:
    // The code of the name (null counts as "Object").
    static uint16_t CodeOf(const char* name);
    // The name of a code that CodeOf gave.
    static const char* NameOf(uint16_t code);
};
