// doc/text/XmlDeclEncoding.cpp
// Reading the encoding of an XML declaration.
#include "doc/text/XmlDeclEncoding.h"

#include <cstring>

// Tests for a byte-order mark, then for the XML opening, narrows the search to the declaration and
// copies the name out as an owned string.
std::string GetXmlDeclEncoding(const char* data, size_t length)
{
    if (!data || length <= 9)
        return {};
    const unsigned char a = static_cast<unsigned char>(data[0]);
    const unsigned char b = static_cast<unsigned char>(data[1]);
    if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE))
        return "utf-16";
    if (std::memcmp(data, "<?xml", 5) != 0)
        return {};
    // Only the declaration itself is searched.
    const char* end = data + length;
    // When no "?>" is found, end stays at the end of the span and all of it is searched.
    for (const char* p = data + 5; p + 1 < end; ++p) {
        if (p[0] == '?' && p[1] == '>') {
            end = p;
            break;
        }
    }
    static const char kKey[] = "encoding=";
    const size_t keyLength = sizeof kKey - 1;
    // The strict bound guarantees a byte after the key, so reading the quote stays inside and name
    // is at most end.
    for (const char* p = data + 5; p + keyLength < end; ++p) {
        if (std::memcmp(p, kKey, keyLength) != 0)
            continue;
        const char quote = p[keyLength];
        const char* name = p + keyLength + 1;
        const char* close = static_cast<const char*>(std::memchr(name, quote, static_cast<size_t>(end - name)));
        if (!close)
            return {};
        return std::string(name, close);
    }
    return {};
}
