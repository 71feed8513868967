// tools/tirel-ui/WorkspaceSteps.h
// The workspace command of tirel-ui: a top-level with a Window menu around a workspace, its dump and the steps on it.
#pragma once

#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class MDIManager;
class QMainWindow;
class QMenu;
class QWidget;

// Windows are named w1, w2... in the order they were made; each step prints `do STEP`, what
// it caused, and a geom, state or icon line for every window that changed. `later MS STEP`
// runs the step from a timer MS milliseconds on (inside an animation or a menu's loop); the
// run waits for it before it ends. A right click that pops up the Window menu prints it as
// `menu - "&Window" at=X,Y`, which `choose` then picks from.
class WorkspaceSteps {
public:
    struct Spec {
        QString title;
        QSize size;
        bool onTop = false;
        bool noMinMax = false;
        bool keep = false;
    };

    WorkspaceSteps(const QSize& area, bool menuBar);
    // The workspace of a top-level made elsewhere (the program's main window), its windows
    // named in adoption order as they come.
    WorkspaceSteps(QMainWindow* top, MDIManager* workspace, QMenu* windowMenu);
    ~WorkspaceSteps();

    // "TITLE|WxH|FLAGS" with FLAGS among ontop, nominmax, keep (comma-separated).
    static bool ParseSpec(const QString& text, Spec& spec);
    void Add(const Spec& spec);
    int Run(const QStringList& steps, const QString& png);
    std::string Dump() const;
    // Holds the workspace at that size.
    void SetArea(const QSize& size);

private:
    struct Seen {
        QRect geometry;
        std::string state;
        std::string icon;
    };

    void Watch();
    bool RunStep(const QString& step);
    // Prints `do STEP`, runs it, lets it settle and prints the changes; false when its target was missing.
    bool RunReported(const QString& step);
    // Names the windows adopted since the last look.
    void Track();
    QWidget* Window(const QString& number) const;
    std::string NameOf(const QWidget* window) const;
    std::string StateOf(QWidget* window) const;
    std::string IconOf(QWidget* window) const;
    void Snapshot();
    void ReportChanges();
    void DumpMenu(QMenu* menu, const std::string& head) const;
    // A pointer target from the words at `at`: `frame N X,Y`, `title N`, `icon N` or `X,Y`,
    // as a point of the workspace; `at` moves past the words used.
    bool Target(const QStringList& words, int& at, QPoint& point) const;
    bool Pointer(const QString& verb, const QStringList& words);
    void Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button);

    std::unique_ptr<QMainWindow> m_owned;
    QMainWindow* m_top = nullptr;
    MDIManager* m_workspace = nullptr;
    QMenu* m_windowMenu = nullptr;
    std::vector<QPointer<QWidget>> m_windows;
    QMap<const QWidget*, Seen> m_seen;
    QPointer<QWidget> m_pressed;
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_pointer;
    // The frame a `frame N` target names: it takes the event even below another frame.
    mutable QPointer<QWidget> m_targetFrame;
    // `later` steps whose timers have not fired yet, and whether one's target was missing.
    int m_laterPending = 0;
    QList<QMetaObject::Connection> m_connections;
    bool m_laterFailed = false;
};
