// ui/linkbar/LinkManager.cpp
// The link bar's content: one button per item of the link folder, laid out with an overflow arrow and folder menus.
#include "ui/linkbar/LinkManager.h"

#include "ui/linkbar/LinkButton.h"
#include "ui/seams/LinkBarHotList.h"
#include "ui/toolbars/CommonToolBar.h"
#include "core/prefs/Prefs.h"
#include "url/registry/UrlRegistry.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstdio>

namespace {

// The outline of a button being moved, drawn over the bar without taking the mouse.
class DropMarkerOverlay : public QWidget {
public:
    // Starts hidden and lets mouse events through, so the button being moved and its neighbours
    // keep receiving theirs.
    explicit DropMarkerOverlay(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void setMarker(const QRect& rect)
    {
        m_marker = rect;
        // The bar may have been resized since the last call, so the overlay is fitted to it again
        // each time; an invalid rectangle hides it.
        setGeometry(parentWidget()->rect());
        setVisible(rect.isValid());
        // Buttons added after the overlay would otherwise lie above it.
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::gray, 3));
        // Keeps the three pixel pen inside the marker. For a marker 100 wide at x = 0 the lines
        // run at 1 and 98, so the pen covers 0 to 2 and 97 to 99.
        painter.drawRect(m_marker.adjusted(1, 1, -2, -2));
    }

private:
    QRect m_marker;
};

constexpr int kArrowWidth = 20;

}  // namespace

// The overlay is created once here and stays for the manager's life; setDropMarker() relies on it
// being a DropMarkerOverlay.
LinkManager::LinkManager(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name ? name : "manager"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_markerOverlay = new DropMarkerOverlay(this);
    setContextMenuPolicy(Qt::PreventContextMenu);
    reconfigure();
}

LinkManager::~LinkManager()
{
    // The list is emptied before the buttons die, so nothing that runs during their destruction
    // finds a half-deleted button in it.
    qDeleteAll(std::exchange(m_buttons, {}));
    // Sub-menus are children of their folder's menu and die with it. The guarded pointers then
    // read null, and deleting null does nothing, so the order of the map does not matter.
    for (const QPointer<QMenu>& menu : std::as_const(m_menus))
        delete menu.data();
}

// ---------------------------------------------------------------------------------------
// Item operations

void LinkManager::setLinkFolder(int folderId)
{
    // Clearing comes first, so an unknown id or one that is not a folder leaves the manager
    // without a link folder (-1). In that state sorting, moves, drags, drops and the popup's
    // commands do nothing. Buttons are not made here but by addItem().
    clear();
    LinkBarEntry entry;
    if (m_hotList && m_hotList->findEntry(folderId, entry) && entry.folder)
        m_linkFolder = folderId;
}

void LinkManager::addItem(const LinkBarEntry& entry)
{
    QPixmap pixmap;
    if (m_hotList)
        pixmap = entry.folder ? m_hotList->folderPixmap() : m_hotList->bookmarkPixmap();
    auto* button = new LinkButton(pixmap, entry.name, entry.folder, entry.id, this, "linkbutton");
    m_buttons.append(button);
    // The menu gets no parent, so neither the button nor Qt's parent chain deletes it; clear() and
    // the destructor do that through m_menus. It stays empty until it is first opened.
    if (entry.folder)
        button->setMenu(makeFolderMenu(entry.id, nullptr));
    button->setShortenInCenter(m_shortenInCenter);
    // Lets eventFilter() see the right press before the button does.
    button->installEventFilter(this);
    // The right press opens the bar's own menu; the context-menu event that follows must not
    // reach the main window, which would open its list of bars over it.
    button->setContextMenuPolicy(Qt::PreventContextMenu);
    button->setFlat(!m_buttonBorder);
    button->updateToolTip(m_toolTips);
    connect(button, &LinkButton::dataDropped, this, &LinkManager::dropOn);
    connect(button, &LinkButton::activated, this, &LinkManager::reportLinkActivation);
    connect(button, &LinkButton::highlighted, this, &LinkManager::reportLinkHighlighted);
    // The new button may be the widest, so the cached tile width is dropped. The button itself
    // appears only when the layout pass places and shows it.
    m_widthValid = false;
    scheduleLayout();
}

