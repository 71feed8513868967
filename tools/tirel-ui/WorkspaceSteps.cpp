// tools/tirel-ui/WorkspaceSteps.cpp
// The workspace command of tirel-ui: a top-level with a Window menu around a workspace, its dump and the steps on it.
#include "WorkspaceSteps.h"

#include "MenuDump.h"
#include "StepRunner.h"
#include "WidgetDump.h"

#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIChildTitleBar.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/MdiToolButtonBar.h"
#include "ui/workspace/WorkspaceWindow.h"

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

void Print(const std::string& line)
{
    StepRunner::Print(line);
}

// The order x,y,width,height is also the one the geometry step reads, so a printed geom such as
// 10,20,300,200 can be given back as it stands.
std::string Rect(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) + "," +
        std::to_string(r.height());
}

// A window of the workspace with a fixed size hint and half of it as its smallest.
class ToolWindow : public WorkspaceWindow {
public:
    ToolWindow(MDIManager* workspace, const char* name, Qt::WindowFlags flags, const QSize& hint)
        : WorkspaceWindow(workspace, name, flags),
          m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    // A hint of 300x200 gives a smallest size of 150x100.
    QSize minimumSizeHint() const override { return m_hint / 2; }

private:
    QSize m_hint;
};

// The on/off names of the setting step; interval takes a number and is handled before this list is
// looked at. The last name, background, has no test of its own in that chain, so a name added here
// without a branch there would switch openInBackground.
const char* const kSettings[] = {"animation", "icons",      "bypass",       "first",     "autotile",
                                 "overlap",   "fromcenter", "autominimize", "background"};

}  // namespace

// Builds a top-level of its own. m_owned holds it and m_top is the plain pointer the rest of the
// class uses, so the other methods need not know which constructor ran.
WorkspaceSteps::WorkspaceSteps(const QSize& area, bool menuBar)
{
    m_owned = std::make_unique<QMainWindow>();
    m_top = m_owned.get();
    m_top->setObjectName(QStringLiteral("top"));
    m_top->setWindowTitle(QStringLiteral("Tirel 4.0b1"));
    m_workspace = new MDIManager(m_top, "mdimanager");
    m_top->setCentralWidget(m_workspace);
    m_windowMenu = new QMenu(QStringLiteral("&Window"), m_top);
    m_windowMenu->addAction(QStringLiteral("&Cascade"), m_workspace, &MDIManager::cascade);
    m_windowMenu->addAction(QStringLiteral("Tile &vertically"), m_workspace, &MDIManager::tileVertical);
    m_windowMenu->addAction(QStringLiteral("Tile &horizontally"), m_workspace, &MDIManager::tileHorizontal);
    m_windowMenu->addAction(QStringLiteral("M&inimize all"), m_workspace, &MDIManager::minimizeAllWindows);
    m_windowMenu->addAction(QStringLiteral("&Arrange icons"), m_workspace, &MDIManager::arrangeIcons);
    // Without a menu bar the Window menu is still made and handed to the workspace; it just has no
    // place in a bar.
    if (menuBar)
        m_top->menuBar()->addMenu(m_windowMenu);
    m_workspace->setWindowMenu(m_windowMenu);
    Watch();
    m_top->show();
    SetArea(area);
}

// Works on a main window that exists already: m_owned stays empty, so this object never deletes
// it. Track runs before Watch, so windows open at this moment have their numbers before the first
// signal is printed.
WorkspaceSteps::WorkspaceSteps(QMainWindow* top, MDIManager* workspace, QMenu* windowMenu)
    : m_top(top),
      m_workspace(workspace),
      m_windowMenu(windowMenu)
{
    Track();
    Watch();
}

// Turns what the workspace does into output lines as it happens, between the "do" line of a step
// and the changes reported after it. The connections are collected because their lambdas hold
// this, and the destructor has to cut them while the workspace may live on.
void WorkspaceSteps::Watch()
{
    m_connections.append(
        QObject::connect(m_workspace, &MDIManager::windowActivated, [this](QWidget* window, bool background) {
            // A window adopted just now is named before it is reported.
            Track();
            Print("signal windowActivated(" + NameOf(window) + "," + (background ? "1" : "0") + ")");
        }));
    m_connections.append(QObject::connect(m_workspace, &MDIManager::empty, [] { Print("signal empty()"); }));
    MDIManager::Observer observer;
    observer.outline = [](const QRect& r, int t) { Print("outline " + Rect(r) + " t=" + std::to_string(t)); };
    observer.outlineEnd = [](int t) { Print("outline end t=" + std::to_string(t)); };
    observer.grab = [](bool on) { Print(std::string("grab ") + (on ? "on" : "off")); };
    observer.pointer = [](const QPoint& p) { Print("pointer " + std::to_string(p.x()) + "," + std::to_string(p.y())); };
    m_workspace->setObserver(observer);
}

