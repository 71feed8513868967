// ui/main/BuildMenus.h
// The main window's menus as tables (ids, texts, keys, slots) and the builders that make them or register their keys.
#pragma once

#include <QObject>
#include <QString>

#include <span>

class MainWindow;
class QMenu;

// One entry of a menu: a command calling a MainWindow slot, a sub-menu, or a separator (id 0).
struct MenuEntry {
    int id;
    const char* text;  // null for a separator
    const char* keys;  // Qt's portable key text, or null
    const char* slot;  // the MainWindow slot without arguments; null for a sub-menu
    int submenu;       // the id of the sub-menu's table, or 0
    bool checkable;
    bool accelerator;  // the key is in the menu's accelerator list
};

// One menu: its id, title, the slot that sets its entries' states before it shows, and its entries.
struct MenuTable {
    int id;
    const char* title;
    const char* setupSlot;  // null: none
    std::span<const MenuEntry> entries;
};

// A key that acts whatever the menus show.
struct AlwaysKey {
    const char* keys;
    const char* slot;
};

// Without an accelerator set the builders make the menus; with one they only register the
// keys of the accelerator lists (see MainWindow::enableMenuHiddenAccelerators). Entry texts
// are translated in the context "BuildMenus", the titles in "MainWindow".
class BuildMenus : public QObject {
    Q_OBJECT
public:
    // The seven menu-bar menus in order, then the sub-menus.
    static std::span<const MenuTable> Tables();
    static std::span<const MenuTable> TopMenus();
    static const MenuTable* Table(int id);
    static std::span<const AlwaysKey> AlwaysKeys();

    // Makes the menu of the table: entries in order, aboutToShow connected to the setup
    // slot, each entry calling its slot on the main window. Sub-menus are made the same way.
    static QMenu* Build(const MenuTable& table, MainWindow* main);

    static QMenu* fileMenu(MainWindow* main);
    static QMenu* editMenu(MainWindow* main);
    static QMenu* viewMenu(MainWindow* main);
    static QMenu* navigationMenu(MainWindow* main);
    static QMenu* bookmarksMenu(MainWindow* main);
    static QMenu* windowMenu(MainWindow* main);
    static QMenu* helpMenu(MainWindow* main);

    // The shown text of an entry: translated, with its key after a tab.
    static QString EntryText(const MenuEntry& entry);
    static QString Title(const MenuTable& table);
};
