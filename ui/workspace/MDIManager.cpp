// ui/workspace/MDIManager.cpp
// The multiple-document workspace of the main window: adopts, activates, maximizes, arranges and closes its windows.
#include "ui/workspace/MDIManager.h"

#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIChildTitleBar.h"
#include "ui/workspace/MdiToolButtonBar.h"
#include "ui/workspace/WorkspaceOutline.h"
#include "ui/workspace/WorkspaceWindow.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// One refit of the maximized window is scheduled at a time, for every workspace.
bool g_delayedResizePending = false;

// In milliseconds. setAnimateInterval keeps the interval at or below this bound and animate caps
// its elapsed time with the same value, so a capped time can still reach the interval and end the
// animation loop.
constexpr int kLongestAnimation = 500;

}  // namespace

// Child events for the outline and the menu are handled later by wrapChild, which leaves both
// alone: the outline by comparing it with m_outline, the menu because a QMenu is a window of its
// own.
MDIManager::MDIManager(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_outline = new WorkspaceOutline(this);
    m_operationMenu = buildMenu();
    connect(m_operationMenu, &QMenu::aboutToShow, this, &MDIManager::operationMenuAboutToShow);
    // Each item carries its id as the action's data. The separator has none, which reads as 0 and
    // matches no case in actOn.
    connect(m_operationMenu, &QMenu::triggered, this,
            [this](QAction* action) { operationMenuActivated(action->data().toInt()); });
    struct Binding {
        QKeySequence keys;
        void (MDIManager::*slot)();
    };
    // Qt reports Shift+Tab as Key_Backtab, so the backward bindings name that key together with
    // Shift, while the forward ones use Key_Tab.
    const Binding bindings[] = {
        {QKeySequence(Qt::ALT | Qt::Key_Minus), &MDIManager::showOperationMenu},
        {QKeySequence(Qt::ALT | Qt::Key_F6), &MDIManager::activateNextWindow},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), &MDIManager::activateNextWindow},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Tab), &MDIManager::activateNextWindow},
        {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F6), &MDIManager::activatePreviousWindow},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), &MDIManager::activatePreviousWindow},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Backtab), &MDIManager::activatePreviousWindow},
    };
    // Window-wide: the keys work wherever the focus is in the top-level window.
    for (const Binding& binding : bindings) {
        auto* shortcut = new QShortcut(binding.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, binding.slot);
    }
    // Alt+W closes the active window. As a shortcut it would be ambiguous with the menu bar's
    // "&Window" mnemonic (Qt then gives each press to one of them in turn), so the key is taken
    // before the shortcuts are matched.
    qApp->installEventFilter(this);
}

MDIManager::~MDIManager()
{
    // The frames go with the children after this body: none of them may call back here.
    for (const QPointer<MDIChild>& frame : std::as_const(m_windows)) {
        if (frame)
            frame->detachWorkspace();
    }
    for (const QPointer<MDIChild>& frame : std::as_const(m_pending)) {
        if (frame)
            frame->detachWorkspace();
    }
    // Catches frames that are in neither list but are still children, such as one that closeFrame
    // has taken out of m_windows while its window waits to be deleted.
    for (MDIChild* frame : findChildren<MDIChild*>(Qt::FindDirectChildrenOnly))
        frame->detachWorkspace();
    // Both were created with the menu bar as parent, so they do not go with the children of the
    // workspace and have to be deleted here.
    delete m_controls;
    delete m_iconItem;
    // The timer dies with its receiver, so delayedResize would not run to clear the shared flag.
    // Left set, it would keep every other workspace from scheduling a refit.
    if (m_refitScheduled)
        g_delayedResizePending = false;
}

// Builds the shared operation menu and also each menu handed out by createActionMenu. The handlers
// tell the items apart by the id in their data, not by text or position, so the texts may be
// translated freely.
QMenu* MDIManager::buildMenu()
{
    auto* menu = new QMenu(this);
    // The order must follow the item ids: the loop reads texts[id - 1], so ItemRestore has to be 1
    // and the ids up to ItemMaximize have to be consecutive.
    const char* texts[] = {QT_TR_NOOP("&Restore"), QT_TR_NOOP("&Move"), QT_TR_NOOP("&Size"), QT_TR_NOOP("Mi&nimize"),
                           QT_TR_NOOP("Ma&ximize")};
    for (int id = ItemRestore; id <= ItemMaximize; ++id)
        menu->addAction(tr(texts[id - 1]))->setData(id);
    menu->addSeparator();
    // The text names the main window's Close key; the key itself is bound there.
    menu->addAction(tr("Close") + QLatin1Char('\t') +
                    QKeySequence(Qt::CTRL | Qt::Key_W).toString(QKeySequence::NativeText))
        ->setData(static_cast<int>(ItemClose));
    return menu;
}

// The frame is only parked in m_pending, hidden. It becomes a listed window when adopt runs,
// through adoptWindow or once windowShownToParent reports it; until then frameOf and the window
// lists do not know it.
void MDIManager::addWindow(WorkspaceWindow* window)
{
    auto* frame = new MDIChild(window, this);
    frame->hide();
    m_pending.append(frame);
}

// A widget created directly in the workspace gets its frame here. Both events can arrive for the
// same child; whichever comes second finds it already wrapped, because wrapChild checks the
// parent, the pending frames and the listed ones.
void MDIManager::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    QObject* child = event->child();
    if (event->type() == QEvent::ChildAdded && child->isWidgetType()) {
        // Still being made: looked at once its maker is done.
        QPointer<QWidget> guarded = static_cast<QWidget*>(child);
        QMetaObject::invokeMethod(
            this,
            [this, guarded] {
                if (guarded)
                    wrapChild(guarded);
            },
            Qt::QueuedConnection);
    } else if (event->type() == QEvent::ChildPolished && child->isWidgetType()) {
        wrapChild(static_cast<QWidget*>(child));
    }
}

// Gives a plain child widget a pending frame. The tests at the top pick out what belongs to the
// workspace itself: the outline, frames, minimized icons, widgets marked by property, and
// top-level windows such as menus. Without them these parts would be framed as documents.
void MDIManager::wrapChild(QWidget* widget)
{
    if (widget->parentWidget() != this || widget->isWindow() || widget == m_outline ||
        qobject_cast<MDIChild*>(widget) || widget->property("tirelWorkspacePart").toBool() ||
        m_icons.contains(QPointer<QWidget>(widget)) || frameOf(widget))
        return;
    for (const QPointer<MDIChild>& frame : std::as_const(m_pending)) {
        if (frame && frame->windowWidget() == widget)
            return;
    }
    // The frame takes it over hidden; a showing under way ends in the frame's adoption.
    auto* frame = new MDIChild(widget, this);
    frame->hide();
    m_pending.append(frame);
}

void MDIManager::adoptWindow(QWidget* window)
{
    for (const QPointer<MDIChild>& frame : std::as_const(m_pending)) {
        if (frame && frame->windowWidget() == window) {
            adopt(frame);
            return;
        }
    }
}

