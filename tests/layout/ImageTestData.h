// tests/layout/ImageTestData.h
// What the image tests share: PNG files of every colour type and depth written here, their expected pixels, and feeding an image in pieces.
#pragma once

#include "layout/images/ImageFrame.h"
#include "layout/images/ImageRep.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tirel::test {

// Feeds image data to an ImageRep in pieces and builds the PNG files to feed it, with the pixels a
// reader should show for them. TestPng derives both the encoded file and the expected RGB from the
// same position formula, so the two agree without any stored image. RgbBytes turns a decoded
// QImage into the same top-down RGB order as ExpectedRgb, and RgbCrc shortens that to a checksum
// text.
enum class Pieces {
    Whole,
    Bytes,
    Random
};

inline const char* PiecesName(Pieces pieces)
{
    return pieces == Pieces::Whole ? "whole" : pieces == Pieces::Bytes ? "bytes" : "random";
}

// Feeds the data as a load does: what the image did not take is offered again with the next
// piece; every piece but the last says more follows.
inline void FeedImage(ImageRep& rep, const std::string& data, Pieces mode, unsigned seed = 7)
{
    // The sizes are fixed before feeding starts, so the loop below knows which piece is the last.
    // The seeded generator makes a random run repeatable.
    std::vector<size_t> pieces;
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(1, 200);
    for (size_t at = 0; at < data.size();) {
        const size_t n = std::min(mode == Pieces::Whole       ? data.size()
                                      : mode == Pieces::Bytes ? 1
                                                              : size(random),
                                  data.size() - at);
        pieces.push_back(n);
        at += n;
    }
    std::string pending;
    size_t at = 0;
    for (size_t i = 0; i < pieces.size() && !rep.IsDecoded(); ++i) {
        pending.append(data, at, pieces[i]);
        at += pieces[i];
        // Decode's result is taken as the number of bytes it left over, which are the tail of
        // pending. With 50 bytes pending and a result of 12, the first 38 are erased. The clamp
        // keeps the subtraction from wrapping when the result is larger than pending.
        const size_t left = std::min(rep.Decode(pending.data(), pending.size(), i + 1 < pieces.size()), pending.size());
        pending.erase(0, pending.size() - left);
    }
    // Reached when the pieces ran out before the image was decoded, and also for empty data, which
    // makes no pieces at all. The image gets one more call that says nothing follows.
    if (!rep.IsDecoded())
        rep.Decode(pending.data(), pending.size(), false);
}

// Red, green, blue of every pixel, top row first; 8-bit pixels through the colour table (an
// index past it is black).
inline std::vector<uint8_t> RgbBytes(const QImage& image)
{
    std::vector<uint8_t> out;
    const QList<QRgb> table = image.colorTable();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = 0;
            if (image.format() == QImage::Format_Indexed8) {
                const uchar index = image.constScanLine(y)[x];
                p = index < table.size() ? table[index] : qRgb(0, 0, 0);
            } else {
                p = image.pixel(x, y);
            }
            out.push_back(static_cast<uint8_t>(qRed(p)));
            out.push_back(static_cast<uint8_t>(qGreen(p)));
            out.push_back(static_cast<uint8_t>(qBlue(p)));
        }
    }
    return out;
}

inline std::string RgbCrc(const QImage& image)
{
    const std::vector<uint8_t> bytes = RgbBytes(image);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    char text[16];
    // uLong can be wider than 32 bits, so the value is masked to give exactly eight hex digits.
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFu));
    return text;
}

// A PNG of the colour type, depth and interlace with samples that vary by position, and the
// pixels a reader that ignores alpha shows for it. The palette has fewer entries than the
// indexes used, so that some pixels are past it (black).
class TestPng {
public:
    TestPng(int colourType, int depth, bool interlaced, int width = 13, int height = 9)
        : m_type(colourType),
          m_depth(depth),
          m_interlaced(interlaced),
          m_width(width),
          m_height(height)
    {
    }

    int Channels() const { return m_type == 0 || m_type == 3 ? 1 : m_type == 4 ? 2 : m_type == 2 ? 3 : 4; }
    // Depth 1 gives 2 entries and depth 2 gives 4, which cover every index. Only depths 4 and 8,
    // capped at 5 entries, have indexes past the palette.
    int PaletteSize() const { return std::min(1 << m_depth, 5); }
    unsigned Sample(int x, int y, int c) const
    {
        const unsigned max = (m_depth == 16 ? 65536u : 1u << m_depth);
        // At depth 4, x=3, y=2, c=0 gives 111+182+42 = 335, and 335 % 16 = 15. At depth 16 the
        // factor 251 spreads the values so that the high byte varies too: 335*251 % 65536 = 18549,
        // or 0x4875.
        return static_cast<unsigned>(x * 37 + y * 91 + c * 53 + (x * y) * 7) * (m_depth == 16 ? 251u : 1u) % max;
    }
    // The cast wraps values past 255: entry 4, blue is 160+120+17 = 297, stored as 41. Both the
    // PLTE chunk and the expected pixels use this, so they wrap alike.
    uint8_t Palette(int index, int c) const { return static_cast<uint8_t>(40 * index + 60 * c + 17); }

