// doc/charset/IconvConverter.h
// The converter of the character sets that the C library's iconv knows.
#pragma once

#include "url/loading/InputConverter.h"

#include <cstdint>
#include <memory>

// Decodes through iconv into code points, which become bytes as CodePointToLatin1 says; a
// byte sequence the character set does not define gives 0x81 per byte. A sequence cut by
// the end of a chunk is held (a few bytes) until the next one.
class IconvConverter : public InputConverter {
public:
    // Null when iconv does not know the name.
    static std::unique_ptr<IconvConverter> Create(const char* charset);
    ~IconvConverter() override;
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    size_t Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed) override;
    size_t Flush(char* output, size_t capacity) override;

private:
    explicit IconvConverter(void* descriptor) : m_descriptor(descriptor) {}
    // Decodes from the span into the output; stops at the end, when the output is full or
    // at a cut sequence (cut set). Advances the span.
    size_t Decode(const char*& input, size_t& left, char* output, size_t capacity, bool& cut);
    // Runs the held bytes, grown by the input's first bytes, until they decode.
    size_t DecodeHeld(const char* input, size_t length, char* output, size_t capacity, size_t& used);

    static constexpr size_t kHeldSize = 16;
    void* m_descriptor;  // the iconv_t
    char m_held[kHeldSize];
    size_t m_heldLength = 0;
};
