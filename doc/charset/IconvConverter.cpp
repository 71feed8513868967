// doc/charset/IconvConverter.cpp
// The converter of the character sets that the C library's iconv knows.
#include "doc/charset/IconvConverter.h"

#include "doc/charset/CharsetNames.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// Code points are decoded in batches of this many.
constexpr size_t kBatch = 512;

// Turns the bytes of a character set known to iconv into the program's one-byte text, with
// UTF-32LE as the step between. Create opens the descriptor, which the object owns until its
// destructor closes it. Convert first lets DecodeHeld finish a sequence left in m_held by the
// previous chunk, and passes the remaining input to Decode only when m_held is empty again; Flush
// ends whatever is still held. The descriptor keeps iconv's shift state between calls, so chunks
// must come in document order.
iconv_t Descriptor(void* descriptor)
{
    return static_cast<iconv_t>(descriptor);
}

uint32_t ReadLittleEndian(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::unique_ptr<IconvConverter> IconvConverter::Create(const char* charset)
{
    if (!IsUsableCharsetName(charset))
        return nullptr;
    iconv_t descriptor = iconv_open("UTF-32LE", charset);
    // iconv_open reports failure as -1, not as null.
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return std::unique_ptr<IconvConverter>(new IconvConverter(descriptor));
}

IconvConverter::~IconvConverter()
{
    iconv_close(Descriptor(m_descriptor));
}

size_t IconvConverter::Decode(const char*& input, size_t& left, char* output, size_t capacity, bool& cut)
{
    cut = false;
    size_t written = 0;
    while (left && written < capacity) {
        unsigned char points[kBatch * 4];
        // Each code point becomes one output byte, so the batch is limited to the space left. With
        // 100 bytes free, iconv gets 400 bytes; if it leaves 40 unused, 90 characters were
        // decoded.
        const size_t room = capacity - written < kBatch ? capacity - written : kBatch;
        char* in = const_cast<char*>(input);
        char* out = reinterpret_cast<char*>(points);
        size_t outLeft = room * 4;
        const size_t result = iconv(Descriptor(m_descriptor), &in, &left, &out, &outLeft);
        // Saved at once, before another call can change errno.
        const int error = errno;
        const size_t decoded = (room * 4 - outLeft) / 4;
        for (size_t i = 0; i < decoded; ++i)
            output[written++] = static_cast<char>(CodePointToLatin1(ReadLittleEndian(points + 4 * i)));
        const bool advanced = in != input || decoded;
        input = in;
        if (result != static_cast<size_t>(-1))
            continue;
        // A full batch is the normal case for long input and simply starts another round; a round
        // that moved nothing would repeat forever, so it stops.
        if (error == E2BIG) {
            if (!advanced)
                break;
            continue;
        }
        // The span ends inside a sequence: input stays at its first byte and left counts its
        // bytes, for the caller to hold.
        if (error == EINVAL) {
            cut = true;
            break;
        }
        // EILSEQ (or anything else): the byte is not defined in the character set.
        if (written >= capacity)
            break;
        output[written++] = static_cast<char>(kUnknownCharacter);
        ++input;
        --left;
    }
    return written;
}

size_t IconvConverter::DecodeHeld(const char* input, size_t length, char* output, size_t capacity, size_t& used)
{
    size_t written = 0;
    used = 0;
    while (m_heldLength && written < capacity) {
        // One byte is added per round, so no more input is taken than the sequence needs.
        if (used < length && m_heldLength < kHeldSize)
            m_held[m_heldLength++] = input[used++];
        else if (used < length) {
            // Longer than any sequence: its first byte is not defined.
            output[written++] = static_cast<char>(kUnknownCharacter);
            std::memmove(m_held, m_held + 1, --m_heldLength);
            continue;
        } else {
            break;
        }
        const char* p = m_held;
        size_t left = m_heldLength;
        bool cut = false;
        written += Decode(p, left, output + written, capacity - written, cut);
        // Decode has moved p past what it read; the undecoded rest goes to the front, and the
        // ranges may overlap.
        std::memmove(m_held, p, left);
        m_heldLength = left;
        if (left && !cut)
            break;  // the output is full
    }
    return written;
}

size_t IconvConverter::Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed)
{
    size_t used = 0;
    size_t written = DecodeHeld(input, length, output, capacity, used);
    // Either the input ran out or the output is full; decoding new input now would put it ahead of
    // the held bytes.
    if (m_heldLength) {
        consumed = used;
        return written;
    }
    const char* p = input + used;
    size_t left = length - used;
    bool cut = false;
    written += Decode(p, left, output + written, capacity - written, cut);
    // Held bytes count as consumed, so the caller does not offer them again: 100 bytes with 2 cut
    // off at the end report 100. If the output fills with 30 left instead, 70 are reported.
    if (cut && left <= kHeldSize) {
        std::memcpy(m_held, p, left);
        m_heldLength = left;
        left = 0;
    }
    consumed = length - left;
    return written;
}

size_t IconvConverter::Flush(char* output, size_t capacity)
{
    // Bytes of a sequence cut by the end of the data are not defined.
    size_t written = 0;
    while (m_heldLength && written < capacity) {
        output[written++] = static_cast<char>(kUnknownCharacter);
        std::memmove(m_held, m_held + 1, --m_heldLength);
    }
    return written;
}
