// ui/windowbar/WindowButtonManager.cpp
// The window bar's content: one WindowButton per workspace window, in one line or tiled rows, an overflow arrow, drops and the context menu.
#include "ui/windowbar/WindowButtonManager.h"

#include "core/prefs/Prefs.h"
#include "ui/dnd/DndFilter.h"
#include "ui/dnd/TirelDrag.h"
#include "ui/toolbars/CommonToolBar.h"
#include "ui/toolbars/ToolArrowButton.h"
#include "ui/windowbar/WindowButton.h"
#include "ui/workspace/WorkspaceWindow.h"
#include "url/registry/UrlRegistry.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <climits>

namespace {

// Used both to place the arrow in layoutButtons and to decide in setupArrowMenu which buttons it
// covers, so the two always agree.
constexpr int kArrowSize = 20;

// Tool tips count as off while there is no current registry or it has no preferences; any non-zero
// setting turns them on.
bool PopupButtonHelp()
{
    const UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    return prefs && prefs->GetPopupButtonHelp() != 0;
}

}  // namespace

WindowButtonManager::WindowButtonManager(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setAcceptDrops(true);
    // Filtering its own events brings right presses on the empty part of the bar to the same
    // eventFilter that handles those on the buttons.
    installEventFilter(this);
}

WindowButtonManager::~WindowButtonManager()
{
    // Both are QPointers, so a menu that has already gone reads as null and deleting it does
    // nothing.
    delete m_barMenu;
    delete m_windowMenu;
}

WindowButton* WindowButtonManager::buttonOf(const QWidget* window) const
{
    // A button holds its window through a QPointer that turns null when the window dies, so
    // without this check a null argument could match such a button.
    if (!window)
        return nullptr;
    for (WindowButton* button : m_buttons) {
        if (button->workspaceWindow() == window)
            return button;
    }
    return nullptr;
}

// Expects a window that has no button yet: buttonOf returns the first match, so a second button
// for the same window would not be found by the calls that look it up.
void WindowButtonManager::addButton(const QString& text, QWidget* window)
{
    auto* button = new WindowButton(text, window, this);
    button->setFixedWidth(button->sizeHint().width());
    button->setShortenInCenter(m_shortenInCenter);
    button->updateToolTip(PopupButtonHelp());
    // Lets eventFilter take right presses before the button sees them.
    button->installEventFilter(this);
    button->setAcceptDrops(true);
    connect(button, &WindowButton::showDocument, this, &WindowButtonManager::showDocument);
    connect(button, &WindowButton::urlDropped, this, &WindowButtonManager::urlDropped);
    connect(button, &WindowButton::borderCrossed, this, &WindowButtonManager::buttonBorderCrossed);
    // A window deleted without its closing reaching the bar takes its button along.
    if (window)
        connect(window, &QObject::destroyed, button, [this, button] {
            // The button is the connection's context object, so once removeButton has deleted it
            // this handler can no longer run with a dangling pointer. The captured button is used
            // because the window's QPointer is already cleared here and buttonOf could not find
            // it.
            m_buttons.removeOne(button);
            button->deleteLater();
            updateLayout();
        });
    m_buttons.append(button);
    updateLayout();
    m_overflowMenuDirty = true;
    chainFocus();
}

void WindowButtonManager::removeButton(QWidget* window)
{
    WindowButton* button = buttonOf(window);
    if (!button)
        return;
    // Out of the list first, so that the layout and focus passes below never meet a deleted
    // button.
    m_buttons.removeOne(button);
    delete button;
    m_overflowMenuDirty = true;
    updateLayout();
    chainFocus();
}

void WindowButtonManager::removeAllButtons()
{
    // The list is emptied before the first button is deleted, so code that runs during the
    // deletions finds no dangling entries.
    qDeleteAll(std::exchange(m_buttons, {}));
    m_overflowMenuDirty = true;
    updateLayout();
}

// Links neighbours pair by pair, which makes the Tab order follow the list order; with fewer than
// two buttons the loop does nothing.
void WindowButtonManager::chainFocus()
{
    for (int i = 1; i < m_buttons.size(); ++i)
        QWidget::setTabOrder(m_buttons[i - 1], m_buttons[i]);
}