void LinkManager::removeItem(int id)
{
    // Losing the link folder itself empties the whole bar.
    if (id == m_linkFolder) {
        clear();
        return;
    }
    for (LinkButton* button : std::as_const(m_buttons)) {
        if (button->itemId() != id)
            continue;
        if (button->isFolder())
            wipeMenu(id);
        m_buttons.removeOne(button);
        delete button;
        m_widthValid = false;
        scheduleLayout();
        // Leaves at once, because the list being walked has just been changed.
        return;
    }
    // An entry of a folder menu: that menu is built again when it next opens.
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        if (!it.value())
            continue;
        for (QAction* action : it.value()->actions()) {
            if (action->data().toInt() == id) {
                // Emptying the menu is enough: buildMenuPage() fills a menu with fewer than two
                // actions when it is about to show.
                it.value()->clear();
                return;
            }
        }
    }
}

void LinkManager::updateItem(int id)
{
    if (m_menus.contains(id))
        m_menus.value(id)->clear();
    // The overflow menu shows texts of its own, so it is marked to be built again as well.
    m_arrowMenuDirty = true;
}

void LinkManager::updateItemText(int id, const QString& name)
{
    for (LinkButton* button : std::as_const(m_buttons)) {
        if (button->itemId() == id) {
            button->setText(name);
            // A new text can change the button's width, and with it the tile width and the places
            // of the buttons that follow.
            m_widthValid = false;
            scheduleLayout();
            return;
        }
    }
    for (const QPointer<QMenu>& menu : std::as_const(m_menus)) {
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            LinkBarEntry entry;
            if (action->data().toInt() == id && m_hotList && m_hotList->findEntry(id, entry)) {
                // A menu entry takes its text from the hot list and not from the name passed in,
                // so the hot list has to hold the new name before this call.
                action->setText(m_hotList->menuText(entry));
                return;
            }
        }
    }
}

void LinkManager::clear()
{
    m_linkFolder = -1;
    // Runs in the same order as the destructor: buttons first, then their menus. The marked button
    // is forgotten too, since it was one of those just deleted.
    qDeleteAll(std::exchange(m_buttons, {}));
    for (const QPointer<QMenu>& menu : std::as_const(m_menus))
        delete menu.data();
    m_menus.clear();
    m_marked = nullptr;
    m_widthValid = false;
    m_arrowMenuDirty = true;
    scheduleLayout();
}

// Puts the buttons in the hot list's order without creating or deleting any. With the order 5, 3,
// 8 and buttons for 3, 5 and 9 the result is 5, 3, 9: the 8 has no button and is passed over, and
// the 9 is unknown there and goes to the end.
void LinkManager::sortButtons()
{
    if (m_linkFolder < 0 || !m_hotList)
        return;
    QList<LinkButton*> sorted;
    QList<LinkButton*> left = m_buttons;
    for (int id : m_hotList->childOrder(m_linkFolder)) {
        for (LinkButton* button : std::as_const(left)) {
            if (button->itemId() == id) {
                sorted.append(button);
                left.removeOne(button);
                // Needed as soon as an entry has been removed from the list that this loop walks.
                break;
            }
        }
    }
    for (LinkButton* button : std::as_const(left)) {
        std::fputs("appending unaccounted button at end of list\n", stderr);
        sorted.append(button);
    }
    m_buttons = sorted;
    // The Tab key follows a chain of its own, which has to be linked again pair by pair. The arrow
    // keys need nothing, as moveFocus() walks m_buttons directly.
    for (int i = 1; i < m_buttons.size(); ++i)
        setTabOrder(m_buttons.at(i - 1), m_buttons.at(i));
    scheduleLayout();
}

