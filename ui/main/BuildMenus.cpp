// ui/main/BuildMenus.cpp
// The main window's menus as tables (ids, texts, keys, slots) and the builders that make them or register their keys.
#include "ui/main/BuildMenus.h"

#include "ui/main/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

#include <array>

namespace {

// A command entry, a separator, a sub-menu; "A" marks keys of the accelerator list.
constexpr MenuEntry Item(int id, const char* text, const char* keys, const char* slot, bool accelerator = false)
{
    // The two numbers that vary by kind are the sub-menu table and the checkable flag: zero and
    // false here make a plain command, which Build connects straight to the slot name.
    return {id, text, keys, slot, 0, false, accelerator};
}
// Differs from Item only in the checkable flag, which Build hands to the action so that it can
// carry a check mark.
constexpr MenuEntry Check(int id, const char* text, const char* keys, const char* slot, bool accelerator = false)
{
    return {id, text, keys, slot, 0, true, accelerator};
}
constexpr MenuEntry Sub(int id, const char* text, int table)
{
    // The non-zero table id is what makes Build descend into another table instead of connecting a
    // slot, so the slot and the keys stay null.
    return {id, text, nullptr, nullptr, table, false, false};
}
constexpr MenuEntry Line()
{
    // The null text marks a separator. Build tests the text before anything else, so the id 0 is
    // never registered with the main window.
    return {0, nullptr, nullptr, nullptr, 0, false, false};
}
constexpr bool A = true;

// Tables of the sub-menus (ids of their View or Window entries, and of the Help entry).
constexpr int kHotlist = 10201;
// These values do double duty: each is the id of the entry that opens the sub-menu and the id of
// the sub-menu's own row in kTables. Changing one means changing the entry that carries the same
// number.
constexpr int kButtonBar = 10202;
constexpr int kStatusBar = 10203;
constexpr int kWindowBar = 10211;
constexpr int kProgressBar = 10212;
constexpr int kLinkBar = 10213;
constexpr int kSpecial = 10805;
constexpr int kWeb = 10905;

constexpr std::array kFile = {
    Item(10001, "&New", "Ctrl+N", "newWin", A),
    Item(10002, "&Open...", "Ctrl+O", "open", A),
    Item(10003, "&Close", "Ctrl+W", "fileClose", A),
    Line(),
    Item(10004, "Save &as...", "Ctrl+S", "saveAs", A),
    Item(10005, "Save page and &images as...", nullptr, "saveAll"),
    Line(),
    Item(10009, "Offline &browse mode", nullptr, "offlineMode"),
    Line(),
    Item(10010, "P&references...", "Alt+P", "preferences", A),
    Line(),
    Item(10011, "E&xit", "Ctrl+Q", "close", A),
};

// Array order is display order. The first four entries have keys but no accelerator mark: the key
// text still appears beside them, while the flag stays false.
constexpr std::array kEdit = {
    Item(10101, "Cu&t", "Ctrl+X", "cut"),
    Item(10102, "&Copy", "Ctrl+C", "copy"),
    Item(10103, "&Paste", "Ctrl+V", "paste"),
    Item(10104, "&Delete", "Del", "del"),
    Line(),
    Item(10105, "Select &all", "Ctrl+A", "selectAll", A),
    Line(),
    Item(10106, "&Find...", "Ctrl+F", "find", A),
    Item(10107, "Find &next", "F3", "findNext", A),
    Item(10108, "Find previou&s", "Shift+F3", "findPrev", A),
    Line(),
    Check(10109, "&Embed search tool", nullptr, "embedSearchTool"),
};

constexpr std::array kView = {
    Sub(10201, "&Hotlist", kHotlist),
    Sub(10202, "&Button bar", kButtonBar),
    Sub(10203, "&Status bar", kStatusBar),
    Sub(10211, "&Window bar", kWindowBar),
    Sub(10212, "&Progress bar", kProgressBar),
    Sub(10213, "B&ookmark bar", kLinkBar),
    Line(),
    Check(10204, "&Menu", "Ctrl+F11", "menu", A),
    Check(10205, "S&croll bars", "Ctrl+F7", "scrollBars", A),
    Line(),
    Item(10208, "So&urce", "Ctrl+F3", "source", A),
    Item(10209, "&Frame source", "Alt+F3", "frameSource", A),
    Line(),
    Check(10210, "Full scree&n", "F11", "fullScreen", A),
};

constexpr std::array kHotlistMenu = {
    Check(10221, "&Docked", nullptr, "hotlistDock"),
    Check(10222, "&Floating", nullptr, "hotlistFloat"),
    Check(10223, "&Off", nullptr, "hotlistOff"),
    Line(),
    Check(10224, "Dock on &left edge", nullptr, "hotlistDockLeft"),
    Check(10225, "&Always on top", nullptr, "hotlistStayOnTop"),
};

constexpr std::array kButtonBarMenu = {
    Check(10241, "&Top", nullptr, "buttonBarTop"),       Check(10242, "&Bottom", nullptr, "buttonBarBottom"),
    Check(10243, "&Left", nullptr, "buttonBarLeft"),     Check(10244, "&Right", nullptr, "buttonBarRight"),
    Check(10245, "&Off", nullptr, "buttonBarOff"),       Line(),
    Check(10246, "&Simple", nullptr, "buttonBarSimple"), Check(10247, "&Full", nullptr, "buttonBarFull"),
};

constexpr std::array kStatusBarMenu = {
    Check(10281, "&Top", nullptr, "statusBarTop"),
    Check(10282, "&Bottom", nullptr, "statusBarBottom"),
    Check(10283, "&Off", nullptr, "statusBarOff"),
    Line(),
    Check(10284, "Show &clock", nullptr, "statusBarShowClock"),
    Check(10285, "Use &24 hour clock", nullptr, "statusBar24HourClock"),
};

constexpr std::array kWindowBarMenu = {
    Check(10292, "&Top", nullptr, "windowBarTop"),   Check(10293, "&Bottom", nullptr, "windowBarBottom"),
    Check(10294, "&Left", nullptr, "windowBarLeft"), Check(10295, "&Right", nullptr, "windowBarRight"),
    Check(10291, "&Off", nullptr, "windowBarOff"),
};

constexpr std::array kProgressBarMenu = {
    Check(10232, "&Top", nullptr, "progressBarTop"),
    Check(10233, "&Bottom", nullptr, "progressBarBottom"),
    Line(),
    Check(10231, "&Visible", "Ctrl+F8", "progressBarToggle", A),
};

// Entries are shown in the order written, not by id, which is why 10271 can stand last.
constexpr std::array kLinkBarMenu = {
    Check(10272, "&Top", nullptr, "linkBarTop"),   Check(10273, "&Bottom", nullptr, "linkBarBottom"),
    Check(10274, "&Left", nullptr, "linkBarLeft"), Check(10275, "&Right", nullptr, "linkBarRight"),
    Check(10271, "&Off", nullptr, "linkBarOff"),
};

constexpr std::array kNavigation = {
    Item(10301, "&Previous", "Ctrl+Left", "previous", A),
    Item(10302, "&Next", "Ctrl+Right", "next", A),
    Line(),
    Item(10303, "&Reload", "F5", "reload", A),
    Item(10304, "Reload &frame", "Alt+F5", "reloadFrame", A),
    Item(10305, "Reloa&d all documents", "Ctrl+F5", "reloadAllDocuments", A),
    Item(10306, "Load all &images", "Ctrl+I", "loadAllImages", A),
    Line(),
    Item(10307, "&Stop", "Esc", "stop", A),
    Line(),
    Item(10308, "Hom&e page", "Ctrl+Space", "home", A),
    Item(10309, "Se&t home page...", nullptr, "setHome"),
    Line(),
    Item(10310, "&Open remote...", "F2", "openRemote"),
    Item(10311, "&Add active to Bookmarks", "Ctrl+T", "addActive", A),
};

constexpr std::array kWindow = {
    Item(10801, "New &document window", "Ctrl+N", "newDocWindow", A),
    Item(10804, "New &search window", nullptr, "newSearchWindow"),
    Sub(10805, "S&pecial window", kSpecial),
    Line(),
    Item(10806, "D&uplicate window", "Ctrl+Shift+N", "duplicateWindows", A),
    Line(),
    Item(10807, "&Close", "Ctrl+W", "closeWindow", A),
    Item(10808, "Cl&ose all", nullptr, "closeAll"),
    Line(),
    Item(10809, "&Cascade", "Shift+F5", "cascade", A),
    Item(10810, "&Tile vertically", "Shift+F6", "tileVertical", A),
    Item(10811, "Tile horizontally", "F6", "tileHorizontal", A),
    Line(),
    Item(10812, "M&inimize all", nullptr, "minimizeAll"),
    Item(10813, "&Arrange icons", nullptr, "arrangeIcons"),
    Item(10814, "&Next window", "Alt+Right", "nextWindow", A),
    Item(10815, "&Previous window", "Alt+Left", "previousWindow", A),
};

constexpr std::array kSpecialMenu = {
    Item(10841, "&Cache", nullptr, "specialCache"),
    Item(10842, "&Transfer", nullptr, "specialDownload"),
    Item(10843, "Global &History", nullptr, "specialGlobalHistory"),
    Item(10844, "&Plugins", nullptr, "specialPlugins"),
};

constexpr std::array kHelp = {
    Item(10901, "&Contents", nullptr, "helpContents"),
    Item(10902, "&Keyboard", "Ctrl+B", "helpKeyboard", A),
    Line(),
    Sub(10905, "&Tirel on the web", kWeb),
    Line(),
    Item(10907, "About &Qt", nullptr, "aboutQt"),
    Item(10906, "&About Tirel...", nullptr, "aboutTirel"),
};

// Ids need not be consecutive or share a range with their neighbours; 10904 is registered under
// its own number like the others.
constexpr std::array kWebMenu = {
    Item(10941, "&Homepage", nullptr, "tirelHome"),
    Item(10942, "&Support", nullptr, "tirelSupport"),
    Item(10904, "&Contact", nullptr, "tirelContact"),
};

// Rows are looked up by id, so their order matters only at the front: the top-level menus must
// come first, in menu order, because TopMenus cuts them off by count. A null setup slot means
// nothing is run before the menu is shown, and an empty entry list builds an empty menu.
const MenuTable kTables[] = {
    {10000, "&File", "setupFileMenu", kFile},
    {10100, "&Edit", "setupEditMenu", kEdit},
    {10200, "&View", "setupViewMenu", kView},
    {10300, "&Navigation", "setupNavigationMenu", kNavigation},
    {10400, "&Bookmarks", nullptr, {}},
    {10800, "&Window", "setupWindowMenu", kWindow},
    {10900, "&Help", nullptr, kHelp},
    {kHotlist, "&Hotlist", "setupHotlistMenu", kHotlistMenu},
    {kButtonBar, "&Button bar", "setupButtonBarMenu", kButtonBarMenu},
    {kStatusBar, "&Status bar", "setupStatusBarMenu", kStatusBarMenu},
    {kWindowBar, "&Window bar", "setupWindowBarMenu", kWindowBarMenu},
    {kProgressBar, "&Progress bar", "setupProgressBarMenu", kProgressBarMenu},
    {kLinkBar, "B&ookmark bar", "setupLinkBarMenu", kLinkBarMenu},
    {kSpecial, "S&pecial window", nullptr, kSpecialMenu},
    {kWeb, "&Tirel on the web", nullptr, kWebMenu},
};
// Must equal the number of leading top-level rows in kTables, now File to Help. A new top-level
// menu needs its row inside that block and this count raised; otherwise the last one drops out of
// TopMenus.
constexpr size_t kTopMenus = 7;

// Several keys may name the same slot, as the first three do. These keys belong to no menu entry,
// so Build never sees them.
constexpr AlwaysKey kAlwaysKeys[] = {
    {"F4", "hotlistVisibilityToggle"}, {"Ctrl+F2", "hotlistVisibilityToggle"}, {"Shift+F7", "hotlistVisibilityToggle"},
    {"F7", "setHotlistFocus"},         {"F9", "setActiveDocumentFocus"},       {"F8", "setUrlEntryFocus"},
};

}  // namespace

