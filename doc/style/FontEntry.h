// doc/style/FontEntry.h
// One face of the style manager's font list: its font number, flags and name.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>

class FontEntry : public ListElement {
public:
    static constexpr int kMaxName = 127;

    // The name is cut to 127 characters.
    FontEntry(int number, const char* name, int length, uint16_t flags);

    int Number() const { return m_number; }
    void SetNumber(int number) { m_number = static_cast<uint16_t>(number); }
    uint16_t Flags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    const char* Name() const { return m_name; }
    // A family of the window system's font list.
    bool IsSystemFamily() const { return m_system; }
    void SetSystemFamily(bool on) { m_system = on; }
    // The number under which GetFontEntry finds the entry: a system family's own full
    // number (its flags keep only the low 8 bits), a generic family that was pointed at a
    // face the 8-bit number of its flags (0), any other entry its number.
    int Key() const { return !m_system && (m_flags & 0xF0) ? (m_flags >> 8) : m_number; }
    FontEntry* Next() const { return static_cast<FontEntry*>(NextElement()); }

private:
    uint16_t m_number;
    uint16_t m_flags;
    char m_name[kMaxName + 1];
    uint8_t m_spare = 0;
    bool m_system = false;
};
