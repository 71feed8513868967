// ui/toolbars/ButtonManager.cpp
// The button bar's content: the sixteen command buttons and their separators, laid out in one line, in tiled rows or with an overflow arrow.
#include "ui/toolbars/ButtonManager.h"

#include "core/prefs/Prefs.h"
#include "ui/toolbars/BuiltinButtonImages.h"
#include "ui/toolbars/CommonToolBar.h"
#include "ui/toolbars/ToolArrowButton.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/toolbars/ToolBarSeparator.h"
#include "ui/toolbars/ToolbarImages.h"
#include "url/registry/UrlRegistry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Command buttons are built once from a fixed table, then shown, hidden and placed by hand instead
// of by a Qt layout. One list holds buttons and separators in bar order, and a position in it
// doubles as the data of an overflow menu entry. A change of option updates the option bits, then
// the shown widgets where needed, then the placement. Placement relies on sizeHint having filled
// in the widest width and the row count. Without tiling, widgets that start past the edge keep
// positions out there, and the overflow menu is picked from those positions when the arrow asks
// for it.
struct ButtonEntry {
    // The key for setButtonEnabled and setButtonPopup. It is not the position in m_widgets, where
    // separators take places too.
    int id;
    const char* text;
    const char* tip;
    int image;  // -1: the bar's own image (Fullscreen, Bookmarks)
    // The receiver's slot without the prefix that SLOT() adds; null leaves the click unconnected.
    const char* slot;
    const char* name;
    // Shown in the simple layout as well as in the full one.
    bool simple;
    // A separator widget follows this button in m_widgets.
    bool separator;
    // The enabled state at the start; setButtonEnabled changes it later.
    bool on;
};

// The row order is the bar order. With image -1, id 8 gets the fullscreen image and any other id
// the bookmark image, so a further such row needs its own case in createButtons.
constexpr ButtonEntry kButtons[] = {
    {1, "New", "New window", 0, "newWin()", "new window", true, true, true},
    {2, "Open", "Open a local file", 1, "open()", "open local", false, false, true},
    {3, "Save", "Save to file", 2, "saveAs()", "save", false, true, true},
    {4, "Print", "Print current document", 3, "print()", "print", true, false, true},
    {5, "Copy", "Copy selected text", 4, "copy()", "copy selected text", false, false, true},
    {6, "Search", "Search document", 5, "find()", "search", false, true, true},
    {7, "Hotlist", "Toggle the Hotlist window on and off", 11, "hotlistVisibilityToggle()", "hot list", true, false,
     true},
    {8, "Fullscreen", "Fullsceen view", -1, "fullScreen()", "fullscreen", false, true, true},
    {9, "Back", "Back", 6, "previous()", "previous", true, false, false},
    {10, "Reload", "Reload document", 8, "reload()", "reload", true, false, true},
    {11, "Forward", "Forward", 7, "next()", "next", true, true, false},
    {12, "Home", "Go to the home page", 9, "home()", "home", true, false, true},
    {13, "URL", "Direct input of a remote address (URL)", 10, "openRemote()", "Open URL", false, false, true},
    {14, "Bookmarks", "The active bookmark folder", -1, nullptr, "bookmarks", false, true, true},
    {15, "Tile", "Tile windows vertical", 12, "tileVertical()", "tile", false, false, false},
    {16, "Cascade", "Cascade windows", 13, "cascade()", "cascade", false, false, false},
};

// The arrow's extent along the bar in pixels, and also the strip at the end that setupArrowMenu
// treats as covered.
constexpr int kArrowSize = 20;

// Null while there is no registry, so callers test the result and fall back to defaults or skip
// the write.
Prefs* CurrentPrefs()
{
    const UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

bool IsButton(const QWidget* widget)
{
    // Matches the exact class only: unlike qobject_cast, it refuses a derived class that has its
    // own meta-object.
    return widget->metaObject() == &ToolBarButton::staticMetaObject;
}

bool IsSeparator(const QWidget* widget)
{
    return widget->metaObject() == &ToolBarSeparator::staticMetaObject;
}

}  // namespace

ButtonManager::ButtonManager(QObject* receiver, QWidget* parent, const char* name)
    : QWidget(parent),
      m_receiver(receiver)
{
    setObjectName(QString::fromLatin1(name));
    // The manager filters its own events too, so a right press between the buttons opens the same
    // menu as one on a button.
    installEventFilter(this);
    createButtons();
    // Needs the buttons in place, since it applies the preferences to each of them.
    reconfigure();
}

