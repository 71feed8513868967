// layout/images/decoders/ImageFormat.h
// The decoder of one image in one format, fed its data piece by piece.
#pragma once

#include <QImage>

#include <cstddef>

class ImageConsumer;

// A format decoder writes pixels into the decoder's image (it creates it once the size is
// known: 32-bit RGB32 or 8-bit indexed) and reports to the consumer. It decodes one image;
// after it finished or failed it reports nothing more.
class ImageFormat {
public:
    virtual ~ImageFormat() = default;

    // Feeds the next piece: answers the bytes consumed (0 is allowed: offer them again with
    // more), or -1 on an error. A finished decoder answers 0.
    virtual long Decode(QImage& image, ImageConsumer* consumer, const unsigned char* data, size_t length) = 0;
    // No more data comes: a decoder that waits for all of it decodes now.
    virtual void Finish(QImage& /*image*/, ImageConsumer* /*consumer*/) {}
    // The format's name as the tools print it.
    virtual const char* FormatName() const = 0;

    // Images larger than these are refused at their header, in every format: larger sides
    // overflow the layout's 16-bit sizes, more pixels exhaust memory.
    static constexpr int kMaxSide = 32767;
    static constexpr long long kMaxPixels = 1LL << 27;
    static bool IsAcceptedSize(long long width, long long height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }
    // A new image whose every byte is 0 (black, or colour 0), never old memory; zeroed pages
    // come from the system, so no pass over the pixels is made. Null when memory is short.
    static QImage NewImage(int width, int height, QImage::Format format);
};
