// ui/prefs/NoTextCheckBox.cpp
// A check box without a label, for tables of options; its drawn indicator is shared through the pixmap cache.
#include "ui/prefs/NoTextCheckBox.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace {

// Paints a toggle in two layers: the indicator, taken from QPixmapCache or drawn once and put
// there, and the focus frame, drawn afresh on each paint. paintEvent gets the place from
// indicatorRect, the key from pixmapCacheKey and, on a miss, the style option from
// indicatorOption. sizeHint and indicatorRect both build on gutter, so the requested size and the
// indicator's offset must change together. A style whose name contains "motif", in any case, gets
// a wider gutter and a shift of one pixel.
bool MotifLike(const QStyle* style)
{
    return style->name().contains(QLatin1String("motif"), Qt::CaseInsensitive);
}

}  // namespace

NoTextCheckBox::NoTextCheckBox(QWidget* parent, const char* name) : QAbstractButton(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

NoTextCheckBox::~NoTextCheckBox() = default;

int NoTextCheckBox::gutter() const
{
    // This is the total for both sides: 6 leaves 3 pixels on each side, 8 leaves 4.
    return MotifLike(style()) ? 8 : 6;
}

QSize NoTextCheckBox::sizeHint() const
{
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return QSize(width + gutter(), height + gutter());
}

QRect NoTextCheckBox::indicatorRect() const
{
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // With a 13 pixel indicator under a Motif-like style the hint is 21 wide and x is 8 / 2 + 1 =
    // 5, leaving 3 pixels on the right; other styles start at 3.
    const int x = gutter() / 2 + (MotifLike(style()) ? 1 : 0);
    return QRect(x, (this->height() - height) / 2, width, height);
}

void NoTextCheckBox::indicatorOption(QStyleOptionButton& option) const
{
    option.initFrom(this);
    // The rectangle starts at the origin because the picture holds the indicator alone; paintEvent
    // replaces it with the real position when it draws straight onto the widget.
    option.rect = QRect(QPoint(0, 0), indicatorRect().size());
    // Focus is shown by the frame that paintEvent draws around the whole widget, so the indicator
    // is drawn without it.
    option.state &= ~QStyle::State_HasFocus;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
}

QString NoTextCheckBox::pixmapCacheKey() const
{
    // Each state has its own bit, so combinations cannot collide: a checked, enabled box that is
    // neither pressed nor focused gives 8 + 2 = 10.
    const int flags = (isDown() ? 1 : 0) | (isEnabled() ? 2 : 0) | (hasFocus() ? 4 : 0) | (isChecked() ? 8 : 0);
    return QStringLiteral("$tirel_check_%1_%2_%3")
        .arg(QString::fromLatin1(style()->metaObject()->className()))
        .arg(palette().cacheKey())
        .arg(flags);
}

void NoTextCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect target = indicatorRect();
    const QString key = pixmapCacheKey();
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(target.size());
        if (!picture.isNull()) {
            // A new pixmap has undefined contents, so it is filled first. The background colour
            // becomes part of the picture, which is one reason the key includes the palette.
            picture.fill(palette().color(backgroundRole()));
            QPainter into(&picture);
            QStyleOptionButton option;
            indicatorOption(option);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &into, this);
            // Painting must end before the pixmap is copied into the cache, since a pixmap should
            // not be shared while a painter is active on it.
            into.end();
            QPixmapCache::insert(key, picture);
        }
    }
    if (!picture.isNull()) {
        painter.drawPixmap(target.topLeft(), picture);
    } else {
        // No room for a picture: the indicator is drawn straight onto the box.
        QStyleOptionButton option;
        indicatorOption(option);
        option.rect = target;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void NoTextCheckBox::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The indicator is centred by the widget's height, so a new size can move it and the whole box
    // is repainted.
    update();
}
