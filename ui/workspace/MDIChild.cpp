// ui/workspace/MDIChild.cpp
// The frame around one window of the workspace: title bar, border, moving, resizing, snapping and its icon.
#include "ui/workspace/MDIChild.h"

#include "ui/workspace/MDIChildTitleBar.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/WorkspaceWindow.h"

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wraps one workspace window in a frame that can be moved, resized, activated and replaced by an
// icon. Requests to activate, close, minimize, maximize or restore are handed to the workspace;
// the frame itself handles only geometry, focus and look. Drags on the border and from the
// keyboard share the same offsets and end in dragTo, while drags on the title bar go through move,
// which snaps and anchors. The frame filters its window's events, and m_windowSize tells sizes it
// imposed from sizes the window took by itself. The workspace pointer becomes null once the
// workspace detaches, so it is tested before use.
constexpr int kZone = 16;
constexpr int kSnap = 10;

}  // namespace

// The order matters: the title bar reads the window's flags, then the window is reparented, then
// the frame is sized around it. The event filter goes in last, so the reparenting and first sizing
// are not taken for the window's own actions.
MDIChild::MDIChild(QWidget* window, MDIManager* workspace, const char* name)
    : QFrame(workspace, Qt::Widget),
      m_window(window),
      m_windowObject(window),
      m_workspace(workspace)
{
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    // Without tracking, mouse moves arrive only with a button down, and the resize cursor could
    // not follow the pointer along the border.
    setMouseTracking(true);
    setMinimumSize(128, 96);
    setAutoFillBackground(true);
    m_titleBar = new MDIChildTitleBar(window, this, workspace, false);
    connectBar(m_titleBar);
    connect(m_titleBar, &MDIChildTitleBar::doMinimize, this, &MDIChild::showMinimized);
    // Goes through the frame's own move, so title bar drags snap to the workspace's edges; the
    // icon's bar is wired differently in iconWidget.
    connect(m_titleBar, &MDIChildTitleBar::moveRequested, this, [this](const QPoint& point) { move(point); });
    m_titleBar->setText(window->windowTitle());
    if (!window->windowIcon().isNull())
        m_titleBar->setIcon(window->windowIcon().pixmap(16, 16));
    // The window's own flags decide its buttons before it becomes a plain child.
    window->setParent(this, Qt::Widget);
    fitToWindow();
    window->installEventFilter(this);
}

// Minimizing and moving are left out because they differ: an icon's bar offers restore in place of
// minimize, and its drag moves the icon's frame. The two menu requests are re-emitted by the
// frame, so a listener connected to the frame hears both bars.
void MDIChild::connectBar(MDIChildTitleBar* bar)
{
    connect(bar, &MDIChildTitleBar::doActivate, this, &MDIChild::activate);
    connect(bar, &MDIChildTitleBar::doClose, this, [this] {
        if (m_window && m_workspace)
            m_workspace->closeWindow(m_window);
    });
    connect(bar, &MDIChildTitleBar::doNormal, this, &MDIChild::showNormal);
    connect(bar, &MDIChildTitleBar::doMaximize, this, &MDIChild::showMaximized);
    connect(bar, &MDIChildTitleBar::popupOperationMenu, this, &MDIChild::popupOperationMenu);
    connect(bar, &MDIChildTitleBar::showOperationMenu, this, &MDIChild::showOperationMenu);
}

// The window may still be a child here and is then destroyed later by the base class, when
// childEvent of this class no longer runs. So the filter, the icon and the workspace's record of
// the frame are dealt with now.
MDIChild::~MDIChild()
{
    if (m_window)
        m_window->removeEventFilter(this);
    deleteIcon();
    if (m_workspace)
        m_workspace->frameLost(this);
}

// Taken from the size hint rather than the bar's current height, so it is usable before the first
// layout.
int MDIChild::titleHeight() const
{
    return m_titleBar->sizeHint().height();
}