// Numbers the windows that the program opened by itself. A window is taken as new when NameOf
// gives "-"; it goes at the end of m_windows, so numbers given earlier don't shift. Running it
// again is harmless, as numbered windows are skipped and not connected twice.
void WorkspaceSteps::Track()
{
    for (MDIChild* frame : m_workspace->frameList()) {
        QWidget* window = frame->windowWidget();
        if (!window || NameOf(window) != "-")
            continue;
        m_windows.emplace_back(window);
        // Any other kind of widget gets a number too, but prints no closed or hidden lines.
        if (auto* own = qobject_cast<WorkspaceWindow*>(window)) {
            m_connections.append(QObject::connect(own, &WorkspaceWindow::closed,
                                                  [this](QWidget* w) { Print("signal closed(" + NameOf(w) + ")"); }));
            m_connections.append(QObject::connect(own, &WorkspaceWindow::hidden,
                                                  [this](QWidget* w) { Print("signal hidden(" + NameOf(w) + ")"); }));
        }
    }
}

WorkspaceSteps::~WorkspaceSteps()
{
    // Only this command's own connections go: a main window's stay.
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    // The observer is not a connection, so it is taken off separately. An empty one ends the
    // outline, grab and pointer lines for a workspace that outlives this object.
    m_workspace->setObserver({});
}

void WorkspaceSteps::SetArea(const QSize& size)
{
    // Held at that size: the menu bar growing with the maximize controls grows the top-level.
    m_workspace->setFixedSize(size);
    // The workspace can't give way any more, so the top-level takes whatever size the fixed area
    // and its menu bar need. The events are then processed so that the next step meets the
    // finished layout.
    m_top->adjustSize();
    QApplication::processEvents();
}

// Reads TITLE|WxH|FLAGS, where the size and flags may be left off. "Map||ontop,keep" is titled
// Map, has the default 300x200, stays on top and survives its closing. On false the spec may be
// partly filled, and RunStep drops it.
bool WorkspaceSteps::ParseSpec(const QString& text, Spec& spec)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    // An empty text still splits into one empty part, so add with nothing after it makes an
    // untitled window of the default size.
    if (parts.size() < 1 || parts.size() > 3)
        return false;
    spec.title = parts[0];
    spec.size = QSize(300, 200);
    if (parts.size() > 1 && !parts[1].isEmpty()) {
        const QStringList wh = parts[1].split(QLatin1Char('x'));
        bool okW = false;
        bool okH = false;
        if (wh.size() != 2)
            return false;
        // Both numbers must parse and be above zero: "400x300" passes, while "400", "400x" and
        // "0x300" are refused.
        spec.size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
        if (!okW || !okH || spec.size.width() <= 0 || spec.size.height() <= 0)
            return false;
    }
    if (parts.size() > 2) {
        for (const QString& flag : parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (flag == QLatin1String("ontop"))
                spec.onTop = true;
            else if (flag == QLatin1String("nominmax"))
                spec.noMinMax = true;
            else if (flag == QLatin1String("keep"))
                spec.keep = true;
            else
                return false;
        }
    }
    return true;
}

// Makes a window and hands it to the workspace. It does its own numbering and connecting, which is
// the work Track does for windows that come from elsewhere.
void WorkspaceSteps::Add(const Spec& spec)
{
    // Taken before the window joins m_windows: with two windows there already it is w3, the same
    // name NameOf will work out from its index.
    const std::string name = "w" + std::to_string(m_windows.size() + 1);
    Qt::WindowFlags flags;
    // CustomizeWindowHint turns off the default title bar controls, so what remains is the title
    // and the close button.
    if (spec.noMinMax)
        flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    auto* window = new ToolWindow(m_workspace, name.c_str(), flags, spec.size);
    // A window added with keep is merely hidden by closing and can be brought back by unhide; the
    // others are deleted.
    if (!spec.keep)
        window->setAttribute(Qt::WA_DeleteOnClose);
    window->setStaysOnTop(spec.onTop);
    window->setWindowTitle(spec.title);
    // Has to come before adoptWindow: signals raised during adoption then carry the window's
    // number, and the Track called from windowActivated finds it known and doesn't connect it
    // again.
    m_windows.emplace_back(window);
    m_connections.append(QObject::connect(window, &WorkspaceWindow::closed,
                                          [this](QWidget* w) { Print("signal closed(" + NameOf(w) + ")"); }));
    m_connections.append(QObject::connect(window, &WorkspaceWindow::hidden,
                                          [this](QWidget* w) { Print("signal hidden(" + NameOf(w) + ")"); }));
    m_workspace->adoptWindow(window);
}

