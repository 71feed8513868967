// ui/view/TirelView.cpp
// The scrolling view a document is painted into: paints, sizes and mouse to its device; scrolling keys and wheel.
#include "ui/view/TirelView.h"

#include "core/prefs/Prefs.h"
#include "layout/devices/OutputDevice.h"
#include "ui/dnd/DragStarters.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/view/LinkToolTip.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/Document.h"
#include "windows/documents/LinkFocusKeys.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The last link address shown in a tool tip, shared by every view.
QString& LastTipAddress()
{
    // Allocated once and not destroyed, so the reference stays valid even while other static
    // objects are torn down at exit.
    static QString* address = new QString;
    return *address;
}

Prefs* CurrentPrefs()
{
    // Null when there is no current registry, so callers test the result before reading a
    // preference.
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

}  // namespace

TirelView::TirelView(OutputDevice* device, QStackedWidget* stack, const char* name) : m_device(device), m_stack(stack)
{
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::NoFrame);
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button held too, for the link tips and the device's own handling
    // of the pointer.
    viewport()->setMouseTracking(true);
    // Focus given to the viewport lands on the view, whose key handlers and Tab handling expect to
    // hold it.
    viewport()->setFocusProxy(this);
    setFocusPolicy(Qt::WheelFocus);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    if (m_stack) {
        QWidget* shown = m_stack->currentWidget();
        // When the stack already shows a TirelView, the new view becomes a child of that view's
        // viewport and not a page of the stack; makeCurrent relies on this difference.
        if (auto* parentView = qobject_cast<TirelView*>(shown)) {
            // A frame's view lies inside the view of its frameset.
            setParent(parentView->viewport());
            move(0, 0);
            // setParent hides a widget, so it must be shown again explicitly.
            show();
        } else {
            m_stack->addWidget(this);
            m_stack->setCurrentWidget(this);
        }
    }
    if (MainWindow* main = MainWindow::instance())
        connect(main, &MainWindow::sigFullScreen, this, &TirelView::fullScreen);
    // Scrolling reaches the device through this signal: scrollContentsBy emits contentsMoving, and
    // contentsMoved passes the position on.
    connect(this, &TirelView::contentsMoving, this, &TirelView::contentsMoved);
    if (MainWindow* main = MainWindow::instance())
        connect(this, &TirelView::viewFrameSource, main, &MainWindow::frameSource);
}

TirelView::~TirelView()
{
    deleteMenus();
    // The tip's destructor removes its event filter from the viewport, so it is deleted here while
    // the viewport still exists, not left to the viewport's own clean-up of its children.
    delete m_linkTip;
}

Window* TirelView::coreWindow() const
{
    // Null when the device, its manager or the manager's window is absent; the document commands
    // below then do nothing.
    DocumentManager* manager = m_device ? m_device->GetDocumentManager() : nullptr;
    return manager ? manager->GetWindow() : nullptr;
}

int TirelView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int TirelView::contentsY() const
{
    return verticalScrollBar()->value();
}

int TirelView::visibleWidth() const
{
    return viewport()->width();
}

int TirelView::visibleHeight() const
{
    return viewport()->height();
}

QPoint TirelView::toContents(const QPoint& viewportPoint) const
{
    // Adds the scroll offset: with the view scrolled down by 300, viewport y 20 is contents y 320.
    // UpdateContents and linkAt go the other way.
    return viewportPoint + QPoint(contentsX(), contentsY());
}