void LinkManager::setSortMode(int column, int mode)
{
    if (column == m_sortColumn && mode == m_sortMode)
        return;
    m_sortColumn = column;
    m_sortMode = mode;
    // The mode affects the folder menus only. They are emptied here and filled in the new order
    // when they next open, while the buttons follow sortButtons().
    for (const QPointer<QMenu>& menu : std::as_const(m_menus)) {
        if (menu)
            menu->clear();
    }
}

void LinkManager::reconfigure()
{
    const UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    // Without a registry or preferences the buttons are flat and tool tips are on.
    m_buttonBorder = prefs && prefs->GetButtonBorder() != 0;
    m_toolTips = !prefs || prefs->GetPopupButtonHelp() != 0;
    for (LinkButton* button : std::as_const(m_buttons)) {
        button->setFlat(!m_buttonBorder);
        button->updateToolTip(m_toolTips);
    }
}

void LinkManager::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    if (m_arrow)
        m_arrow->setArrowType(orientation == Qt::Vertical ? Qt::RightArrow : Qt::DownArrow);
    updateGeometry();
    scheduleLayout();
}

void LinkManager::setTileButtons(bool tile)
{
    m_tileButtons = tile;
    scheduleLayout();
}

void LinkManager::setShortenInCenter(bool center)
{
    m_shortenInCenter = center;
    for (LinkButton* button : std::as_const(m_buttons))
        button->setShortenInCenter(center);
    // Shortening in another place can change the label widths, so the tile width has to be
    // measured again.
    m_widthValid = false;
    scheduleLayout();
}

// ---------------------------------------------------------------------------------------
// Layout

void LinkManager::scheduleLayout()
{
    // Several changes in a row share one pass: the first starts a zero timer, the others find it
    // pending, and the layout runs once control is back in the event loop.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, &LinkManager::updateLayout);
}

void LinkManager::updateLayout()
{
    // flushLayout() may have done the work already and cleared the flag; the timer that still
    // fires then has nothing to do.
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutPass();
}

void LinkManager::flushLayout()
{
    m_layoutPending = false;
    layoutPass();
}

int LinkManager::maxButtonWidth() const
{
    if (!m_widthValid) {
        // The result is cached and never falls below 20. Code that changes a label or the set of
        // buttons has to reset m_widthValid, or tiles keep their old width.
        m_widest = 20;
        for (const LinkButton* button : std::as_const(m_buttons))
            m_widest = std::max(m_widest, button->sizeHint().width());
        m_widthValid = true;
    }
    return m_widest;
}

void LinkManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPass();
}