std::span<const MenuTable> BuildMenus::Tables()
{
    // The span refers to a static array, so callers may keep it for the life of the program.
    return kTables;
}

std::span<const MenuTable> BuildMenus::TopMenus()
{
    return std::span<const MenuTable>(kTables).first(kTopMenus);
}

// A linear search that returns the first match, so ids must be unique among the rows. An unknown
// id gives null, and the builders below dereference the result directly: every id they pass, and
// every sub-menu id in an entry, needs a row in kTables.
const MenuTable* BuildMenus::Table(int id)
{
    for (const MenuTable& table : kTables) {
        if (table.id == id)
            return &table;
    }
    return nullptr;
}

std::span<const AlwaysKey> BuildMenus::AlwaysKeys()
{
    return kAlwaysKeys;
}

QString BuildMenus::EntryText(const MenuEntry& entry)
{
    // The entry must have a text, so separators are not passed here. The English text is the
    // lookup key for the translation; changing it in a table also detaches its existing
    // translations.
    QString text = QCoreApplication::translate("BuildMenus", entry.text);
    // The key is shown beside the entry; it is bound once on the main window, not here.
    if (entry.keys)
        text += QLatin1Char('\t') + QKeySequence(QString::fromLatin1(entry.keys)).toString(QKeySequence::NativeText);
    // QMenu shows what follows a tab in the shortcut column. For entry 10003 the untranslated
    // result is "&Close", a tab, then the native form of Ctrl+W.
    return text;
}