ButtonManager::~ButtonManager()
{
    // The menu may be a child of the parent bar, so it would not go away with this widget's
    // children. The QPointer is null if the menu is already gone.
    delete m_contextMenu;
}

void ButtonManager::createButtons()
{
    for (const ButtonEntry& entry : kButtons) {
        auto* button = new ToolBarButton(this, entry.name);
        button->setText(tr(entry.text));
        button->setProperty("tirelId", entry.id);
        // The slot the button calls, for tools that report clicks.
        if (entry.slot)
            button->setProperty("tirelSlot", QByteArray(entry.slot));
        if (entry.image >= 0) {
            button->setToolbarImage(0, entry.image);
        } else {
            const QImage image = entry.id == 8 ? builtinFullScreenImage() : builtinBookmarkImage();
            button->setIconSet(QIcon(QPixmap::fromImage(image)));
        }
        // Checking the slot first leaves a button without effect when the receiver lacks it,
        // instead of a failed connect at run time.
        if (entry.slot && m_receiver &&
            m_receiver->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(entry.slot)) >= 0) {
            // The leading "1" is what the SLOT() macro puts before a signature; the string-based
            // connect needs it.
            const QByteArray slot = QByteArray("1") + entry.slot;
            connect(button, SIGNAL(clicked()), m_receiver, slot.constData());
        }
        button->setToolTipText(tr(entry.tip));
        button->installEventFilter(this);
        // Bit 1 stands for the simple layout and bit 2 for a following separator, so New gets 3,
        // Print 1, Save 2 and Open 0. updateShown reads these bits.
        button->setCategory((entry.simple ? 1 : 0) | (entry.separator ? 2 : 0));
        if (!entry.on)
            button->setEnabled(false);
        m_widgets.append(button);
        m_buttons.insert(entry.id, button);
        if (entry.separator) {
            auto* separator = new ToolBarSeparator(m_orientation, this);
            connect(this, &ButtonManager::orientationChanged, separator, &ToolBarSeparator::setOrientation);
            separator->installEventFilter(this);
            m_widgets.append(separator);
        }
    }
}

void ButtonManager::setLookOption(int option)
{
    // The three looks exclude each other, so all their bits are cleared before one is set.
    m_options &= ~(LabelsOnly | ImagesOnly | ImagesAndLabels);
    m_options |= option;
    const int look = option == LabelsOnly ? 2 : option == ImagesAndLabels ? 3 : 1;
    for (ToolBarButton* button : std::as_const(m_buttons))
        button->setLook(look);
}

// Stores the preference if there is one, updates the bits and lays out again. The three look
// options ignore the flag, since choosing one replaces the others. Tile falls to the default case
// and changes nothing.
void ButtonManager::setOption(int option, bool on)
{
    Prefs* prefs = CurrentPrefs();
    switch (option) {
    case FullLayout:
        // Stored as 2 for full and 1 for simple; reconfigure also knows 0, which hides the
        // manager.
        if (prefs)
            prefs->SetToolbarType(on ? 2 : 1);
        m_options = on ? m_options | FullLayout : m_options & ~FullLayout;
        updateShown();
        break;
    case Border:
        if (prefs)
            prefs->SetButtonBorder(on ? 1 : 0);
        m_options = on ? m_options | Border : m_options & ~Border;
        for (ToolBarButton* button : std::as_const(m_buttons))
            button->setAutoRaise(!on);
        break;
    case Separators:
        if (prefs)
            prefs->SetButtonSeparators(on ? 1 : 0);
        m_options = on ? m_options | Separators : m_options & ~Separators;
        updateShown();
        break;
    case ImagesOnly:
    case LabelsOnly:
    case ImagesAndLabels:
        if (prefs)
            prefs->SetButtonType(option == ImagesOnly ? 0 : option == LabelsOnly ? 1 : 2);
        setLookOption(option);
        break;
    case EqualWidths:
        if (prefs)
            prefs->SetButtonWidthType(on ? 1 : 0);
        m_options = on ? m_options | EqualWidths : m_options & ~EqualWidths;
        break;
    default:
        return;
    }
    // The overflow menu holds copies of the buttons' images and depends on their positions, both
    // of which an option can change.
    m_overflowMenuDirty = true;
    updateLayout();
}

