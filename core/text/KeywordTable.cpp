// core/text/KeywordTable.cpp
// Lookups in keyword tables whose entry 0 holds the default value.
#include "core/text/KeywordTable.h"

#include <QByteArrayAlgorithms>
#include <cstring>

namespace {

// Binary search over entries 1..count-1 with the given comparison.
template <typename Compare>
int32_t Search(const char* name, const KeywordEntry* table, int count, Compare compare)
{
    if (!table || count <= 0)
        return -1;
    // Entry 0 is never compared with the name; it only supplies the value for a miss, so the
    // search runs from entry 1.
    const int32_t fallback = table[0].value;
    if (!name || count == 1)
        return fallback;
    int lo = 1;
    int hi = count - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = compare(name, table[mid].name);
        if (c == 0)
            return table[mid].value;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // The loop stops with one entry still untested or with none left. With count 3, a name above
    // entry 1 moves lo to 2, which equals hi, so entry 2 is tested only here.
    if (lo == hi && compare(name, table[lo].name) == 0)
        return table[lo].value;
    return fallback;
}

}  // namespace

int32_t KeywordLookup(const char* name, const KeywordEntry* table, int count)
{
    return Search(name, table, count, [](const char* a, const char* b) { return qstricmp(a, b); });
}

int32_t KeywordLookupN(const char* name, int n, const KeywordEntry* table, int count)
{
    const unsigned length = n > 0 ? static_cast<unsigned>(n) : 0;
    // When several entries share the first n characters, the one the halving reaches first wins,
    // not the lowest in the table.
    return Search(name, table, count, [length](const char* a, const char* b) { return qstrnicmp(a, b, length); });
}

int32_t KeywordLookupPrefix(const char* text, const KeywordEntry* table, int count)
{
    if (!table || count <= 0)
        return -1;
    if (!text || count == 1)
        return table[0].value;
    // A linear scan, because table order decides: with "text" sorted before "text/html", the text
    // "text/html" gives the value of "text".
    for (int i = 1; i < count; ++i) {
        const char* name = table[i].name;
        if (name && qstrnicmp(name, text, static_cast<unsigned>(std::strlen(name))) == 0)
            return table[i].value;
    }
    return table[0].value;
}