    std::vector<uint8_t> ExpectedRgb() const
    {
        std::vector<uint8_t> out;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    unsigned v = 0;
                    if (m_type == 3) {
                        const unsigned index = Sample(x, y, 0);
                        v = index < static_cast<unsigned>(PaletteSize()) ? Palette(static_cast<int>(index), c) : 0;
                    } else if (m_type == 0 || m_type == 4) {
                        const unsigned s = Sample(x, y, 0);
                        // 16-bit samples keep their high byte, and shallow ones are stretched to
                        // the full range: at depth 2 the samples 0 to 3 become 0, 85, 170 and 255.
                        v = m_depth == 16 ? s >> 8 : m_depth == 8 ? s : s * 255 / ((1u << m_depth) - 1);
                    } else {
                        // Colour types 2 and 6 exist only at depths 8 and 16, so no stretching is
                        // needed. The alpha of type 6 is channel 3, which this loop does not
                        // reach.
                        const unsigned s = Sample(x, y, c);
                        v = m_depth == 16 ? s >> 8 : s;
                    }
                    out.push_back(static_cast<uint8_t>(v));
                }
            }
        }
        return out;
    }

    std::string Bytes() const
    {
        std::string png("\x89PNG\r\n\x1a\n", 8);
        std::string ihdr;
        Put32(ihdr, static_cast<uint32_t>(m_width));
        Put32(ihdr, static_cast<uint32_t>(m_height));
        ihdr += static_cast<char>(m_depth);
        ihdr += static_cast<char>(m_type);
        ihdr += '\0';
        ihdr += '\0';
        ihdr += static_cast<char>(m_interlaced ? 1 : 0);
        Chunk(png, "IHDR", ihdr);
        if (m_type == 3) {
            std::string plte;
            for (int i = 0; i < PaletteSize(); ++i)
                for (int c = 0; c < 3; ++c)
                    plte += static_cast<char>(Palette(i, c));
            Chunk(png, "PLTE", plte);
        }
        std::string raw;
        if (!m_interlaced) {
            AppendRows(raw, 0, 0, 1, 1);
        } else {
            // The seven Adam7 passes as first column, first row, column step and row step. Their
            // order is part of the format.
            static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
            for (const auto& pass : passes)
                AppendRows(raw, pass[0], pass[1], pass[2], pass[3]);
        }
        // compressBound gives the worst-case size; compress then overwrites size with the real
        // one, and the buffer is cut to it.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size()));
        packed.resize(size);
        Chunk(png, "IDAT", packed);
        Chunk(png, "IEND", "");
        return png;
    }

    static void Put32(std::string& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
    }
    // The length counts only the data, while the checksum covers the type and the data. The type
    // must have four characters, as exactly four are read.
    static void Chunk(std::string& png, const char* type, const std::string& data)
    {
        Put32(png, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        png += body;
        Put32(png,
              static_cast<uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    }

private:
    void AppendRows(std::string& raw, int x0, int y0, int dx, int dy) const
    {
        // A pass without pixels must add nothing, not even filter bytes. In an image 4 wide, the
        // second pass starts at column 4 and is empty.
        if (x0 >= m_width || y0 >= m_height)
            return;
        for (int y = y0; y < m_height; y += dy) {
            // Each row starts with its filter type, 0 for unfiltered samples.
            raw += '\0';
            unsigned bits = 0;
            int used = 0;
            for (int x = x0; x < m_width; x += dx) {
                for (int c = 0; c < Channels(); ++c) {
                    const unsigned s = Sample(x, y, c);
                    if (m_depth == 16) {
                        raw += static_cast<char>(s >> 8);
                        raw += static_cast<char>(s & 0xFF);
                    } else if (m_depth == 8) {
                        raw += static_cast<char>(s);
                    } else {
                        // Shallow samples are packed with the leftmost pixel in the highest bits.
                        // Depths 1, 2 and 4 divide 8, so used reaches exactly 8.
                        bits = bits << m_depth | s;
                        used += m_depth;
                        if (used == 8) {
                            raw += static_cast<char>(bits);
                            bits = 0;
                            used = 0;
                        }
                    }
                }
            }
            // Rows end on a byte boundary, with the last bits moved to the top. At depth 1, 13
            // pixels fill one byte and leave 5 bits, shifted up by 3.
            if (used > 0)
                raw += static_cast<char>(bits << (8 - used));
        }
    }

    int m_type;
    int m_depth;
    bool m_interlaced;
    int m_width;
    int m_height;
};

}  // namespace tirel::test
