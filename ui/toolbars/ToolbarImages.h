// ui/toolbars/ToolbarImages.h
// The images of bar buttons: the user's button set or the built-in images, and their grey copies.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class Prefs;
class QMenu;
class QWidget;

// Where a button image came from. A set entry whose file does not load gives a null pixmap
// (kind File), not the built-in image; an index without a built-in image gives None.
struct ToolbarImage {
    enum class Source {
        None,
        Builtin,
        File
    };
    Source source = Source::None;
    QString path;
    QImage image;
    QPixmap pixmap;
};

// Bar kinds: 0 the button bar ("Toolbar" in the set), 1 the address bar ("Progressbar").
// Indexes 0 to 27 name the buttons ("New" .. "User Mode").
const char* toolbarSection(int kind);
const char* toolbarImageKey(int index);

// The image of button `index` for bar kind `kind`, looked up in the set of `prefs` (the
// registry's preferences when null).
ToolbarImage findToolbarImage(int kind, int index, Prefs* prefs = nullptr);
QIcon loadToolbarIcon(int kind, int index, Prefs* prefs = nullptr);

// The grey copy of an image. 32-bit pixels (blue, green, red, alpha) become
// v = ((blue + green) / 2 + red) / 2 with their alpha kept; an indexed image stays indexed and
// every colour-table entry becomes v = ((green + red) / 2 + blue) / 2 with its alpha kept.
// Images of other depths are made 32-bit first.
QImage makeGrayImage(const QImage& image);

// The grey copy of a pixmap, kept in the global pixmap cache under the pixmap's cache key.
// When `source` is given (the indexed image the pixmap was made from) it is greyed in place of
// the pixmap's own 32-bit pixels.
QPixmap makeGrayPixmap(const QPixmap& pixmap, const QImage& source = QImage());
// The cache key of that grey copy.
QString grayPixmapKey(const QPixmap& pixmap);

// Where popupBesideWidget opens a menu of `menuSize` beside `widget`: below (a horizontal bar)
// or right of it (a vertical bar) in the half of the window nearer the bar's edge, above or
// left of it in the far half.
QPoint besideWidgetPosition(const QSize& menuSize, QWidget* widget);
// Pops `menu` up there.
void popupBesideWidget(QMenu* menu, QWidget* widget);
