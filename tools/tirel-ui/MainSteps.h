// tools/tirel-ui/MainSteps.h
// The steps and effects of tirel-ui's main-window commands: menus, entries, searches, and what the main window did.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <string>

class DocumentWindow;
class MainWindow;
class QMenu;

// Steps: `menu TITLE|ID` (opens and prints the menu), `choose ID|TEXT` (an entry of the last
// printed menu; `disabled ID` when it is greyed), `search TEXT`, `feed start|stop|bytes N|
// total N|images N|pending N|message TEXT|security N TEXT` (the active document window's
// signals to its address toolbar); `zoom N` when the zoom field asks for a factor. Effects printed after each
// step: `caption`, `opened window`, `closed`, `load "ADDRESS" window=N`, `menubar 0|1`,
// `fullscreen 0|1`; boxes are printed as `box "CAPTION" "TEXT"` and answered with their
// default button, debug lines as `debug TEXT` when they come, outside programs as
// `exec PROGRAM ARG...` in place of starting them. `choose` on a shown pop-up picks the entry
// as the keyboard does, so a menu run with exec returns it.
class MainSteps : public QObject {
    Q_OBJECT
public:
    explicit MainSteps(MainWindow* main);
    ~MainSteps() override;

    // Takes the main window's state as the one effects are measured from.
    void Remember();
    bool Step(const QString& verb, const QString& argument, bool* ok, int* delay);
    void Report();
    // Prints every menu-bar menu as a user opens it, in order.
    void PrintAllMenus();
    // The menu `choose` picks from next (a context menu that opened).
    void SetLastMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct WindowState {
        int number = 0;
        QString address;
        std::string name;
        QPointer<DocumentWindow> window;
    };
    QMenu* FindMenu(const QString& target) const;
    // Prints the zoom factors the window's address toolbar asks for.
    void Watch(DocumentWindow* window);

    QPointer<MainWindow> m_main;
    QPointer<QMenu> m_lastMenu;
    QString m_caption;
    bool m_menuBar = true;
    bool m_fullScreen = false;
    std::map<DocumentWindow*, WindowState> m_windows;
    int m_opened = 0;
};
