// url/recordfiles/RecordFormat.h
// The tag and length widths of a tagged record file and of the records nested in it.
#pragma once

#include <cstdint>

// Widths in bytes; every file the browser writes uses a 1-byte tag and a 2-byte length.
struct RecordFormat {
    uint16_t tagWidth = 1;
    uint16_t lengthWidth = 2;
};

// In-memory tag bit of a flag record (a record with neither length nor payload).
inline constexpr uint32_t kRecordFlagTag = 0x80000000u;

// Whether a width can be read and written: 1 to 4 bytes.
inline bool RecordWidthUsable(uint16_t width)
{
    return width >= 1 && width <= 4;
}
