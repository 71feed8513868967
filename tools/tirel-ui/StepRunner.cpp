// tools/tirel-ui/StepRunner.cpp
// Runs the --do steps on the front window and prints what each one caused.
#include "StepRunner.h"

#include "FieldSteps.h"
#include "WidgetDump.h"

#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "ui/dialogs/DialogBaseButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

// The preference sections the dialogs and the hot list write.
constexpr const char* kSections[] = {"User Prefs", "HotListWindow"};

// Carries out text steps on the front window and prints what changed after each. Run works through
// them in a blocking way, while RunQueued chains them through timers so that a step can act inside
// a modal dialog opened by the one before. Both take a first snapshot in Begin, perform the step
// in Act, let its delay pass and then call ReportChanges, which compares windows and preferences
// with the last snapshot. Lines given to Defer wait in a list shared by the whole process until
// that report.
std::vector<std::string>& Deferred()
{
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

StepRunner::StepRunner(QWidget* subject, Prefs* prefs) : m_subject(subject), m_prefs(prefs)
{
}

void StepRunner::Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void StepRunner::Defer(const std::string& line)
{
    Deferred().push_back(line);
}

// "10,20" gives the point 10,20; "10", "10,x" and "1,2,3" return false and leave the caller's
// point untouched.
bool StepRunner::ParsePoint(const QString& text, QPoint* point)
{
    const QStringList xy = text.split(QLatin1Char(','));
    bool xOk = false;
    bool yOk = false;
    if (xy.size() != 2)
        return false;
    const QPoint parsed(xy[0].toInt(&xOk), xy[1].toInt(&yOk));
    if (!xOk || !yOk)
        return false;
    *point = parsed;
    return true;
}

void StepRunner::Spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The events are handled at least once, even for 0 milliseconds, and again until the time has
    // passed.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
}

QWidget* StepRunner::FrontWindow() const
{
    // The order matters: a modal dialog blocks the other windows, so it comes first, then the
    // window the finder names, then the subject. The last two count only while visible, and null
    // means that there is nothing to act on.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_frontFinder) {
        if (QWidget* window = m_frontFinder(); window && window->isVisible())
            return window;
    }
    if (m_subject && m_subject->isVisible())
        return m_subject;
    return nullptr;
}

std::map<std::string, std::string> StepRunner::PrefSnapshot() const
{
    std::map<std::string, std::string> values;
    if (!m_prefs)
        return values;
    PrefsFile& store = m_prefs->Store();
    for (const char* section : kSections) {
        std::string key;
        std::string value;
        bool restart = true;
        // restart is true for the first call in each section and false afterwards, so the
        // enumeration moves on instead of starting over. A negative result ends the section. The
        // keys read "SECTION|KEY", which keeps equal keys of two sections apart.
        while (store.EnumerateKeys(section, key, &value, restart) >= 0) {
            restart = false;
            values[std::string(section) + "|" + key] = value;
        }
    }
    return values;
}

std::set<QWidget*> StepRunner::ShownWindows() const
{
    std::set<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Pop-up menus are printed by the steps that open them, not as windows.
        if (window->isVisible() && window != m_subject && !qobject_cast<QMenu*>(window))
            shown.insert(window);
    }
    return shown;
}