void MDIChild::fitToWindow()
{
    if (!m_window)
        return;
    const int th = titleHeight();
    const int fw = frameWidth();
    const QRect cr = contentsRect();
    m_window->move(cr.left() + 2, cr.top() + th + 4);
    // A size the frame gave the window itself does not count as the window's own.
    if (!m_window->testAttribute(Qt::WA_Resized) || m_window->size() == m_windowSize) {
        // A widget without a layout may give an invalid hint of -1 by -1; this raises it to 0, and
        // the frame's minimum size then decides.
        const QSize hint = m_window->sizeHint().expandedTo(QSize(0, 0));
        resize(hint.width() + 2 * fw + 4, hint.height() + 3 * fw + th + 6);
    } else {
        resize(m_window->width() + 2 * fw + 4, m_window->height() + 2 * fw + th + 4);
    }
    // A hidden widget gets its resize event only when shown, and an unchanged size gives none, so
    // the children are placed explicitly.
    layoutChildren();
}

// Leaves 2 pixels around the contents and a one-pixel gap under the title bar. With a frame width
// of 2 and a title height of 18, a 308 by 228 frame gives the window 300 by 200 at (4, 24). The
// sums in eventFilter's resize case and in dragTo's minimum are the inverse of these and must
// change with them.
void MDIChild::layoutChildren()
{
    const QRect cr = contentsRect();
    const int th = titleHeight();
    m_titleBar->setGeometry(cr.left() + 2, cr.top() + 2, cr.width() - 4, th + 1);
    if (m_window) {
        // Recorded before setGeometry, because the window's resize event reaches eventFilter
        // during that call. If the window's minimum size refuses this size, the mismatch makes the
        // filter enlarge the frame.
        m_windowSize = QSize(cr.width() - 4, cr.height() - th - 6);
        m_window->setGeometry(cr.left() + 2, cr.top() + th + 4, m_windowSize.width(), m_windowSize.height());
    }
}

void MDIChild::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutChildren();
}

// The title bar hides both buttons together, so asking for one answers for the pair.
bool MDIChild::hasMinMax() const
{
    return m_titleBar->shownButtons().contains(QStringLiteral("maximize"));
}

bool MDIChild::staysOnTop() const
{
    if (auto* window = qobject_cast<WorkspaceWindow*>(m_window.data()))
        return window->staysOnTop();
    return m_window && (m_window->windowFlags() & Qt::WindowStaysOnTopHint);
}

// m_icon guards the icon's title bar, not its frame, so the frame is found as the bar's parent.
QWidget* MDIChild::existingIcon() const
{
    return m_icon ? m_icon->parentWidget() : nullptr;
}

void MDIChild::deleteIcon()
{
    if (QWidget* icon = existingIcon()) {
        // The workspace is told while the icon still exists. Deleting the frame also deletes its
        // title bar, which clears m_icon, so the next iconWidget call builds a new icon.
        if (m_workspace)
            m_workspace->forgetIcon(icon);
        delete icon;
    }
}

// The icon's frame is created without a parent. Caption and pixmap are refreshed on each call, and
// an empty pixmap clears the picture of a window that has no icon.
QWidget* MDIChild::iconWidget()
{
    if (!m_icon) {
        auto* frame = new QFrame(nullptr, Qt::Widget);
        frame->setObjectName(QStringLiteral("mdiicon"));
        // One of the workspace's own parts: never wrapped as a window.
        frame->setProperty("tirelWorkspacePart", true);
        frame->setAutoFillBackground(true);
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(frame->frameWidth(), frame->frameWidth(), frame->frameWidth(), frame->frameWidth());
        frame->resize(196 + 2 * frame->frameWidth(), 20 + 2 * frame->frameWidth());
        m_icon = new MDIChildTitleBar(m_window, frame, m_workspace, true);
        layout->addWidget(m_icon);
        // A new icon takes over the frame's current state, because setActive reaches the icon only
        // when it already exists.
        m_icon->setActive(m_active);
        connectBar(m_icon);
        QPointer<QFrame> guard(frame);
        // Moves the icon's frame directly, without the snapping and anchors of MDIChild::move.
        // With the icon's frame as context, the connection ends when that frame is deleted.
        connect(m_icon, &MDIChildTitleBar::moveRequested, frame, [guard](const QPoint& point) {
            if (guard)
                guard->move(point);
        });
    }
    if (m_window) {
        m_icon->setText(m_window->windowTitle());
        m_icon->setIcon(m_window->windowIcon().isNull() ? QPixmap() : m_window->windowIcon().pixmap(16, 16));
    }
    m_icon->resize(m_icon->sizeHint());
    return m_icon->parentWidget();
}

