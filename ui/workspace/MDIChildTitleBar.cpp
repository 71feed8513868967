// ui/workspace/MDIChildTitleBar.cpp
// The title bar of a workspace frame or of a minimized frame's icon: caption, icon and the three buttons.
#include "ui/workspace/MDIChildTitleBar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace {

// Draws the caption bar and turns mouse actions on it into signals; it never moves or changes a
// window itself. The caption and icon labels cover part of the bar, so their mouse events are
// caught by a filter, and those of the caption go to the bar's own handlers in the bar's
// coordinates. A press records where the parent frame was gripped, and later moves emit the
// position the parent should take in the workspace. The same class serves frames and icons, where
// icon mode changes the third button, the double click and when buttons show.
constexpr int kButton = 18;

}  // namespace

MDIChildTitleBar::MDIChildTitleBar(QWidget* window, QWidget* parent, QWidget* workspace, bool iconMode)
    : QWidget(parent),
      m_workspace(workspace),
      m_iconMode(iconMode)
{
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("__workspace_child_title_bar"));
    m_title->setMargin(0);
    m_title->setIndent(2);
    QFont bold = font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setAutoFillBackground(true);
    // The label covers the middle of the bar, so without this filter the bar could not treat its
    // mouse events as its own.
    m_title->installEventFilter(this);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon"));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setFocusPolicy(Qt::NoFocus);
    m_iconLabel->installEventFilter(this);
    m_close = makeButton(this, "close", Image::Close);
    m_maximize = makeButton(this, "maximize", Image::Maximize);
    // One button plays both parts and keeps the name iconify: on a frame it minimizes, on an icon
    // it restores.
    m_minimize = makeButton(this, "iconify", iconMode ? Image::Restore : Image::Minimize);
    connect(m_close, &QToolButton::clicked, this, &MDIChildTitleBar::doClose);
    connect(m_maximize, &QToolButton::clicked, this, &MDIChildTitleBar::doMaximize);
    if (iconMode)
        connect(m_minimize, &QToolButton::clicked, this, &MDIChildTitleBar::doNormal);
    else
        connect(m_minimize, &QToolButton::clicked, this, &MDIChildTitleBar::doMinimize);
    // A window made to lack both minimizing and maximizing keeps only its close button.
    if (!iconMode && window) {
        const Qt::WindowFlags flags = window->windowFlags();
        m_minMax = !(flags & Qt::CustomizeWindowHint) ||
            (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        if (!m_minMax) {
            m_minimize->hide();
            m_maximize->hide();
        }
    }
    // Needs the labels and all three buttons to exist, since it styles and places them.
    applyLook();
}

QString MDIChildTitleBar::text() const
{
    return m_title->text();
}

// At least as high as a button: a line spacing of 15 gives 18, one of 22 gives 22. The frame takes
// its title height from this value, so changing it shifts the whole frame layout.
QSize MDIChildTitleBar::sizeHint() const
{
    return QSize(196, std::max(kButton, fontMetrics().lineSpacing()));
}

// Asks whether each button itself is hidden, not whether it is on screen, so the answer also holds
// while the frame is not shown.
QStringList MDIChildTitleBar::shownButtons() const
{
    QStringList names;
    for (QToolButton* button : {m_minimize, m_maximize, m_close}) {
        if (!button->isHidden())
            names.append(button->objectName());
    }
    return names;
}

// Finds the button by the object name given in makeButton; an unknown name gives null.
QToolButton* MDIChildTitleBar::button(const char* name) const
{
    return findChild<QToolButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QToolButton* MDIChildTitleBar::makeButton(QWidget* parent, const char* name, Image which)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Clicking a button must not take the keyboard focus from the widget being used in the window.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(kButton, kButton);
    button->setIcon(image(which));
    button->setIconSize(QSize(16, 16));
    return button;
}

QPixmap MDIChildTitleBar::image(Image which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor glyph(0x70, 0x70, 0x70);
    const QColor light(0xff, 0xff, 0xff);
    // Draws a light outline one pixel down and right, then the grey one over it, for a raised
    // look; the last line doubles the top edge like a caption. The 1 is subtracted because
    // drawRect with a one-pixel pen covers one pixel more than the given width and height.
    auto square = [&](int x, int y, int w, int h) {
        painter.setPen(light);
        painter.drawRect(x + 1, y + 1, w - 1, h - 1);
        painter.setPen(glyph);
        painter.drawRect(x, y, w - 1, h - 1);
        painter.drawLine(x, y + 1, x + w - 1, y + 1);
    };
    switch (which) {
    case Image::Close:
        painter.setPen(light);
        painter.drawLine(4, 3, 13, 14);
        painter.drawLine(4, 14, 13, 3);
        painter.setPen(glyph);
        painter.drawLine(3, 2, 12, 13);
        painter.drawLine(3, 13, 12, 2);
        break;
    case Image::Maximize:
        square(3, 2, 10, 11);
        break;
    case Image::Minimize:
        painter.setPen(light);
        painter.drawRect(8, 11, 2, 2);
        painter.fillRect(7, 10, 3, 3, glyph);
        break;
    case Image::Restore:
        square(6, 2, 8, 8);
        painter.fillRect(2, 6, 8, 8, Qt::transparent);
        square(2, 6, 8, 8);
        break;
    }
    return pixmap;
}

