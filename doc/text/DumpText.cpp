// doc/text/DumpText.cpp
// Escaping of document text for dumps.
#include "doc/text/DumpText.h"

// Walks the bytes once and appends to whatever the string already holds, so one string can gather
// many pieces of a dump. Quoting leaves the escaping to this same loop.
void AppendEscaped(std::string& out, const char* text, size_t length)
{
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // c is unsigned, so both index values stay within 0-15 for high bytes too: 0xE9 gives
            // \xe9.
            if (c < 0x20 || c > 0x7E) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

void AppendQuoted(std::string& out, const char* text, size_t length)
{
    out += '"';
    AppendEscaped(out, text, length);
    out += '"';
}
