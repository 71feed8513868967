// tools/tirel-ui/BarSteps.h
// tirel-ui's button-bar and window-bar commands: their dumps, pointer and key steps on the bars' buttons, and the bars' signals.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <string>

class ButtonToolBar;
class MainWindow;
class MainSteps;
class QMenu;
class QWidget;
class WindowToolBar;

// One of the main window's two bars. Steps: `width PX` (the manager PX wide), `option N 0|1`
// (a button-bar option bit; on the window bar 1 shortens in the centre and 2 tiles), `click
// TARGET`, `press TARGET [left|middle|right] [ctrl|shift]`, `release` (where the pointer is),
// `hover TARGET|none`, `key [TARGET] KEYS`, `rclick TARGET` (the menu printed; `choose`
// picks from it), `menu arrow` (the overflow menu), `bardump`. Targets: `button N` (button
// id N of the button bar, or the window-bar button of document window N, from 1), `bar`,
// `arrow`. Effects: `call SLOT` (a button bar's click), `signal clicked(N,0|1)`, `signal
// buttonBorderCrossed("TEXT")`, `signal buttonsHidden(0|1)`.
class BarSteps : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Buttons,
        Windows
    };

    BarSteps(MainWindow* main, MainSteps* mainSteps, Kind kind);
    ~BarSteps() override;

    // The manager PX wide; the bar docked at the left first when vertical.
    void Place(int width, bool vertical);
    std::string Dump() const;
    bool Step(const QString& verb, const QString& argument, bool* ok, int* delay);

    static std::string DumpButtonBar(const ButtonToolBar* bar);
    static std::string DumpWindowBar(const WindowToolBar* bar, const MainWindow* main);

private:
    QWidget* Manager() const;
    // The widget a target names and its middle; null when there is none.
    QWidget* Resolve(const QString& target, QPoint* point) const;
    void MoveTo(QWidget* widget, const QPoint& point);
    // Prints the menu and makes it the one `choose` picks from.
    void ShowPopup(QMenu* menu);
    int WindowNumber(const QWidget* window) const;

    QPointer<MainWindow> m_main;
    MainSteps* m_mainSteps;
    Kind m_kind;
    int m_width = 800;
    QPointer<QWidget> m_under;
    QPoint m_pointer;
    QPointer<QWidget> m_pressed;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
};
