// layout/images/decoders/ImageFormatType.h
// A registered image format: recognises its first bytes and hands out a decoder for them.
#pragma once

#include <cstddef>
#include <vector>

class ImageFormat;

// Constructing a format type registers it (the program's start-up makes the JPEG and PNG
// types); destroying it unregisters it. Types are asked in registration order.
class ImageFormatType {
public:
    ImageFormatType();
    virtual ~ImageFormatType();
    ImageFormatType(const ImageFormatType&) = delete;
    ImageFormatType& operator=(const ImageFormatType&) = delete;

    // A new decoder when the first bytes are this format's, else null.
    virtual ImageFormat* DecoderFor(const unsigned char* data, size_t length) = 0;
    virtual const char* FormatName() const = 0;
    // The most first bytes any answer needs (fewer may do when the data is complete).
    virtual size_t HeaderLength() const = 0;

    static const std::vector<ImageFormatType*>& Registered();
};
