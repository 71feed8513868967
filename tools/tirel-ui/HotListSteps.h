// tools/tirel-ui/HotListSteps.h
// The hotlist command of tirel-ui: the main window with its hot list, the steps on it, and the end as the program's.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class HotListTreeView;
class LinkButton;
class HotListView;
class MainWindow;
class Prefs;
class QEventLoop;
class QMenu;
class QMimeData;
class QWidget;
class StepRunner;

// Steps run one after the other from a timer, so a step may open a modal dialog and the next
// steps act inside it. Each prints `do STEP` and then what it caused.
class HotListSteps {
public:
    HotListSteps(Prefs* prefs, const QString& home);
    ~HotListSteps();

    // Builds the main window, lets the start-up load run, prints the preferences it wrote and
    // the dump, runs the steps, saves the picture and ends the window (which saves). The exit
    // status: 1 when a step's target was missing.
    int Run(const QStringList& steps, const QString& png);
    // The same with the bookmark bar as the subject: its manager that wide, its dump and picture.
    int RunLinkBar(const QStringList& steps, const QString& png, int width);

private:
    // Where a target points: the widget that takes the mouse, and the point in it.
    struct Target {
        QWidget* widget = nullptr;
        QPoint point;
        HotListTreeView* view = nullptr;
    };

    void Schedule();
    void Tick();
    bool RunStep(const QString& step);
    bool FindTarget(const QStringList& words, int& used, Target& target);
    // `link ID [X,Y]` (a shown button) or `bar [X,Y]` (the bar off its buttons) in the linkbar
    // command.
    bool FindLinkBarTarget(const QStringList& words, int& used, Target& target);
    bool Mouse(const QStringList& words, bool press, bool release, bool dbl);
    bool Drag(const QStringList& words);
    bool Drop(const QStringList& words, bool dropIt);
    QMimeData* Payload(const QStringList& words, int from, QObject** source);
    bool Splitter(int y);
    bool DeleteItems(const QStringList& words);
    bool DialogStep(const QString& verb, const QString& argument);
    bool MenuStep(const QStringList& words);
    bool RightClick(const QStringList& words);
    bool EntryStep(const QStringList& words, bool choose);
    bool LinkBarStep(const QString& verb, const QStringList& words, bool& handled);
    LinkButton* LinkButtonById(int id) const;
    void DumpSubject() const;
    void Report();

    Prefs* m_prefs;
    QString m_home;
    std::unique_ptr<MainWindow> m_main;
    HotListView* m_window = nullptr;
    std::unique_ptr<StepRunner> m_reporter;
    QStringList m_steps;
    int m_next = 0;
    QEventLoop* m_loop = nullptr;
    int m_depth = 0;
    bool m_failed = false;
    std::vector<QWidget*> m_modalStack;
    QPointer<QWidget> m_lastModal;
    Target m_pressed;
    Qt::MouseButton m_pressedButton = Qt::LeftButton;
    bool m_hasPress = false;
    QPointer<QMenu> m_lastMenu;
    QStringList m_chosen;
    // The bookmark bar's manager width in the linkbar command, -1 in the hotlist command.
    int m_linkBarWidth = -1;
};