// Updates the look of both bars, then hands the keyboard focus over. On activation, focus already
// inside the window is left alone; otherwise the candidates are the widget remembered at
// deactivation, the window's own choice, the window itself, and last the first enabled, visible
// child that accepts Tab.
void MDIChild::setActive(bool active)
{
    m_active = active;
    m_titleBar->setActive(active);
    if (m_icon)
        m_icon->setActive(active);
    if (!m_window)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (active) {
        // An active window needs no watch on its inner widgets; the filter on the window itself
        // stays, since findChildren does not return the window.
        watchInside(false);
        if (!focus || !m_window->isAncestorOf(focus)) {
            // The window's own choice comes next: the child it gave the focus to while hidden
            // (a document window gives it to its address field).
            QWidget* chosen = m_window->focusWidget();
            if (m_lastFocus && m_window->isAncestorOf(m_lastFocus) && m_lastFocus->focusPolicy() != Qt::NoFocus)
                m_lastFocus->setFocus();
            else if (chosen && m_window->isAncestorOf(chosen) && chosen->isEnabled())
                chosen->setFocus();
            else if (m_window->focusPolicy() != Qt::NoFocus)
                m_window->setFocus();
            else {
                for (QWidget* widget : m_window->findChildren<QWidget*>()) {
                    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
                        widget->isVisibleTo(m_window)) {
                        widget->setFocus();
                        break;
                    }
                }
            }
        }
    } else {
        // Focus that is already outside the window leaves nothing to remember, so an older choice
        // is dropped.
        m_lastFocus = focus && m_window->isAncestorOf(focus) ? focus : nullptr;
        // While inactive, a click or focus landing on an inner widget does not pass through the
        // window's own filter, so each existing child is watched.
        watchInside(true);
    }
}

void MDIChild::watchInside(bool on)
{
    if (!m_window)
        return;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (on)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
    }
}

// Only asks the workspace; m_active does not change until setActive is called.
void MDIChild::activate()
{
    if (m_window && m_workspace)
        m_workspace->activateWindow(m_window);
}

// Raising an ordinary frame puts it above everything, so the visible frames that stay on top are
// raised again after it, in the order of frameList. A frame that itself stays on top skips this.
void MDIChild::internalRaise()
{
    raise();
    if (staysOnTop() || !m_workspace)
        return;
    for (MDIChild* frame : m_workspace->frameList()) {
        if (frame != this && frame->isVisible() && frame->staysOnTop())
            frame->raise();
    }
}

void MDIChild::showMinimized()
{
    if (m_window && m_workspace)
        m_workspace->minimizeWindow(m_window, false);
}

void MDIChild::showMaximized()
{
    if (m_window && m_workspace)
        m_workspace->maximizeWindow(m_window, false);
}

void MDIChild::showNormal()
{
    if (m_window && m_workspace)
        m_workspace->normalizeWindow(m_window, false);
}

// A geometry that was never stored is invalid and is ignored. setGeometry bypasses the snapping
// move, so the stored place is restored exactly and the anchors are untouched.
void MDIChild::restoreNormalGeometry()
{
    if (m_normalGeometry.isValid())
        setGeometry(m_normalGeometry);
}

// Pushes title bar and border outside the workspace. With the window at (4, 24) and 300 by 200
// inside a 308 by 228 frame, a workspace of 800 by 600 gives a frame at (-4, -24) of 808 by 628,
// and layoutChildren then makes the window 800 by 600.
void MDIChild::adjustToFullscreen()
{
    if (!m_window || !m_workspace)
        return;
    const QPoint inside = m_window->pos();
    setGeometry(-inside.x(), -inside.y(), m_workspace->width() + width() - m_window->width(),
                m_workspace->height() + height() - m_window->height());
}

// Every call first drops the anchors and sets them again only if the frame ends at the right or
// bottom edge. In a workspace 800 wide, a frame 300 wide moved to x 493 ends at 793, 7 pixels
// short, so it lands at 500 and is anchored right; at exactly 10 pixels it would not snap. The
// right and bottom edges are tested last and so win over left and top.
void MDIChild::move(int x, int y)
{
    m_anchors = 0;
    if (m_window && m_workspace) {
        if (std::abs(x) < kSnap)
            x = 0;
        if (std::abs(y) < kSnap)
            y = 0;
        if (std::abs(m_workspace->width() - (x + width())) < kSnap) {
            x = m_workspace->width() - width();
            m_anchors |= AnchorRight;
        }
        if (std::abs(m_workspace->height() - (y + height())) < kSnap) {
            y = m_workspace->height() - height();
            m_anchors |= AnchorBottom;
        }
    }
    QFrame::move(x, y);
}

