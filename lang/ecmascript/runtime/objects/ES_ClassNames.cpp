// lang/ecmascript/runtime/objects/ES_ClassNames.cpp
// The table of class names: an open-addressing index by the text's hash over the kept copies (plain malloc: the engine's allocation-failure hook must not change a class).
#include "lang/ecmascript/runtime/objects/ES_ClassNames.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kMaxNames = 65535;

struct Table {
    // names[code]: the kept copy (names[0] is "Object"); count in use.
    const char** names = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
    // Slots hold code + 1 (0 free); at most half full.
    uint32_t* slots = nullptr;
    uint32_t mask = 0;
};

Table g_table;

uint32_t HashOf(const char* text)
{
    uint32_t h = 2166136261u;
    for (; *text; ++text)
        h = (h ^ static_cast<unsigned char>(*text)) * 16777619u;
    return h;
}

// Enters the code at its name's slot; the slots have room.
void EnterSlot(uint32_t code)
{
    uint32_t slot = HashOf(g_table.names[code]) & g_table.mask;
    while (g_table.slots[slot])
        slot = (slot + 1) & g_table.mask;
    g_table.slots[slot] = code + 1;
}

// Room for one more name, in both the list and the slots.
bool Grow()
{
    if (g_table.count >= kMaxNames)
        return false;
    if (g_table.count == g_table.capacity) {
        uint32_t capacity = g_table.capacity ? g_table.capacity * 2 : 32;
        auto* names = static_cast<const char**>(std::malloc(sizeof(const char*) * capacity));
        if (!names)
            return false;
        for (uint32_t i = 0; i < g_table.count; ++i)
            names[i] = g_table.names[i];
        std::free(g_table.names);
        g_table.names = names;
        g_table.capacity = capacity;
    }
    if ((g_table.count + 1) * 2 > g_table.mask + 1 || !g_table.slots) {
        uint32_t size = g_table.slots ? (g_table.mask + 1) * 2 : 64;
        auto* slots = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size));
        if (!slots)
            return false;
        std::memset(slots, 0, sizeof(uint32_t) * size);
        std::free(g_table.slots);
        g_table.slots = slots;
        g_table.mask = size - 1;
        for (uint32_t code = 0; code < g_table.count; ++code)
            EnterSlot(code);
    }
    return true;
}

// Adds a kept copy of the name; its code, or 0 when it cannot be kept.
uint16_t Add(const char* name)
{
    if (!Grow())
        return 0;
    size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy)
        return 0;
    std::memcpy(copy, name, length + 1);
    uint32_t code = g_table.count++;
    g_table.names[code] = copy;
    EnterSlot(code);
    return uint16_t(code);
}

}  // namespace

uint16_t ES_ClassNames::CodeOf(const char* name)
{
    if (!name)
        return 0;
    if (g_table.count == 0 && Add("Object") != 0)
        return 0;
    if (g_table.count == 0)
        return 0;  // no memory for the table: everything reads as "Object"
    uint32_t slot = HashOf(name) & g_table.mask;
    while (uint32_t entry = g_table.slots[slot]) {
        if (std::strcmp(g_table.names[entry - 1], name) == 0)
            return uint16_t(entry - 1);
        slot = (slot + 1) & g_table.mask;
    }
    return Add(name);
}

const char* ES_ClassNames::NameOf(uint16_t code)
{
    if (code >= g_table.count)
        return "Object";
    return g_table.names[code];
}