// The name is the window's place in m_windows counted from 1. Slots are not removed when windows
// go, so w3 stays w3 after w1 is deleted.
std::string WorkspaceSteps::NameOf(const QWidget* window) const
{
    for (size_t i = 0; i < m_windows.size(); ++i) {
        // The first test passes over slots whose window is gone. Without it a null window would
        // match such a slot and get its number instead of "-".
        if (m_windows[i] && m_windows[i].data() == window)
            return "w" + std::to_string(i + 1);
    }
    return "-";
}

// Takes the bare number, "2" and not "w2". Text that is no number, or one outside 1 to the count
// of windows, gives null, as does the number of a deleted window; the steps on a window report
// that as missing.
QWidget* WorkspaceSteps::Window(const QString& number) const
{
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1 || static_cast<size_t>(n) > m_windows.size())
        return nullptr;
    return m_windows[static_cast<size_t>(n - 1)];
}

// The tests are in order of precedence: a window hidden itself reads hidden whatever the workspace
// has recorded for it, and minimized wins where both state bits are set.
std::string WorkspaceSteps::StateOf(QWidget* window) const
{
    const int state = m_workspace->windowState(window);
    if (window->isHidden())
        return "hidden";
    if (state & MDIManager::Minimized)
        return "minimized";
    if (state & MDIManager::Maximized)
        return "maximized";
    return "normal";
}

// A frame without an icon, an icon the workspace doesn't list and one that is not shown all read
// "hidden", so ReportChanges can compare plain strings.
std::string WorkspaceSteps::IconOf(QWidget* window) const
{
    MDIChild* frame = m_workspace->frameOf(window);
    QWidget* icon = frame ? frame->existingIcon() : nullptr;
    if (!icon || !m_workspace->icons().contains(icon) || icon->isHidden())
        return "hidden";
    return Rect(icon->geometry());
}

std::string WorkspaceSteps::Dump() const
{
    std::string out;
    auto flag = [](bool on) { return on ? "1" : "0"; };
    MDIManager* ws = m_workspace;
    out += "workspace mdimanager \"\" size=" + std::to_string(ws->width()) + "x" + std::to_string(ws->height()) +
        " active=" + (ws->activeWindow() ? NameOf(ws->activeWindow()) : "-") +
        " maximized=" + (ws->maximizedFrame() ? NameOf(ws->maximizedFrame()->windowWidget()) : "-") +
        " interval=" + std::to_string(ws->animateInterval()) + " animation=" + flag(ws->animation()) +
        " icons=" + flag(ws->visibleIcons()) + " bypass=" + flag(ws->bypassIcons()) +
        " first=" + flag(ws->maximizeFirstWindow()) + " autotile=" + flag(ws->automaticTile()) +
        " overlap=" + flag(ws->overlapIcons()) + " fromcenter=" + flag(ws->animateFromCenter()) +
        " autominimize=" + flag(ws->autoMinimize()) + " background=" + flag(ws->openInBackground()) + "\n";
    // Qt keeps child widgets in stacking order, lowest first, and raising one moves it to the end.
    // The index among the frames is therefore the z value: 0 is the bottom frame and the highest
    // number the top one. The frame list has an order of its own and can't tell this.
    QList<MDIChild*> stacking;
    for (QObject* child : ws->children()) {
        if (auto* frame = qobject_cast<MDIChild*>(child))
            stacking.append(frame);
    }
    for (MDIChild* frame : ws->frameList()) {
        QWidget* window = frame->windowWidget();
        // A frame without a valid normal geometry prints normal=- instead of the numbers of an
        // empty rectangle.
        const QRect normal = frame->normalGeometry();
        std::string anchors = "-";
        if (frame->anchoredRight() && frame->anchoredBottom())
            anchors = "right+bottom";
        else if (frame->anchoredRight())
            anchors = "right";
        else if (frame->anchoredBottom())
            anchors = "bottom";
        out += "  frame " + NameOf(window) + " " + DumpQuoted(window->windowTitle()) +
            " geom=" + Rect(frame->geometry()) + " state=" + StateOf(window) +
            " active=" + flag(frame == ws->activeFrame()) + " normal=" + (normal.isValid() ? Rect(normal) : "-") +
            " restore=" + std::to_string(frame->restoreState()) + " anchors=" + anchors +
            " z=" + std::to_string(stacking.indexOf(frame)) + " fw=" + std::to_string(frame->frameWidth()) +
            " th=" + std::to_string(frame->titleHeight()) +
            " buttons=" + frame->titleBar()->shownButtons().join(QLatin1Char(',')).toStdString() + "\n";
    }
    // An icon has no way back to its window here, so the frames are searched for the one that owns
    // it. If none does, the line shows "-" and an empty title.
    for (QWidget* icon : ws->icons()) {
        QWidget* window = nullptr;
        for (MDIChild* frame : ws->frameList()) {
            if (frame->existingIcon() == icon)
                window = frame->windowWidget();
        }
        out += "  icon " + NameOf(window) + " " + DumpQuoted(window ? window->windowTitle() : QString()) +
            " geom=" + Rect(icon->geometry()) + " shown=" + flag(!icon->isHidden()) + "\n";
    }
    if (QMenuBar* bar = m_top->findChild<QMenuBar*>(); bar && !bar->isHidden()) {
        out += "bar menubar \"\"\n";
        for (QAction* action : bar->actions()) {
            // The workspace's icon entry is told by its pointer, since it is printed as icon=1 and
            // not by a text. It is listed before visibility is asked; the other entries need to be
            // visible.
            if (action == ws->iconItem())
                out += "  menu - \"\" icon=1\n";
            else if (action->isVisible())
                out += "  menu - " + DumpQuoted(action->text()) + "\n";
        }
        if (MdiToolButtonBar* controls = ws->maximizeControls(); controls && !controls->isHidden()) {
            out += "  group mditoolbar \"\"\n";
            for (QToolButton* button : controls->buttonFrame()->findChildren<QToolButton*>())
                out += "    button " + button->objectName().toStdString() + " \"\"\n";
        }
    }
    return out;
}