// Places the buttons in list order and stops at the first that crosses the end. In a plain bar 300
// wide with buttons of 120, the ends fall at 120, 240 and 360: the third is still shown, cut off
// by the edge, and the fourth is hidden and reached through the arrow.
void LinkManager::layoutPass()
{
    const bool vertical = m_orientation == Qt::Vertical;
    int x = 0;
    int y = 0;
    int lines = 1;
    qsizetype placed = 0;
    const int tileWidth = m_tileButtons ? maxButtonWidth() : 0;
    // A tiled vertical bar leaves a pixel between buttons.
    const int gap = vertical && m_tileButtons ? 1 : 0;
    for (; placed < m_buttons.size(); ++placed) {
        LinkButton* button = m_buttons.at(placed);
        const QSize hint = button->sizeHint();
        const int w = m_tileButtons ? tileWidth : vertical ? width() : hint.width();
        const int h = hint.height();
        // A tiled bar starts a new row (a new column when vertical) for a button that would
        // end beyond it, unless the line holds nothing yet.
        const bool pastEnd = vertical ? y + h >= height() && y > 0 : x + w > width() && x > 0;
        if (m_tileButtons && pastEnd) {
            // With no further line allowed, this button stays past the end of the last one and the
            // loop stops, counting it as placed.
            if (lines + 1 > m_maxLines) {
                button->setGeometry(x, y, w, h);
                button->show();
                ++placed;
                break;
            }
            if (vertical) {
                x += w + 1;
                y = 0;
            } else {
                y += h;
                x = 0;
            }
            ++lines;
        }
        button->setGeometry(x, y, w, h);
        button->show();
        if (vertical)
            y += h + gap;
        else
            x += w;
        if (!m_tileButtons && (vertical ? y > height() : x > width())) {
            ++placed;
            break;
        }
    }
    // sizeHint() depends on the line count, so the parent is asked for a new size when the count
    // changes, and only then: asking on every pass could lead to a resize and another pass without
    // end.
    if (lines != m_lines) {
        m_lines = lines;
        updateGeometry();
    }
    if (placed >= m_buttons.size()) {
        if (m_arrow)
            m_arrow->hide();
        return;
    }
    m_arrowMenuDirty = true;
    // The arrow and its menu are made on the first overflow and kept afterwards, merely hidden
    // when everything fits.
    if (!m_arrow) {
        m_arrow = new QToolButton(this);
        m_arrow->setObjectName(QStringLiteral("arrow"));
        m_arrow->setArrowType(vertical ? Qt::RightArrow : Qt::DownArrow);
        m_arrow->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(m_arrow);
        m_arrow->setMenu(menu);
        connect(menu, &QMenu::aboutToShow, this, &LinkManager::setupArrowMenu);
    }
    if (vertical)
        m_arrow->setGeometry(0, height() - kArrowWidth, width() - 1, kArrowWidth);
    else
        m_arrow->setGeometry(width() - kArrowWidth, 0, kArrowWidth, height());
    // The rest go on beyond the end, hidden.
    for (qsizetype i = placed; i < m_buttons.size(); ++i) {
        LinkButton* button = m_buttons.at(i);
        const QSize hint = button->sizeHint();
        const int w = m_tileButtons ? tileWidth : vertical ? width() : hint.width();
        button->setGeometry(x, y, w, hint.height());
        if (vertical)
            y += hint.height() + gap;
        else
            x += w;
        button->hide();
    }
    m_arrow->show();
    // The arrow covers the end of the bar, where the last shown button may lie, so it has to be on
    // top.
    m_arrow->raise();
}

QSize LinkManager::sizeHint() const
{
    if (m_orientation == Qt::Vertical) {
        if (m_buttons.isEmpty())
            return QSize(LinkButton::maxLinkWidth(), 100);
        const int widest = maxButtonWidth();
        // Adds the one pixel gaps between columns, as layoutPass() leaves them: two columns of 80
        // need 80 * 2 + 2 - 1 = 161.
        return QSize(widest * m_lines + m_lines - 1, 100);
    }
    if (m_buttons.isEmpty())
        return QSize(100, fontMetrics().height() + 11);
    return QSize(100, m_buttons.first()->sizeHint().height() * m_lines);
}

QMenu* LinkManager::folderMenu(int folderId) const
{
    // An unknown id gives an empty guarded pointer, and so null.
    return m_menus.value(folderId).data();
}

QMenu* LinkManager::arrowMenu() const
{
    return m_arrow ? m_arrow->menu() : nullptr;
}

void LinkManager::setupArrowMenu()
{
    QMenu* menu = arrowMenu();
    // Built when the menu is about to open, and only if something changed since the last time.
    if (!menu || !m_arrowMenuDirty)
        return;
    menu->clear();
    for (LinkButton* button : std::as_const(m_buttons)) {
        // A button counts as shown only if it ends before the arrow's 20 pixels. In a bar 300 wide
        // a button from 120 to 240 passes (260), while one from 240 to 360 is listed, although
        // part of it can be seen.
        const bool shown = m_orientation == Qt::Vertical ? button->y() + button->height() + kArrowWidth <= height()
                                                         : button->x() + button->width() + kArrowWidth <= width();
        if (shown)
            continue;
        LinkBarEntry entry;
        QString text = button->text();
        if (m_hotList && m_hotList->findEntry(button->itemId(), entry))
            text = m_hotList->menuText(entry);
        if (button->isFolder() && button->menu()) {
            button->menu()->setTitle(text);
            button->menu()->setIcon(QIcon(button->pixmapRef()));
            // The folder's own menu is hung in here rather than a copy, so it fills itself on
            // opening just as it does below its button.
            menu->addMenu(button->menu())->setData(button->itemId());
        } else {
            const int id = button->itemId();
            QAction* action = menu->addAction(QIcon(button->pixmapRef()), text);
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { reportLinkActivation(id); });
        }
    }
    m_arrowMenuDirty = false;
}

