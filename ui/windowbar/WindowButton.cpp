// ui/windowbar/WindowButton.cpp
// One button of the window bar: a workspace window's icon and title, shortened to 125 pixels, drawn pressed and bold while its window is active.
#include "ui/windowbar/WindowButton.h"

#include "core/prefs/Prefs.h"
#include "ui/dnd/DndFilter.h"
#include "ui/dnd/TirelDrag.h"
#include "ui/document/DocumentWindow.h"
#include "ui/prefs/ButtonHoverStyle.h"
#include "ui/toolbars/ShortenedText.h"
#include "ui/toolbars/ToolbarImages.h"
#include "ui/windowbar/WindowButtonManager.h"
#include "ui/workspace/WorkspaceWindow.h"
#include "url/registry/UrlRegistry.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <climits>

namespace {

// Measures with the mnemonic flag that paintEvent also draws with, so an ampersand marking a
// shortcut letter adds no width. The very wide rectangle leaves the text unconstrained, and half
// of INT_MAX leaves room for sums on its edges.
int ShownWidth(const QFontMetrics& metrics, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, INT_MAX / 2, 1000), Qt::TextShowMnemonic, text).width();
}

bool ButtonColor()
{
    // Without a registry or preferences the answer is false, and shownIcon then draws the icon
    // grey until the pointer is over the button.
    const UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    return prefs && prefs->GetButtonColor() != 0;
}

bool UnderWindowsStyle(const QWidget* widget)
{
    return widget->style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

}  // namespace

WindowButton::WindowButton(const QString& text, QWidget* window, QWidget* parent, const char* name)
    : QAbstractButton(parent),
      m_window(window)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Only document windows report loading. A button for another kind of window is not connected
    // and keeps the icon chosen below until setPixmap is called.
    if (auto* document = qobject_cast<DocumentWindow*>(window)) {
        connect(document, &DocumentWindow::loadStarted, this, &WindowButton::setDocumentDownloadIcon);
        connect(document, &DocumentWindow::documentComplete, this, &WindowButton::setDocumentReadyIcon);
    }
    auto* workspaceWindow = qobject_cast<WorkspaceWindow*>(window);
    // The icon has to be set before setText below, because the room left for the title depends on
    // its width.
    m_icon = workspaceWindow && workspaceWindow->readyIcon() ? *workspaceWindow->readyIcon()
                                                             : WorkspaceWindow::defaultReadyIcon();
    setBackgroundRole(QPalette::Button);
    setFocusPolicy(Qt::TabFocus);
    setText(text);
    setCheckable(true);
    // An explicit minimum width overrides the one a layout would take from the size hint under the
    // Minimum policy, so a layout may make the button narrower than kWidth.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

WindowButton::~WindowButton() = default;

int WindowButton::textSpace() const
{
    // Counts from the fixed kWidth and not from the present width. An icon 16 pixels wide costs 16
    // + 4, so with the 7 pixels of margin the title gets kWidth - 27.
    return kWidth - 7 - (m_icon.isNull() ? 0 : m_icon.width() + 4);
}

// The shortened title is kept apart from text(), which stays whole for the tool tip and for later
// shortenings. This must run again whenever the title, the font, the icon or the shortening mode
// changes.
void WindowButton::computeDisplayText()
{
    const QFontMetrics metrics = fontMetrics();
    const TextMeasure width = [&metrics](const QString& piece) { return metrics.boundingRect(piece).width(); };
    const QString title = text();
    m_displayText = shortenText(title, textSpace(), m_shortenInCenter, ShownWidth(metrics, title), width);
}

void WindowButton::setText(const QString& title)
{
    // The base class has to store the title first, since the tool tip and the shortened text are
    // both worked out from text().
    QAbstractButton::setText(title);
    updateToolTip(m_toolTips);
    computeDisplayText();
    updateGeometry();
    update();
}