// Decides what a show means for a frame: a pending one is adopted, and a listed one, closed
// earlier but kept, comes back through showWindow and so follows the current maximized state.
void MDIManager::windowShownToParent(MDIChild* frame)
{
    // adopt shows the window and the frame itself; without this test those shows would come back
    // here and be handled as separate requests.
    if (m_adopting)
        return;
    if (m_pending.contains(frame)) {
        adopt(frame);
        return;
    }
    if (m_windows.contains(frame) && frame->windowWidget())
        showWindow(frame->windowWidget(), false);
}

// Turns a pending frame into a listed window: show and fit it, place it, then tile, maximize or
// activate. The frame must be in m_windows before that last step, since activateWindow and
// maximizeWindow find it through frameOf.
void MDIManager::adopt(MDIChild* frame)
{
    // Taken out of the pending list before anything is shown, so a nested call cannot adopt the
    // same frame a second time.
    m_pending.removeAll(frame);
    m_pending.removeIf([](const QPointer<MDIChild>& f) { return f.isNull(); });
    QWidget* window = frame->windowWidget();
    if (!window)
        return;
    m_adopting = true;
    window->show();
    // The window is fully built now: the frame takes its size, caption and icon again.
    frame->fitToWindow();
    frame->titleBar()->setText(window->windowTitle());
    if (!window->windowIcon().isNull())
        frame->titleBar()->setIcon(window->windowIcon().pixmap(16, 16));
    connect(frame, &MDIChild::popupOperationMenu, this, &MDIManager::popupOperationMenu);
    connect(frame, &MDIChild::showOperationMenu, this, &MDIManager::showOperationMenu);
    m_windows.append(frame);
    place(frame);
    if (m_openInBackground)
        frame->lower();
    else
        frame->internalRaise();
    m_outline->raise();
    frame->show();
    m_adopting = false;
    // Stored once the frame has its place and before any tiling or maximizing, so there is a
    // normal geometry to go back to.
    frame->storeNormalGeometry();
    // Automatic tiling wins over maximizing the first window. The second case needs this frame to
    // be the sole one listed; it is already counted because it was appended above.
    if (m_automaticTile) {
        activateWindow(window);
        tileVertical();
    } else if (m_maximizeFirstWindow && frameList().size() == 1) {
        maximizeWindow(window, true);
    } else {
        activateWindow(window);
    }
}

// Steps a shared point by 20 right and 40 down for each new frame and wraps an axis once it passes
// half the workspace. From (0, 0) in an 800 x 600 workspace, small frames land at (20, 40), (40,
// 80) and so on to (140, 280); the eighth would be at y = 320, past 300, so it goes to (160, 20).
void MDIManager::place(MDIChild* frame)
{
    const QRect r = rect();
    m_placementPoint.setX(std::max(m_placementPoint.x(), r.left()) + 20);
    m_placementPoint.setY(std::max(m_placementPoint.y(), r.top()) + 40);
    if (m_placementPoint.x() > r.width() / 2)
        m_placementPoint.setX(r.left() + 20);
    if (m_placementPoint.y() > r.height() / 2)
        m_placementPoint.setY(r.top() + 20);
    int x = m_placementPoint.x();
    int y = m_placementPoint.y();
    // A frame that would stick out is pushed back to the edge, but not past 0, so one larger than
    // the workspace starts at the left. With a width of 800, a 700 wide frame meant for x = 120
    // goes to 799 - 700 = 99, and the next column starts afresh.
    if (x + frame->width() > r.right()) {
        x = std::max(0, r.right() - frame->width());
        m_placementPoint.setX(r.left());
    }
    if (y + frame->height() > r.bottom()) {
        y = std::max(0, r.bottom() - frame->height());
        m_placementPoint.setY(r.top());
    }
    frame->move(x, y);
    // Anchors make resizeEvent hold a frame to the bottom or right edge; a newly placed one starts
    // free of them.
    frame->clearAnchors();
}

// Frames in the returned list have a window, so callers use windowWidget() without a test. It is a
// copy, which lets them change m_windows while they walk it.
QList<MDIChild*> MDIManager::frameList() const
{
    QList<MDIChild*> list;
    for (const QPointer<MDIChild>& frame : m_windows) {
        if (frame && frame->windowWidget())
            list.append(frame);
    }
    return list;
}

MDIChild* MDIManager::frameOf(const QWidget* window) const
{
    if (!window)
        return nullptr;
    for (MDIChild* frame : frameList()) {
        if (frame->windowWidget() == window)
            return frame;
    }
    return nullptr;
}

QWidget* MDIManager::activeWindow() const
{
    return m_active ? m_active->windowWidget() : nullptr;
}

// isHidden() is true for a window hidden itself, not for one whose frame is hidden, so minimized
// windows are listed and closed but kept ones are not.
QList<QWidget*> MDIManager::windowList() const
{
    QList<QWidget*> list;
    for (MDIChild* frame : frameList()) {
        if (!frame->windowWidget()->isHidden())
            list.append(frame->windowWidget());
    }
    return list;
}

QList<QWidget*> MDIManager::icons() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& icon : m_icons) {
        if (icon)
            list.append(icon);
    }
    return list;
}

// Combines Active with exactly one of Minimized, Maximized and Normal, or returns 0 for an unknown
// window. Being minimized means having an icon in m_icons, and it is tested first: while
// minimizeWindow works on the maximized frame, both conditions hold for a moment.
int MDIManager::windowState(const QWidget* window) const
{
    MDIChild* frame = frameOf(window);
    if (!frame)
        return 0;
    int state = frame == m_active ? Active : 0;
    if (frame->existingIcon() && m_icons.contains(frame->existingIcon()))
        state |= Minimized;
    else if (frame == m_maximized)
        state |= Maximized;
    else
        state |= Normal;
    return state;
}

// Two thirds of the screen in each direction: 1920 x 1080 gives 1280 x 720. Without a screen the
// size is taken from 800 x 600.
QSize MDIManager::sizeHint() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize desktop = shown ? shown->geometry().size() : QSize(800, 600);
    return desktop * 2 / 3;
}

void MDIManager::setBackground(const QBrush& brush)
{
    m_background = brush;
    update();
}