// ---------------------------------------------------------------------------------------
// Folder menus

QMenu* LinkManager::makeFolderMenu(int folderId, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("folder%1").arg(folderId));
    // Menus of every depth are registered by folder id, which lets removeItem() and
    // updateItemText() find entries in nested folders.
    m_menus.insert(folderId, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, folderId] { buildMenuPage(menu, folderId); });
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        // Actions without an id, such as separators, fail the conversion and are not reported.
        if (ok)
            reportLinkHighlighted(id);
    });
    return menu;
}

void LinkManager::buildMenuPage(QMenu* menu, int folderId)
{
    // Two or more actions mean that the page is already built. A page with none or one is filled
    // again at each opening.
    if (!m_hotList || menu->actions().size() >= 2)
        return;
    menu->clear();
    for (const LinkBarEntry& entry : m_hotList->menuEntries(folderId, m_sortColumn, m_sortMode)) {
        const QString text = m_hotList->menuText(entry);
        if (entry.folder) {
            // The sub-menu starts empty and has its own aboutToShow handler, so only the folders a
            // user actually opens are read from the hot list.
            QMenu* sub = makeFolderMenu(entry.id, menu);
            sub->setTitle(text);
            sub->setIcon(QIcon(m_hotList->folderPixmap()));
            menu->addMenu(sub)->setData(entry.id);
        } else {
            const int id = entry.id;
            QAction* action = menu->addAction(QIcon(m_hotList->bookmarkPixmap()), text);
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { reportLinkActivation(id); });
        }
    }
}

void LinkManager::wipeMenu(int folderId)
{
    QMenu* menu = m_menus.value(folderId);
    if (!menu) {
        std::fputs("wipeMenu: No such menu\n", stderr);
        return;
    }
    menu->clear();
    // The overflow menu may hold this folder too, so it has to be rebuilt.
    m_arrowMenuDirty = true;
}

void LinkManager::reportLinkActivation(int id)
{
    emit linkActivated(id);
}

void LinkManager::reportLinkHighlighted(int id)
{
    // Hovering over a button and over a menu entry both arrive here; without a link folder there
    // is no status to show.
    if (m_linkFolder >= 0 && m_hotList)
        m_hotList->showStatus(id);
}

// ---------------------------------------------------------------------------------------
// Moving, focus and drags

void LinkManager::setDropMarker(const QRect& rect)
{
    // A valid rectangle marks the button under its centre as the place of the drop, and an invalid
    // one ends the move and takes the highlight back.
    if (rect.isValid()) {
        LinkButton* target = nullptr;
        for (LinkButton* button : std::as_const(m_buttons)) {
            if (button->geometry().contains(rect.center())) {
                target = button;
                break;
            }
        }
        // The old target is released before the new one is lit, so at most one button carries the
        // marker's highlight. When the target is unchanged nothing flickers.
        if (m_marked && m_marked != target)
            m_marked->setHighlighted(false);
        m_marked = target;
        if (target)
            target->setHighlighted(true);
    } else {
        if (m_marked)
            m_marked->setHighlighted(false);
        m_marked = nullptr;
    }
    m_dropMarker = rect;
    static_cast<DropMarkerOverlay*>(m_markerOverlay)->setMarker(rect);
}