// The scroll bars clamp values to their ranges, so callers may pass positions beyond either end.
// With a range of 0 to 600, asking for 700 scrolls to 600.
void TirelView::setContentsPos(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void TirelView::scrollBy(int dx, int dy)
{
    setContentsPos(contentsX() + dx, contentsY() + dy);
}

void TirelView::resizeContents(int width, int height)
{
    m_contentsWidth = std::max(0, width);
    m_contentsHeight = std::max(0, height);
    updateScrollBars();
}

// The range is what does not fit: contents 1000 high in a view of 400 give 0 to 600, and contents
// that fit give 0 to 0. It depends on both sizes, so it must be worked out again whenever either
// changes. A smaller range can pull the current position back, which then scrolls the view.
void TirelView::updateScrollBars()
{
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    horizontal->setRange(0, std::max(0, m_contentsWidth - visibleWidth()));
    horizontal->setPageStep(std::max(1, visibleWidth()));
    vertical->setRange(0, std::max(0, m_contentsHeight - visibleHeight()));
    vertical->setPageStep(std::max(1, visibleHeight()));
}

void TirelView::makeCurrent()
{
    // A view nested in another view's viewport is not a page of the stack, so indexOf gives -1 and
    // the stack is left as it is.
    if (m_stack && m_stack->currentWidget() != this && m_stack->indexOf(this) >= 0)
        m_stack->setCurrentWidget(this);
}

void TirelView::UpdateContents(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The rectangle comes in contents pixels and the viewport repaints in its own, so the scroll
    // offset is taken off.
    viewport()->update(QRect(x - contentsX(), y - contentsY(), width, height));
}

void TirelView::SetScrollBarsOn(bool vertical, bool horizontal)
{
    // Switching the vertical bar off also makes wheelEvent decline the wheel. The view can still
    // be scrolled from code and by the keys.
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    updateScrollBars();
}

// ---------------------------------------------------------------------------------------
// Painting, sizes, scrolling

void TirelView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    // Done before the device check, so a view without a device shows white and not leftover
    // pixels.
    painter.fillRect(exposed, Qt::white);
    if (!m_device)
        return;
    const int x = contentsX();
    const int y = contentsY();
    // The device draws in contents pixels and moves the painter back to the visible area.
    painter.translate(-x, -y);
    // The exposed rectangle is in viewport pixels, so the offset is added for the device, while
    // the translation above takes it off again on drawing. With a scroll of 300, exposed y 20 is
    // asked for as 320 and lands back at 20.
    m_device->Paint(&painter, exposed.x() + x, exposed.y() + y, exposed.width(), exposed.height());
}

void TirelView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The bar ranges depend on the viewport size, so they are brought up to date before the device
    // is told of the new size.
    updateScrollBars();
    if (m_device)
        m_device->OnResize(visibleWidth(), visibleHeight());
}

void TirelView::scrollContentsBy(int dx, int dy)
{
    // Moves the pixels already drawn, so only the uncovered strip needs painting. Child widgets of
    // the viewport, nested frame views among them, move along. The scroll bars already hold the
    // new position when this runs.
    viewport()->scroll(dx, dy);
    emit contentsMoving(contentsX(), contentsY());
}

void TirelView::contentsMoved(int x, int y)
{
    if (m_device)
        m_device->ContentsMoved(x, y);
}

void TirelView::fullScreen(bool on)
{
    if (on)
        showFullScreen();
    else
        showNormal();
}

// ---------------------------------------------------------------------------------------
// Keys and focus

void TirelView::keyPressEvent(QKeyEvent* event)
{
    // Control changes just the two page keys, which then scroll sideways by a viewport width.
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        slotStop();
        break;
    case Qt::Key_Backspace:
        slotPrevious();
        break;
    case Qt::Key_Home:
        setContentsPos(0, 0);
        break;
    case Qt::Key_End:
        // Contents shorter than the view give a negative position here, which the scroll bar
        // clamps to 0. Home and End both return to the left edge as well.
        setContentsPos(0, contentsHeight() - visibleHeight());
        break;
    case Qt::Key_Left:
        scrollBy(-kLineStep, 0);
        break;
    case Qt::Key_Right:
        scrollBy(kLineStep, 0);
        break;
    case Qt::Key_Up:
        scrollBy(0, -kLineStep);
        break;
    case Qt::Key_Down:
        scrollBy(0, kLineStep);
        break;
    case Qt::Key_PageUp:
        if (control)
            scrollBy(-visibleWidth(), 0);
        else
            scrollBy(0, -visibleHeight());
        break;
    case Qt::Key_PageDown:
        if (control)
            scrollBy(visibleWidth(), 0);
        else
            scrollBy(0, visibleHeight());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focused link is followed as a click follows it.
        if (m_device)
            LinkFocusKeys::FollowFocused(m_device->GetDocumentManager());
        break;
    default:
        break;
    }
    // Every key ends here: none goes on to the document window.
    event->accept();
}

void TirelView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
}