void MDIManager::paintEvent(QPaintEvent*)
{
    if (m_background.style() == Qt::NoBrush)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void MDIManager::setAnimateInterval(int milliseconds)
{
    // The lower bound of 1 matters because animate divides by the interval.
    m_animateInterval = std::clamp(milliseconds, 1, kLongestAnimation);
}

void MDIManager::setVisibleIcons(bool on)
{
    m_visibleIcons = on;
    for (QWidget* icon : icons())
        icon->setVisible(on);
}

QList<MDIChild*> MDIManager::visibleFrames() const
{
    QList<MDIChild*> list;
    for (MDIChild* frame : frameList()) {
        if (!(windowState(frame->windowWidget()) & Minimized) && !frame->windowWidget()->isHidden())
            list.append(frame);
    }
    return list;
}

// Picks the window that takes over when this one goes. In opening order the one before is
// preferred, otherwise the one after: of A, B and C, losing B gives A and losing A gives B. A lone
// frame has no neighbour.
MDIChild* MDIManager::neighbourOf(MDIChild* frame, bool visibleOnly) const
{
    // A window hidden inside its frame (closed but kept) is never a neighbour; the frame
    // itself counts even when its window is already gone.
    QList<MDIChild*> list;
    for (const QPointer<MDIChild>& candidate : m_windows) {
        if (!candidate)
            continue;
        if (candidate == frame)
            list.append(candidate);
        else if (candidate->windowWidget() && !candidate->windowWidget()->isHidden() &&
                 (!visibleOnly || !(windowState(candidate->windowWidget()) & Minimized)))
            list.append(candidate);
    }
    const int index = static_cast<int>(list.indexOf(frame));
    if (index < 0)
        return nullptr;
    if (index > 0)
        return list[index - 1];
    return index + 1 < list.size() ? list[index + 1] : nullptr;
}

// Central point for changing the active window. It marks the frames, records m_active, keeps the
// workspace maximized if it was, raises the frame and reports it. A window that is already active
// causes no more than a signal, and that only on request.
void MDIManager::activateWindow(QWidget* window, bool notifyIfActive)
{
    // In background mode the window is reported with true as the second argument, while m_active
    // and the stacking stay as they are.
    if (m_openInBackground) {
        emit windowActivated(window, true);
        return;
    }
    // Nothing can be activated sensibly before the workspace is on screen; the wish is kept and
    // showEvent carries it out.
    if (!isVisible()) {
        m_becomeActive = window;
        return;
    }
    MDIChild* frame = frameOf(window);
    if (frame && frame == m_active) {
        if (notifyIfActive)
            emit windowActivated(window, false);
        return;
    }
    for (MDIChild* each : frameList())
        each->setActive(each == frame);
    if (!frame)
        return;
    // Set before maximizeWindow is called, because that function ends by activating the same
    // window. The nested call then finds the frame already active and returns, where it would
    // otherwise recurse.
    m_active = frame;
    if (m_maximized && m_maximized != frame) {
        // A window that stays on top may be active above the maximized one without taking over its
        // place; other windows are maximized in turn.
        if (!frame->staysOnTop())
            maximizeWindow(window, true);
    } else if (!(windowState(window) & Minimized)) {
        frame->show();
    }
    // The calls above can emit windowActivated, and a slot may have closed the window by now.
    if (!m_active)
        return;
    m_active->internalRaise();
    m_outline->raise();
    emit windowActivated(window, false);
}

// Installed on the application, so it sees the events of every object and must pass on whatever is
// not exactly Alt+W for a widget in this top-level window. An open popup keeps the key for its own
// mnemonics.
bool MDIManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() != Qt::Key_W || key->modifiers() != Qt::AltModifier || !widget || widget->window() != window() ||
        QApplication::activePopupWidget())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed: the key goes on as a key press to the focus widget, not to a shortcut.
        event->accept();
        return true;
    }
    // Handled on the key press that follows the claimed override. Returning true ends the event
    // here, so the focus widget does not get the key as input.
    closeActiveWindow();
    return true;
}