void LinkManager::moveButton(LinkButton* button, const QRect& rect)
{
    if (m_linkFolder < 0)
        return;
    LinkButton* target = nullptr;
    for (LinkButton* candidate : std::as_const(m_buttons)) {
        if (candidate->geometry().contains(rect.center())) {
            target = candidate;
            break;
        }
    }
    // Letting go over the button's own place is no move.
    if (target == button)
        return;
    // Nothing is moved here; the receiver of the signal has to change the order. An id of -1 says
    // that the centre lay over no button.
    emit moveButtonActivated(m_linkFolder, button->itemId(), target ? target->itemId() : -1);
}

bool LinkManager::moveFocus(LinkButton* button, int key)
{
    const qsizetype index = m_buttons.indexOf(button);
    if (index < 0)
        return false;
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    const qsizetype next = back ? index - 1 : index + 1;
    LinkButton* target = next >= 0 && next < m_buttons.size() ? m_buttons.at(next) : nullptr;
    // Hidden buttons cannot take the focus, so running into one counts as reaching the end. With
    // five buttons of which the last two are hidden, going forward from index 2 leads to 0, and
    // going back from 0 leads to 2.
    if (!target || target->isHidden()) {
        target = nullptr;
        // From the other end: the last visible one going back, the first going forward.
        if (back) {
            for (qsizetype i = m_buttons.size() - 1; i >= 0 && !target; --i)
                if (!m_buttons.at(i)->isHidden())
                    target = m_buttons.at(i);
        } else {
            for (qsizetype i = 0; i < m_buttons.size() && !target; ++i)
                if (!m_buttons.at(i)->isHidden())
                    target = m_buttons.at(i);
        }
    }
    // False tells the button that the key was not used, and it then passes the key to its base
    // class.
    if (!target)
        return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

void LinkManager::startDrag(LinkButton* button)
{
    if (m_hotList && m_linkFolder >= 0)
        m_hotList->startDrag(button->itemId(), button);
}

// ---------------------------------------------------------------------------------------
// Context menu and drops

bool LinkManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (auto* button = qobject_cast<LinkButton*>(watched)) {
            contextMenu(button)->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            // The button never sees the right press, so it neither sinks nor records a drag
            // position.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LinkManager::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        contextMenu(nullptr)->popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

QMenu* LinkManager::contextMenu(LinkButton* button)
{
    // Remembered for popupActivated(), which runs later, when an entry is chosen; null stands for
    // the empty part of the bar.
    m_contextButton = button;
    // At most one popup exists at a time. The one before is deleted here rather than on closing.
    delete m_popup.data();
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("popup"));
    // The number stored with an entry is the command that popupActivated() acts on: 0 and 1 add
    // the page, 2 removes the item.
    auto add = [this, popup](const QString& text, int id, bool enabled) {
        QAction* action = popup->addAction(text);
        action->setData(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id] { popupActivated(id); });
    };
    add(tr("Add page as new &item"), 0, true);
    add(tr("Add page to &folder"), 1, button && button->isFolder());
    popup->addSeparator();
    add(button && button->isFolder() ? tr("&Remove Folder") : tr("&Remove Item"), 2, button != nullptr);
    // The two options: in the bar's placement menu (its "Toolb&ar" sub-menu) before
    // "&Properties...", or at the end of the menu when the manager stands in no placeable bar.
    auto* bar = qobject_cast<CommonToolBar*>(parentWidget());
    QMenu* options = bar ? bar->createMenu(popup) : nullptr;
    QAction* before = nullptr;
    if (options) {
        const QList<QAction*> entries = options->actions();
        // If the index is out of range, before stays null, and insertAction() then appends the
        // options at the end.
        if (bar->propertiesIndex() >= 0 && bar->propertiesIndex() < entries.size())
            before = entries.at(bar->propertiesIndex());
    } else {
        popup->addSeparator();
        options = popup;
    }
    QAction* shorten = new QAction(tr("&Shorten text in center"), options);
    shorten->setCheckable(true);
    shorten->setChecked(m_shortenInCenter);
    connect(shorten, &QAction::triggered, this, [this] { setShortenInCenter(!m_shortenInCenter); });
    QAction* tile = new QAction(tr("Tile &buttons"), options);
    tile->setCheckable(true);
    tile->setChecked(m_tileButtons);
    connect(tile, &QAction::triggered, this, [this] { setTileButtons(!m_tileButtons); });
    options->insertAction(before, shorten);
    options->insertAction(before, tile);
    // The separator is needed only when an entry follows the two options.
    if (before)
        options->insertSeparator(before);
    m_popup = popup;
    return popup;
}

