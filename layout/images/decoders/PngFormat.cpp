// layout/images/decoders/PngFormat.cpp
// Driving libpng's progressive reader: header, rows and end into the image and its consumer.
#include "layout/images/decoders/PngFormat.h"

#include "layout/images/decoders/ImageConsumer.h"

#include <QImage>
#include <QList>

#include <csetjmp>

namespace {

// libpng jumps back here on an error; nothing with a destructor lives between this frame and
// the libpng call that fails.
bool ProcessData(png_structp png, png_infop info, png_bytep data, size_t length)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_process_data(png, info, data, length);
    return true;
}

}  // namespace

PngFormat::~PngFormat()
{
    Release();
}

void PngFormat::Release()
{
    // Clearing both pointers makes repeated calls harmless: the destructor calls this again after
    // Decode has already released the reader.
    if (m_png || m_info)
        png_destroy_read_struct(m_png ? &m_png : nullptr, m_info ? &m_info : nullptr, nullptr);
    m_png = nullptr;
    m_info = nullptr;
}

long PngFormat::Decode(QImage& image, ImageConsumer* consumer, const unsigned char* data, size_t length)
{
    if (!m_error.empty() || m_ended)
        return 0;
    if (!m_started) {
        m_started = true;
        // The library's own version string: libpng 1.6 refuses older ones.
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngFormat::OnError, &PngFormat::OnWarning);
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
        if (!m_png || !m_info) {
            Release();
            m_error = "cannot start the PNG reader";
            return 0;
        }
        // libpng itself limits the sides; the total number of pixels is checked in OnInfo.
        png_set_user_limits(m_png, kMaxSide, kMaxSide);
        png_set_progressive_read_fn(m_png, this, &PngFormat::OnInfo, &PngFormat::OnRow, &PngFormat::OnEnd);
    }
    if (!m_png)
        return 0;
    // The callbacks receive nothing but this object, so both pointers are renewed before each
    // piece is processed.
    m_image = &image;
    m_consumer = consumer;
    const bool ok = ProcessData(m_png, m_info, const_cast<png_bytep>(data), length);
    if (!ok) {
        if (m_error.empty())
            m_error = "PNG error";
        Release();
        consumer->End();
        consumer->FrameDone();
        return 0;
    }
    // Released here and not in OnEnd, because libpng is still running inside png_process_data when
    // it calls OnEnd and goes on using its structures.
    if (m_ended)
        Release();
    // The progressive reader stores incomplete chunks itself, so the whole piece counts as
    // consumed.
    return static_cast<long>(length);
}

void PngFormat::OnInfo(png_structp png, png_infop info)
{
    auto* self = static_cast<PngFormat*>(png_get_progressive_ptr(png));
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // png_error does not return: it goes through OnError and jumps back to ProcessData. Both
    // checks that use it stand before the colour list is constructed, as the jump would skip its
    // destructor.
    if (!IsAcceptedSize(width, height))
        png_error(png, "image too large");
    if (depth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Alpha is not applied: the samples go and an opaque filler takes their place.
    if (colourType & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    const bool truecolour = colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA ||
        colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (truecolour) {
        // Filler after the colours plus BGR order gives the bytes blue, green, red, 0xFF, which is
        // RGB32 in little-endian memory.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
    }
    // Spreads 1, 2 and 4-bit samples to one byte each without scaling them, so the values can
    // serve as colour table indices.
    if (depth < 8)
        png_set_packing(png);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
    // Every transformation has to be requested before this call, which fixes the layout of the
    // rows handed to OnRow.
    png_read_update_info(png, info);

    QImage& image = *self->m_image;
    image = NewImage(static_cast<int>(width), static_cast<int>(height),
                     truecolour ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull())
        png_error(png, "out of memory");
    if (!truecolour) {
        QList<QRgb> colours;
        png_colorp palette = nullptr;
        int count = 0;
        if (colourType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &count) && palette) {
            for (int i = 0; i < count; ++i)
                colours.append(qRgb(palette[i].red, palette[i].green, palette[i].blue));
        } else {
            // Depth 2 gives 4 entries: 0, 85, 170 and 255. Depth 16 was stripped to 8 above and
            // gets 256.
            const int n = 1 << (depth > 8 ? 8 : depth);
            for (int i = 0; i < n; ++i) {
                const int grey = n > 1 ? i * 255 / (n - 1) : 0;
                colours.append(qRgb(grey, grey, grey));
            }
        }
        image.setColorTable(colours);
    }
    self->m_consumer->SetSize(image.width(), image.height());
}

void PngFormat::OnRow(png_structp png, png_bytep row, png_uint_32 number, int)
{
    auto* self = static_cast<PngFormat*>(png_get_progressive_ptr(png));
    QImage& image = *self->m_image;
    // For interlaced images libpng passes a null row where a pass changes nothing.
    if (!row || number >= static_cast<png_uint_32>(image.height()))
        return;
    // Merges the pixels of this pass into what earlier passes left in the scan line, so the image
    // must keep its contents between passes.
    png_progressive_combine_row(png, image.scanLine(static_cast<int>(number)), row);
    self->m_consumer->Changed(0, static_cast<int>(number), image.width() - 1, static_cast<int>(number));
}

void PngFormat::OnEnd(png_structp png, png_infop)
{
    auto* self = static_cast<PngFormat*>(png_get_progressive_ptr(png));
    if (self->m_ended)
        return;
    self->m_ended = true;
    self->m_consumer->End();
    self->m_consumer->FrameDone();
}

void PngFormat::OnError(png_structp png, png_const_charp message)
{
    auto* self = static_cast<PngFormat*>(png_get_error_ptr(png));
    // Never left empty, since Decode takes an empty text to mean that no error happened.
    self->m_error = message && *message ? message : "PNG error";
    // libpng requires that its error handler does not return.
    png_longjmp(png, 1);
}

// An empty handler keeps warnings quiet; with none given, libpng would print them to stderr.
void PngFormat::OnWarning(png_structp, png_const_charp)
{
}
