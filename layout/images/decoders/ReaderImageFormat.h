// layout/images/decoders/ReaderImageFormat.h
// Images no incremental format claims: kept whole and read by Qt's image readers at their end.
#pragma once

#include "layout/images/decoders/ImageFormat.h"

#include <QByteArray>

// GIF (every frame, its delay and the loop count), BMP, XBM, WBMP, and JPEG files the JPEG
// format does not claim (camera files, CMYK). Other formats Qt reads are not shown.
class ReaderImageFormat : public ImageFormat {
public:
    long Decode(QImage& image, ImageConsumer* consumer, const unsigned char* data, size_t length) override;
    void Finish(QImage& image, ImageConsumer* consumer) override;
    const char* FormatName() const override { return m_name; }

    // Frames past the first stop once all frames hold this many pixels.
    static constexpr long long kMaxFramePixels = 1LL << 25;

private:
    QByteArray m_data;
    const char* m_name = "none";
    bool m_finished = false;
};