// Keeps Tab from wandering into frames covered by the maximized one. While the maximized frame is
// active, the focus chain is walked from the current widget and widgets of other frames are passed
// over.
bool MDIManager::focusNextPrevChild(bool next)
{
    MDIChild* maximized = m_maximized.data();
    if (!maximized || maximized != m_active.data())
        return QWidget::focusNextPrevChild(next);
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return QWidget::focusNextPrevChild(next);
    for (QWidget* candidate = next ? start->nextInFocusChain() : start->previousInFocusChain();
         candidate && candidate != start;
         candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        // A widget with a focus proxy is skipped because it would hand the focus on to another
        // widget, which is judged by itself when the walk comes to it.
        if (!(candidate->focusPolicy() & Qt::TabFocus) || candidate->focusProxy() || !candidate->isVisible() ||
            !candidate->isEnabled())
            continue;
        // Accepts a widget inside the maximized frame or one outside the workspace, such as a
        // toolbar field, so Tab can still leave the workspace. If the walk comes round to its
        // start without a match, the focus stays put and false is returned.
        if (maximized->isAncestorOf(candidate) || !isAncestorOf(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// isVisible() is already true when Qt sends the show event, so an activation put off by
// activateWindow goes through now. Without such a wish the first listed window becomes active,
// provided none is yet.
void MDIManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_becomeActive) {
        activateWindow(m_becomeActive);
    } else if (!m_active && !frameList().isEmpty()) {
        activateWindow(frameList().first()->windowWidget());
    }
}

// Puts the icon in place first, then hides the frame and passes the activation on. The restore
// state set on the way tells raiseWindow later whether to bring the window back normal or
// maximized.
void MDIManager::minimizeWindow(QWidget* window, bool noAnimation)
{
    MDIChild* frame = frameOf(window);
    if (!frame)
        return;
    // The animation processes events, during which the frame can be destroyed; the guard is tested
    // after each step that may animate.
    QPointer<MDIChild> guard(frame);
    if (frame != m_maximized) {
        // A window that is already minimized keeps its stored geometry and restore state.
        // Overwriting them would make one that had been maximized come back in normal size. The
        // maximized branch stores no geometry either, since the frame then has the size of the
        // workspace.
        if (!(windowState(window) & Minimized)) {
            frame->storeNormalGeometry();
            frame->setRestoreState(Normal);
        }
        minimizeChild(frame, noAnimation);
    } else {
        minimizeChild(frame, noAnimation);
        if (!guard)
            return;
        frame->setRestoreState(Maximized);
        hideMaximizeControls();
        m_maximized = nullptr;
    }
    if (!guard)
        return;
    // Other icons are not candidates here, so minimizing one window does not bring an already
    // minimized one forward.
    MDIChild* neighbour = neighbourOf(frame, true);
    frame->hide();
    // During minimizeAllWindows the next window is about to be minimized as well; activating it in
    // between would be wasted, and the caller settles the end state.
    if (m_arranging)
        return;
    if (frame == m_active && neighbour) {
        activateWindow(neighbour->windowWidget());
    } else if (!neighbour && !m_visibleIcons) {
        // With icons shown, the last minimized window stays active as an icon. Without them
        // nothing is left on screen, which is reported as an empty workspace.
        m_active = nullptr;
        emit empty();
    }
}

void MDIManager::minimizeChild(MDIChild* frame, bool noAnimation)
{
    if (frame->existingIcon() && m_icons.contains(frame->existingIcon()))
        return;
    QWidget* icon = frame->iconWidget();
    QPointer<MDIChild> guard(frame);
    // Listed before it is reparented, so that wrapChild recognizes the new child as an icon and
    // does not put a frame around it. From this line on, windowState reports the window as
    // minimized.
    m_icons.append(icon);
    if (icon->parentWidget() != this)
        icon->setParent(this);
    icon->resize(icon->sizeHint().isValid() ? icon->size() : icon->size());
    insertIcon(icon);
    if (m_animation && !noAnimation) {
        // With icons switched off the outline shrinks towards a point just below the bottom left
        // corner instead of to a visible icon.
        const QRect to = m_visibleIcons ? icon->geometry() : QRect(QPoint(0, height()), icon->size());
        animateFrame(frame, frame->geometry(), to);
        if (!guard)
            return;
    }
    if (m_visibleIcons && isVisibleTo(parentWidget() ? parentWidget() : this)) {
        icon->lower();
        icon->show();
    } else {
        icon->hide();
    }
}

// Looks for a free slot starting at the bottom left, going right along a row and then up. In a 300
// x 300 workspace with 100 x 24 icons at (0, 276) and (100, 276), the candidate moves from x = 0
// to 100 to 200, and the next pass finds it clear of the first icon.
void MDIManager::insertIcon(QWidget* icon)
{
    QList<QWidget*> others = icons();
    others.removeAll(icon);
    auto byPosition = [](QWidget* a, QWidget* b) {
        if (a->y() != b->y())
            return a->y() > b->y();
        return a->x() < b->x();
    };
    std::sort(others.begin(), others.end(), byPosition);
    QRect candidate(QPoint(0, height() - icon->height()), icon->size());
    bool found = others.isEmpty();
    // The bound ends the search if no pass finds a slot; the icon then keeps the geometry it has.
    for (int pass = 0; pass < 10000 && !found; ++pass) {
        for (QWidget* other : others) {
            if (!candidate.intersects(other->geometry())) {
                found = true;
                break;
            }
            if (other->x() + other->width() + candidate.width() > width())
                candidate.moveTo(0, candidate.y() - other->height());
            else
                candidate.translate(candidate.width(), 0);
        }
    }
    if (found)
        icon->setGeometry(candidate);
    others.append(icon);
    std::sort(others.begin(), others.end(), byPosition);
    // Rebuilt in screen order, from the bottom row up and left to right, so layoutIcons can later
    // walk the list and keep the icons in the order the user sees.
    m_icons.clear();
    for (QWidget* each : others)
        m_icons.append(each);
}

// Lays the icons out in rows from the bottom and returns the top of the highest row, or the full
// height without icons. Four 100 x 24 icons in a 300 x 300 workspace fill y = 276 with three, the
// fourth goes to (0, 252), and 252 is returned.
int MDIManager::layoutIcons()
{
    int x = 0;
    int y = height();
    int top = height();
    for (QWidget* icon : icons()) {
        // The test on x lets an icon wider than the workspace take the start of its row, where it
        // would otherwise leave an empty row below it.
        if (x > 0 && x + icon->width() > width()) {
            y -= icon->height();
            x = 0;
        }
        icon->move(x, y - icon->height());
        top = y - icon->height();
        x = icon->geometry().right() + 1;
    }
    return top;
}

// Rebuilds the list in window order, which closes the gaps left by restored windows. An icon
// counts when its frame is hidden but the window inside is not, which tells a minimized window
// from one that was closed and kept.
void MDIManager::arrangeIcons()
{
    m_icons.clear();
    for (MDIChild* frame : frameList()) {
        QWidget* icon = frame->existingIcon();
        if (icon && icon->parentWidget() == this && frame->isHidden() && !frame->windowWidget()->isHidden())
            m_icons.append(icon);
    }
    layoutIcons();
}

// Taking the icon out of m_icons is what ends the minimized state for windowState; hiding the icon
// is left to the caller. A null argument is allowed and just sweeps out entries whose icon is
// gone.
void MDIManager::forgetIcon(QWidget* icon)
{
    m_icons.removeAll(icon);
    m_icons.removeIf([](const QPointer<QWidget>& each) { return each.isNull(); });
}

// Runs the outline to the target and removes the icon of a minimized window, with or without
// animation. The frame itself is not moved; the caller does that afterwards, once it has checked
// that the frame still exists.
void MDIManager::animateRestore(MDIChild* frame, const QRect& target, bool noAnimation)
{
    const bool minimized = windowState(frame->windowWidget()) & Minimized;
    QWidget* icon = minimized ? frame->existingIcon() : nullptr;
    if (m_animation && !noAnimation) {
        QRect from;
        if (icon) {
            from = m_visibleIcons ? icon->geometry() : QRect(QPoint(0, height()), icon->size());
            icon->hide();
            forgetIcon(icon);
        } else if (m_maximized && m_maximized != frame && m_animateFromCenter) {
            // A window that replaces the maximized one grows from a 196 x 100 rectangle around the
            // middle of the target: for a centre at (400, 300) it starts at (302, 250).
            from = QRect(target.center() - QPoint(98, 50), QSize(196, 100));
        } else {
            from = frame->geometry();
        }
        animateFrame(frame, from, target);
    } else if (icon) {
        forgetIcon(icon);
        icon->hide();
    }
}

void MDIManager::normalizeWindow(QWidget* window, bool noAnimation)
{
    MDIChild* frame = frameOf(window);
    if (!frame)
        return;
    QPointer<MDIChild> guard(frame);
    // Read before animateRestore, which drops the icon; afterwards windowState would no longer say
    // that the window was minimized.
    const bool wasMinimized = windowState(window) & Minimized;
    if (frame == m_maximized) {
        animateRestore(frame, frame->normalGeometry(), noAnimation);
        if (!guard)
            return;
        frame->restoreNormalGeometry();
        m_maximized = nullptr;
    } else if (wasMinimized) {
        animateRestore(frame, frame->normalGeometry(), noAnimation);
        if (!guard)
            return;
        frame->restoreNormalGeometry();
        frame->show();
    } else {
        frame->show();
    }
    if (!m_maximized)
        hideMaximizeControls();
    // While another window stays maximized, activating this one would maximize it too, because
    // activateWindow keeps the workspace maximized. It is therefore left normal and inactive
    // unless it stays on top.
    if (m_maximized && !frame->staysOnTop())
        return;
    if (!m_arranging)
        activateWindow(window, wasMinimized);
}

// Makes the window fill the workspace and sends the previously maximized one back to normal or to
// an icon. A second call for the maximized window just activates it and reports that.
void MDIManager::maximizeWindow(QWidget* window, bool noAnimation)
{
    if (m_openInBackground) {
        emit windowActivated(window, true);
        return;
    }
    MDIChild* frame = frameOf(window);
    if (!frame)
        return;
    if (frame == m_maximized) {
        activateWindow(window, true);
        return;
    }
    QPointer<MDIChild> guard(frame);
    const bool wasMinimized = windowState(window) & Minimized;
    // A minimized window keeps the normal geometry saved earlier; the hidden frame is not measured
    // again.
    if (!wasMinimized)
        frame->storeNormalGeometry();
    // The height is needed for the animation's target, which leaves one row of icons free. An icon
    // fetched just for that is deleted again, while a minimized window still needs its icon as the
    // start of the animation.
    const int iconHeight = frame->iconWidget()->height();
    if (!wasMinimized)
        frame->deleteIcon();
    animateRestore(frame, QRect(0, 0, width(), height() - iconHeight), noAnimation);
    if (!guard)
        return;
    if (QWidget* icon = frame->existingIcon()) {
        forgetIcon(icon);
        icon->hide();
    }
    frame->adjustToFullscreen();
    frame->show();
    frame->internalRaise();
    frame->adjustToFullscreen();
    m_outline->raise();
    // Read after the animation, because the events processed there can change which frame is
    // maximized.
    MDIChild* previous = m_maximized;
    if (previous && previous != frame) {
        if (m_autoMinimize) {
            minimizeChild(previous, true);
            // Set after minimizeChild, so that raiseWindow brings this window back maximized and
            // not in normal size.
            previous->setRestoreState(Maximized);
            previous->hide();
        } else {
            previous->restoreNormalGeometry();
        }
    }
    // Has to come before activateWindow. With the old value still in place, that function would
    // see a different maximized frame and call maximizeWindow for this window again.
    m_maximized = frame;
    activateWindow(window, wasMinimized);
    // Comes after the activation because the icon in the menu bar is taken from the active window.
    showMaximizeControls();
}

MDIChild* MDIManager::activeFrame() const
{
    return m_active;
}

MDIChild* MDIManager::maximizedFrame() const
{
    return m_maximized;
}

MdiToolButtonBar* MDIManager::maximizeControls() const
{
    return m_controls;
}

// A workspace that is itself the top-level window has no menu bar to use, and the maximize
// controls are then left out altogether.
QMenuBar* MDIManager::menuBar() const
{
    QWidget* top = window();
    if (!top || top == this)
        return nullptr;
    return top->findChild<QMenuBar*>();
}

// Puts the three buttons in the corner of the menu bar and the window's icon, with the operation
// menu behind it, in front of the first menu. Called again for another window, it exchanges just
// the icon.
void MDIManager::showMaximizeControls()
{
    QMenuBar* bar = menuBar();
    if (!bar)
        return;
    if (!m_controls) {
        m_controls = new MdiToolButtonBar(bar);
        connect(m_controls, &MdiToolButtonBar::minimizeWindow, this, &MDIManager::minimizeActiveWindow);
        connect(m_controls, &MdiToolButtonBar::restoreWindow, this, &MDIManager::normalizeActiveWindow);
        connect(m_controls, &MdiToolButtonBar::closeWindow, this, &MDIManager::closeActiveWindow);
        bar->setCornerWidget(m_controls, Qt::TopRightCorner);
    }
    m_controls->show();
    if (!m_active)
        return;
    QPixmap pixmap;
    QWidget* window = m_active->windowWidget();
    if (window && !window->windowIcon().isNull()) {
        pixmap = window->windowIcon().pixmap(16, 16);
    } else {
        // A window without an icon gets a small white picture, so there is still something to
        // click for the operation menu.
        pixmap = QPixmap(10, 12);
        pixmap.fill(Qt::white);
    }
    if (!m_iconItem) {
        m_iconItem = new QAction(QIcon(pixmap), QString(), bar);
        m_iconItem->setMenu(m_operationMenu);
        const QList<QAction*> actions = bar->actions();
        bar->insertAction(actions.isEmpty() ? nullptr : actions.first(), m_iconItem);
    } else {
        m_iconItem->setIcon(QIcon(pixmap));
    }
}

void MDIManager::hideMaximizeControls()
{
    if (!menuBar())
        return;
    // The icon item is removed from the bar by deleting it and is made anew next time; the button
    // bar is only hidden and used again.
    delete m_iconItem;
    if (m_controls)
        m_controls->hide();
}

// With a maximized window present, the chosen one takes over maximized unless it stays on top.
// Otherwise a minimized window comes back in the state recorded when it was minimized, and any
// other is simply activated.
void MDIManager::raiseWindow(QWidget* window, bool noAnimation)
{
    if (m_maximized) {
        MDIChild* frame = frameOf(window);
        if (frame && frame->staysOnTop())
            activateWindow(window, true);
        else
            maximizeWindow(window, noAnimation);
        return;
    }
    MDIChild* frame = frameOf(window);
    if (!frame)
        return;
    if (windowState(window) & Minimized) {
        if (frame->restoreState() == Maximized)
            maximizeWindow(window, noAnimation);
        else
            normalizeWindow(window, noAnimation);
    } else {
        activateWindow(window);
    }
}

void MDIManager::showWindow(QWidget* window, bool noAnimation)
{
    if (m_maximized)
        maximizeWindow(window, true);
    else
        normalizeWindow(window, noAnimation);
}

void MDIManager::closeActiveWindow()
{
    if (m_active)
        closeFrame(m_active);
    if (!m_active)
        hideMaximizeControls();
}

void MDIManager::closeWindow(QWidget* window)
{
    if (MDIChild* frame = frameOf(window))
        closeFrame(frame);
}

// Closes the window and, unless it refuses, hands activity and the maximized state on to a
// neighbour. Closing runs the window's own code, which may destroy window and frame, so both are
// watched through guarded pointers and the facts needed later are read first.
void MDIManager::closeFrame(MDIChild* frame)
{
    QPointer<MDIChild> guard(frame);
    QPointer<QWidget> window = frame->windowWidget();
    if (!window)
        return;
    const bool wasActive = frame == m_active;
    const bool wasMaximized = frame == m_maximized;
    // Chosen while the frame is still listed, since neighbourOf works from its position in
    // m_windows.
    MDIChild* neighbour = wasActive ? neighbourOf(frame, false) : nullptr;
    QPointer<MDIChild> neighbourGuard(neighbour);
    // A refused close leaves everything as it was; a window that only hides keeps its frame
    // listed, so that showing it again brings it back.
    // Qt clears the attribute as it schedules the deletion: ask first.
    const bool deletes = window->testAttribute(Qt::WA_DeleteOnClose);
    if (!window->close())
        return;
    // True if the window is already gone or is marked for deletion. A window that merely hid
    // itself leaves this false and keeps its entry.
    const bool going = !window || deletes;
    if (guard && going) {
        if (QWidget* icon = frame->existingIcon())
            forgetIcon(icon);
        // With the entry removed here, a later frameLost for this frame finds nothing in the list
        // and stops after pruning, so the neighbour is not activated and empty is not emitted
        // twice.
        m_windows.removeAll(frame);
        frame->hide();
    }
    // Compared again because the close may already have reset m_maximized, for instance through
    // frameHidden.
    if (wasMaximized && m_maximized == frame) {
        m_maximized = nullptr;
        if (guard)
            frame->restoreNormalGeometry();
    }
    if (wasActive && m_active == frame)
        m_active = nullptr;
    if (frameList().isEmpty())
        hideMaximizeControls();
    if (neighbourGuard && neighbourGuard->windowWidget()) {
        if (wasMaximized)
            maximizeWindow(neighbourGuard->windowWidget(), true);
        else
            activateWindow(neighbourGuard->windowWidget());
    } else if (!m_maximized) {
        hideMaximizeControls();
    }
    // Tiling anew and reporting an empty workspace apply when a window leaves for good; one that
    // just hid itself is still listed.
    if (going) {
        if (m_automaticTile)
            tileVertical();
        if (frameList().isEmpty())
            emit empty();
    }
}

// A hidden frame must not go on counting as the maximized one: showWindow and activateWindow would
// then open other windows maximized, and the menu bar would keep its buttons.
void MDIManager::frameHidden(MDIChild* frame)
{
    if (frame == m_maximized) {
        frame->restoreNormalGeometry();
        m_maximized = nullptr;
        hideMaximizeControls();
    }
}

void MDIManager::frameLost(MDIChild* frame)
{
    m_pending.removeAll(frame);
    const int index = static_cast<int>(m_windows.indexOf(frame));
    // Either the frame was still pending or closeFrame has already removed it and done the rest.
    if (index < 0) {
        pruneFrames();
        return;
    }
    const bool wasActive = frame == m_active;
    const bool wasMaximized = frame == m_maximized;
    // Found before the frame leaves the list. neighbourOf counts the frame even without its
    // window, and a neighbour it returns does have one, so windowWidget() can be used below.
    MDIChild* neighbour = wasActive ? neighbourOf(frame, false) : nullptr;
    m_windows.removeAt(index);
    pruneFrames();
    if (m_windows.isEmpty())
        hideMaximizeControls();
    // Both pointers are cleared before the neighbour is handled; otherwise maximizeWindow would
    // treat the lost frame as the previous one and try to restore or minimize it.
    if (wasActive)
        m_active = nullptr;
    if (wasMaximized)
        m_maximized = nullptr;
    if (neighbour) {
        if (wasMaximized)
            maximizeWindow(neighbour->windowWidget(), true);
        else
            activateWindow(neighbour->windowWidget());
    }
    if (m_automaticTile)
        tileVertical();
    if (frameList().isEmpty())
        emit empty();
}

void MDIManager::pruneFrames()
{
    m_windows.removeIf([](const QPointer<MDIChild>& frame) { return frame.isNull(); });
    m_pending.removeIf([](const QPointer<MDIChild>& frame) { return frame.isNull(); });
    forgetIcon(nullptr);
}

// Applies a requested rectangle after bringing it into range. Its top is kept at 0 or below the
// upper edge, and a window that sticks out on both sides is cut to the width: in an 800 wide
// workspace, x = -50 with a width of 900 becomes x = 0 with 800.
void MDIManager::setWindowGeometry(QWidget* window, const QRect& wanted)
{
    MDIChild* frame = frameOf(window);
    if (!frame)
        return;
    // Sizes are held between the frame's smallest and the largest a window system takes.
    constexpr int kLargest = 32767;
    QRect geometry(std::clamp(wanted.x(), -kLargest, kLargest), std::clamp(wanted.y(), -kLargest, kLargest),
                   std::clamp(wanted.width(), frame->minimumWidth(), kLargest),
                   std::clamp(wanted.height(), frame->minimumHeight(), kLargest));
    if (geometry.top() < 0)
        geometry.moveTop(0);
    if (geometry.left() < 0 && geometry.right() > width() - 1)
        geometry = QRect(0, geometry.top(), width(), geometry.height());
    // A rectangle wholly outside the workspace would leave the window out of reach.
    if (!geometry.intersects(rect().isEmpty() ? QRect(0, 0, 1, 1) : rect()))
        return;
    // Stored in any state, but applied at once just to a normal window. A minimized or maximized
    // one takes the new place when it is restored.
    frame->setNormalGeometry(geometry);
    if (windowState(window) & Normal)
        frame->setGeometry(geometry);
}

bool MDIManager::isActiveChild(QWidget* frame) const
{
    return !m_active || frame == m_active.data();
}

// Without a maximized frame every frame can be reached; with one, the frames beneath it are out of
// reach unless active.
bool MDIManager::isFocusReachable(QWidget* frame) const
{
    return !m_maximized || frame == m_maximized.data() || frame == m_active.data();
}

// Needed after a layout has raised frame after frame, which covers the ones that stay on top. The
// outline goes above them all, so that an animation is visible.
void MDIManager::raiseStaysOnTop()
{
    for (MDIChild* frame : frameList()) {
        if (frame->staysOnTop() && frame->isVisible())
            frame->raise();
    }
    m_outline->raise();
}

// Offsets each frame by 12 and 20 pixels from the one before. Three frames in an 800 x 600
// workspace without icons get 764 x 540 at (0, 0), (12, 20) and (24, 40). Icons are left free
// unless they may be overlapped, but at least half the height is used.
void MDIManager::cascade()
{
    const QList<MDIChild*> frames = visibleFrames();
    if (frames.isEmpty())
        return;
    const int n = static_cast<int>(frames.size());
    const int iconTop = layoutIcons();
    int available = m_overlapIcons ? height() : iconTop;
    if (available < height() / 2)
        available = height() / 2;
    // Frames keep their smallest size, and start again at the top left when the next one
    // would leave the available height.
    const int w = std::max(width() - 12 * n, 128);
    const int h = std::max(available - 20 * n, 96);
    // While set, normalizeWindow does not activate the frames one by one; activation follows once
    // at the end.
    m_arranging = true;
    int x = 0;
    int y = 0;
    for (MDIChild* frame : frames) {
        if (y >= available && y > 0) {
            x = 0;
            y = 0;
        }
        frame->clearAnchors();
        const QRect geometry(x, y, w, h);
        // Set before normalizeWindow, which puts a maximized frame back to its stored normal
        // geometry; it then goes straight to its place in the cascade.
        frame->setNormalGeometry(geometry);
        normalizeWindow(frame->windowWidget(), true);
        frame->setGeometry(geometry);
        x += 12;
        y += 20;
        frame->raise();
    }
    raiseStaysOnTop();
    m_arranging = false;
    MDIChild* last = frames.last();
    // The last frame lies on top and becomes active. If it already was, activateWindow would say
    // nothing, so the signal is emitted here.
    if (last == m_active)
        emit windowActivated(last->windowWidget(), false);
    else
        activateWindow(last->windowWidget());
}

// Grows columns and rows in turn until the grid holds every frame, columns first. Five frames go
// through 1 x 2 and 2 x 2 to 2 rows of 3 columns, which leaves one cell spare for tileGrid to
// fill.
void MDIManager::tile()
{
    const int n = static_cast<int>(visibleFrames().size());
    int rows = 1;
    int columns = 1;
    while (rows * columns < n) {
        if (columns <= rows)
            ++columns;
        else
            ++rows;
    }
    tileGrid(rows, columns, visibleFrames());
}

void MDIManager::tileHorizontal()
{
    const QList<MDIChild*> frames = visibleFrames();
    tileGrid(std::max(1, static_cast<int>(frames.size())), 1, frames);
}

void MDIManager::tileVertical()
{
    const QList<MDIChild*> frames = visibleFrames();
    tileGrid(1, std::max(1, static_cast<int>(frames.size())), frames);
}

// Fills the grid row by row and lets early frames use up the spare cells by taking two rows. With
// five frames in 2 x 3 cells, the first covers both rows of column 0, two more fill the top row,
// and the last two take the remaining cells below.
void MDIManager::tileGrid(int rows, int columns, const QList<MDIChild*>& frames)
{
    int spare = rows * columns - static_cast<int>(frames.size());
    if (spare < 0 || frames.isEmpty())
        return;
    std::vector<bool> used(static_cast<size_t>(rows * columns), false);
    const int iconTop = layoutIcons();
    const int available = (!m_overlapIcons && m_visibleIcons) ? iconTop : height();
    // Whole-number division leaves a remainder unused: 800 pixels in three columns give 266 each
    // and 2 left at the right.
    const int cellWidth = width() / columns;
    const int cellHeight = available / rows;
    m_arranging = true;
    int row = 0;
    int column = 0;
    for (MDIChild* frame : frames) {
        if (row >= rows)
            break;
        frame->clearAnchors();
        used[static_cast<size_t>(row * columns + column)] = true;
        QRect geometry;
        if (spare > 0 && row + 1 < rows) {
            geometry = QRect(column * cellWidth, row * cellHeight, cellWidth, 2 * cellHeight);
            used[static_cast<size_t>((row + 1) * columns + column)] = true;
            --spare;
        } else {
            geometry = QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
        }
        frame->setNormalGeometry(geometry);
        normalizeWindow(frame->windowWidget(), true);
        frame->setGeometry(geometry);
        frame->raise();
        // Moves on to the next free cell, passing over those taken in advance by a frame of double
        // height above.
        while (row < rows && used[static_cast<size_t>(row * columns + column)]) {
            if (++column >= columns) {
                column = 0;
                ++row;
            }
        }
    }
    raiseStaysOnTop();
    m_arranging = false;
}

void MDIManager::unclutterWindows()
{
    for (MDIChild* frame : visibleFrames()) {
        if (frame == m_maximized)
            continue;
        frame->restoreNormalGeometry();
        frame->raise();
    }
    if (MDIChild* maximized = m_maximized) {
        maximized->raise();
        maximized->showNormal();
    }
}

void MDIManager::minimizeAllWindows()
{
    m_arranging = true;
    for (MDIChild* frame : visibleFrames()) {
        if (frame->windowWidget())
            minimizeWindow(frame->windowWidget(), false);
    }
    m_arranging = false;
    // With no icons to show, nothing remains that could be active, so the workspace reports itself
    // as empty.
    if (!m_visibleIcons) {
        m_active = nullptr;
        emit empty();
    }
}

void MDIManager::restoreAllWindows()
{
    m_arranging = true;
    for (MDIChild* frame : frameList()) {
        if (frame->windowWidget()->isHidden())
            continue;
        normalizeWindow(frame->windowWidget(), false);
        if (frame)
            frame->raise();
    }
    m_arranging = false;
    // Activation was held back during the loop, so the active window is put on top again and
    // reported here; if none was active, the last one in the list is chosen.
    if (m_active) {
        m_active->raise();
        emit windowActivated(m_active->windowWidget(), false);
    } else if (!frameList().isEmpty()) {
        activateWindow(frameList().last()->windowWidget());
    }
}

void MDIManager::maximizeActiveWindow()
{
    if (m_active)
        m_active->showMaximized();
}

void MDIManager::normalizeActiveWindow()
{
    // The active window can differ from the maximized one when it stays on top. The menu bar
    // buttons belong to the maximized window, so that one is preferred.
    MDIChild* frame = (m_maximized && m_maximized != m_active) ? m_maximized.data() : m_active.data();
    if (frame)
        frame->showNormal();
}

void MDIManager::minimizeActiveWindow()
{
    MDIChild* frame = (m_maximized && m_maximized != m_active) ? m_maximized.data() : m_active.data();
    if (frame)
        frame->showMinimized();
}

void MDIManager::activateNextWindow()
{
    stepWindow(1);
}

void MDIManager::activatePreviousWindow()
{
    stepWindow(-1);
}

void MDIManager::stepWindow(int step)
{
    QList<MDIChild*> list;
    for (MDIChild* frame : frameList()) {
        if (frame->windowWidget()->isHidden())
            continue;
        // Minimized windows are passed over just when m_bypassIcons is set; otherwise stepping
        // stops at them too.
        if (m_bypassIcons && (windowState(frame->windowWidget()) & Minimized))
            continue;
        list.append(frame);
    }
    if (list.isEmpty())
        return;
    if (!m_active) {
        activateWindow(list.first()->windowWidget());
        return;
    }
    // An active window missing from the list, such as a skipped icon, counts as position 0. Adding
    // count before the remainder keeps the index from going negative: from 0 back by one among
    // three windows gives (0 - 1 + 3) % 3 = 2.
    const int index = std::max(0, static_cast<int>(list.indexOf(m_active.data())));
    const int count = static_cast<int>(list.size());
    activateWindow(list[(index + step + count) % count]->windowWidget());
}

// Sets the items for the active window each time the menu opens. The lookup by id finds every item
// because buildMenu creates them all; Close is left as it is.
void MDIManager::operationMenuAboutToShow()
{
    const QList<QAction*> actions = m_operationMenu->actions();
    auto item = [&](int id) -> QAction* {
        for (QAction* action : actions) {
            if (action->data().toInt() == id)
                return action;
        }
        return nullptr;
    };
    for (int id = ItemRestore; id <= ItemMaximize; ++id)
        item(id)->setEnabled(m_active);
    if (!m_active)
        return;
    const int state = windowState(m_active->windowWidget());
    if (state & Maximized) {
        item(ItemMove)->setEnabled(false);
        item(ItemSize)->setEnabled(false);
        item(ItemMaximize)->setEnabled(false);
    } else if (state & Minimized) {
        item(ItemMove)->setEnabled(false);
        item(ItemSize)->setEnabled(false);
        item(ItemMinimize)->setEnabled(false);
    } else {
        item(ItemRestore)->setEnabled(false);
    }
    if (!m_active->hasMinMax()) {
        item(ItemMinimize)->setEnabled(false);
        item(ItemMaximize)->setEnabled(false);
    }
}

// Returns the shared operation menu for a null window, null for an unknown one, and otherwise a
// new menu without a parent, which the caller then owns. m_menuTarget remembers the window of the
// latest such call, and windowMenuActivated acts on it.
QMenu* MDIManager::createActionMenu(QWidget* window)
{
    if (!window)
        return m_operationMenu;
    MDIChild* frame = frameOf(window);
    if (!frame)
        return nullptr;
    m_menuTarget = frame;
    QMenu* menu = buildMenu();
    menu->setParent(nullptr);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { windowMenuActivated(action->data().toInt()); });
    const bool active = frame == m_active;
    const int state = windowState(window);
    const bool minimized = state & Minimized;
    const bool maximized = state & Maximized;
    for (QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        bool on = true;
        // The first choice depends on being active, and the tests below it can only take items
        // away again, apart from Close. An inactive window in normal state ends up with Restore,
        // Maximize and Close enabled, provided its frame has the minimize and maximize buttons.
        if (id == ItemMove || id == ItemSize || id == ItemMinimize)
            on = active;
        else if (id == ItemRestore)
            on = !active || minimized || maximized;
        else if (id == ItemMaximize)
            on = !(maximized && !active);
        if (maximized && (id == ItemMove || id == ItemSize || id == ItemMaximize))
            on = false;
        if (minimized && (id == ItemMove || id == ItemSize || id == ItemMinimize))
            on = false;
        if ((id == ItemMinimize || id == ItemMaximize) && !frame->hasMinMax())
            on = false;
        if (id == ItemClose)
            on = true;
        // The separator has no id and is left alone.
        if (id != 0)
            action->setEnabled(on);
    }
    return menu;
}

void MDIManager::operationMenuActivated(int id)
{
    actOn(m_active, id);
}

void MDIManager::windowMenuActivated(int id)
{
    actOn(m_menuTarget, id);
}

void MDIManager::actOn(MDIChild* frame, int id)
{
    // Some time may pass between opening a menu and choosing from it, so the frame must still be
    // listed and still have its window.
    if (!frame || !m_windows.contains(frame) || !frame->windowWidget())
        return;
    switch (id) {
    case ItemRestore:
        // The maximized active window goes back to normal first, since normalizeWindow does not
        // activate an ordinary window while another one stays maximized.
        if (m_active && m_active != frame && m_active == m_maximized)
            m_active->showNormal();
        frame->showNormal();
        break;
    case ItemMove:
        frame->doMove();
        break;
    case ItemSize:
        frame->doResize();
        break;
    case ItemMinimize:
        frame->showMinimized();
        break;
    case ItemMaximize:
        frame->showMaximized();
        break;
    case ItemClose:
        if (m_menuTarget == frame)
            m_menuTarget = nullptr;
        closeWindow(frame->windowWidget());
        break;
    default:
        break;
    }
}

void MDIManager::popupAt(const QPoint& global)
{
    m_operationMenu->popup(global);
}

void MDIManager::showOperationMenu()
{
    if (!m_active)
        return;
    QPoint global;
    if (windowState(m_active->windowWidget()) & Minimized) {
        QWidget* icon = m_active->existingIcon();
        if (!icon)
            return;
        // Moved up by the menu's height so that the menu stands on top of the icon, which usually
        // sits at the bottom edge.
        global = icon->mapToGlobal(QPoint(0, 0)) - QPoint(0, m_operationMenu->sizeHint().height());
    } else {
        global = m_active->windowWidget()->mapToGlobal(QPoint(0, 0));
    }
    popupAt(global);
}

void MDIManager::popupOperationMenu(const QPoint& globalPosition)
{
    popupAt(globalPosition);
}

void MDIManager::animateFrame(MDIChild* frame, const QRect& from, const QRect& to)
{
    // Watching the frame lets animate stop early if it is destroyed on the way. The separate flag
    // tells that case from an animation without a frame, where m_animated is null from the start.
    m_animated = frame;
    m_animatesFrame = true;
    animate(nullptr, from, to);
    m_animatesFrame = false;
    m_animated = nullptr;
}

void MDIManager::animate(QWidget* window, QRect from, QRect to)
{
    // Events are processed during the loop and may ask for another animation; such a nested
    // request is dropped and its caller goes on without one.
    if (m_animating)
        return;
    m_animating = true;
    const double interval = m_animateInterval;
    // Pixels per millisecond for each edge on its own, so position and size change together. A
    // left edge going from 0 to 200 in 100 ms moves at 2 and stands at 100 after 50 ms.
    const double speedLeft = (to.left() - from.left()) / interval;
    const double speedTop = (to.top() - from.top()) / interval;
    const double speedRight = (to.right() - from.right()) / interval;
    const double speedBottom = (to.bottom() - from.bottom()) / interval;
    QPointer<MDIManager> self(this);
    QElapsedTimer clock;
    clock.start();
    QRect drawn;
    double t = 0;
    // Each step is on screen at once; input waits until the outline has arrived.
    for (;;) {
        t = std::min(clock.nsecsElapsed() / 1e6, static_cast<double>(kLongestAnimation));
        const QRect current(
            QPoint(from.left() + static_cast<int>(speedLeft * t), from.top() + static_cast<int>(speedTop * t)),
            QPoint(from.right() + static_cast<int>(speedRight * t), from.bottom() + static_cast<int>(speedBottom * t)));
        if (current != drawn) {
            m_outline->setOutline(current);
            m_outline->repaint();
            drawn = current;
            if (m_observer.outline)
                m_observer.outline(current, static_cast<int>(t));
        }
        if (t >= interval)
            break;
        // Timers, deletions and paints still run here, so the workspace itself may be gone
        // afterwards. That is checked before any member is touched again.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!self)
            return;
        if (m_animatesFrame && !m_animated)
            break;
        QThread::msleep(5);
    }
    m_outline->setOutline(QRect());
    if (m_observer.outlineEnd)
        m_observer.outlineEnd(static_cast<int>(t));
    m_animating = false;
    // Callers that animate a frame pass null and set its geometry themselves; a window given here
    // takes its preferred size at the target's corner.
    if (window)
        window->setGeometry(QRect(to.topLeft(), window->sizeHint()));
}

void MDIManager::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_windowMenu)
        m_windowMenu->popup(event->globalPosition().toPoint());
}

void MDIManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->setGeometry(rect());
    // Refitting a maximized window at each step of a resize would be costly, so a single refit is
    // made 40 ms later, and the icons are laid out with it.
    if (m_maximized) {
        if (!g_delayedResizePending) {
            g_delayedResizePending = true;
            m_refitScheduled = true;
            QTimer::singleShot(40, this, &MDIManager::delayedResize);
        }
        return;
    }
    for (MDIChild* frame : frameList()) {
        if (frame->isHidden())
            continue;
        // Anchored frames follow their edge: when the width grows to 1000, a 300 wide frame
        // anchored at the right goes to x = 700. Other frames keep their position.
        QPoint target = frame->pos();
        if (frame->anchoredBottom())
            target.setY(height() - frame->height());
        if (frame->anchoredRight())
            target.setX(width() - frame->width());
        if (target != frame->pos())
            frame->QWidget::move(target);
    }
    layoutIcons();
}

void MDIManager::delayedResize()
{
    // Cleared before the work, so a resize that happens meanwhile can schedule the next refit. The
    // maximized frame is tested again because it may have changed during the delay.
    g_delayedResizePending = false;
    m_refitScheduled = false;
    if (m_maximized)
        m_maximized->adjustToFullscreen();
    layoutIcons();
}

void MDIManager::reportGrab(bool on)
{
    if (m_observer.grab)
        m_observer.grab(on);
}

void MDIManager::reportPointer(const QPoint& global)
{
    // The observer gets the point in workspace coordinates, not in those of the screen.
    if (m_observer.pointer)
        m_observer.pointer(mapFromGlobal(global));
}