void WindowButton::updateToolTip(bool enabled)
{
    m_toolTips = enabled;
    // A title exactly as wide as the space already counts as cut. One that fits gets an empty tip,
    // which also removes an earlier one.
    const bool cut = ShownWidth(fontMetrics(), text()) >= textSpace();
    setToolTip(enabled && cut ? text() : QString());
}

void WindowButton::setPixmap(const QPixmap& pixmap)
{
    m_icon = pixmap;
    computeDisplayText();
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void WindowButton::setDocumentDownloadIcon()
{
    // The window is held by a guarded pointer, so once it is gone the cast gives null and the icon
    // stays as it is.
    auto* window = qobject_cast<WorkspaceWindow*>(m_window);
    if (window && window->downloadIcon())
        setPixmap(*window->downloadIcon());
}

void WindowButton::setDocumentReadyIcon()
{
    auto* window = qobject_cast<WorkspaceWindow*>(m_window);
    if (window && window->readyIcon())
        setPixmap(*window->readyIcon());
}

// Down is the pressed look, while checked is the state that the mouse and key handlers read to
// tell an active window's button from the others.
void WindowButton::setDownAndOn(bool on)
{
    setDown(on);
    setChecked(on);
}

void WindowButton::setActive(bool on)
{
    QFont bold = font();
    bold.setBold(on);
    setFont(bold);
    // Bold letters are wider, so the same title is set again to renew the shortened text, the tool
    // tip and the size hint. The font change alone only renews the shortened text.
    setText(text());
    setDownAndOn(on);
    update();
}

void WindowButton::setShortenInCenter(bool center)
{
    if (center == m_shortenInCenter)
        return;
    m_shortenInCenter = center;
    setText(text());
    if (isVisible())
        update();
}

QSize WindowButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QString shown = m_displayText.isEmpty() ? QStringLiteral("XXXX") : m_displayText;
    const int textHeight = metrics.boundingRect(QRect(0, 0, INT_MAX / 2, 1000), Qt::TextShowMnemonic, shown).height();
    // Text 16 pixels high gives 16 + 2 + 10 = 28, and a 16 pixel icon needs only 22, so the result
    // is 28.
    int height = textHeight + textHeight / 8 + 10;
    if (!m_icon.isNull())
        height = std::max(height, m_icon.height() + 6);
    // Under this style every height below 26 becomes 22, so 24 shrinks and 20 grows.
    if (UnderWindowsStyle(this) && height < 26)
        height = 22;
    return QSize(kWidth, height);
}

QSize WindowButton::minimumSizeHint() const
{
    return QSize(1, sizeHint().height());
}

QPixmap WindowButton::shownIcon() const
{
    if (m_icon.isNull() || m_hover || ButtonColor())
        return m_icon;
    return makeGrayPixmap(m_icon);
}

void WindowButton::mousePressEvent(QMouseEvent* event)
{
    // A button already checked is not armed here. Its click is recognised on release by the
    // checked state alone.
    if (event->button() == Qt::LeftButton && !isChecked()) {
        m_pressed = true;
        setDown(true);
    }
    event->accept();
}

void WindowButton::mouseMoveEvent(QMouseEvent* event)
{
    // The button's own press tracking stays out: only the release decides.
    event->accept();
}

void WindowButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Receivers of the signals below may delete this button, so members are touched after an emit
    // only while the guard still holds.
    QPointer<WindowButton> guard(this);
    const bool inside = rect().contains(event->position().toPoint());
    // Read before any signal is sent. The window is passed as a number that identifies it, and is
    // 0 when the window is gone.
    const auto window = reinterpret_cast<quintptr>(m_window.data());
    if (inside) {
        if (m_pressed) {
            m_pressed = false;
            setDownAndOn(true);
            emit clicked(this, true);
            if (guard)
                emit showDocument(window, true);
        } else if (isChecked()) {
            emit showDocument(window, false);
        }
    } else if (m_pressed) {
        // Releasing outside cancels the click: setActive(false) takes away the pressed look, the
        // check and the bold font, and no signal is sent.
        m_pressed = false;
        setActive(false);
    }
    if (guard)
        m_pressed = false;
    event->accept();
}

void WindowButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const auto window = reinterpret_cast<quintptr>(m_window.data());
    // These keys act on the press and have the same two outcomes as a mouse click: true for a
    // button not yet checked, false for one that was.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!isChecked()) {
            setDownAndOn(true);
            emit showDocument(window, true);
        } else {
            emit showDocument(window, false);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        auto* manager = qobject_cast<WindowButtonManager*>(parentWidget());
        // Right and Down move forward, Left and Up backward. If the parent is no button manager or
        // the focus did not move, the key goes on to the base class.
        if (manager && manager->moveFocus(this, key == Qt::Key_Right || key == Qt::Key_Down)) {
            event->accept();
            return;
        }
    }
    QAbstractButton::keyPressEvent(event);
}

void WindowButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    // Restores the pressed look when the pointer returns with the button still held, after
    // leaveEvent had raised it.
    setDown(isChecked() || m_pressed);
    update();
    QAbstractButton::enterEvent(event);
    auto* document = qobject_cast<DocumentWindow*>(m_window);
    emit borderCrossed(document ? document->currentUrl() : text());
}

void WindowButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    // m_pressed stays set, so coming back before the release still makes a click.
    if (m_pressed)
        setDown(false);
    update();
    QAbstractButton::leaveEvent(event);
    emit borderCrossed(QString());
}

void WindowButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (!TirelDrag::canDecode(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // paintEvent draws the focus frame while this is set, to mark the button as the drop target.
    m_dragOver = true;
    update();
}

void WindowButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (TirelDrag::canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WindowButton::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragOver = false;
    update();
    event->accept();
}

void WindowButton::dropEvent(QDropEvent* event)
{
    const bool control = DndFilter::controlPressed();
    // A drop is not followed by a leave event, so the mark has to be removed here too.
    m_dragOver = false;
    update();
    QStringList urls;
    if (!DndFilter::droppedUrls(this, event->mimeData(), &urls)) {
        event->ignore();
        return;
    }
    QPointer<WindowButton> guard(this);
    // Only the first address is sent with this button's window as target. With three addresses the
    // second and third carry a null target.
    QObject* target = m_window;
    for (const QString& url : urls) {
        emit urlDropped(url, target, control);
        if (!guard)
            return;
        target = nullptr;
    }
    event->acceptProposedAction();
}

void WindowButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        computeDisplayText();
    QAbstractButton::changeEvent(event);
}

void WindowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ButtonHoverStyle& hover = ButtonHoverStyle::Global();
    const QPalette& colours = palette();
    painter.fillRect(rect(), m_hover && hover.highlightBackground ? colours.midlight() : colours.button());
    QStyleOptionButton option;
    option.initFrom(this);
    // The conditional operator binds more loosely than ||, so either state alone makes the button
    // look sunken.
    option.state |= isDown() || isChecked() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isChecked())
        option.state |= QStyle::State_On;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    QRect label(2, 2, width() - 4, height() - 4);
    if (isDown())
        label.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                        style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QPixmap icon = shownIcon();
    if (!icon.isNull()) {
        // Centres the icon vertically: in a button 28 high the label starts at 2 and is 24 high,
        // so a 16 pixel icon is drawn at 2 + 12 - 8 = 6.
        painter.drawPixmap(label.left() + 2, label.top() + label.height() / 2 - icon.height() / 2, icon);
        // The same icon width plus 4 that textSpace takes off, which leaves two pixels between the
        // icon and the title.
        label.setLeft(label.left() + icon.width() + 4);
    }
    // A copy, so that the hover colour affects this painting only and not the widget's own
    // palette.
    QPalette textColours = colours;
    if (m_hover && hover.highlightText)
        textColours.setColor(QPalette::ButtonText, hover.textColor);
    style()->drawItemText(&painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, textColours,
                          isEnabled(), m_displayText, QPalette::ButtonText);

    if (hasFocus() || m_dragOver) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(3, 3, width() - 6, height() - 6);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