// Switching a window on switches the other buttons off, while switching one off leaves them as
// they are. A window without a button is ignored.
void WindowButtonManager::setActive(QWidget* window, bool on)
{
    WindowButton* button = buttonOf(window);
    if (!button)
        return;
    button->setActive(on);
    // Activation also catches up with a title that changed without setButtonText being called,
    // such as the placeholder text a button starts with.
    if (window->windowTitle() != button->title()) {
        button->setText(window->windowTitle());
        m_overflowMenuDirty = true;
    }
    if (on) {
        for (WindowButton* other : std::as_const(m_buttons)) {
            if (other != button)
                other->setActive(false);
        }
        m_overflowMenuDirty = true;
    }
}

void WindowButtonManager::setButtonText(QWidget* window, const QString& title)
{
    WindowButton* button = buttonOf(window);
    // An unchanged title returns early, which spares a new display text and a rebuild of the
    // overflow menu.
    if (!button || button->title() == title)
        return;
    button->setText(title);
    m_overflowMenuDirty = true;
}

void WindowButtonManager::reconfigure()
{
    const bool tips = PopupButtonHelp();
    for (WindowButton* button : std::as_const(m_buttons)) {
        button->updateToolTip(tips);
        button->update();
    }
}

void WindowButtonManager::setShortenInCenter(bool center)
{
    // Kept as well as passed on, because addButton gives the value to buttons created later.
    m_shortenInCenter = center;
    for (WindowButton* button : std::as_const(m_buttons))
        button->setShortenInCenter(center);
    m_overflowMenuDirty = true;
}

void WindowButtonManager::setTileButtons(bool tile)
{
    m_tileButtons = tile;
    updateLayout();
}

void WindowButtonManager::buttonStateChanged(WindowButton* button, bool on)
{
    // At most one button ends up on: the given one takes the new state and the rest go off, even
    // when the given one is switched off too.
    for (WindowButton* other : std::as_const(m_buttons))
        other->setActive(other == button ? on : false);
    m_overflowMenuDirty = true;
}

void WindowButtonManager::showDocument(quintptr window, bool on)
{
    m_overflowMenuDirty = true;
    // The signal carries the window as an integer; here it becomes a pointer again. Button clicks
    // and overflow menu entries both leave the bar through this one place.
    emit clicked(reinterpret_cast<QWidget*>(window), on);
}

void WindowButtonManager::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    // The bar stretches the manager along its own direction only.
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The arrow exists only after the first overflow; one created later gets the current
    // orientation in layoutButtons.
    if (m_arrow)
        m_arrow->setOrientation(orientation);
    updateLayout();
}

void WindowButtonManager::updateLayout()
{
    layoutButtons();
}

void WindowButtonManager::resizeEvent(QResizeEvent*)
{
    layoutButtons();
}

bool WindowButtonManager::moveFocus(WindowButton* from, bool forward)
{
    const int at = static_cast<int>(m_buttons.indexOf(from));
    const int count = static_cast<int>(m_buttons.size());
    if (at < 0 || count < 2)
        return false;
    // Adding count - 1 steps back without a negative remainder: with three buttons, going back
    // from 0 gives (0 + 2) % 3 = 2, and going forward from 2 gives 3 % 3 = 0.
    m_buttons[(at + (forward ? 1 : count - 1)) % count]->setFocus(Qt::TabFocusReason);
    return true;
}

// Only the size across the bar follows the content, as thickness times m_rows, so the result is
// current only after layoutButtons has counted the rows. The 100 along the bar is fixed, and the
// expanding size policy does the stretching.
QSize WindowButtonManager::sizeHint() const
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    if (m_buttons.isEmpty())
        return horizontal ? QSize(100, fontMetrics().height() + 11) : QSize(WindowButton::kWidth, 100);
    const QSize first = m_buttons.first()->sizeHint();
    return horizontal ? QSize(100, first.height() * m_rows) : QSize(first.width() * m_rows, 100);
}

