// ui/linkbar/LinkButton.cpp
// One button of the link bar: a hot-list bookmark or folder, shortened to fit, moved with the middle button.
#include "ui/linkbar/LinkButton.h"

#include "ui/linkbar/LinkManager.h"
#include "core/prefs/Prefs.h"
#include "ui/prefs/ButtonHoverStyle.h"
#include "ui/toolbars/ShortenedText.h"
#include "url/registry/UrlRegistry.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Measures, draws and operates one link button, and leaves whatever concerns the bar to its
// LinkManager parent. A text change recomputes the shortened label and the tool tip, and the size
// hint is then taken from that label. Mouse input takes one of three paths: a click or folder
// menu, a drag out of the bar, or a move along the bar. m_moving and m_pressPos tell these paths
// apart, and the enter, leave and key handlers consult m_moving too. Results leave as signals
// carrying the item id or as calls on the manager.
int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, text).width();
}

}  // namespace

LinkButton::LinkButton(const QPixmap& pixmap, const QString& text, bool folder, int id, QWidget* parent,
                       const char* name)
    : QAbstractButton(parent),
      m_pixmap(pixmap),
      m_itemId(id),
      m_folder(folder)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setMinimumWidth(1);
    setCursor(Qt::PointingHandCursor);
    setAcceptDrops(true);
    setFocusPolicy(Qt::TabFocus);
    // Comes after the settings above and fills the label, the tool tip and the base class's text
    // in one go.
    setText(text);
    connect(this, &QAbstractButton::pressed, this, &LinkButton::handlePress);
    connect(this, &QAbstractButton::clicked, this, &LinkButton::handleClick);
}

LinkButton::~LinkButton() = default;

// Null when the parent is not a LinkManager, so callers test the result; the button still paints
// and clicks without one.
LinkManager* LinkButton::manager() const
{
    return qobject_cast<LinkManager*>(parentWidget());
}

void LinkButton::setText(const QString& text)
{
    m_text = text;
    // The base class gets the full text, not the shortened one, and takes the keyboard mnemonic
    // from it.
    QAbstractButton::setText(text);
    updateToolTip(m_toolTips);
    computeShownText();
    updateGeometry();
    update();
}

void LinkButton::computeShownText()
{
    const QFontMetrics metrics = fontMetrics();
    const TextMeasure width = [&metrics](const QString& text) { return TextWidth(metrics, text); };
    // The limit is 125 - 25 = 100 pixels. The same measuring function serves the full text and the
    // shortened candidates, so both are judged alike.
    m_shownText = shortenText(m_text, maxLinkWidth() - 25, m_shortenInCenter, width(m_text), width);
}

void LinkButton::updateToolTip(bool enabled, bool always)
{
    m_toolTips = enabled;
    if (!enabled) {
        setToolTip(QString());
        return;
    }
    // A tip appears from the width at which the label reaches its limit: a text of 100 pixels gets
    // one, a text of 99 does not. The always flag holds for this call only, as the next setText()
    // decides again without it.
    if (always || TextWidth(fontMetrics(), m_text) >= maxLinkWidth() - 25)
        setToolTip(m_text);
    else
        setToolTip(QString());
}

void LinkButton::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    // A hidden button needs no repaint, and its size hint is computed from the new picture
    // whenever it is next asked for.
    if (isVisible()) {
        updateGeometry();
        update();
    }
}

void LinkButton::setShortenInCenter(bool center)
{
    if (center == m_shortenInCenter)
        return;
    m_shortenInCenter = center;
    // Setting the same text again runs the shortening with the new mode and refreshes size and
    // tip.
    setText(m_text);
}

void LinkButton::setHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    update();
}

void LinkButton::setFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    update();
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // An empty label is measured as if it were four letters, so the button keeps a usable size.
    const QString text = m_shownText.isEmpty() ? QStringLiteral("XXXX") : m_shownText;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, text);
    // A label of 60 x 16 with a 16 x 16 picture gives a width of 60 + 6 + 16 + 8 = 90 and a height
    // of 16 + 2 + 10 = 28.
    int w = bounds.width() + 6;
    int h = bounds.height() + bounds.height() / 8 + 10;
    if (!m_pixmap.isNull()) {
        w += m_pixmap.width() + 8;
        h = std::max(h, m_pixmap.height() + 6);
    }
    // The height rule of Qt's "Windows" style only.
    if (style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0 && h < 26)
        h = 22;
    return QSize(w, h);
}

QRect LinkButton::movedRect(const QPoint& offset) const
{
    int dx = offset.x();
    int dy = offset.y();
    const QWidget* bar = parentWidget();
    const int barWidth = bar ? bar->width() : width();
    const int barHeight = bar ? bar->height() : height();
    // Sideways the button may run past the right end as long as 20 pixels stay inside. At x = 100
    // in a bar 300 wide, an offset of 250 is cut to 180, which puts the left edge at 280.
    // Vertically the whole height is kept inside.
    if (x() + dx < 0)
        dx = -x();
    else if (x() + dx + 20 > barWidth)
        dx = barWidth - x() - 20;
    if (y() + dy < 0)
        dy = -y();
    else if (y() + dy + height() > barHeight)
        dy = barHeight - y() - height();
    return geometry().translated(dx, dy);
}