// Corners are tested before edges, since a corner point also satisfies the edge tests. In a 400 by
// 300 frame, (10, 290) is BottomLeft, (10, 150) is Left and (200, 150) is Move.
MDIChild::Mode MDIChild::modeAt(const QPoint& p) const
{
    const int w = width();
    const int h = height();
    if (p.y() <= kZone && p.x() <= kZone)
        return TopLeft;
    if (p.y() >= h - kZone && p.x() >= w - kZone)
        return BottomRight;
    if (p.y() >= h - kZone && p.x() <= kZone)
        return BottomLeft;
    if (p.y() <= kZone && p.x() >= w - kZone)
        return TopRight;
    if (p.y() <= kZone)
        return Top;
    if (p.y() >= h - kZone)
        return Bottom;
    if (p.x() <= kZone)
        return Left;
    if (p.x() >= w - kZone)
        return Right;
    return Move;
}

Qt::CursorShape MDIChild::cursorFor(Mode mode)
{
    switch (mode) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case BottomLeft:
    case TopRight:
        return Qt::SizeBDiagCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void MDIChild::setMode(Mode mode)
{
    m_mode = mode;
    setCursor(cursorFor(mode));
}

void MDIChild::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    activate();
    const QPoint p = event->position().toPoint();
    setMode(modeAt(p));
    m_buttonDown = true;
    // The two offsets hold the pointer's distance from the top left and the bottom right corner,
    // so dragTo can move either corner without the edge jumping to the pointer.
    m_moveOffset = p;
    m_inverseMoveOffset = rect().bottomRight() - p;
}

void MDIChild::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_buttonDown) {
        setMode(modeAt(event->position().toPoint()));
        return;
    }
    dragTo(event->globalPosition().toPoint());
}

// Works from the absolute pointer position and the side that stays put, so repeating a call with
// the same point changes nothing. Does nothing unless a drag has been started.
void MDIChild::dragTo(const QPoint& global)
{
    if (!m_buttonDown || !parentWidget())
        return;
    const QPoint g = parentWidget()->mapFromGlobal(global);
    // p is where the bottom right corner would go and pp where the top left would go, both in the
    // parent's coordinates.
    const QPoint p = g + m_inverseMoveOffset;
    const QPoint pp = g - m_moveOffset;
    const int fw = frameWidth();
    const int th = titleHeight();
    int mw = 0;
    int mh = 0;
    if (m_window) {
        mw = std::max(m_window->minimumWidth(), m_window->minimumSizeHint().width());
        mh = std::max(m_window->minimumHeight(), m_window->minimumSizeHint().height());
    }
    mw += 2 * fw + 4;
    mh += 2 * fw + th + 6;
    const QRect old = geometry();
    QSize mpsize(old.right() - pp.x() + 1, old.bottom() - pp.y() + 1);
    // The size is limited before the corner is derived from it, so a left or top drag stops
    // instead of pushing the opposite edge. With the right edge at 407 and pp at x 350 the width
    // would be 58; raised to a minimum of 128, it puts the left edge at 280.
    mpsize = mpsize.expandedTo(minimumSize()).expandedTo(QSize(mw, mh));
    const QPoint mp(old.right() - mpsize.width() + 1, old.bottom() - mpsize.height() + 1);
    QRect geometry;
    switch (m_mode) {
    case TopLeft:
        geometry = QRect(mp, old.bottomRight());
        break;
    case BottomRight:
        geometry = QRect(old.topLeft(), p);
        break;
    case BottomLeft:
        geometry = QRect(QPoint(mp.x(), old.top()), QPoint(old.right(), p.y()));
        break;
    case TopRight:
        geometry = QRect(QPoint(old.left(), mp.y()), QPoint(p.x(), old.bottom()));
        break;
    case Top:
        geometry = QRect(QPoint(old.left(), mp.y()), old.bottomRight());
        break;
    case Bottom:
        geometry = QRect(old.topLeft(), QPoint(old.right(), p.y()));
        break;
    case Left:
        geometry = QRect(QPoint(mp.x(), old.top()), old.bottomRight());
        break;
    case Right:
        geometry = QRect(old.topLeft(), QPoint(p.x(), old.bottom()));
        break;
    case Move:
        geometry = old.translated(pp - old.topLeft());
        break;
    case NoMode:
        return;
    }
    // setSize keeps the top left corner, so this limits drags of the right and bottom edges; left
    // and top were limited through mp.
    geometry.setSize(geometry.size().expandedTo(minimumSize()).expandedTo(QSize(mw, mh)));
    // A rectangle that leaves the workspace wholly is not applied.
    if (!geometry.intersects(parentWidget()->rect()))
        return;
    // The base move is called on purpose: this path neither snaps nor changes the anchors.
    if (m_mode == Move)
        QFrame::move(geometry.topLeft());
    else
        setGeometry(geometry);
}

