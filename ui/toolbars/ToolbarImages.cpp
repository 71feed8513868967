// ui/toolbars/ToolbarImages.cpp
// The images of bar buttons: the user's button set or the built-in images, and their grey copies.
#include "ui/toolbars/ToolbarImages.h"

#include "core/prefs/Prefs.h"
#include "ui/toolbars/BuiltinButtonImages.h"
#include "url/registry/UrlRegistry.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPixmapCache>
#include <QToolBar>

namespace {

// Finds a button image by section and key in the user's preferences, or else by index among the
// built-in ones, and makes grey copies. findToolbarImage does the lookup, and loadToolbarIcon
// wraps its result as an icon. Grey copies go through the pixmap cache under a key taken from the
// coloured pixmap. The last functions place a menu beside a bar widget.
constexpr const char* kSections[] = {"Toolbar", "Progressbar"};

// The position is the image index that buttons pass as a number, such as 22 plus the security
// state or 19 minus the image state, so the order must not change.
constexpr const char* kKeys[] = {
    "New",           "Open",          "Save",        "Print",        "Copy",
    "Search",        "Previous",      "Next",        "Reload",       "Home",
    "URL",           "Hotlist",       "Tile",        "Cascade",      "Abc",
    "Keyb",          "Stop",          "Load Images", "Show Images",  "No Images",
    "Doc Progress",  "Fig Progress",  "No Security", "Low Security", "Medium Security",
    "High Security", "Document Mode", "User Mode",
};
constexpr int kKeyCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));

// Images larger than this many pixels a side are not read: a button never shows them whole and
// a huge file would only cost memory.
constexpr int kLargestSide = 4096;

QImage ReadImage(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    // The size normally comes from the header, before any pixels are decoded; a format that
    // reports none is read without this limit.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kLargestSide || size.height() > kLargestSide))
        return QImage();
    return reader.read();
}

int GrayOf32(QRgb pixel)
{
    // Red weighs half: red 200, green 100, blue 50 give (75 + 200) / 2 = 137.
    return ((qBlue(pixel) + qGreen(pixel)) / 2 + qRed(pixel)) / 2;
}

int GrayOfEntry(QRgb entry)
{
    // Here blue weighs half, so the same colour gives (150 + 50) / 2 = 100; the two formulas are
    // not interchangeable.
    return ((qGreen(entry) + qRed(entry)) / 2 + qBlue(entry)) / 2;
}

}  // namespace

const char* toolbarSection(int kind)
{
    return kind == 0 || kind == 1 ? kSections[kind] : nullptr;
}

const char* toolbarImageKey(int index)
{
    return index >= 0 && index < kKeyCount ? kKeys[index] : nullptr;
}

ToolbarImage findToolbarImage(int kind, int index, Prefs* prefs)
{
    if (!prefs) {
        const UrlRegistry* registry = UrlRegistry::Current();
        prefs = registry ? registry->GetPrefs() : nullptr;
    }
    ToolbarImage result;
    const char* section = toolbarSection(kind);
    const char* key = toolbarImageKey(index);
    const QString path = prefs && section && key ? prefs->GetButtonImagePath(section, key) : QString();
    // A configured path wins even if its file cannot be read: the result then names the file but
    // has no image, and the built-in one is not tried.
    if (!path.isEmpty()) {
        result.source = ToolbarImage::Source::File;
        result.path = path;
        result.image = ReadImage(path);
        if (!result.image.isNull())
            result.pixmap = QPixmap::fromImage(result.image);
        return result;
    }
    // The built-in lookup uses the index alone, so an unknown kind still gets an image.
    result.image = builtinButtonImage(index);
    if (result.image.isNull())
        return result;
    result.source = ToolbarImage::Source::Builtin;
    result.pixmap = QPixmap::fromImage(result.image);
    return result;
}

QIcon loadToolbarIcon(int kind, int index, Prefs* prefs)
{
    const ToolbarImage image = findToolbarImage(kind, index, prefs);
    return image.pixmap.isNull() ? QIcon() : QIcon(image.pixmap);
}

QImage makeGrayImage(const QImage& original)
{
    if (original.width() == 0 || original.height() == 0)
        return original;
    QImage image = original;
    // Indexed images need only their palette changed; the pixel indices and each entry's alpha
    // stay. QImage copies on write, so the original keeps its colours.
    if (image.colorCount() > 0) {
        QList<QRgb> table = image.colorTable();
        for (QRgb& entry : table) {
            const int v = GrayOfEntry(entry);
            entry = qRgba(v, v, v, qAlpha(entry));
        }
        image.setColorTable(table);
        return image;
    }
    const QImage::Format format = image.format();
    // The loop below reads pixels as 32-bit QRgb, so other formats are converted first.
    // Premultiplied pixels can stay, as an average of channels no larger than alpha is no larger
    // either.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = GrayOf32(line[x]);
            line[x] = qRgba(v, v, v, qAlpha(line[x]));
        }
    }
    return image;
}

QString grayPixmapKey(const QPixmap& pixmap)
{
    return QStringLiteral("$tirel-icon-gray-%1").arg(static_cast<quint64>(pixmap.cacheKey()), 0, 16);
}

QPixmap makeGrayPixmap(const QPixmap& pixmap, const QImage& source)
{
    // The key depends on the pixmap alone, so a cached copy is returned whatever the source; a
    // pixmap must come with the same source each time.
    const QString key = grayPixmapKey(pixmap);
    QPixmap gray;
    if (QPixmapCache::find(key, &gray))
        return gray;
    gray = QPixmap::fromImage(makeGrayImage(source.isNull() ? pixmap.toImage() : source));
    QPixmapCache::insert(key, gray);
    return gray;
}

QPoint besideWidgetPosition(const QSize& menuSize, QWidget* widget)
{
    // A widget that starts left of its parent's edge would push the menu out too, so the parent's
    // left edge is used.
    if (widget->x() < 0) {
        QWidget* base = widget->parentWidget() ? widget->parentWidget() : widget;
        return base->mapToGlobal(QPoint(0, widget->height() - 1));
    }
    QToolBar* bar = nullptr;
    for (QWidget* up = widget->parentWidget(); up && !bar; up = up->parentWidget())
        bar = qobject_cast<QToolBar*>(up);
    if (!bar)
        return widget->mapToGlobal(QPoint(0, widget->height() - 1));
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    const QWidget* top = widget->window();
    const QRect frame(top->mapToGlobal(QPoint(0, 0)), top->size());
    const bool vertical = bar->orientation() == Qt::Vertical;
    // Past the window's middle the menu opens back towards it: in a window 800 wide at x 0, a
    // button of a vertical bar centred at 700 gets its menu on the left.
    const bool far =
        vertical ? centre.x() > frame.x() + frame.width() / 2 : centre.y() > frame.y() + frame.height() / 2;
    if (!vertical)
        return far ? widget->mapToGlobal(QPoint(0, -menuSize.height()))
                   : widget->mapToGlobal(QPoint(0, widget->height() - 1));
    return far ? widget->mapToGlobal(QPoint(-menuSize.width(), 0))
               : widget->mapToGlobal(QPoint(widget->width() - 1, 0));
}

void popupBesideWidget(QMenu* menu, QWidget* widget)
{
    // The size hint is used because a menu not yet shown has no final size.
    menu->popup(besideWidgetPosition(menu->sizeHint(), widget));
}