void LinkManager::popupActivated(int id)
{
    if (m_linkFolder < 0)
        return;
    // A bookmark button keeps the link folder as target and gives its own id as the position. A
    // folder button becomes the target itself, with position -1, and a click beside the buttons
    // gives the link folder and -1.
    int target = m_linkFolder;
    int position = -1;
    if (m_contextButton && m_contextButton->isFolder())
        target = m_contextButton->itemId();
    else if (m_contextButton)
        position = m_contextButton->itemId();
    if (id == 0 || id == 1)
        emit addCurrentPageActivated(target, position);
    else if (id == 2 && m_contextButton)
        emit removeItemActivated(m_contextButton->itemId());
}

void LinkManager::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag is let in here; dropOn() looks at the content and refuses what it cannot use.
    event->acceptProposedAction();
}

void LinkManager::dropEvent(QDropEvent* event)
{
    dropOn(nullptr, event);
}

// Takes drops on a button as well as on the bar itself, where button is null. It first settles the
// target folder and the position, then reads the data, and ignores the event on each path that
// stores nothing.
void LinkManager::dropOn(LinkButton* button, QDropEvent* event)
{
    if (m_linkFolder < 0 || !m_hotList) {
        event->ignore();
        return;
    }
    int target = m_linkFolder;
    int position = button ? button->itemId() : -1;
    if (button && button->isFolder()) {
        QMessageBox box(QMessageBox::Information, tr("Drop destination"),
                        tr("Add dragged item to folder or make it a new entry\non the toolbar?"), QMessageBox::NoButton,
                        window());
        QPushButton* toFolder = box.addButton(tr("To &Folder"), QMessageBox::AcceptRole);
        QPushButton* newEntry = box.addButton(tr("&New Entry"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(toFolder);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == toFolder) {
            LinkBarEntry entry;
            // The box ran its own event loop, in which the hot list may have changed, so the
            // folder is looked up again before anything goes into it.
            if (!m_hotList->findEntry(button->itemId(), entry) || !entry.folder) {
                event->ignore();
                return;
            }
            target = entry.id;
            position = -1;
        } else if (box.clickedButton() != newEntry) {
            event->ignore();
            return;
        }
    }
    const QMimeData* data = event->mimeData();
    const QString hotListFormat = QStringLiteral("application/tirel-hotlist");
    // The hot list's own format takes precedence. Once it is present the addresses are not looked
    // at, even if its data is refused.
    if (data->hasFormat(hotListFormat)) {
        // The format alone is not enough: one of the three kinds has to be named beside it.
        const bool kind = data->hasFormat(QStringLiteral("application/tirel-folder")) ||
            data->hasFormat(QStringLiteral("application/tirel-node")) ||
            data->hasFormat(QStringLiteral("application/tirel-richurl"));
        if (!kind) {
            event->ignore();
            return;
        }
        if (!m_hotList->dropHotList(target, position, data->data(hotListFormat))) {
            std::fputs("Dropped object could not be parsed. Drop ignored\n", stderr);
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        return;
    }
    // Addresses are taken whole.
    QStringList urls;
    for (const QUrl& url : data->urls())
        urls.append(url.toString());
    // Data without any address is refused, so addUrls() gets a list with at least one.
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    m_hotList->addUrls(urls, target, position);
    event->acceptProposedAction();
}
