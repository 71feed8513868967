// doc/attr/PluginParameterList.h
// The name and value texts of a plug-in element's parameters (EMBED, APPLET, OBJECT).
#pragma once

#include <cstdint>

class ValueMemory;
struct TokenAttribute;

struct PluginParameterList {
    int32_t count = 0;
    char** names = nullptr;  // NUL-terminated; null in an empty entry
    char** values = nullptr;

    // Every named attribute of the tag, in order, known or not. APPLET's CODE and CODEBASE
    // are named "java_CODE" and "java_CODEBASE", and a CODE not ending in ".class" gets it;
    // WIDTH and HEIGHT values get at least 21 bytes so that they can be rewritten in place.
    // Entries beyond the attributes stay empty. Heap when memory is null (free with Destroy).
    static PluginParameterList* Make(int elementType, int count, const TokenAttribute* attributes, ValueMemory* memory);
    // A copy with room for at least minimumCount entries.
    static PluginParameterList* Copy(const PluginParameterList& list, int minimumCount, ValueMemory* memory);
    static void Destroy(PluginParameterList* list);
};
