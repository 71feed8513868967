// layout/images/decoders/PngFormatType.cpp
// Recognising PNG data by its signature.
#include "layout/images/decoders/PngFormatType.h"

#include "layout/images/decoders/PngFormat.h"

#include <png.h>

#include <algorithm>

ImageFormat* PngFormatType::DecoderFor(const unsigned char* data, size_t length)
{
    // Short data is compared as far as it goes: 3 bytes that match the start of the signature are
    // claimed, empty data is not.
    const size_t n = std::min<size_t>(length, 8);
    if (n == 0 || png_sig_cmp(const_cast<png_bytep>(data), 0, n) != 0)
        return nullptr;
    return new PngFormat();
}
