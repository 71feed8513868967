// layout/images/decoders/JpegFormatType.h
// The registered JPEG format: claims JFIF files by their first ten bytes.
#pragma once

#include "layout/images/decoders/ImageFormatType.h"

// Files it does not claim (Exif camera files, CMYK files without JFIF) are read whole by Qt.
class JpegFormatType : public ImageFormatType {
public:
    ImageFormat* DecoderFor(const unsigned char* data, size_t length) override;
    const char* FormatName() const override { return "JPG"; }
    size_t HeaderLength() const override { return 10; }
};