// Places the buttons in list order until one no longer fits, then hides those after it and shows
// the arrow. Runs on every resize and after each change of buttons, tiling or orientation. Along
// and across swap meaning with the orientation, so both directions share one loop.
void WindowButtonManager::layoutButtons()
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int room = horizontal ? width() : height();
    const int oldRows = m_rows;
    int x = 0;
    int y = 0;
    m_rows = 1;
    int overflowAt = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        WindowButton* button = m_buttons[i];
        const QSize size = button->sizeHint();
        const int along = horizontal ? size.width() : size.height();
        // References into x and y: advancing pos or across moves the real coordinate that
        // setGeometry uses below.
        int& pos = horizontal ? x : y;
        int& across = horizontal ? y : x;
        if (!m_tileButtons) {
            // One line, centred across it.
            const int middle =
                std::max(0, ((horizontal ? height() : width()) - (horizontal ? size.height() : size.width())) / 2);
            button->setGeometry(horizontal ? x : middle, horizontal ? middle : y, size.width(), size.height());
            button->show();
            pos += along;
            // Tested after placing, so the button that crosses the edge stays visible, cut off,
            // and only later ones are hidden. With 300 pixels and buttons 125 wide, pos goes 125,
            // 250, 375, so overflowAt is 2.
            if (pos > room) {
                overflowAt = i;
                break;
            }
            continue;
        }
        // With 300 pixels and buttons 125 wide, the third would need 250 + 125 + 1 = 376 and
        // starts a new row. The pos > 0 test puts a button wider than the bar in a row of its own;
        // without it the loop would wrap forever.
        if (along + pos + 1 > room && pos > 0) {
            if (m_rows + 1 > m_maxRows) {
                button->setGeometry(x, y, size.width(), size.height());
                button->show();
                overflowAt = i;
                break;
            }
            across += horizontal ? size.height() : size.width();
            pos = 0;
            ++m_rows;
            // Undoes the loop's increment, so the same button is tried again at the start of the
            // new row.
            --i;
            continue;
        }
        button->setGeometry(x, y, size.width(), size.height());
        button->show();
        pos += along;
    }
    // Taken after the loop because sizeHint multiplies by the m_rows just counted.
    const QSize hint = sizeHint();
    // A geometry update can bring another resize and so another layout; telling the parent only
    // about a real change lets this settle.
    if (m_rows != oldRows || hint != m_laidOutHint) {
        // The bar takes its new size.
        m_laidOutHint = hint;
        updateGeometry();
        if (QWidget* bar = parentWidget())
            bar->updateGeometry();
    }
    if (overflowAt < 0) {
        if (m_arrow)
            m_arrow->hide();
        return;
    }
    // A new layout may change which buttons fit, even if none was added or removed.
    m_overflowMenuDirty = true;
    if (!m_arrow) {
        m_arrow = new ToolArrowButton(m_orientation, this);
        connect(m_arrow, &ToolArrowButton::syncMenu, this, &WindowButtonManager::setupArrowMenu);
        connect(m_arrow, &ToolArrowButton::activated, this,
                [this](QAction* action) { menuActivated(action->data().toInt()); });
    }
    const QSize cut = m_buttons[overflowAt]->sizeHint();
    int pos = horizontal ? x : y;
    // Hidden buttons still get positions past the cut one, since setupArrowMenu picks its entries
    // by geometry and not by visibility.
    for (int i = overflowAt + 1; i < m_buttons.size(); ++i) {
        WindowButton* button = m_buttons[i];
        const QSize size = button->sizeHint();
        button->setGeometry(horizontal ? pos : 0, horizontal ? 0 : pos, size.width(), size.height());
        button->hide();
        pos += (horizontal ? size.width() : size.height()) + 1;
    }
    // The arrow lies over the last 20 pixels of the bar and spans all rows, covering part of
    // whatever button is there.
    if (horizontal)
        m_arrow->setGeometry(width() - kArrowSize, 0, kArrowSize, cut.height() * m_rows);
    else
        m_arrow->setGeometry(0, height() - kArrowSize, cut.width() * m_rows, kArrowSize);
    m_arrow->showOnTop();
}

// Runs when the arrow asks for its menu, and rebuilds it only if something has changed since the
// last time.
void WindowButtonManager::setupArrowMenu()
{
    if (!m_arrow || !m_overflowMenuDirty)
        return;
    QMenu* menu = m_arrow->menu();
    menu->clear();
    const bool horizontal = m_orientation == Qt::Horizontal;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const WindowButton* button = m_buttons[i];
        const QRect geometry = button->geometry();
        // Skips buttons that end clear of the arrow. In a bar 260 wide, the second 125-pixel
        // button ends at 250, but 250 + 20 = 270 is over 260, so it is listed although it is
        // partly visible.
        if (horizontal ? geometry.x() + geometry.width() + kArrowSize <= width()
                       : geometry.y() + geometry.height() + kArrowSize <= height())
            continue;
        QAction* entry = menu->addAction(button->title());
        // The entry stores a position in m_buttons, so changes to the list have to mark the menu
        // dirty, or an old entry would open another window.
        entry->setData(i);
        entry->setCheckable(true);
        entry->setChecked(button->isDown() || button->isChecked());
    }
    m_overflowMenuDirty = false;
}