// Prints in a fixed order: the extra report, windows opened, windows closed, deferred lines,
// changed preferences. The new state then becomes the base for the next step.
void StepRunner::ReportChanges()
{
    if (m_extraReport)
        m_extraReport();
    const std::set<QWidget*> windows = ShownWindows();
    for (QWidget* window : windows) {
        if (!m_windowsBefore.count(window)) {
            const char* kind = window->inherits("QDialog") ? "dialog" : "window";
            Print(std::string("opened ") + kind + " " + DumpName(window) + " " + DumpQuoted(window->windowTitle()));
        }
    }
    for (QWidget* window : m_windowsBefore) {
        if (!windows.count(window)) {
            // A window deleted meanwhile is named by nothing more than its going.
            bool alive = false;
            // The remembered pointer may belong to a deleted window, so it is only compared with
            // the live top-level widgets. DumpName is called on it just when it is found among
            // them.
            for (QWidget* existing : QApplication::topLevelWidgets())
                alive = alive || existing == window;
            Print("closed " + (alive ? DumpName(window) : std::string("-")));
        }
    }
    m_windowsBefore = windows;
    for (const std::string& line : Deferred())
        Print(line);
    Deferred().clear();
    // With writes printed as they happen there is nothing to compare, so the preference snapshot
    // is neither taken nor renewed.
    if (m_writesPrinted)
        return;
    const std::map<std::string, std::string> prefs = PrefSnapshot();
    for (const auto& [key, value] : prefs) {
        // Prints keys that are new or have another value than before. A key that has vanished
        // gives no line.
        auto before = m_prefsBefore.find(key);
        if (before == m_prefsBefore.end() || before->second != value)
            Print("pref " + key + "=" + value);
    }
    m_prefsBefore = prefs;
}

void StepRunner::Begin()
{
    m_prefsBefore = PrefSnapshot();
    m_windowsBefore = ShownWindows();
}

bool StepRunner::Run(const QStringList& steps)
{
    Begin();
    // Stops at the first step that fails; the later ones are not tried.
    for (const QString& step : steps) {
        if (!RunStep(step))
            return false;
    }
    return true;
}

void StepRunner::RunQueued(const QStringList& steps, std::function<void(bool)> done)
{
    // The timers hold this object, so the runner must live until done has been called.
    Begin();
    m_queue = steps;
    m_next = 0;
    m_done = std::move(done);
    QTimer::singleShot(0, qApp, [this] { NextQueued(); });
}

void StepRunner::NextQueued()
{
    if (m_next >= m_queue.size()) {
        if (m_done)
            m_done(true);
        return;
    }
    const QString step = m_queue[m_next++];
    int delay = 0;
    if (!Act(step, true, &delay)) {
        if (m_done)
            m_done(false);
        return;
    }
    // Act only posts a queued press, so this timer is set before the click happens. If the click
    // opens a modal dialog, its nested loop fires the timer, and the next step runs while that
    // dialog is open.
    QTimer::singleShot(delay, qApp, [this] {
        ReportChanges();
        NextQueued();
    });
}

bool StepRunner::RunStep(const QString& step)
{
    int delay = 0;
    if (!Act(step, false, &delay))
        return false;
    Spin(delay);
    ReportChanges();
    return true;
}

bool StepRunner::Act(const QString& step, bool queued, int* delay)
{
    Print("do " + step.toStdString());
    // Splits at the first blank only: "click Save as" has the verb "click" and the argument "Save
    // as". A step without a blank has an empty argument.
    const qsizetype blank = step.indexOf(QLatin1Char(' '));
    const QString verb = blank < 0 ? step : step.left(blank);
    const QString argument = blank < 0 ? QString() : step.mid(blank + 1);
    QWidget* front = FrontWindow();
    // Press reads this to choose between clicking now and clicking from the event loop.
    m_queued = queued;
    // A pressed button clicks a moment later (its animation): let it.
    *delay = 200;

    bool ok = true;
    // This hook sees the verb before the built-in ones, so it can replace them and set its own
    // delay. The other hook, m_extraSteps, is asked last, when neither the built-in verbs nor
    // FieldSteps know the verb.
    if (m_extraStep && m_extraStep(verb, argument, &ok, delay))
        return ok;
    if (verb == QLatin1String("dump")) {
        if (front)
            std::fputs(DumpWidgetTree(front, qobject_cast<QMainWindow*>(front) != nullptr).c_str(), stdout);
    } else if (verb == QLatin1String("click")) {
        if (!front || !Click(front, argument)) {
            Print("no " + argument.toStdString());
            return false;
        }
    } else if (verb == QLatin1String("key")) {
        if (!front) {
            Print("no window");
            return false;
        }
        Key(front, argument);
    } else if (verb == QLatin1String("type")) {
        QWidget* focus = front ? front->focusWidget() : nullptr;
        if (!focus) {
            Print("no focus");
            return false;
        }
        QTest::keyClicks(focus, argument);
    } else if (verb == QLatin1String("close")) {
        if (!front) {
            Print("no window");
            return false;
        }
        // Queued, the close may ask first: its loop runs the next steps.
        if (queued)
            QTimer::singleShot(0, front, [front] { front->close(); });
        else
            front->close();
    } else if (verb == QLatin1String("wait")) {
        *delay = 1000;
    } else if (verb == QLatin1String("pause")) {
        *delay = std::max(0, argument.toInt());
    } else if (bool ok = true;
               FieldSteps::Run(verb, argument, front, ok) || (m_extraSteps && m_extraSteps(verb, argument, ok))) {
        // This ok is the one declared in the condition above, which hides the outer one. Getting
        // here means that the verb was known; ok tells whether it succeeded.
        if (!ok)
            return false;
    } else {
        Print("no step " + verb.toStdString());
        return false;
    }
    return true;
}

