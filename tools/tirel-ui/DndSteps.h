// tools/tirel-ui/DndSteps.h
// tirel-ui's pointer, drag, drop and answer steps on the main window, and the clipboard and drag effects.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class MainWindow;
class MainSteps;
class QMenu;
class QWidget;
class TirelDrag;

// Steps: `rclick TARGET`, `mclick TARGET` (right and middle button; a menu that pops up is
// printed and becomes the menu `choose` picks from), `focus TARGET` (the keyboard focus to
// the widget there or its nearest focusable parent), `press TARGET [right]`, `move TARGET`
// (the pointer there; a held button stays held and its widget keeps the pointer), `release`, `drag TARGET DX DY` (press, move by
// DX,DY, release), `drop TARGET uri ADDRESS...|raw FILE [ctrl]` (TARGET `mdi` or `window N`,
// the document windows by creation, from 1; `bar` the window bar, `button N` window N's
// button on it), `answer yes|no` (the next message box), `file PATH|-` (the next file dialog).
// TARGET is `@NAME` (a widget of the main window, its centre), `@NAME X,Y` (the widget at that
// point of it takes the event) or `X,Y` on the active document's view. Drags never reach the platform: each started one
// prints `drag KIND`, its formats and the data of each. Clipboard changes print
// `clipboard "TEXT"`.
class DndSteps : public QObject {
    Q_OBJECT
public:
    DndSteps(MainWindow* main, MainSteps* mainSteps);
    ~DndSteps() override;

    bool Step(const QString& verb, const QString& argument, bool* ok, int* delay);

    // The lines of a drag object: `format N "TYPE"` until none, then `data "TYPE" "BYTES"`
    // for each asked type (all offered ones when none is asked).
    static std::string DescribeDrag(const TirelDrag& drag, const QStringList& asked);
    // `dragobject KIND [ADDRESS]... [--path TEXT] [--hotlist TEXT] [--ask TYPE]...`: the
    // drag's formats and the asked payloads; 2 for bad words (the message in error).
    static int RunDragObject(const std::vector<std::string>& words, std::string* error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widget and the point in it a target names; false when there is none.
    bool Resolve(const QString& target, QWidget** widget, QPoint* point) const;
    bool Click(const QString& target, Qt::MouseButton button);
    // focus, move, press and release on a target.
    bool Pointer(const QString& verb, const QString& argument);
    // Prints a menu that popped up and makes it the one `choose` picks from.
    void ShowMenu(QMenu* menu);
    bool Drag(const QString& argument);
    bool Drop(const QString& argument);

    QPointer<MainWindow> m_main;
    MainSteps* m_mainSteps;
    QStringList m_boxAnswers;
    // A right click is under way: the next menu to show is its menu.
    bool m_menuWanted = false;
    // The widget a `press` holds a button on, until `release`.
    QPointer<QWidget> m_held;
    Qt::MouseButton m_heldButton = Qt::NoButton;
    QPoint m_heldPoint;
};
