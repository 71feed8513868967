// tools/tirel-render/DecodeRun.cpp
// tirel-render --decode: an image file or address fed to a shared image in pieces, its frames and scaled copies printed.
#include "tools/tirel-render/DecodeRun.h"

#include "core/viewers/ViewerList.h"
#include "layout/images/FastScaleImage.h"
#include "layout/images/ImageFrame.h"
#include "layout/images/ImageRep.h"
#include "layout/images/decoders/ImageFormats.h"
#include "tools/documents/ToolDocumentLoader.h"
#include "tools/tirel-render/PageLoad.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

namespace {

// Every consumer call as a line, in the order the decoder makes them.
class EventImageRep : public ImageRep {
public:
    // The string is borrowed and must outlive this object. Null turns the logging off while the
    // calls still reach ImageRep.
    explicit EventImageRep(std::string* events) : m_events(events) {}

    void End() override
    {
        // As in the other overrides, the line is logged before the base class acts, so it stands
        // ahead of anything logged during the base call.
        Log("event end");
        ImageRep::End();
    }
    void Changed(int x1, int y1, int x2, int y2) override
    {
        Log("event changed " + std::to_string(x1) + ' ' + std::to_string(y1) + ' ' + std::to_string(x2) + ' ' +
            std::to_string(y2));
        ImageRep::Changed(x1, y1, x2, y2);
    }
    void FrameDone() override
    {
        Log("event frame");
        ImageRep::FrameDone();
    }
    void SetLooping(int loops) override
    {
        Log("event looping " + std::to_string(loops));
        ImageRep::SetLooping(loops);
    }
    void SetFramePeriod(int milliseconds) override
    {
        Log("event period " + std::to_string(milliseconds));
        ImageRep::SetFramePeriod(milliseconds);
    }
    void SetSize(int width, int height) override
    {
        Log("event size " + std::to_string(width) + ' ' + std::to_string(height));
        ImageRep::SetSize(width, height);
    }

private:
    void Log(const std::string& line)
    {
        if (m_events)
            *m_events += line + '\n';
    }

    std::string* m_events;
};

// Cuts total bytes into piece sizes that add up to total. A chunk size wins over a seed, and with
// neither the data is one piece. Chunk 4 over 10 bytes gives 4, 4, 2; no data gives an empty list,
// which DecodeRun handles on its own.
std::vector<size_t> Pieces(const DecodeRunOptions& options, size_t total)
{
    std::vector<size_t> pieces;
    if (options.chunk > 0) {
        for (size_t at = 0; at < total; at += options.chunk)
            pieces.push_back(std::min(options.chunk, total - at));
    } else if (options.seed >= 0) {
        // Seeded from the option alone, so a run with the same seed and the same standard library
        // cuts the data at the same places.
        std::mt19937 random(static_cast<unsigned>(options.seed));
        std::uniform_int_distribution<size_t> size(1, 64);
        for (size_t at = 0; at < total;) {
            // Trims the last draw to what remains, which keeps the sum exact.
            const size_t n = std::min(size(random), total - at);
            pieces.push_back(n);
            at += n;
        }
    } else if (total) {
        pieces.push_back(total);
    }
    return pieces;
}

std::optional<std::string> ReadImage(const DecodeRunOptions& options, Prefs& prefs)
{
    if (!IsPageAddress(options.address))
        return ReadToolFile("tirel-render", options.address.c_str());
    ToolNetwork network;
    ViewerList viewers;
    viewers.AddDefaultViewers();
    UrlRegistry registry(&prefs, &viewers);
    const Url address = registry.GetUrl(options.address.c_str());
    // Both tests come before the load, so text that yields no usable address is reported here and
    // nothing is fetched.
    if (address.IsEmpty() || !address.GetRep()) {
        std::fprintf(stderr, "tirel-render: cannot load \"%s\": not an address\n", options.address.c_str());
        return std::nullopt;
    }
    std::string body;
    if (!LoadPageBody(address, options.timeoutSeconds, &body))
        return std::nullopt;
    return body;
}

}  // namespace

std::string ImagePixelCrc(const QImage& image)
{
    // The starting value is 0, so a null image, which adds no rows, comes out as "00000000".
    uLong crc = crc32(0L, Z_NULL, 0);
    if (!image.isNull()) {
        const QList<QRgb> table = image.colorTable();
        // Pixels are packed three bytes each into this row, so neither alpha nor the padding at
        // the end of a scan line enters the checksum.
        std::vector<unsigned char> row(static_cast<size_t>(image.width()) * 3);
        const bool indexed = image.format() == QImage::Format_Indexed8;
        // These three formats are read as they are: indexed pixels as one byte, the two others as
        // whole QRgb values. Other formats are converted first, because the loop below could not
        // read their layout.
        const QImage rgb = indexed || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar* line = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x) {
                QRgb p = 0xFF000000u;
                if (indexed)
                    p = line[x] < table.size() ? table[line[x]] : 0xFF000000u;
                else
                    p = reinterpret_cast<const QRgb*>(line)[x];
                row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(qRed(p));
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(qGreen(p));
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(qBlue(p));
            }
            // The running value carries on from row to row, as if all rows were one buffer. The
            // width is not part of it: a 2x1 and a 1x2 image with the same pixels give the same
            // digits.
            crc = crc32(crc, row.data(), static_cast<uInt>(row.size()));
        }
    }
    char text[16];
    // uLong can be wider than 32 bits; the mask keeps the text at eight digits, which fit the
    // buffer with the closing zero.
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFu));
    return text;
}

