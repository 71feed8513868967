// layout/images/FastScaleImage.cpp
// Scaling an image by integer sampling, replication and box averaging.
#include "layout/images/FastScaleImage.h"

#include <cstdint>
#include <vector>

namespace {

// Scales 8-bit and 32-bit images without Qt's scaler. Ranges is worked out once for the columns
// and once for the rows, giving each target position the first and last source position it covers.
// FastScaleImage then fills the result row by row from these two tables, so the sides are
// independent: one may shrink while the other grows.
struct Range {
    int first;
    int last;
};

// For each target position the source positions it covers: the smaller side is walked one
// by one and each position covers the larger side's positions up to (i + 1) x larger /
// smaller - 1; where the target is larger, every target position of a range takes its one
// source position.
std::vector<Range> Ranges(int source, int target)
{
    std::vector<Range> ranges(static_cast<size_t>(target));
    if (target <= source) {
        int start = 0;
        for (int i = 0; i < target; ++i) {
            // From 10 to 4 the ends are 1, 4, 6 and 9, giving 0-1, 2-4, 5-6 and 7-9: no gap, no
            // overlap, and the last end is always source - 1. The product is 64-bit so that large
            // sides do not overflow.
            const int end = static_cast<int>((int64_t {i} + 1) * source / target) - 1;
            ranges[static_cast<size_t>(i)] = {start, end < start ? start : end};
            start = end + 1;
        }
    } else {
        int start = 0;
        for (int j = 0; j < source; ++j) {
            // From 2 to 5 the ends are 1 and 4: targets 0-1 take source 0, targets 2-4 take source
            // 1.
            const int end = static_cast<int>((int64_t {j} + 1) * target / source) - 1;
            for (int i = start; i <= end && i < target; ++i)
                ranges[static_cast<size_t>(i)] = {j, j};
            start = end + 1;
        }
    }
    return ranges;
}

}  // namespace

QImage FastScaleImage(const QImage& image, int width, int height)
{
    if (width <= 0 || height <= 0 || image.isNull())
        return QImage();
    const int depth = image.depth();
    if (depth != 32 && depth != 8)
        return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(width, height, image.format());
    if (result.isNull())
        return result;
    const std::vector<Range> columns = Ranges(image.width(), width);
    const std::vector<Range> rows = Ranges(image.height(), height);
    if (depth == 8) {
        // The bytes may be indices into this table, so they are copied whole; an average of two
        // indices could name an unrelated colour.
        result.setColorTable(image.colorTable());
        for (int y = 0; y < height; ++y) {
            const uchar* source = image.constScanLine(rows[static_cast<size_t>(y)].first);
            uchar* target = result.scanLine(y);
            for (int x = 0; x < width; ++x)
                target[x] = source[columns[static_cast<size_t>(x)].first];
        }
        return result;
    }
    for (int y = 0; y < height; ++y) {
        const Range& rowRange = rows[static_cast<size_t>(y)];
        auto* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Range& columnRange = columns[static_cast<size_t>(x)];
            // One source pixel is copied as it is; this is the path for each pixel when neither
            // side shrinks.
            if (rowRange.first == rowRange.last && columnRange.first == columnRange.last) {
                target[x] = reinterpret_cast<const QRgb*>(image.constScanLine(rowRange.first))[columnRange.first];
                continue;
            }
            // n is at least 1, as a range never ends before it starts. Each channel is averaged by
            // itself and rounded down: reds 10 and 13 give 11.
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = rowRange.first; sy <= rowRange.last; ++sy) {
                const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
                for (int sx = columnRange.first; sx <= columnRange.last; ++sx) {
                    const QRgb p = source[sx];
                    a += qAlpha(p);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                    ++n;
                }
            }
            target[x] = qRgba(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n),
                              static_cast<int>(a / n));
        }
    }
    return result;
}