void WorkspaceSteps::Snapshot()
{
    // Cleared first, so windows that have gone leave no entry behind. The keys are bare pointers,
    // and a later window at the same address would otherwise pass for a known one.
    m_seen.clear();
    for (MDIChild* frame : m_workspace->frameList()) {
        QWidget* window = frame->windowWidget();
        m_seen[window] = Seen {frame->geometry(), StateOf(window), IconOf(window)};
    }
}

// Compares the frames with the last Snapshot and prints what differs, then takes a new one for the
// next step. A window not seen before prints its geometry and state in full. A window that is gone
// has no frame to visit and gets no line here.
void WorkspaceSteps::ReportChanges()
{
    Track();
    for (MDIChild* frame : m_workspace->frameList()) {
        QWidget* window = frame->windowWidget();
        const std::string name = NameOf(window);
        const auto found = m_seen.find(window);
        const bool known = found != m_seen.end();
        if (!known || found->geometry != frame->geometry())
            Print("geom " + name + " " + Rect(frame->geometry()));
        if (!known || found->state != StateOf(window))
            Print("state " + name + " " + StateOf(window));
        // A new window prints its icon only if it is shown; "icon w2 hidden" for a window just
        // added would say nothing. For a known window the change to hidden is news and is printed.
        if ((known && found->icon != IconOf(window)) || (!known && IconOf(window) != "hidden"))
            Print("icon " + name + " " + IconOf(window));
    }
    Snapshot();
}

void WorkspaceSteps::DumpMenu(QMenu* menu, const std::string& head) const
{
    // The entries as the main window's menus print them, under the workspace's own head line.
    std::string lines = menu ? ::DumpMenu(menu, "-") : std::string();
    // Cuts the first line, through its line break, and puts the given head in its place. With no
    // line break find gives npos, adding 1 wraps it to 0 and nothing is cut; a null menu leaves
    // the head alone.
    lines = head + "\n" + lines.substr(std::min(lines.size(), lines.find('\n') + 1));
    std::fputs(lines.c_str(), stdout);
    std::fflush(stdout);
}

// Runs one step in a fixed order of output: the "do" line, the signals raised while it runs and
// settles, then the changes in geometry, state and icons. A step that can't be run prints
// "missing" and skips the settling and the comparison.
bool WorkspaceSteps::RunReported(const QString& step)
{
    Print("do " + step.toStdString());
    if (!RunStep(step)) {
        Print("missing " + step.toStdString());
        return false;
    }
    StepRunner::Spin(20);
    // Windows closed with deletion go now, as they would in the program's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gives the workspace time to react to the deletions before its frames are compared.
    StepRunner::Spin(5);
    ReportChanges();
    return true;
}