// Releasing the button does not end a keyboard drag; keyPressEvent does that.
void MDIChild::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_keyboardMode)
        endDrag();
}

void MDIChild::endDrag()
{
    // Read before the flags are cleared: only a keyboard drag reported a grab, so only that one
    // reports its end.
    const bool grabbed = m_keyboardMode;
    m_buttonDown = false;
    m_keyboardMode = false;
    if (mouseGrabber() == this)
        releaseMouse();
    if (keyboardGrabber() == this)
        releaseKeyboard();
    if (m_workspace && grabbed)
        m_workspace->reportGrab(false);
}

void MDIChild::leaveEvent(QEvent*)
{
    if (!m_buttonDown)
        setCursor(Qt::ArrowCursor);
}

// Sets up the same state as a mouse press, so dragTo serves both. The point may lie outside the
// frame, as only its distance to the corners counts. With the mouse grabbed and tracking on, real
// mouse moves drag the frame too.
void MDIChild::startKeyboard(Mode mode, const QPoint& local)
{
    m_mode = mode;
    m_buttonDown = true;
    m_keyboardMode = true;
    m_moveOffset = local;
    m_inverseMoveOffset = rect().bottomRight() - local;
    m_keyPointer = mapToGlobal(local);
    // The cursor is set before the grab, because grabMouse is given the widget's current cursor.
    setCursor(cursorFor(mode == Move ? NoMode : mode));
    grabMouse(cursor());
    grabKeyboard();
    if (m_workspace)
        m_workspace->reportGrab(true);
}

void MDIChild::doMove()
{
    startKeyboard(Move, mapFromGlobal(QCursor::pos()));
}

// Starts from the corner of the quadrant the pointer is in: in a 400 by 300 frame, (250, 100)
// gives TopRight. Clearing the two flags lets the first arrow key of each direction choose the
// side again.
void MDIChild::doResize()
{
    const QPoint local = mapFromGlobal(QCursor::pos());
    const bool right = local.x() >= width() / 2;
    const bool below = local.y() >= height() / 2;
    Mode mode = right ? (below ? BottomRight : TopRight) : (below ? BottomLeft : TopLeft);
    m_horizontalFixed = false;
    m_verticalFixed = false;
    startKeyboard(mode, local);
}

