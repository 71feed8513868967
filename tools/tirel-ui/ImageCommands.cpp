// tools/tirel-ui/ImageCommands.cpp
// The commands of the bar images: `icon KIND INDEX` (the image a button gets) and `gray FILE [X,Y]...` (a grey copy and its cache).
#include "ImageCommands.h"

#include "ui/toolbars/ToolbarImages.h"

#include <QImage>
#include <QPixmapCache>

#include <cstdio>

namespace {

// The lookup comes before makeGrayPixmap, so the line shows the cache as it was when the call
// began; the result of the call itself can only show in the next one.
void PrintCache(const QPixmap& pixmap)
{
    QPixmap found;
    std::printf("cache %s\n", QPixmapCache::find(grayPixmapKey(pixmap), &found) ? "hit" : "miss");
    makeGrayPixmap(pixmap);
}

}  // namespace

int ImageCommands::RunIcon(int kind, int index, Prefs* prefs)
{
    const ToolbarImage image = findToolbarImage(kind, index, prefs);
    std::printf("icon %d %d ", kind, index);
    // The order of the tests matters: the case without a source comes first, then a source whose
    // pixmap is null, whichever source it is. Only a usable pixmap gets as far as the lines with a
    // size.
    if (image.source == ToolbarImage::Source::None)
        std::printf("empty\n");
    else if (image.pixmap.isNull())
        std::printf("null\n");
    else if (image.source == ToolbarImage::Source::Builtin)
        std::printf("builtin %dx%d\n", image.pixmap.width(), image.pixmap.height());
    else
        std::printf("file \"%s\" %dx%d\n", image.path.toLocal8Bit().constData(), image.pixmap.width(),
                    image.pixmap.height());
    return 0;
}

int ImageCommands::RunGray(const std::string& file, const std::vector<std::string>& points)
{
    const QImage image(QString::fromLocal8Bit(file.c_str()));
    if (image.isNull()) {
        std::printf("gray null\n");
        return 1;
    }
    const QImage gray = makeGrayImage(image);
    std::printf("gray %dx%d depth=%d\n", gray.width(), gray.height(), gray.depth());
    for (const std::string& point : points) {
        int x = 0;
        int y = 0;
        // A point needs both numbers and must lie inside the image: for a 16x16 copy `15,0` is
        // printed, while `16,0` and a lone `7` are outside. Such a point doesn't change the exit
        // status.
        if (std::sscanf(point.c_str(), "%d,%d", &x, &y) != 2 || !gray.valid(x, y)) {
            std::printf("pixel %s outside\n", point.c_str());
            continue;
        }
        const QRgb pixel = gray.pixel(x, y);
        std::printf("pixel %d,%d %d,%d,%d,%d\n", x, y, qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel));
    }
    // Made once and passed twice, so both lookups ask for the key of the same pixmap.
    const QPixmap pixmap = QPixmap::fromImage(image);
    PrintCache(pixmap);
    PrintCache(pixmap);
    return 0;
}
