// doc/charset/Utf8ToLatin1Converter.h
// The streaming converter of UTF-8 documents into the program's Latin-1 text.
#pragma once

#include "url/loading/InputConverter.h"

#include <cstdint>

// Only 10xxxxxx bytes continue a sequence; a lead followed by anything else gives 0x81
// and that byte is read afresh. Overlong forms, surrogates and stray bytes give 0x81 per
// byte; a 4-byte sequence is one 0x81. A sequence cut by the end of a chunk is held until
// the next one; at the end of the data it becomes 0x81.
class Utf8ToLatin1Converter : public InputConverter {
public:
    size_t Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed) override;
    size_t Flush(char* output, size_t capacity) override;

private:
    uint32_t m_value = 0;  // the bits gathered of the open sequence
    int m_have = 0;        // bytes of the open sequence read so far (0: none open)
    int m_need = 0;        // bytes of the whole sequence
    unsigned char m_lead = 0;
};