void StepRunner::Press(QAbstractButton* button)
{
    // Steps run from the event loop press a moment later, so that a modal dialog the button
    // opens lets the next step run inside it.
    if (m_queued)
        QTimer::singleShot(0, button, &QAbstractButton::click);
    else
        button->click();
}

bool StepRunner::Click(QWidget* front, const QString& target)
{
    // The general targets first (GROUP/TEXT, TEXT[N], buddy texts); a disabled one does nothing.
    if (auto* button = qobject_cast<QAbstractButton*>(FieldSteps::Find(front, target))) {
        // A disabled button is reported, yet the step counts as done, so the run goes on.
        if (!button->isEnabled())
            Print("disabled " + target.toStdString());
        else
            Press(button);
        return true;
    }
    const QList<QWidget*> widgets = front->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Skips hidden widgets and those of other windows: a dialog parented to the front window
        // is among its children but has a window of its own.
        if (!widget->isVisibleTo(front) || widget->window() != front)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            bool match = false;
            // "@name" matches the object name, "#12" a DialogBaseButton with id 12, and anything
            // else must equal the button's text exactly, including an ampersand.
            if (target.startsWith(QLatin1Char('@')))
                match = button->objectName() == target.mid(1);
            else if (target.startsWith(QLatin1Char('#')))
                match = qobject_cast<DialogBaseButton*>(button) &&
                    qobject_cast<DialogBaseButton*>(button)->id() == target.mid(1).toInt();
            else
                match = button->text() == target;
            if (match) {
                Press(button);
                return true;
            }
        }
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->text() == target) {
                    list->setCurrentRow(row);
                    return true;
                }
            }
        }
        // Only the first column of top-level items is searched; nested items are not reached. As
        // with lists and tabs, the match is selected, not clicked.
        if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                if (tree->topLevelItem(row)->text(0) == target) {
                    tree->setCurrentItem(tree->topLevelItem(row));
                    return true;
                }
            }
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int index = 0; index < tabs->count(); ++index) {
                if (tabs->tabText(index) == target) {
                    tabs->setCurrentIndex(index);
                    return true;
                }
            }
        }
    }
    return false;
}

void StepRunner::Key(QWidget* front, const QString& keys)
{
    const QKeySequence sequence(keys);
    QWidget* focus = front->focusWidget() ? front->focusWidget() : front;
    for (int index = 0; index < sequence.count(); ++index) {
        const QKeyCombination combination = sequence[index];
        QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
        // A key such as Tab can move the focus, so the receiver is looked up again before the next
        // key. In "Tab, Space" the space goes to the newly focused widget, or to the window itself
        // when none has the focus.
        focus = front->focusWidget() ? front->focusWidget() : front;
    }
}