void ButtonManager::setButtonEnabled(int id, bool on)
{
    // An id not in the table gives null and is ignored.
    if (ToolBarButton* found = m_buttons.value(id)) {
        found->setEnabled(on);
        // The enabled state is copied into the menu entry, so the menu has to be rebuilt.
        m_overflowMenuDirty = true;
    }
}

void ButtonManager::setButtonPopup(int id, QMenu* menu)
{
    if (ToolBarButton* found = m_buttons.value(id)) {
        found->setPopup(menu);
        m_overflowMenuDirty = true;
    }
}

void ButtonManager::reconfigure()
{
    // Without preferences the bar gets separators, images only and the full layout, with neither
    // borders nor equal widths.
    const Prefs* prefs = CurrentPrefs();
    const int width = prefs ? prefs->GetButtonWidthType() : 0;
    const int border = prefs ? prefs->GetButtonBorder() : 0;
    const int separators = prefs ? prefs->GetButtonSeparators() : 1;
    const int type = prefs ? prefs->GetButtonType() : 0;
    const int layout = prefs ? prefs->GetToolBarType() : 2;
    // Only these three bits are replaced; Tile survives because no preference holds it.
    m_options = (m_options & ~(EqualWidths | Border | Separators)) | (width ? EqualWidths : 0) | (border ? Border : 0) |
        (separators ? Separators : 0);
    setLookOption(type == 1 ? LabelsOnly : type != 0 ? ImagesAndLabels : ImagesOnly);
    const bool tips = prefs && prefs->GetPopupButtonHelp() != 0;
    for (QWidget* widget : std::as_const(m_widgets)) {
        if (!IsButton(widget))
            continue;
        auto* button = static_cast<ToolBarButton*>(widget);
        button->setEnabled(button->isEnabled());
        button->setAutoRaise(!border);
        button->showToolTip(tips);
        button->update();
    }
    // Returns before the layout bit and the shown widgets are touched.
    if (layout == 0) {
        hide();
        return;
    }
    m_options = layout == 1 ? m_options & ~FullLayout : m_options | FullLayout;
    m_overflowMenuDirty = true;
    updateShown();
    // While hidden, placement can wait: showEvent does it when the bar appears.
    if (isVisible())
        updateLayout();
}

// Walks the bar once, carrying whether the last button shown asks for a separator. In the simple
// layout with separators this gives New, separator, Print, Hotlist, Back, Reload, Forward,
// separator, Home. Save is hidden there, so its separator is hidden too and no two stand side by
// side.
void ButtonManager::updateShown()
{
    bool separatorDue = false;
    for (QWidget* widget : std::as_const(m_widgets)) {
        if (IsButton(widget)) {
            const int category = static_cast<ToolBarButton*>(widget)->category();
            const bool shown = option(FullLayout) || (category & 1);
            widget->setVisible(shown);
            if (shown && (category & 2) && option(Separators))
                separatorDue = true;
        } else if (IsSeparator(widget)) {
            widget->setVisible(separatorDue);
            separatorDue = false;
        } else {
            widget->hide();
        }
    }
}

void ButtonManager::updateLayout()
{
    // An invalid size makes sizeHint measure again; without this, changed looks or visibility
    // would keep the old measures.
    m_cachedSizeHint = QSize();
    layoutWidgets();
}

void ButtonManager::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    m_cachedSizeHint = QSize();
    // Separators and the arrow turn through this signal; the widgets are not placed again here.
    emit orientationChanged(orientation);
}

void ButtonManager::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // needs no new layout.
    if (!event->spontaneous())
        updateLayout();
    QWidget::showEvent(event);
}

void ButtonManager::resizeEvent(QResizeEvent*)
{
    layoutWidgets();
}