// Prints the whole state once and snapshots it, so the first step has something to be compared
// with. Stops at the first step that fails, be it one of the list or one started by a timer, and
// returns 1 then, else 0.
int WorkspaceSteps::Run(const QStringList& steps, const QString& png)
{
    StepRunner::Spin(20);
    Track();
    std::fputs(Dump().c_str(), stdout);
    std::fflush(stdout);
    Snapshot();
    bool ok = true;
    for (const QString& step : steps) {
        if (!RunReported(step) || m_laterFailed) {
            ok = false;
            break;
        }
    }
    // Steps still on their timers run before the end.
    while (ok && m_laterPending > 0)
        StepRunner::Spin(10);
    // Asked again because a step may have failed while the loop above was waiting for it.
    ok = ok && !m_laterFailed;
    // The picture is taken after a failed step too. If it can't be written, a message goes to
    // stderr and the exit code stays as it was.
    if (!png.isEmpty() && !m_top->grab().save(png))
        std::fprintf(stderr, "tirel-ui: cannot write %s\n", png.toLocal8Bit().constData());
    return ok ? 0 : 1;
}

// Finds the step by its first word; false stands alike for an unknown verb, bad arguments and a
// target that isn't there. Verbs with arguments of their own come first, then "VERB N" on a
// window, then a single word as a slot of the workspace. The order matters, as the last two take
// whatever reaches them.
bool WorkspaceSteps::RunStep(const QString& step)
{
    const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const QString verb = words[0];
    // Keeps the blanks within the text, which words has lost: "add Tool A|400x300" leaves "Tool
    // A|400x300".
    const QString rest = step.section(QLatin1Char(' '), 1).trimmed();
    if (verb == QLatin1String("dump")) {
        // Windows opened since the last step would show as "-" without this.
        Track();
        std::fputs(Dump().c_str(), stdout);
        return true;
    }
    // "later 50 choose Close" runs "choose Close" from a timer after 50 ms, while the steps that
    // follow go on. This way a step can act during another one that is still busy in an event
    // loop.
    if (verb == QLatin1String("later") && words.size() >= 3) {
        bool number = false;
        const int milliseconds = words[1].toInt(&number);
        if (!number || milliseconds < 0)
            return false;
        const QString later = step.section(QLatin1Char(' '), 2).trimmed();
        // Run waits until this count is back at zero. The timer lowers it before running its step,
        // and a later inside that step raises it again, so chains are waited for as well.
        ++m_laterPending;
        QTimer::singleShot(milliseconds, m_workspace, [this, later] {
            --m_laterPending;
            if (!RunReported(later))
                m_laterFailed = true;
        });
        return true;
    }
    if (verb == QLatin1String("add")) {
        Spec spec;
        if (!ParseSpec(rest, spec))
            return false;
        Add(spec);
        return true;
    }
    if (verb == QLatin1String("key") && !rest.isEmpty()) {
        // Keys as a user presses them in the top-level window: through its shortcuts first.
        const QKeySequence sequence(rest);
        if (sequence.isEmpty())
            return false;
        // A sequence can hold several chords, as "Ctrl+K, Ctrl+C" does. The focus is asked for
        // anew at each one, since the key before may have moved it; with no focus widget the
        // top-level gets the key.
        for (int index = 0; index < sequence.count(); ++index) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_top;
            QTest::keyClick(focus, sequence[index].key(), sequence[index].keyboardModifiers());
        }
        StepRunner::Spin(20);
        return true;
    }
    if (verb == QLatin1String("area") && words.size() == 3) {
        SetArea(QSize(words[1].toInt(), words[2].toInt()));
        return true;
    }
    if (verb == QLatin1String("setting") && words.size() == 3) {
        const QString name = words[1];
        const int value = words[2].toInt();
        MDIManager* ws = m_workspace;
        if (name == QLatin1String("interval")) {
            ws->setAnimateInterval(value);
            // Reads the value back, so the line shows what the workspace took and not what was
            // asked for.
            Print("setting interval=" + std::to_string(ws->animateInterval()));
            return true;
        }
        const bool on = value != 0;
        const std::string key = name.toStdString();
        // Unknown names have to be stopped here, because the final else below asks no question.
        if (std::find(std::begin(kSettings), std::end(kSettings), key) == std::end(kSettings))
            return false;
        if (key == "animation")
            ws->setAnimation(on);
        else if (key == "icons")
            ws->setVisibleIcons(on);
        else if (key == "bypass")
            ws->setBypassIcons(on);
        else if (key == "first")
            ws->setMaximizeFirstWindow(on);
        else if (key == "autotile")
            ws->setAutomaticTile(on);
        else if (key == "overlap")
            ws->setOverlapIcons(on);
        else if (key == "fromcenter")
            ws->setAnimateFromCenter(on);
        else if (key == "autominimize")
            ws->setAutoMinimize(on);
        else
            ws->setOpenInBackground(on);
        Print("setting " + key + "=" + (on ? "1" : "0"));
        return true;
    }
    if (verb == QLatin1String("opmenu")) {
        m_workspace->showOperationMenu();
        QMenu* menu = m_workspace->operationMenu();
        StepRunner::Spin(20);
        // No menu showing is a valid outcome, so the step succeeds without printing one. A menu
        // that did open stays open for a following choose.
        if (!menu->isVisible())
            return true;
        const QPoint at = m_workspace->mapFromGlobal(menu->pos());
        DumpMenu(menu, "menu operation \"\" at=" + std::to_string(at.x()) + "," + std::to_string(at.y()));
        return true;
    }
    if (verb == QLatin1String("actionmenu") && words.size() == 2) {
        auto* window = qobject_cast<WorkspaceWindow*>(Window(words[1]));
        if (!window)
            return false;
        // A window without an action menu is likewise no failure, whereas a number that names no
        // WorkspaceWindow is.
        QMenu* menu = window->actionMenu();
        if (!menu)
            return true;
        DumpMenu(menu, "menu action \"\" window=" + NameOf(window));
        // The menu stays for a following choose; it goes with the top-level.
        menu->setParent(m_top, Qt::Popup);
        // By this name choose finds the menu again and knows that it has to delete it.
        menu->setObjectName(QStringLiteral("actionmenu"));
        return true;
    }
    // Looks for the menu in this order: the operation menu if open, the Window menu if open, else
    // the one left by actionmenu. Entries within sub-menus are not searched.
    if (verb == QLatin1String("choose") && words.size() >= 2) {
        QMenu* menu = nullptr;
        if (m_workspace->operationMenu()->isVisible())
            menu = m_workspace->operationMenu();
        else if (m_windowMenu && m_windowMenu->isVisible())
            menu = m_windowMenu;
        else
            menu = m_top->findChild<QMenu*>(QStringLiteral("actionmenu"));
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            // Compares without the mnemonic marks and without the shortcut after the tab, so an
            // entry "Cl&ose\tCtrl+F4" is found by "choose Close". The case of the letters has to
            // match.
            if (action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) ==
                QString(rest).remove(QLatin1Char('&'))) {
                // The menu closes before the action runs, as it does under a user's click. A
                // disabled entry closes it too and counts as chosen, but nothing is triggered.
                menu->hide();
                if (action->isEnabled())
                    action->trigger();
                // The operation and Window menus are used again and must stay. The deferred delete
                // is carried out when RunReported flushes those events, ahead of the next step.
                if (menu->objectName() == QLatin1String("actionmenu"))
                    menu->deleteLater();
                return true;
            }
        }
        return false;
    }
    if (verb == QLatin1String("control") && words.size() == 2) {
        MdiToolButtonBar* controls = m_workspace->maximizeControls();
        if (!controls || controls->isHidden())
            return false;
        // The names are those the dump prints under mditoolbar.
        QToolButton* button = controls->buttonFrame()->findChild<QToolButton*>(words[1]);
        if (!button)
            return false;
        button->click();
        return true;
    }
    if (verb == QLatin1String("caption") && words.size() >= 3) {
        QWidget* window = Window(words[1]);
        if (!window)
            return false;
        // Cut from the step itself and not joined from words, so several blanks in a row within a
        // title are kept.
        window->setWindowTitle(step.section(QLatin1Char(' '), 2));
        return true;
    }
    if (verb == QLatin1String("geometry") && words.size() == 3) {
        QWidget* window = Window(words[1]);
        const QStringList n = words[2].split(QLatin1Char(','));
        if (!window || n.size() != 4)
            return false;
        // Each number has its own flag, so "10,20,x,200" is refused instead of becoming a width of
        // 0.
        bool ok[4] = {};
        const QRect r(n[0].toInt(&ok[0]), n[1].toInt(&ok[1]), n[2].toInt(&ok[2]), n[3].toInt(&ok[3]));
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
            return false;
        m_workspace->setWindowGeometry(window, r);
        return true;
    }
    // Has to stand before the two-word verbs: a pointer step with a plain point is two words long
    // as well, and its point would be taken for a window number.
    if (verb == QLatin1String("move") || verb == QLatin1String("hover") || verb == QLatin1String("press") ||
        verb == QLatin1String("release") || verb == QLatin1String("click") || verb == QLatin1String("rclick") ||
        verb == QLatin1String("dblclick"))
        return Pointer(verb, words);
    // Most of these go through the workspace. hide, unhide and delete act on the window itself, to
    // show how the workspace follows a change it didn't start; delete is immediate and sends no
    // close event first.
    if (words.size() == 2) {
        QWidget* window = Window(words[1]);
        if (!window)
            return false;
        if (verb == QLatin1String("activate"))
            m_workspace->activateWindow(window);
        else if (verb == QLatin1String("minimize"))
            m_workspace->minimizeWindow(window, false);
        else if (verb == QLatin1String("maximize"))
            m_workspace->maximizeWindow(window, false);
        else if (verb == QLatin1String("normalize"))
            m_workspace->normalizeWindow(window, false);
        else if (verb == QLatin1String("show"))
            m_workspace->showWindow(window, false);
        else if (verb == QLatin1String("raise"))
            m_workspace->raiseWindow(window, false);
        else if (verb == QLatin1String("close"))
            m_workspace->closeWindow(window);
        else if (verb == QLatin1String("hide"))
            window->hide();
        else if (verb == QLatin1String("unhide"))
            window->show();
        else if (verb == QLatin1String("delete"))
            delete window;
        else
            return false;
        return true;
    }
    if (words.size() == 1) {
        // A slot of the workspace by its name.
        const QMap<QString, QString> aliases = {{QStringLiteral("next"), QStringLiteral("activateNextWindow")},
                                                {QStringLiteral("previous"), QStringLiteral("activatePreviousWindow")}};
        // A word without an alias stands for itself, so "cascade" calls the slot cascade.
        const QByteArray name = aliases.value(verb, verb).toLatin1();
        // Gives false when the workspace has no such method callable without arguments, which the
        // caller reports as missing. The direct call is finished when this returns.
        return QMetaObject::invokeMethod(m_workspace, name.constData(), Qt::DirectConnection);
    }
    return false;
}

