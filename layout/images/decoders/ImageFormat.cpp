// layout/images/decoders/ImageFormat.cpp
// The images decoders write into: zeroed memory of the system's.
#include "layout/images/decoders/ImageFormat.h"

#include <cstdlib>

namespace {

void FreeImageMemory(void* memory)
{
    std::free(memory);
}

}  // namespace

QImage ImageFormat::NewImage(int width, int height, QImage::Format format)
{
    if (!IsAcceptedSize(width, height))
        return QImage();
    const int depth = format == QImage::Format_Indexed8 ? 8 : 32;
    // QImage rows are padded to whole 32-bit words: 5 indexed pixels are 40 bits, (40 + 31) / 32
    // gives 2 words, so 8 bytes.
    const qsizetype perLine = ((static_cast<qsizetype>(width) * depth + 31) / 32) * 4;
    void* memory = std::calloc(static_cast<size_t>(height), static_cast<size_t>(perLine));
    if (!memory)
        return QImage();
    // The image owns the memory from here; the last copy that shares the pixels frees it through
    // FreeImageMemory.
    return QImage(static_cast<uchar*>(memory), width, height, perLine, format, FreeImageMemory, memory);
}
