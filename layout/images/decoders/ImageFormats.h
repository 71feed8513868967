// layout/images/decoders/ImageFormats.h
// The program's incremental image formats (JPEG, PNG), registered while an instance lives.
#pragma once

#include "layout/images/decoders/JpegFormatType.h"
#include "layout/images/decoders/PngFormatType.h"

// The program's start-up, the tools and the tests make one; without it every image is read
// whole by Qt's readers.
class ImageFormats {
public:
    ImageFormats() = default;
    ImageFormats(const ImageFormats&) = delete;
    ImageFormats& operator=(const ImageFormats&) = delete;

private:
    JpegFormatType m_jpeg;
    PngFormatType m_png;
};