// Besides the size, this works out m_widestButton and m_rows, which layoutWidgets reads. A cached
// answer leaves both as they were last measured.
QSize ButtonManager::sizeHint() const
{
    if (m_cachedSizeHint.isValid() && !m_cachedSizeHint.isNull())
        return m_cachedSizeHint;
    const bool managerHidden = isHidden();
    m_widestButton = 0;
    for (const QWidget* widget : m_widgets)
        if (!widget->isHidden())
            m_widestButton = std::max(m_widestButton, widget->sizeHint().width());
    m_rows = 1;
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int room = horizontal ? width() : height();
    int along = 0;
    int across = 0;
    int longest = 0;
    int count = 0;
    for (int i = 0; i < m_widgets.size(); ++i) {
        const QWidget* widget = m_widgets[i];
        const QSize hint = widget->sizeHint();
        // isHidden tells an explicit hide from a parent that is not shown yet; isVisible would be
        // false for every widget before the first show.
        if (widget->isHidden()) {
            // With the manager itself hidden, hidden widgets still count towards the thickness,
            // and the current length stands in for the bar's.
            if (managerHidden) {
                across = std::max(across, horizontal ? hint.height() : hint.width());
                longest = room;
            }
            continue;
        }
        across = std::max(across, horizontal ? hint.height() : m_widestButton);
        int step = horizontal ? hint.width() : hint.height();
        if (horizontal && IsButton(widget) && option(EqualWidths))
            step = m_widestButton;
        // The count test keeps the loop finite: with a room of 0 even an empty row is full, yet
        // each row still takes one widget.
        if (option(Tile) && along >= room && count > 0) {
            ++m_rows;
            along = 0;
            count = 0;
            // Steps back so that the same widget is measured again as the first of the new row.
            --i;
            continue;
        }
        along += step;
        longest = std::max(longest, along);
        ++count;
    }
    m_cachedSizeHint = horizontal ? QSize(longest, across * m_rows) : QSize(m_widestButton * m_rows, longest);
    // A 0 by 0 hint would be taken for an empty cache above and measured on every call.
    if (m_cachedSizeHint.isNull())
        m_cachedSizeHint = QSize(1, 1);
    return m_cachedSizeHint;
}

void ButtonManager::layoutWidgets()
{
    // The row count depends on the current room, so a tiled bar measures again on each resize.
    if (option(Tile))
        m_cachedSizeHint = QSize();
    // Must come before the loop, which uses the widest width and the row count found here.
    const QSize hint = sizeHint();
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int room = horizontal ? width() : height();
    int x = 0;
    int y = 0;
    int overflowAt = -1;
    for (int i = 0; i < m_widgets.size(); ++i) {
        QWidget* widget = m_widgets[i];
        if (widget->isHidden())
            continue;
        QSize size = widget->sizeHint();
        if (IsSeparator(widget)) {
            if (!option(Separators))
                continue;
            // A separator spans one row: a hint of 80 high over 2 rows gives 40.
            if (horizontal)
                size.setHeight(hint.height() / m_rows);
            else
                size.setWidth(hint.width() / m_rows);
        } else if (horizontal ? option(EqualWidths) : true) {
            // Vertical bars give all buttons the widest width, horizontal ones only with equal
            // widths.
            size.setWidth(m_widestButton);
        }
        const int step = horizontal ? size.width() : size.height();
        // A reference, so that moving along the bar works on x or y alike.
        int& pos = horizontal ? x : y;
        if (option(Tile)) {
            if (pos + step >= room && pos > 0) {
                pos = 0;
                (horizontal ? y : x) += horizontal ? size.height() : size.width();
            }
        } else if (pos >= room) {
            // Only a widget starting at or past the edge sets off the overflow; one that merely
            // crosses the edge is still placed.
            overflowAt = i;
            break;
        }
        widget->setGeometry(x, y, size.width(), size.height());
        pos += step;
    }
    // ButtonToolBar derives its size hint from this one, so its layout has to ask again.
    if (parentWidget() && parentWidget()->isVisible())
        parentWidget()->updateGeometry();
    if (overflowAt < 0) {
        if (m_arrow)
            m_arrow->hide();
        return;
    }
    m_overflowMenuDirty = true;
    if (!m_arrow) {
        // Created at the first overflow and then kept; later layouts hide or show it.
        m_arrow = new ToolArrowButton(m_orientation, this);
        connect(m_arrow, &ToolArrowButton::syncMenu, this, &ButtonManager::setupArrowMenu);
        connect(m_arrow, &ToolArrowButton::activated, this, [this](QAction* action) {
            // The data is an index into m_widgets. Clicking the real button runs the same
            // connection as a click on the bar.
            const int index = action->data().toInt();
            if (auto* button = qobject_cast<QAbstractButton*>(m_widgets.value(index)))
                button->animateClick();
        });
        connect(this, &ButtonManager::orientationChanged, m_arrow, &ToolArrowButton::setOrientation);
    }
    int pos = horizontal ? x : y;
    // The rest is lined up beyond the edge, out of sight, so that setupArrowMenu can tell by
    // position what belongs in the menu.
    for (int i = overflowAt; i < m_widgets.size(); ++i) {
        QWidget* widget = m_widgets[i];
        if (widget->isHidden())
            continue;
        const QSize size = widget->sizeHint();
        widget->setGeometry(horizontal ? pos : 0, horizontal ? 0 : pos, size.width(), size.height());
        pos += horizontal ? size.width() : size.height();
    }
    if (horizontal)
        m_arrow->setGeometry(width() - kArrowSize, 0, kArrowSize, height());
    else
        m_arrow->setGeometry(0, height() - kArrowSize, width(), kArrowSize);
    m_arrow->showOnTop();
}