void WindowButtonManager::menuActivated(int index)
{
    // Guards against an index that no longer fits the list.
    if (index < 0 || index >= m_buttons.size())
        return;
    showDocument(reinterpret_cast<quintptr>(m_buttons[index]->workspaceWindow()), true);
}

QMenu* WindowButtonManager::lastContextMenu() const
{
    return m_windowMenu ? m_windowMenu.data() : m_barMenu.data();
}

QMenu* WindowButtonManager::contextMenu(WindowButton* button)
{
    // The bar menu may be a child of the window menu: it goes first.
    delete m_barMenu;
    delete m_windowMenu;
    auto* workspaceWindow = button ? qobject_cast<WorkspaceWindow*>(button->workspaceWindow()) : nullptr;
    // Only a WorkspaceWindow supplies a window menu; for the bar itself or another kind of widget
    // it stays null and the bar menu stands alone.
    m_windowMenu = workspaceWindow ? workspaceWindow->actionMenu() : nullptr;
    auto* bar = qobject_cast<CommonToolBar*>(parentWidget());
    QMenu* barMenu = bar ? bar->createMenu(m_windowMenu) : nullptr;
    const bool placement = barMenu != nullptr;
    if (!barMenu)
        barMenu = new QMenu(this);
    m_barMenu = barMenu;
    // The two options go in ahead of the entry at propertiesIndex. With a null before,
    // insertAction appends, which is what the plain fallback menu needs.
    QAction* before = placement ? barMenu->actions().value(bar->propertiesIndex()) : nullptr;
    auto add = [&](const QString& text, bool checked) {
        auto* entry = new QAction(text, barMenu);
        entry->setCheckable(true);
        entry->setChecked(checked);
        barMenu->insertAction(before, entry);
        return entry;
    };
    QAction* center = add(tr("&Shorten text in center"), m_shortenInCenter);
    QAction* tile = add(tr("Tile &buttons"), m_tileButtons);
    if (placement)
        barMenu->insertSeparator(before);
    // Flips the manager's own flag rather than reading the check mark; the menu is built anew each
    // time, so the mark matches the flag when it opens.
    connect(center, &QAction::triggered, this, [this] { setShortenInCenter(!m_shortenInCenter); });
    connect(tile, &QAction::triggered, this, [this] { setTileButtons(!m_tileButtons); });
    return m_windowMenu ? m_windowMenu.data() : barMenu;
}

bool WindowButtonManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        auto* button = qobject_cast<WindowButton*>(watched);
        // A button already taken off the list but still awaiting deletion is treated as the empty
        // bar, so no menu is built for its window.
        if (button && !m_buttons.contains(button))
            button = nullptr;
        // popup returns at once, so the menu outlives this call and is deleted by the next
        // contextMenu or the destructor.
        contextMenu(button)->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    // The press opened the bar's own menu; the main window's list of bars must not follow it.
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QWidget::eventFilter(watched, event);
}

void WindowButtonManager::dragEnterEvent(QDragEnterEvent* event)
{
    if (TirelDrag::canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WindowButtonManager::dragMoveEvent(QDragMoveEvent* event)
{
    if (TirelDrag::canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WindowButtonManager::dropEvent(QDropEvent* event)
{
    dropOnBar(event);
}

void WindowButtonManager::dropOnBar(QDropEvent* event)
{
    // Read once at the start, so every address of the drop gets the same modifier state.
    const bool control = DndFilter::controlPressed();
    QStringList urls;
    if (!DndFilter::droppedUrls(this, event->mimeData(), &urls)) {
        event->ignore();
        return;
    }
    // A receiver of urlDropped may delete the bar; the loop then returns without touching the
    // manager again.
    QPointer<WindowButtonManager> guard(this);
    for (const QString& url : urls) {
        emit urlDropped(url, nullptr, control);
        if (!guard)
            return;
    }
    event->acceptProposedAction();
}
