// layout/images/decoders/PngFormatType.h
// The registered PNG format: claims data that starts with the PNG signature.
#pragma once

#include "layout/images/decoders/ImageFormatType.h"

class PngFormatType : public ImageFormatType {
public:
    ImageFormat* DecoderFor(const unsigned char* data, size_t length) override;
    const char* FormatName() const override { return "PNG"; }
    size_t HeaderLength() const override { return 8; }
};
