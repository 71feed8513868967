// layout/images/decoders/ImageDecoder.cpp
// Picking an image's format from its first bytes and feeding that format's decoder.
#include "layout/images/decoders/ImageDecoder.h"

#include "layout/images/decoders/ImageFormat.h"
#include "layout/images/decoders/ImageFormatType.h"
#include "layout/images/decoders/ReaderImageFormat.h"

#include <algorithm>
#include <climits>

ImageDecoder::ImageDecoder(ImageConsumer* consumer) : m_consumer(consumer)
{
}

ImageDecoder::~ImageDecoder() = default;

bool ImageDecoder::ChooseFormat(const unsigned char* data, size_t length, bool last)
{
    size_t wanted = 1;
    for (ImageFormatType* type : ImageFormatType::Registered())
        wanted = std::max(wanted, type->HeaderLength());
    if (length < wanted && !last)
        return false;
    for (ImageFormatType* type : ImageFormatType::Registered()) {
        if (ImageFormat* format = type->DecoderFor(data, length)) {
            m_format.reset(format);
            return true;
        }
    }
    m_format = std::make_unique<ReaderImageFormat>();
    return true;
}

long ImageDecoder::Decode(const unsigned char* data, size_t length, bool last)
{
    if (!m_format && !ChooseFormat(data, length, last))
        return 0;
    // Formats count in longs; a larger piece is offered in parts by the caller's loop.
    return m_format->Decode(m_image, m_consumer, data, std::min<size_t>(length, LONG_MAX / 2));
}

void ImageDecoder::Finish()
{
    if (m_format)
        m_format->Finish(m_image, m_consumer);
}

const char* ImageDecoder::FormatName() const
{
    return m_format ? m_format->FormatName() : "none";
}