// Reads a place from words[at] on and gives it in workspace coordinates: "frame N POINT" with a
// point inside the frame, "title N" or "icon N" for the middle of those, or a point alone. On
// success at is moved past what was read, so Pointer can look for a word after it.
bool WorkspaceSteps::Target(const QStringList& words, int& at, QPoint& point) const
{
    // Forgets the frame of an earlier step, which would otherwise draw this step's events to
    // itself.
    m_targetFrame = nullptr;
    if (at >= words.size())
        return false;
    const QString kind = words[at];
    if (kind == QLatin1String("frame") || kind == QLatin1String("title") || kind == QLatin1String("icon")) {
        if (at + 1 >= words.size())
            return false;
        MDIChild* frame = m_workspace->frameOf(Window(words[at + 1]));
        if (!frame)
            return false;
        at += 2;
        if (kind == QLatin1String("frame")) {
            QPoint local;
            if (at >= words.size() || !StepRunner::ParsePoint(words[at++], &local))
                return false;
            // A frame at 100,50 and a local point 5,3 give 105,53.
            point = frame->geometry().topLeft() + local;
            // Makes Mouse deliver to this frame even where another one covers the point. title and
            // icon don't set it, so they hit whatever lies on top there.
            m_targetFrame = frame;
        } else if (kind == QLatin1String("title")) {
            // The bar's position is relative to its frame: a frame at 100,50 with a 200x20 bar at
            // 4,4 gives 204,64.
            const QRect bar = frame->titleBar()->geometry();
            point = frame->geometry().topLeft() + bar.topLeft() + QPoint(bar.width() / 2, bar.height() / 2);
        } else {
            QWidget* icon = frame->existingIcon();
            if (!icon || icon->isHidden())
                return false;
            point = icon->geometry().topLeft() + QPoint(icon->width() / 2, icon->height() / 2);
        }
        return true;
    }
    if (!StepRunner::ParsePoint(kind, &point))
        return false;
    ++at;
    return true;
}