bool TirelView::focusNextPrevChild(bool next)
{
    QWidget* start = QApplication::focusWidget();
    // From the view itself Tab goes from link to link; without links (and from a form
    // control) it goes on to the next widget.
    if (start == this && m_device && LinkFocusKeys::MoveFocus(m_device->GetDocumentManager(), next))
        return true;
    // Walks the focus chain from the focused widget to the first one that is enabled, visible,
    // reachable by Tab and not a window. If that one is this view or lies inside it, it gets the
    // focus. If it lies outside, the loop ends and the base class decides. Coming back to the
    // start also ends the walk, so a chain with no candidate cannot loop forever.
    QWidget* candidate = start;
    while (candidate) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start)
            break;
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() && !candidate->isWindow() &&
            candidate->isVisible()) {
            if (candidate == this || isAncestorOf(candidate)) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
            break;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---------------------------------------------------------------------------------------
// Mouse

QString TirelView::linkAt(const QPoint& contentsPoint, bool withFragment)
{
    DocumentManager* manager = m_device ? m_device->GetDocumentManager() : nullptr;
    Document* document = manager ? manager->GetCurrentDoc() : nullptr;
    if (!document)
        return {};
    // The zoom is a percentage, kept at 1 or more because it is the divisor below.
    const int zoom = std::max(1, m_device->GetZoom());
    // The scroll offset is taken off and the zoom undone, as the document is asked in unzoomed
    // pixels relative to the visible area. At zoom 150, contents x 450 with a scroll of 150 gives
    // 300 * 100 / 150 = 200. The product is formed in long long so that it cannot overflow an int.
    const int x = static_cast<int>(static_cast<long long>(contentsPoint.x() - contentsX()) * 100 / zoom);
    const int y = static_cast<int>(static_cast<long long>(contentsPoint.y() - contentsY()) * 100 / zoom);
    const char* target = nullptr;
    int frameId = -1;
    const Url url = document->GetLinkAtPoint(x, y, &target, &frameId);
    if (url.IsEmpty())
        return {};
    // Pressing on a link asks for the address with its fragment, the tool tip for the one without.
    // The text is copied into the QString before the local url goes away, and a null name becomes
    // an empty string.
    const char* name = withFragment ? url.GetNameWithAnchor(1) : url.Name(1);
    return QString::fromLatin1(name ? name : "");
}

void TirelView::stopAutoScroll()
{
    if (m_autoScrollTimer)
        m_autoScrollTimer->stop();
}

void TirelView::mousePressEvent(QMouseEvent* event)
{
    stopAutoScroll();
    m_dragging = false;
    const QPoint point = toContents(event->position().toPoint());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->button() == Qt::LeftButton) {
        // A press on a link is held back: the link and position are remembered, and the device
        // hears nothing until the release or a drag settles what was meant. A press elsewhere goes
        // to the device at once.
        const QString link = linkAt(point, true);
        if (!link.isEmpty()) {
            // A click on a link reaches the document at the release; a move first drags it.
            m_dragPending = true;
            m_pressPosition = point;
            m_dragLink = link;
        } else if (m_device) {
            m_device->MouseDown(point.x(), point.y(), shift, control);
        }
    }
    if (event->button() == Qt::RightButton) {
        showContextMenu(point);
    } else if (event->button() == Qt::MiddleButton) {
        // The middle button opens a link in a new window.
        if (hitTest(event->position().toPoint()) & 1)
            slotOpenLinkDocumentNewWindow();
    }
}

void TirelView::mouseReleaseEvent(QMouseEvent* event)
{
    stopAutoScroll();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = toContents(event->position().toPoint());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // This release ends a link drag, so the device gets neither a press nor a release for it.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    if (!m_device)
        return;
    if (m_dragPending) {
        m_dragPending = false;
        // The press held back in mousePressEvent is delivered now, just ahead of the release, so
        // the device sees a complete click. Both carry the release position.
        m_device->MouseDown(point.x(), point.y(), shift, control);
    }
    m_device->MouseUp(point.x(), point.y(), shift, control);
}

void TirelView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = toContents(event->position().toPoint());
    if (m_dragPending) {
        // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and
        // 5 down counts as 11 and starts the drag. Shorter moves end at the return below and do
        // not reach the device.
        if ((point - m_pressPosition).manhattanLength() > QApplication::startDragDistance()) {
            // The link's address is dragged; the click is off, and the release of this press
            // belongs to the drag.
            m_dragPending = false;
            m_dragging = true;
            // Copied before the member is cleared. The state is settled before the drag starts, so
            // events handled while it runs find the press already turned into a drag.
            const QString link = m_dragLink;
            m_dragLink.clear();
            StartUrlListDrag(this, QStringList {link});
        }
        return;
    }
    const Prefs* prefs = CurrentPrefs();
    if (prefs && prefs->GetPopupLinkAddress()) {
        showLinkTip(point);
    } else if (m_linkTip) {
        // Once the preference is off, the tip object goes too; otherwise its event filter would
        // keep answering tool-tip requests with the old text.
        delete m_linkTip;
        m_linkTip = nullptr;
    }
    if (m_device)
        m_device->MouseMove(point.x(), point.y(), false, false);
    // A move with the left button held may have left the viewport; slotAutoScroll checks this and
    // stops by itself when it has not.
    if (event->buttons() & Qt::LeftButton)
        slotAutoScroll();
}

