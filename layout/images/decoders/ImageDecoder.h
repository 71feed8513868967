// layout/images/decoders/ImageDecoder.h
// Drives the decoding of one image: picks the format from the first bytes and feeds it the data.
#pragma once

#include <QImage>

#include <cstddef>
#include <memory>

class ImageConsumer;
class ImageFormat;

// The registered formats are asked first (they decode while the data arrives); data none of
// them claims is kept whole and read at its end by Qt's image readers (GIF, BMP, XBM, WBMP,
// and JPEG files the JPEG format does not claim).
class ImageDecoder {
public:
    explicit ImageDecoder(ImageConsumer* consumer);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Answers the bytes consumed (the rest is to be offered again with more data), or -1 on an
    // error. With `last` the data is complete: a format is chosen from what there is.
    long Decode(const unsigned char* data, size_t length, bool last);
    // The data is complete: formats that wait for all of it decode now.
    void Finish();

    // The image the format writes into (null until the size is known).
    QImage& Image() { return m_image; }
    // "JPG", "PNG", "GIF", "BMP", "XBM", "WBMP", or "none" while nothing was recognised.
    const char* FormatName() const;

private:
    bool ChooseFormat(const unsigned char* data, size_t length, bool last);

    ImageConsumer* m_consumer;
    std::unique_ptr<ImageFormat> m_format;
    QImage m_image;
};