void ButtonManager::setupArrowMenu()
{
    // Runs whenever the arrow asks, but rebuilds only after something changed.
    if (!m_arrow || !m_overflowMenuDirty)
        return;
    QMenu* menu = m_arrow->menu();
    menu->clear();
    const bool horizontal = m_orientation == Qt::Horizontal;
    for (int i = 0; i < m_widgets.size(); ++i) {
        QWidget* widget = m_widgets[i];
        const QRect geometry = widget->geometry();
        // Skips what ends before the arrow. In a bar 200 wide, a button from 140 to 180 is left
        // out, while one from 150 to 190 lies partly under the arrow and gets an entry.
        if (horizontal ? geometry.x() + geometry.width() + kArrowSize <= width()
                       : geometry.y() + geometry.height() + kArrowSize <= height())
            continue;
        if (widget->isHidden())
            continue;
        if (auto* button = qobject_cast<ToolBarButton*>(widget)) {
            const QIcon icon(button->shownPixmap());
            if (button->popup()) {
                QMenu* sub = menu->addMenu(icon, button->text());
                // The popup's own actions are shared, so choosing one here triggers the same
                // action as in the button's popup.
                sub->addActions(button->popup()->actions());
            } else {
                QAction* entry = menu->addAction(icon, button->text());
                entry->setData(i);
                entry->setEnabled(button->isEnabled());
            }
        } else if (IsSeparator(widget) && option(Separators)) {
            menu->addSeparator();
        }
    }
    m_overflowMenuDirty = false;
}

QMenu* ButtonManager::lastContextMenu() const
{
    return m_contextMenu;
}

QMenu* ButtonManager::contextMenu()
{
    // Frees the previous menu, so a pointer from an earlier call must not be kept.
    delete m_contextMenu;
    auto* bar = qobject_cast<CommonToolBar*>(parentWidget());
    QMenu* menu = bar ? bar->createMenu() : nullptr;
    // The layout entries stand between Off and Properties, a separator behind them.
    QAction* before = menu ? menu->actions().value(bar->propertiesIndex()) : nullptr;
    // The parent is no CommonToolBar or has no main window. The anchor is then null, and inserting
    // before null appends.
    if (!menu)
        menu = new QMenu(this);
    m_contextMenu = menu;
    auto add = [&](const QString& text, bool checked) {
        auto* entry = new QAction(text, menu);
        entry->setCheckable(true);
        entry->setChecked(checked);
        menu->insertAction(before, entry);
        return entry;
    };
    QAction* simple = add(tr("&Simple layout"), !option(FullLayout));
    QAction* full = add(tr("&Full layout"), option(FullLayout));
    menu->insertSeparator(before);
    QAction* tile = add(tr("Tile b&uttons"), option(Tile));
    if (before)
        menu->insertSeparator(before);
    connect(simple, &QAction::triggered, this, [this] { setOption(FullLayout, false); });
    connect(full, &QAction::triggered, this, [this] { setOption(FullLayout, true); });
    connect(tile, &QAction::triggered, this, [this] {
        // Toggled directly because setOption does not accept Tile.
        m_options ^= Tile;
        updateLayout();
    });
    return menu;
}

bool ButtonManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // popup returns at once, so the menu has to outlive this call; m_contextMenu keeps hold of
        // it.
        contextMenu()->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    // The press opened the bar's own menu; the main window's list of bars must not follow it.
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QWidget::eventFilter(watched, event);
}
