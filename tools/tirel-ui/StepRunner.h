// tools/tirel-ui/StepRunner.h
// Runs the --do steps on the front window and prints what each one caused.
#pragma once

#include <QPoint>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class Prefs;
class QAbstractButton;

// Steps: click TEXT|@NAME|#CODE, key KEYS, type TEXT, close, wait, pause MS, dump, and
// FieldSteps' set, toggle, dblclick, tab, folder and answer. A step
// prints `do STEP`, and after it the top-level windows that opened or closed and the
// preferences that changed. A target that is missing ends the run with 1.
class StepRunner {
public:
    StepRunner(QWidget* subject, Prefs* prefs);

    // Steps a command adds of its own: true when it ran the verb (clearing ok when the step
    // failed).
    using ExtraSteps = std::function<bool(const QString& verb, const QString& argument, bool& ok)>;
    void SetExtraSteps(ExtraSteps steps) { m_extraSteps = std::move(steps); }
    // The window steps act on when no modal one is up (a non-modal dialog of the command).
    void SetFrontFinder(std::function<QWidget*()> finder) { m_frontFinder = std::move(finder); }
    // The command prints every preference write itself as it happens: no `pref` lines from
    // the before-and-after comparison.
    void SetWritesPrinted(bool on) { m_writesPrinted = on; }
    // Prints the line after the window changes of the step running now (results follow closings).
    static void Defer(const std::string& line);

    // Runs every step in order; false after a step whose target was missing (printed).
    bool Run(const QStringList& steps);
    // Runs the steps from the event loop, one after another, so that a step that opens a
    // modal loop (a close that asks first) lets the next steps run inside it. done(ok) is
    // called after the last step, or after one whose target was missing.
    void RunQueued(const QStringList& steps, std::function<void(bool)> done);
    void SetSubject(QWidget* subject) { m_subject = subject; }
    // The window steps act on: the top modal widget, else the subject.
    QWidget* FrontWindow() const;
    static void Print(const std::string& line);
    // Steps of a command's own (true when the verb was one; *ok false at a missing target;
    // *delay the wait before the next step) and its own effects, printed after each step.
    using ExtraStep = std::function<bool(const QString& verb, const QString& argument, bool* ok, int* delay)>;
    void SetExtraSteps(ExtraStep steps, std::function<void()> report)
    {
        m_extraStep = std::move(steps);
        m_extraReport = std::move(report);
    }
    // Runs the event loop for the time given.
    static void Spin(int milliseconds);
    // "X,Y" as a point; false (and the point as it was) for any other text.
    static bool ParsePoint(const QString& text, QPoint* point);
    // Takes the windows shown and the preferences as they are now, to report changes from.
    void Begin();
    // Prints the windows opened or closed and the preferences changed since the last report.
    void ReportChanges();
    // Clicks the button (text, @name or #code), list row, tree row or tab of the window.
    bool Click(QWidget* front, const QString& target);
    void Press(QAbstractButton* button);

private:
    bool RunStep(const QString& step);
    // The step's action alone; the delay before the next step in *delay.
    bool Act(const QString& step, bool queued, int* delay);
    void NextQueued();
    void Key(QWidget* front, const QString& keys);
    std::map<std::string, std::string> PrefSnapshot() const;
    std::set<QWidget*> ShownWindows() const;

    QPointer<QWidget> m_subject;
    ExtraSteps m_extraSteps;
    std::function<QWidget*()> m_frontFinder;
    bool m_queued = false;
    bool m_writesPrinted = false;
    Prefs* m_prefs;
    std::map<std::string, std::string> m_prefsBefore;
    std::set<QWidget*> m_windowsBefore;
    QStringList m_queue;
    qsizetype m_next = 0;
    std::function<void(bool)> m_done;
    ExtraStep m_extraStep;
    std::function<void()> m_extraReport;
};