// Sends one event straight to a widget, so the choice Qt makes for real input is made here. First
// comes a mouse grabber, then the widget pressed earlier, then the frame named by the step, then
// the child under the point, and last the workspace itself.
void WorkspaceSteps::Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button)
{
    QWidget* target = QWidget::mouseGrabber();
    // A drag belongs to the widget it began on: moves and the release go there even when the
    // pointer has left it. A new press looks for its target afresh.
    if (!target && m_pressed && type != QEvent::MouseButtonPress)
        target = m_pressed;
    if (!target && m_targetFrame) {
        const QPoint inFrame = point - m_targetFrame->pos();
        target = m_targetFrame->childAt(inFrame);
        if (!target)
            target = m_targetFrame;
    }
    if (!target)
        target = m_workspace->childAt(point);
    if (!target)
        target = m_workspace;
    // mapFrom needs an ancestor of the target, so the point goes up to the window and down again
    // from there.
    const QPoint local = target->mapFrom(m_workspace->window(), m_workspace->mapTo(m_workspace->window(), point));
    // Follows Qt's rule for the held buttons: a move carries those still down, a press counts its
    // own button, and after a release none is left.
    Qt::MouseButtons buttons = m_button;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttons = button;
    else if (type == QEvent::MouseButtonRelease)
        buttons = Qt::NoButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    // Noted before the event is sent, so a step run by a timer from within the handler already
    // finds the button down.
    if (type == QEvent::MouseButtonPress) {
        m_pressed = target;
        m_button = button;
    }
    QApplication::sendEvent(target, &event);
    // Cleared after delivery, since the release still had to find the pressed widget.
    if (type == QEvent::MouseButtonRelease) {
        m_pressed = nullptr;
        m_button = Qt::NoButton;
    }
    // The release step names no place and happens here.
    m_pointer = point;
    Print("pointer " + std::to_string(point.x()) + "," + std::to_string(point.y()));
    // The cursor the frame under the pointer (or dragging) shows.
    QWidget* shown = target;
    // Climbs from the widget hit to the frame around it. On the bare workspace, or outside any
    // frame, none is found and no cursor line is printed.
    while (shown && !qobject_cast<MDIChild*>(shown) && shown != m_workspace)
        shown = shown->parentWidget();
    if (auto* frame = qobject_cast<MDIChild*>(shown)) {
        static const QMap<int, const char*> names = {
            {Qt::SizeFDiagCursor, "sizeFDiag"}, {Qt::SizeBDiagCursor, "sizeBDiag"}, {Qt::SizeVerCursor, "sizeVer"},
            {Qt::SizeHorCursor, "sizeHor"},     {Qt::SizeAllCursor, "sizeAll"},     {Qt::ArrowCursor, "arrow"}};
        // Within the title bar the widget hit has the cursor that counts; elsewhere in the frame
        // it is the frame's own, which changes along its borders for resizing.
        const QWidget* bar = target == frame->titleBar() || frame->titleBar()->isAncestorOf(target) ? target : frame;
        // Shapes not in the table print as arrow.
        const char* name = names.value(bar->cursor().shape(), "arrow");
        Print(std::string("cursor ") + name + " mode=" + std::to_string(frame->resizeMode()));
    }
}

