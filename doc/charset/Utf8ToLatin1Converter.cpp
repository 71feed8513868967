// doc/charset/Utf8ToLatin1Converter.cpp
// The streaming converter of UTF-8 documents into the program's Latin-1 text.
#include "doc/charset/Utf8ToLatin1Converter.h"

#include "doc/charset/CharsetNames.h"

#include <algorithm>
#include <cstring>

namespace {

// The range the second byte of a sequence must be in, so that no overlong form, surrogate
// or value above U+10FFFF is read.
bool IsAllowedSecondByte(unsigned char lead, unsigned char byte)
{
    switch (lead) {
    case 0xE0:
        return byte >= 0xA0;
    case 0xED:
        return byte < 0xA0;
    case 0xF0:
        return byte >= 0x90;
    case 0xF4:
        return byte < 0x90;
    default:
        return true;
    }
}

// The number of ASCII bytes at the start of the span, read eight at a time.
size_t AsciiRun(const char* p, size_t n)
{
    size_t run = 0;
    for (; run + 8 <= n; run += 8) {
        uint64_t word;
        std::memcpy(&word, p + run, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (run < n && static_cast<unsigned char>(p[run]) < 0x80)
        ++run;
    return run;
}

}  // namespace

size_t Utf8ToLatin1Converter::Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed)
{
    size_t used = 0;
    size_t written = 0;
    while (used < length && written < capacity) {
        if (!m_have) {
            // Most of a page is ASCII, which is copied as it is.
            const size_t room = std::min(length - used, capacity - written);
            const size_t run = AsciiRun(input + used, room);
            std::memcpy(output + written, input + used, run);
            used += run;
            written += run;
            if (used == length || written == capacity)
                break;
        }
        const unsigned char byte = static_cast<unsigned char>(input[used]);
        if (m_have) {
            const bool continues = (byte & 0xC0) == 0x80;
            if (!continues) {
                // The open sequence is broken: it gives one 0x81 and the byte is read afresh.
                output[written++] = static_cast<char>(kUnknownCharacter);
                m_have = 0;
                continue;
            }
            if (m_have == 1 && !IsAllowedSecondByte(m_lead, byte)) {
                // An overlong form or a surrogate: the lead gives 0x81 and so will each of
                // the continuation bytes, read as stray bytes.
                output[written++] = static_cast<char>(kUnknownCharacter);
                m_have = 0;
                continue;
            }
            m_value = (m_value << 6) | (byte & 0x3F);
            ++used;
            if (++m_have < m_need)
                continue;
            m_have = 0;
            output[written++] = static_cast<char>(m_need == 4 ? kUnknownCharacter : CodePointToLatin1(m_value));
            continue;
        }
        ++used;
        if (byte < 0x80) {
            output[written++] = static_cast<char>(byte);
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            m_lead = byte;
            m_value = byte & 0x1F;
            m_need = 2;
            m_have = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_lead = byte;
            m_value = byte & 0x0F;
            m_need = 3;
            m_have = 1;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_lead = byte;
            m_value = byte & 0x07;
            m_need = 4;
            m_have = 1;
        } else {
            output[written++] = static_cast<char>(kUnknownCharacter);
        }
    }
    consumed = used;
    return written;
}

size_t Utf8ToLatin1Converter::Flush(char* output, size_t capacity)
{
    if (!m_have || !capacity)
        return 0;
    // A sequence cut by the end of the data.
    m_have = 0;
    output[0] = static_cast<char>(kUnknownCharacter);
    return 1;
}
