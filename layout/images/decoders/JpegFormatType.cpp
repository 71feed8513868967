// layout/images/decoders/JpegFormatType.cpp
// Recognising JFIF data: FF D8 FF, then "JFIF" in bytes 6 to 9.
#include "layout/images/decoders/JpegFormatType.h"

#include "layout/images/decoders/JpegFormat.h"

#include <cstring>

ImageFormat* JpegFormatType::DecoderFor(const unsigned char* data, size_t length)
{
    if (length < 10 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF || std::memcmp(data + 6, "JFIF", 4) != 0)
        return nullptr;
    return new JpegFormat();
}