// Arrow keys move a virtual pointer by 8 pixels, or by 1 with Control; Space, Return and Enter end
// the drag. Other keys are swallowed while the mode lasts.
void MDIChild::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyboardMode) {
        QFrame::keyPressEvent(event);
        return;
    }
    const int step = (event->modifiers() & Qt::ControlModifier) ? 1 : 8;
    const QRect desktop = screen() ? screen()->geometry() : QRect(0, 0, 32767, 32767);
    QPoint delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        delta = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        delta = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        delta = QPoint(0, step);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endDrag();
        return;
    default:
        return;
    }
    const bool horizontal = delta.x() != 0;
    // The first key of each direction during a resize picks the edge that moves.
    if (m_mode != Move) {
        // The first horizontal key picks the side it points to, so it enlarges the frame: Left
        // turns BottomRight into BottomLeft. Later keys keep that side, so the opposite key
        // shrinks it. Both corner offsets are kept, so no recalculation is needed.
        if (horizontal && !m_horizontalFixed) {
            m_horizontalFixed = true;
            if (delta.x() < 0)
                m_mode = m_mode == BottomRight ? BottomLeft : m_mode == TopRight ? TopLeft : m_mode;
            else
                m_mode = m_mode == BottomLeft ? BottomRight : m_mode == TopLeft ? TopRight : m_mode;
        } else if (!horizontal && !m_verticalFixed) {
            m_verticalFixed = true;
            if (delta.y() < 0)
                m_mode = m_mode == BottomLeft ? TopLeft : m_mode == BottomRight ? TopRight : m_mode;
            else
                m_mode = m_mode == TopLeft ? BottomLeft : m_mode == TopRight ? BottomRight : m_mode;
        }
        setCursor(cursorFor(m_mode));
        // A grab keeps the cursor it was given, so it is taken again to show the new shape.
        if (mouseGrabber() == this)
            grabMouse(cursor());
    }
    m_keyPointer += delta;
    const bool atEdge = (delta.x() < 0 && m_keyPointer.x() <= desktop.left()) ||
        (delta.x() > 0 && m_keyPointer.x() >= desktop.right()) ||
        (delta.y() < 0 && m_keyPointer.y() <= desktop.top()) || (delta.y() > 0 && m_keyPointer.y() >= desktop.bottom());
    if (atEdge) {
        bool grows = false;
        if (delta.x() < 0)
            grows = m_mode == TopLeft || m_mode == BottomLeft;
        else if (delta.x() > 0)
            grows = m_mode == TopRight || m_mode == BottomRight;
        else if (delta.y() < 0)
            grows = m_mode == TopLeft || m_mode == TopRight;
        else
            grows = m_mode == BottomLeft || m_mode == BottomRight;
        const int change = grows ? step : -step;
        if (horizontal) {
            m_moveOffset.rx() += change;
            m_inverseMoveOffset.rx() += change;
        } else {
            m_moveOffset.ry() += change;
            m_inverseMoveOffset.ry() += change;
        }
    }
    QCursor::setPos(m_keyPointer);
    if (m_workspace)
        m_workspace->reportPointer(m_keyPointer);
    dragTo(m_keyPointer);
}

// Returns false on every path, so the window and its widgets still receive each event.
bool MDIChild::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_workspace)
        return false;
    if (watched != m_window) {
        // A widget inside an inactive window: a click or the focus there activates it.
        if (!m_active && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
            activate();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        if (!m_active)
            activate();
        break;
    case QEvent::Resize:
        // Sizes set by layoutChildren match m_windowSize and are skipped; anything else is the
        // window resizing itself, and the frame follows. A window that becomes 300 by 200 gives a
        // 308 by 228 frame at frame width 2 and title height 18.
        if (m_window->size() != m_windowSize) {
            const int fw = frameWidth();
            resize(m_window->width() + 2 * fw + 4, m_window->height() + 2 * fw + titleHeight() + 6);
        }
        break;
    case QEvent::Show:
        if (!isVisibleTo(m_workspace) && !event->spontaneous())
            m_workspace->showWindow(m_window, false);
        break;
    case QEvent::ShowToParent:
        m_workspace->windowShownToParent(this);
        break;
    case QEvent::Hide:
    case QEvent::HideToParent:
        // Hiding the frame also sends Hide to the window, which then still counts as visible
        // relative to the frame. Only a window hidden by its own call passes this test.
        if (!m_window->isVisibleTo(this)) {
            deleteIcon();
            m_workspace->frameHidden(this);
            hide();
        }
        break;
    case QEvent::WindowTitleChange:
        m_titleBar->setText(m_window->windowTitle());
        if (m_icon)
            m_icon->setText(m_window->windowTitle());
        break;
    case QEvent::WindowIconChange: {
        const QPixmap pixmap = m_window->windowIcon().isNull() ? QPixmap() : m_window->windowIcon().pixmap(16, 16);
        m_titleBar->setIcon(pixmap);
        if (m_icon)
            m_icon->setIcon(pixmap);
        break;
    }
    default:
        break;
    }
    return false;
}

// m_windowObject is only compared, never dereferenced, because the removed child may already be
// partly destroyed.
void MDIChild::childEvent(QChildEvent* event)
{
    QFrame::childEvent(event);
    if (event->type() != QEvent::ChildRemoved || !m_windowObject || event->child() != m_windowObject)
        return;
    // The window was deleted or taken elsewhere: the frame goes with it.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_windowObject = nullptr;
    deleteIcon();
    if (m_workspace)
        m_workspace->frameLost(this);
    // Deferred because the removal is still in progress when this runs. The destructor will call
    // frameLost for this frame a second time.
    deleteLater();
}
