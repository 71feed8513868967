// url/ftp/DirectoryEntry.h
// One entry of a directory page: kind, DOS date and time, size and name.
#pragma once

#include <cstdint>
#include <string>

// Kinds of an entry; a page shows every kind with bit 0 or 1 set as a directory.
enum DirectoryEntryKind : uint8_t {
    DIRECTORY_ENTRY_FILE = 0,
    DIRECTORY_ENTRY_DIRECTORY = 1,
    DIRECTORY_ENTRY_LINK = 2,
};

// The date and time are packed as on DOS: time = hours << 11 | minutes << 5 | seconds / 2,
// date = (year - 1980) << 9 | month << 5 | day, months 1-12.
struct DirectoryEntry {
    uint8_t kind = DIRECTORY_ENTRY_FILE;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t size = 0;
    std::string name;

    bool ShownAsDirectory() const { return (kind & 3) != 0; }
    int Year() const { return 1980 + (dosDate >> 9); }
    int Month() const { return (dosDate >> 5) & 15; }
    int Day() const { return dosDate & 31; }
    int Hours() const { return dosTime >> 11; }
    int Minutes() const { return (dosTime >> 5) & 63; }
    int Seconds() const { return (dosTime & 31) * 2; }
};