void TirelView::showLinkTip(const QPoint& contentsPoint)
{
    const QString address = linkAt(contentsPoint, false);
    QString& last = LastTipAddress();
    if (address.isEmpty()) {
        // Forgetting the address lets a return to the same link set a fresh rectangle at the new
        // pointer position.
        last.clear();
        return;
    }
    // While the pointer stays on one link the first rectangle is kept and does not follow each
    // move.
    if (address == last && m_linkTip)
        return;
    last = address;
    if (!m_linkTip)
        m_linkTip = new LinkToolTip(viewport());
    const int textWidth = viewport()->fontMetrics().horizontalAdvance(address);
    const QPoint view = contentsPoint - QPoint(contentsX(), contentsY());
    // The rectangle is in viewport coordinates, which the tip compares with the position of the
    // tool-tip request. For a pointer at 100, 50 it starts at 100, 45, is as wide as the address
    // text and 30 pixels high.
    m_linkTip->setTip(address, QRect(view.x(), view.y() - 5, textWidth, 30));
}

void TirelView::wheelEvent(QWheelEvent* event)
{
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        // An ignored wheel event goes on to the parent widget, so a frame without a vertical bar
        // leaves the wheel to the view around it.
        event->ignore();
        return;
    }
    // The sign of the delta picks the direction and its size is not used, so one event moves one
    // line step.
    scrollBy(0, event->angleDelta().y() > 0 ? -kLineStep : kLineStep);
    event->accept();
}

void TirelView::slotAutoScroll()
{
    // The pointer is read from the cursor, because the timer calls this slot without a mouse event
    // to take a position from.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const int dy = pointer.y() > visibleHeight() ? kLineStep : pointer.y() < 0 ? -kLineStep : 0;
    const int dx = pointer.x() > visibleWidth() ? kLineStep : pointer.x() < 0 ? -kLineStep : 0;
    // With the pointer back inside the viewport there is nothing to scroll, and the timer is not
    // started again.
    if (dx == 0 && dy == 0) {
        stopAutoScroll();
        return;
    }
    scrollBy(dx, dy);
    if (m_device) {
        // Converted after the scroll, so the device gets the contents point now under the pointer
        // and can follow it while the mouse itself rests.
        const QPoint point = toContents(pointer);
        m_device->MouseMove(point.x(), point.y(), false, false);
    }
    if (!m_autoScrollTimer) {
        m_autoScrollTimer = new QTimer(this);
        // Each run starts the next one, so scrolling goes on while the pointer stays outside. A
        // mouse move in between restarts the wait and does not add a second timer; a press or a
        // release stops it.
        m_autoScrollTimer->setSingleShot(true);
        connect(m_autoScrollTimer, &QTimer::timeout, this, &TirelView::slotAutoScroll);
    }
    m_autoScrollTimer->start(kAutoScrollMilliseconds);
}

// ---------------------------------------------------------------------------------------
// Document commands

void TirelView::slotPrevious()
{
    if (Window* window = coreWindow())
        window->Back();
}

void TirelView::slotNext()
{
    if (Window* window = coreWindow())
        window->Forward();
}

void TirelView::slotReload()
{
    if (Window* window = coreWindow())
        window->Reload();
}

void TirelView::slotStop()
{
    if (Window* window = coreWindow())
        window->Stop();
}

void TirelView::slotHome()
{
    Window* window = coreWindow();
    const Prefs* prefs = CurrentPrefs();
    // The home address can be null, in which case the command does nothing.
    if (window && prefs && prefs->GetHomeURL())
        window->OpenUrlText(prefs->GetHomeURL(), false, 0);
}

void TirelView::slotCopy()
{
    if (m_device)
        m_device->CopySelection();
}

void TirelView::copy()
{
    slotCopy();
}

void TirelView::slotDuplicateWindow()
{
    if (Window* window = coreWindow())
        window->Duplicate();
}

void TirelView::slotClose()
{
    // Closes the main window's active document window, which need not be the one holding this
    // view.
    MainWindow* main = MainWindow::instance();
    if (DocumentWindow* active = main ? main->activeDocumentWindow() : nullptr)
        active->close();
}

void TirelView::slotCopyDocumentAddress()
{
    MainWindow* main = MainWindow::instance();
    DocumentWindow* active = main ? main->activeDocumentWindow() : nullptr;
    // The active document window comes first; this view's own window is used only when none is
    // active. If the active one has no core window, nothing is copied.
    Window* window = active ? active->coreWindow() : coreWindow();
    Document* document = window ? window->GetCurrentDoc() : nullptr;
    if (!document)
        return;
    const char* name = document->GetURL().Name(1);
    // A missing or empty address leaves the clipboard's present contents alone.
    if (name && *name && QApplication::clipboard())
        QApplication::clipboard()->setText(QString::fromLatin1(name));
}
