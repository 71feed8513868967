// layout/images/decoders/PngFormat.h
// The PNG decoder: libpng's progressive reader fed piece by piece, rows into the image as they come.
#pragma once

#include "layout/images/decoders/ImageFormat.h"

#include <png.h>

#include <string>

// Every colour type and depth: 16-bit samples become 8, palette and grey images are 8-bit
// indexed (a grey ramp of 2 to the depth entries), the rest 32-bit. Alpha is not applied: the
// pixels are opaque. Interlaced images refine their rows pass by pass.
class PngFormat : public ImageFormat {
public:
    PngFormat() = default;
    ~PngFormat() override;

    // Answers the length, or 0 once libpng reported an error (the error text is kept).
    long Decode(QImage& image, ImageConsumer* consumer, const unsigned char* data, size_t length) override;
    const char* FormatName() const override { return "PNG"; }
    const std::string& ErrorText() const { return m_error; }

private:
    static void OnInfo(png_structp png, png_infop info);
    static void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass);
    static void OnEnd(png_structp png, png_infop info);
    static void OnError(png_structp png, png_const_charp message);
    static void OnWarning(png_structp png, png_const_charp message);
    void Release();

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    QImage* m_image = nullptr;
    ImageConsumer* m_consumer = nullptr;
    std::string m_error;
    bool m_started = false;
    bool m_ended = false;
};