QString BuildMenus::Title(const MenuTable& table)
{
    // Titles are looked up in the "MainWindow" context, entry texts in "BuildMenus", so the same
    // words may need a translation in both.
    return QCoreApplication::translate("MainWindow", table.title);
}

QMenu* BuildMenus::Build(const MenuTable& table, MainWindow* main)
{
    // Created without a parent, so the caller owns the returned menu; for a sub-menu that caller
    // is Build itself, which reparents it below.
    auto* menu = new QMenu(Title(table));
    menu->setProperty("tirelId", table.id);
    if (table.setupSlot) {
        // The lambda captures its own copy of the slot name. The slot is called by name and
        // without arguments, so it must be known to the main window's meta-object; a misspelt name
        // shows up only at run time. With main as the context object, the connection ends when the
        // window is destroyed.
        const QByteArray slot = table.setupSlot;
        QObject::connect(menu, &QMenu::aboutToShow, main, [main, slot] { QMetaObject::invokeMethod(main, slot); });
    }
    for (const MenuEntry& entry : table.entries) {
        if (!entry.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (entry.submenu) {
            // Recursion: for the View entry 10201, Table finds the row with that id and builds it
            // whole, so entries 10221 to 10225 are registered before 10201 itself. A table must
            // not contain itself, directly or through another, or this would not end.
            QMenu* sub = Build(*Table(entry.submenu), main);
            // addMenu does not take ownership of a menu, so the parent is set here to have it
            // deleted along with the outer one. The flags are passed again because setParent
            // without them would clear the popup window type.
            sub->setParent(menu, sub->windowFlags());
            action = menu->addMenu(sub);
            // The action is the sub-menu's own menu action, so this replaces the title taken from
            // its table row with the text of the entry.
            action->setText(EntryText(entry));
        } else {
            action = menu->addAction(EntryText(entry));
            const QByteArray slot = entry.slot;
            // The checked state that triggered carries is dropped, so slots of checkable entries
            // take no argument. The signal comes from user activation, not from setChecked, so
            // updating a check mark does not run the command.
            QObject::connect(action, &QAction::triggered, main,
                             [main, slot] { QMetaObject::invokeMethod(main, slot); });
        }
        action->setCheckable(entry.checkable);
        action->setData(entry.id);
        // Keeps the key in its portable spelling, separate from the native form in the text. It is
        // a property rather than a shortcut, so the action itself reacts to no key.
        if (entry.keys)
            action->setProperty("tirelKeys", QString::fromLatin1(entry.keys));
        // Done last, so the main window receives an action with its data, check flag and keys
        // already set. Entries that open sub-menus are registered too. The menu owns the action,
        // which is therefore valid only as long as the menu.
        main->registerMenuEntry(entry.id, action);
    }
    return menu;
}

QMenu* BuildMenus::fileMenu(MainWindow* main)
{
    // Every call builds a new menu and registers its ids again with new actions; nothing is cached
    // here. The same holds for the other builders below.
    return Build(*Table(10000), main);
}

QMenu* BuildMenus::editMenu(MainWindow* main)
{
    return Build(*Table(10100), main);
}

QMenu* BuildMenus::viewMenu(MainWindow* main)
{
    return Build(*Table(10200), main);
}

QMenu* BuildMenus::navigationMenu(MainWindow* main)
{
    return Build(*Table(10300), main);
}

QMenu* BuildMenus::bookmarksMenu(MainWindow* main)
{
    // Empty: the hot list fills it.
    return Build(*Table(10400), main);
}

QMenu* BuildMenus::windowMenu(MainWindow* main)
{
    return Build(*Table(10800), main);
}

QMenu* BuildMenus::helpMenu(MainWindow* main)
{
    // The Help row has no setup slot, so its entries stay as built; the web sub-menu is made in
    // the same call.
    return Build(*Table(10900), main);
}