void MDIChildTitleBar::setActive(bool active)
{
    m_active = active;
    applyLook();
}

void MDIChildTitleBar::setText(const QString& text)
{
    m_title->setText(text);
}

void MDIChildTitleBar::setIcon(const QPixmap& pixmap)
{
    m_iconLabel->setPixmap(pixmap);
}

void MDIChildTitleBar::applyLook()
{
    // Starts from the application's palette each time, so the highlight colours vanish when the
    // bar turns inactive.
    QPalette palette = QApplication::palette();
    if (m_active) {
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
        m_title->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else {
        m_title->setFrameStyle(QFrame::NoFrame);
    }
    m_title->setPalette(palette);
    // An icon shows its buttons only while it is the active one.
    if (m_iconMode) {
        // Visibility is set before layoutChildren, which reads it to find the caption's right end.
        // On a frame the buttons are not touched, so those hidden by the constructor stay hidden.
        m_close->setVisible(m_active);
        m_maximize->setVisible(m_active);
        m_minimize->setVisible(m_active);
    }
    layoutChildren();
}

// Places the buttons from the right edge inwards and gives the caption what remains. In a bar 200
// by 22 the margin is 2, the buttons stand at x 180, 162 and 144, and the caption is 126 wide from
// x 18. With minimize hidden it reaches to the close button and is 162 wide; on an inactive icon
// it takes the full 182.
void MDIChildTitleBar::layoutChildren()
{
    const int m = (height() - kButton) / 2;
    m_close->move(width() - m - kButton, m);
    m_maximize->move(width() - m - 2 * kButton, m);
    m_minimize->move(width() - m - 3 * kButton, m);
    m_iconLabel->setGeometry(0, 0, kButton, height());
    int right = m_minimize->isHidden() ? m_close->x() : m_minimize->x();
    if (m_iconMode && !m_active)
        right = width();
    m_title->setGeometry(kButton, 0, std::max(0, right - kButton), height());
}

void MDIChildTitleBar::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

bool MDIChildTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    // A press of any button on the icon activates first and then asks for the menu; returning true
    // keeps the press from travelling on to the bar, where it would start a drag.
    if (watched == m_iconLabel && event->type() == QEvent::MouseButtonPress) {
        emit doActivate();
        emit showOperationMenu();
        return true;
    }
    if (watched == m_title)
        return titleMouse(event);
    return false;
}

bool MDIChildTitleBar::titleMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // The title's mouse is the bar's: the same handlers, in the bar's coordinates.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The caption starts 18 pixels into the bar, so an unmapped position would make the grip
        // offset wrong by that much.
        const QPointF local = m_title->mapTo(this, mouse->position().toPoint());
        QMouseEvent mapped(mouse->type(), local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                           mouse->modifiers());
        if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(&mapped);
        else if (event->type() == QEvent::MouseMove)
            mouseMoveEvent(&mapped);
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseReleaseEvent(&mapped);
        else
            mouseDoubleClickEvent(&mapped);
        // Consumed here, because a label passes mouse events it ignores to its parent and the
        // handler would then run twice.
        return true;
    }
    default:
        return false;
    }
}

void MDIChildTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit doActivate();
        m_buttonDown = true;
        m_moved = false;
        m_pressGlobal = event->globalPosition().toPoint();
        // The offset is relative to the bar's parent, which is what gets moved: with the bar at
        // (4, 4), a press at (30, 8) gives (34, 12).
        m_moveOffset = mapToParent(event->position().toPoint());
    } else if (event->button() == Qt::RightButton) {
        emit doActivate();
        emit popupOperationMenu(event->globalPosition().toPoint());
    }
}

// Nothing moves until the pointer has gone farther than the system's drag distance, so a shaky
// click leaves the frame in place. After that each move emits a target computed from the original
// grip, so the frame catches up with the pointer at once.
void MDIChildTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_buttonDown || !(event->buttons() & Qt::LeftButton) || !parentWidget() || !m_workspace)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!m_moved) {
        if ((global - m_pressGlobal).manhattanLength() <= QApplication::startDragDistance())
            return;
        m_moved = true;
        setCursor(Qt::SizeAllCursor);
    }
    QPoint inWorkspace = m_workspace->mapFromGlobal(global);
    // Limiting the pointer keeps the gripped point inside the workspace or on its edge, so the
    // frame can always be dragged back. In a workspace 800 wide, a pointer at x 850 counts as 800,
    // and a grip offset of 34 gives a target of 766.
    inWorkspace.setX(std::clamp(inWorkspace.x(), 0, m_workspace->width()));
    inWorkspace.setY(std::clamp(inWorkspace.y(), 0, m_workspace->height()));
    const QPoint target = inWorkspace - m_moveOffset;
    emit moveRequested(target);
}

void MDIChildTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The cursor was changed only once a drag had really begun, so only then is it reset.
    if (m_moved)
        unsetCursor();
    m_buttonDown = false;
    m_moved = false;
}

// Does not mark the button as down, so moving the mouse after a double click starts no drag.
void MDIChildTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_iconMode)
        emit doNormal();
    else
        emit doMaximize();
}