// Turns a pointer step into the mouse events it consists of; click and rclick share the last
// branch.
bool WorkspaceSteps::Pointer(const QString& verb, const QStringList& words)
{
    int at = 1;
    QPoint point;
    if (verb == QLatin1String("release")) {
        // Lets go of the button that is held, wherever the last event was. With none held it is
        // sent as a left release.
        Mouse(QEvent::MouseButtonRelease, m_pointer, m_button == Qt::NoButton ? Qt::LeftButton : m_button);
        return true;
    }
    if (!Target(words, at, point))
        return false;
    // Target has moved at past the place, so "press title 1 right" finds its last word here.
    // rclick needs no such word.
    const bool right = at < words.size() && words[at] == QLatin1String("right");
    const Qt::MouseButton button = right || verb == QLatin1String("rclick") ? Qt::RightButton : Qt::LeftButton;
    if (verb == QLatin1String("move") || verb == QLatin1String("hover")) {
        Mouse(QEvent::MouseMove, point, Qt::NoButton);
    } else if (verb == QLatin1String("press")) {
        Mouse(QEvent::MouseButtonPress, point, button);
    } else if (verb == QLatin1String("dblclick")) {
        // Qt delivers a double click as press, release, double click, release, and widgets may act
        // on the first press already.
        Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton);
        Mouse(QEvent::MouseButtonDblClick, point, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton);
    } else {
        // A menu that was open before the click is not this click's doing and isn't dumped again.
        const bool menuBefore = m_windowMenu && m_windowMenu->isVisible();
        Mouse(QEvent::MouseButtonPress, point, button);
        Mouse(QEvent::MouseButtonRelease, point, button);
        // The Window menu a right click on the empty workspace pops up.
        StepRunner::Spin(20);
        if (button == Qt::RightButton && m_windowMenu && m_windowMenu->isVisible() && !menuBefore) {
            const QPoint at = m_workspace->mapFromGlobal(m_windowMenu->pos());
            DumpMenu(m_windowMenu,
                     "menu - " + DumpQuoted(m_windowMenu->title()) + " at=" + std::to_string(at.x()) + "," +
                         std::to_string(at.y()));
        }
    }
    return true;
}