int DecodeRun(const DecodeRunOptions& options, Prefs& prefs, std::string& out)
{
    // Without data the run ends here and nothing is added to out.
    const std::optional<std::string> data = ReadImage(options, prefs);
    if (!data)
        return 1;
    const ImageFormats formats;
    std::string events;
    EventImageRep rep(options.events ? &events : nullptr);
    // As a load feeds it: what the image did not take is offered again with the next piece,
    // and every piece but the last says more data follows.
    const std::vector<size_t> pieces = Pieces(options, data->size());
    std::string pending;
    size_t at = 0;
    // Empty input yields no pieces, so the loop below never runs; this call still tells the image
    // that its data has ended.
    if (pieces.empty())
        rep.Decode("", 0, false);
    // Stops as soon as the image is decoded; later pieces are not offered.
    for (size_t i = 0; i < pieces.size() && !rep.IsDecoded(); ++i) {
        const bool more = i + 1 < pieces.size();
        if (pending.empty()) {
            // Nothing left over: the piece is offered where it lies, and only what the image
            // did not take is kept.
            const size_t left = std::min(rep.Decode(data->data() + at, pieces[i], more), pieces[i]);
            // Decode returns how many bytes it left, capped at the number offered. With a 50 byte
            // piece at 100 and 8 left, the copy starts at 142 and holds 8 bytes.
            pending.assign(*data, at + pieces[i] - left, left);
        } else {
            // The leftover and the new piece must be joined, since the image expects to continue
            // from the first byte it did not take. With 8 kept and 50 added, 58 are offered; if 3
            // are left, the first 55 are erased.
            pending.append(*data, at, pieces[i]);
            const size_t left = std::min(rep.Decode(pending.data(), pending.size(), more), pending.size());
            pending.erase(0, pending.size() - left);
        }
        // Moves on by the whole piece even when bytes were left, because those now live in
        // pending.
        at += pieces[i];
    }
    // An image still unfinished gets the remaining bytes once more, marked as the end of the data.
    if (!rep.IsDecoded())
        rep.Decode(pending.data(), pending.size(), false);

    // Events were gathered in a string of their own so that the format line, asked for after
    // decoding, can stand ahead of them.
    out += std::string("format ") + rep.GetFormatName() + '\n';
    out += events;
    out += "size " + std::to_string(rep.GetWidth()) + ' ' + std::to_string(rep.GetHeight()) + '\n';
    out += "rows " + std::to_string(rep.GetChangedRows()) + '\n';
    out += std::string("decoded ") + (rep.IsDecoded() ? "1" : "0") + '\n';
    // A negative loop count is printed as "-", which keeps it apart from a count of 0.
    out += "loop " + (rep.GetLoopCount() < 0 ? std::string("-") : std::to_string(rep.GetLoopCount())) + '\n';
    out += "frames " + std::to_string(rep.GetFrameCount()) + '\n';
    // Walks the held frames, not the count printed above, as only the held ones are fetched by
    // index.
    for (int i = 0; i < rep.GetHeldFrameCount(); ++i) {
        const ImageFrame* frame = rep.GetFrame(i);
        const QImage& image = frame->GetImage();
        out += "frame " + std::to_string(i) + ' ' + std::to_string(image.width()) + ' ' +
            std::to_string(image.height()) + ' ' + std::to_string(frame->GetDelay());
        if (options.crc)
            out += " crc=" + ImagePixelCrc(image);
        out += '\n';
    }
    const ImageFrame* first = rep.GetFrame(0);
    for (const auto& [w, h] : options.scales) {
        out += "scaled " + std::to_string(w) + ' ' + std::to_string(h);
        // Without a first frame the scaled image stays null, so each requested size still gets its
        // line, ending in "empty".
        const QImage scaled = first ? FastScaleImage(first->GetImage(), w, h) : QImage();
        if (scaled.isNull())
            out += " empty";
        else if (options.crc)
            out += " crc=" + ImagePixelCrc(scaled);
        out += '\n';
    }
    // Success needs both a held frame and a known size. The report is in out either way, so a
    // failed decode can still be examined.
    return rep.GetHeldFrameCount() > 0 && rep.HasSize() ? 0 : 1;
}
