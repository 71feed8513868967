// core/text/KeywordTable.h
// Lookups in keyword tables whose entry 0 holds the default value.
#pragma once

#include <cstdint>

// One entry of a keyword table. Entry 0 gives the value for names that match nothing;
// entries 1 to count-1 are sorted by name as qstricmp orders them (for the binary searches).
struct KeywordEntry {
    const char* name;
    int32_t value;
};

// Binary search ignoring case. -1 for a null table or a count of 0; the default value for a
// null name, a count of 1, or a name that is not in the table.
int32_t KeywordLookup(const char* name, const KeywordEntry* table, int count);

// The same comparing only the first n characters of the name and the entries.
int32_t KeywordLookupN(const char* name, int n, const KeywordEntry* table, int count);

// The value of the first entry (from 1, in table order) whose whole name begins the text,
// ignoring case; the default when none does or count is 1 or less.
int32_t KeywordLookupPrefix(const char* text, const KeywordEntry* table, int count);
