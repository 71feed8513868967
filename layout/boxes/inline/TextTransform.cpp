// layout/boxes/inline/TextTransform.cpp
// Case mapping and text-transform through the scratch buffer.
#include "layout/boxes/inline/TextTransform.h"

#include "core/memory/MemoryManager.h"

namespace {

// Texts of 4096 characters and more are not copied.
constexpr int kLongest = MemoryManager::kScratchBufferSize - 2;

// Maps the case of Latin-1 text into one reused buffer, the memory manager's scratch buffer or a
// static one when there is no manager. TransformText answers either that buffer or the caller's
// own pointer, so the result must not be freed and lasts only until the buffer is used again.
char* TransformBuffer()
{
    static char fallback[MemoryManager::kScratchBufferSize];
    MemoryManager* manager = MemoryManager::Instance();
    return manager ? manager->ScratchBuffer(0) : fallback;
}

bool IsLatin1UpperLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool IsLatin1LowerLetter(unsigned char c)
{
    // 0xF7 is the division sign, not a letter. 0xFF is left out because its capital is not in
    // Latin-1; subtracting 0x20 would give 0xDF, a different letter.
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

}  // namespace

unsigned char Latin1Upper(unsigned char c)
{
    return IsLatin1LowerLetter(c) ? static_cast<unsigned char>(c - 0x20) : c;
}

unsigned char Latin1Lower(unsigned char c)
{
    return IsLatin1UpperLetter(c) ? static_cast<unsigned char>(c + 0x20) : c;
}

const char* TransformText(const char* text, int length, int transform, bool startsWord)
{
    // Text that cannot be mapped comes back as the same pointer, unchanged, so callers need no
    // separate error path.
    if (!text || length < 0 || length > kLongest)
        return text;
    if (transform < kTransformCapitalize || transform > kTransformLower)
        return text;
    char* out = TransformBuffer();
    // Forward, byte by byte: the source may be the buffer itself.
    unsigned char previous = 0;
    // The first byte has no predecessor, so startsWord decides for it: "new york" becomes "New
    // York" when it is set and "new York" when not.
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        unsigned char d = c;
        if (transform == kTransformUpper)
            d = Latin1Upper(c);
        else if (transform == kTransformLower)
            d = Latin1Lower(c);
        else if (i == 0 ? startsWord : (previous == 32 || previous == 160))
            d = Latin1Upper(c);
        previous = c;
        out[i] = static_cast<char>(d);
    }
    out[length] = '\0';
    return out;
}
