// layout/images/decoders/ReaderImageFormat.cpp
// Reading a complete image with Qt's image readers and reporting it frame by frame.
#include "layout/images/decoders/ReaderImageFormat.h"

#include "layout/images/decoders/ImageConsumer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct ReaderName {
    const char* qt;
    const char* shown;
};

constexpr ReaderName kReaders[] = {
    {"gif", "GIF"}, {"bmp", "BMP"}, {"xbm", "XBM"}, {"wbmp", "WBMP"}, {"jpeg", "JPG"}, {"jpg", "JPG"},
};

const char* ShownName(const QByteArray& qtName)
{
    for (const ReaderName& name : kReaders) {
        if (qtName == name.qt)
            return name.shown;
    }
    return nullptr;
}

// The frame as the rest of the program holds images: 8-bit indexed, or 32-bit pixels.
QImage Normalised(const QImage& frame, bool keepAlpha)
{
    switch (frame.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
        return frame;
    case QImage::Format_ARGB32:
        return keepAlpha ? frame : frame.convertToFormat(QImage::Format_RGB32);
    default:
        return frame.convertToFormat(keepAlpha && frame.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                          : QImage::Format_RGB32);
    }
}

// The delay of each image of a GIF as the file gives it (its graphic control block, in
// hundredths of a second; 0 without one). Qt's reader puts 100 ms in for a delay of 0.
std::vector<int> GifDelays(const QByteArray& data)
{
    std::vector<int> delays;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const size_t n = static_cast<size_t>(data.size());
    if (n < 13)
        return delays;
    size_t at = 13;
    if (p[10] & 0x80)
        at += 3u * (1u << ((p[10] & 7) + 1));
    int delay = 0;
    auto skipBlocks = [&] {
        while (at < n && p[at] != 0)
            at += 1u + p[at];
        ++at;
    };
    while (at < n) {
        const unsigned char kind = p[at++];
        if (kind == 0x21 && at < n) {
            const unsigned char label = p[at++];
            if (label == 0xF9 && at + 4 < n && p[at] >= 4)
                delay = (p[at + 2] | p[at + 3] << 8) * 10;
            skipBlocks();
        } else if (kind == 0x2C && at + 9 <= n) {
            const unsigned char flags = p[at + 8];
            at += 9;
            if (flags & 0x80)
                at += 3u * (1u << ((flags & 7) + 1));
            ++at;  // the code size
            skipBlocks();
            delays.push_back(delay);
            delay = 0;
        } else {
            break;
        }
    }
    return delays;
}

}  // namespace

long ReaderImageFormat::Decode(QImage&, ImageConsumer*, const unsigned char* data, size_t length)
{
    if (m_finished)
        return 0;
    m_data.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    return static_cast<long>(length);
}

void ReaderImageFormat::Finish(QImage& image, ImageConsumer* consumer)
{
    if (m_finished)
        return;
    m_finished = true;
    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const char* name = ShownName(reader.format().toLower());
    const QSize size = reader.size();
    if (!name || (size.isValid() && !IsAcceptedSize(size.width(), size.height()))) {
        consumer->End();
        return;
    }
    m_name = name;
    const bool gif = std::strcmp(name, "GIF") == 0;
    const std::vector<int> delays = gif ? GifDelays(m_data) : std::vector<int>();
    long long pixels = 0;
    bool sized = false;
    for (int index = 0;; ++index) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        if (!IsAcceptedSize(frame.width(), frame.height()))
            break;
        if (!sized) {
            consumer->SetSize(frame.width(), frame.height());
            if (gif) {
                // Qt: -1 for ever, 0 without a loop block (shown once), N loops.
                const int loops = reader.loopCount();
                consumer->SetLooping(loops < 0 ? 0 : loops == 0 ? 1 : loops);
            }
            sized = true;
        }
        pixels += static_cast<long long>(frame.width()) * frame.height();
        if (index > 0 && pixels > kMaxFramePixels)
            break;
        // GIF keeps its transparent pixels; the other formats are opaque.
        image = Normalised(frame, gif);
        consumer->Changed(0, 0, image.width() - 1, image.height() - 1);
        if (gif)
            consumer->SetFramePeriod(static_cast<size_t>(index) < delays.size() ? delays[static_cast<size_t>(index)]
                                                                                : std::max(0, reader.nextImageDelay()));
        consumer->FrameDone();
        if (!gif || !reader.canRead())
            break;
    }
    consumer->End();
}