void LinkButton::handlePress()
{
    if (!m_menu || m_moving)
        return;
    // The popup takes over the mouse, so the button may not see the release; without this it would
    // stay drawn as pressed.
    setDown(false);
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void LinkButton::handleClick()
{
    // A folder has already opened its menu on the press, so its click reports nothing.
    if (!m_folder)
        emit activated(m_itemId);
}

void LinkButton::mousePressEvent(QMouseEvent* event)
{
    const bool moveButton = event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    if (moveButton) {
        // With the mouse grabbed, moves and the release still arrive here when the pointer leaves
        // the button. The base class is not told of this press, so no click or folder menu
        // follows.
        grabMouse();
        m_moving = true;
        m_highlighted = false;
        m_pressPos = event->position().toPoint();
        update();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void LinkButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_moving) {
        if (LinkManager* bar = manager())
            bar->setDropMarker(movedRect(position - m_pressPos));
        return;
    }
    // A drag starts only beyond twice the platform's distance. With a distance of 10, a move by
    // (15, 5) adds up to 20 and is not enough, while (15, 6) is.
    if (!m_pressPos.isNull() && (position - m_pressPos).manhattanLength() > 2 * QApplication::startDragDistance()) {
        // The null point marks the press as used up, so further moves do not start a second drag,
        // and raising the button keeps the release from counting as a click.
        m_pressPos = QPoint();
        setDown(false);
        setHighlighted(true);
        if (LinkManager* bar = manager())
            bar->startDrag(this);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void LinkButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_moving) {
        releaseMouse();
        m_moving = false;
        // Must be computed before m_pressPos is reset, since the offset is measured from the point
        // of the press.
        const QRect target = movedRect(event->position().toPoint() - m_pressPos);
        m_pressPos = QPoint();
        if (LinkManager* bar = manager()) {
            // The marker and the moving state are cleared first, because moveButton() emits a
            // signal and its receivers should find the move finished.
            bar->setDropMarker(QRect());
            bar->moveButton(this, target);
        }
        return;
    }
    m_pressPos = QPoint();
    QAbstractButton::mouseReleaseEvent(event);
}

void LinkButton::keyPressEvent(QKeyEvent* event)
{
    if (m_moving) {
        // Escape gives up the move without calling moveButton(). Other keys are swallowed while
        // the move lasts.
        if (event->key() == Qt::Key_Escape) {
            releaseMouse();
            m_moving = false;
            if (LinkManager* bar = manager())
                bar->setDropMarker(QRect());
        }
        return;
    }
    LinkManager* bar = manager();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Space acts once, as Return does.
        if (!event->isAutoRepeat())
            handleClick();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (bar && bar->moveFocus(this, event->key()))
            return;
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void LinkButton::keyReleaseEvent(QKeyEvent* event)
{
    // Space has already acted on the press; the base class would tie its click to the release.
    if (event->key() == Qt::Key_Space)
        return;
    QAbstractButton::keyReleaseEvent(event);
}

void LinkButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (m_moving)
        return;
    // Entering both lights the button and reports its id, from which the manager shows the status
    // text. During a move neither happens, because the highlight then belongs to the button under
    // the marker.
    setHighlighted(true);
    emit highlighted(m_itemId);
}

void LinkButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (!m_moving)
        setHighlighted(false);
}

void LinkButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dropTarget = true;
    update();
}

void LinkButton::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractButton::dragLeaveEvent(event);
    m_dropTarget = false;
    update();
}

void LinkButton::dropEvent(QDropEvent* event)
{
    // Reset before the signal goes out, because the manager's dropOn() may open a message box and
    // the drop frame would stay visible behind it.
    m_dropTarget = false;
    update();
    emit dataDropped(this, event);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ButtonHoverStyle& hover = ButtonHoverStyle::Global();
    const QPalette& colours = palette();
    painter.fillRect(rect(), m_highlighted && hover.highlightBackground ? colours.midlight() : colours.button());
    // A flat button gets its panel only while it is pressed or highlighted; one that is not flat
    // has it at all times.
    if (isDown() || m_highlighted || !m_flat) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
    // A bookmark under the pointer or pressed shows underlined with "Underline List Items".
    const UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    if (!m_folder && (isDown() || m_highlighted) && prefs && prefs->GetUnderlineListItems() != 0) {
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
    }
    QRect label = rect().adjusted(2, 2, -2, -2);
    if (isDown())
        label.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, nullptr, this),
                        style()->pixelMetric(QStyle::PM_ButtonShiftVertical, nullptr, this));
    if (!m_pixmap.isNull()) {
        painter.drawPixmap(label.left() + 2, label.top() + (label.height() - m_pixmap.height()) / 2, m_pixmap);
        // With a 16 pixel picture the label area starts at 2, the picture covers 4 to 19 and the
        // text begins at 22, which leaves two pixels between them.
        label.setLeft(label.left() + m_pixmap.width() + 4);
    }
    QPalette text = colours;
    if (m_highlighted && hover.highlightText)
        text.setColor(QPalette::ButtonText, hover.textColor);
    style()->drawItemText(&painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text, isEnabled(),
                          m_shownText, QPalette::ButtonText);
    // The focus frame also serves as the sign that a drag is over this button.
    if (hasFocus() || m_dropTarget) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(3, 3, width() - 6, height() - 6);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
