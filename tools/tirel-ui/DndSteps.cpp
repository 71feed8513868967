// tools/tirel-ui/DndSteps.cpp
// tirel-ui's pointer, drag, drop and answer steps on the main window, and the clipboard and drag effects.
#include "DndSteps.h"

#include "AnswerQueue.h"
#include "MainSteps.h"
#include "MenuDump.h"
#include "StepRunner.h"
#include "WidgetDump.h"

#include "doc/text/DumpText.h"
#include "ui/dnd/DndFilter.h"
#include "ui/dnd/TirelDrag.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/windowbar/WindowButton.h"
#include "ui/windowbar/WindowButtonManager.h"
#include "ui/windowbar/WindowToolBar.h"
#include "ui/view/TirelView.h"
#include "ui/workspace/MDIManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The size is passed along with the pointer, so a zero byte inside a payload does not cut the
// output short.
std::string QuotedBytes(const QByteArray& bytes)
{
    std::string out;
    AppendQuoted(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    return out;
}

// The drop's Control state, as the `ctrl` word of the step gives it.
bool g_control = false;

}  // namespace

// Four process-wide hooks are set here: the event filter, the drag starter, the Control probe and
// the dialog answers. The filter sits on the application because menus and message boxes are
// windows of their own, which a filter on the main window would miss. The destructor takes the
// same four down, so two live objects would share and overwrite them.
DndSteps::DndSteps(MainWindow* main, MainSteps* mainSteps) : m_main(main), m_mainSteps(mainSteps)
{
    qApp->installEventFilter(this);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [] { StepRunner::Defer("clipboard " + DumpQuoted(QApplication::clipboard()->text())); });
    // The starter owns the drag it is given and deletes it on return, so the kind and all the
    // payloads are turned into text before that.
    TirelDrag::setStarter([](TirelDrag* drag) {
        std::unique_ptr<TirelDrag> owned(drag);
        StepRunner::Defer("drag " + std::to_string(drag->kind()));
        const std::string lines = DescribeDrag(*drag, {});
        // Hands the text over line by line. With "ab\ncd\n" the first end is 2 and start becomes
        // 3, then end is 5 and start becomes 6, the size, which stops the loop. This relies on
        // DescribeDrag ending its text with a newline: without one, find gives npos, and npos + 1
        // wraps start back to 0.
        for (qsizetype start = 0; start < static_cast<qsizetype>(lines.size());) {
            const size_t end = lines.find('\n', static_cast<size_t>(start));
            StepRunner::Defer(lines.substr(static_cast<size_t>(start), end - static_cast<size_t>(start)));
            start = static_cast<qsizetype>(end) + 1;
        }
    });
    // The probe reads g_control when it is called, not when it is installed, so it reports what
    // the latest drop step set.
    DndFilter::setControlProbe([] { return g_control; });
    StandardDialogs::Install(&AnswerQueue::Instance());
}

DndSteps::~DndSteps()
{
    qApp->removeEventFilter(this);
    TirelDrag::setStarter(nullptr);
    DndFilter::setControlProbe(nullptr);
    StandardDialogs::Install(nullptr);
}

// A format index counts up from 0 until the drag answers null. The data lines follow in the order
// of asked, or in the offered order when asked is empty.
std::string DndSteps::DescribeDrag(const TirelDrag& drag, const QStringList& asked)
{
    std::string out;
    QStringList types;
    for (int index = 0; const char* type = drag.format(index); ++index) {
        out += "format " + std::to_string(index) + " " + DumpQuoted(QString::fromLatin1(type)) + "\n";
        types.append(QString::fromLatin1(type));
    }
    for (const QString& type : asked.isEmpty() ? types : asked)
        out += "data " + DumpQuoted(type) + " " + QuotedBytes(drag.encodedData(type.toLatin1().constData())) + "\n";
    return out;
}

// Acts on Show events while a menu or an answer is awaited. It hands the event on to the base
// class in any case, so watching does not keep a widget from showing.
bool DndSteps::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && m_menuWanted) {
        // The menu a right click pops up (sub-menus open later, from it, and are not it).
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) {
            // Cleared before the menu is printed, so one click claims one menu and sub-menus
            // opened later are left alone.
            m_menuWanted = false;
            ShowMenu(menu);
        }
    }
    if (event->type() == QEvent::Show && !m_boxAnswers.isEmpty()) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Answers are used first in, first out, one per message box shown: after `answer yes`
            // and `answer no`, the first box gets yes and the second no. A box that shows while
            // the list is empty is left to itself.
            const QString answer = m_boxAnswers.takeFirst();
            box->setProperty("tirelAnswered", true);
            QPointer<QMessageBox> guarded = box;
            // The click waits for the event loop, because at this point the box is still handling
            // its Show event. With the box as the timer's context, a box deleted in the meantime
            // gets no click.
            QTimer::singleShot(0, box, [guarded, answer] {
                if (!guarded)
                    return;
                for (QAbstractButton* button : guarded->buttons()) {
                    QString text = button->text();
                    // The shortcut mark is dropped before comparing, so a button labelled "&Yes"
                    // matches the answer "yes".
                    text.remove(QLatin1Char('&'));
                    if (text.compare(answer, Qt::CaseInsensitive) == 0) {
                        button->click();
                        return;
                    }
                }
                // Reached when no button carries the answer's text; closing keeps the box from
                // waiting for an answer that will not come.
                guarded->close();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

// On success the point is in the coordinates of the widget returned, which may be a child of the
// one named. On failure both outputs keep their old values, so callers must check the result
// first.
bool DndSteps::Resolve(const QString& target, QWidget** widget, QPoint* point) const
{
    if (!m_main)
        return false;
    if (target.startsWith(QLatin1Char('@'))) {
        // `@NAME` or `@NAME X,Y`; names may hold blanks ("document history").
        QString name = target.mid(1);
        QPoint at;
        // The last blank splits off a point if what follows parses as one. "document history 5,7"
        // splits at index 16 into "document history" and 5,7; "document history" alone keeps its
        // blank, since "history" is no point.
        const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
        const bool inside = blank > 0 && StepRunner::ParsePoint(name.mid(blank + 1), &at);
        if (inside)
            name = name.left(blank);
        // Inside the active document window first (every window has its own bars), then the
        // rest of the main window.
        DocumentWindow* active = m_main->activeDocumentWindow();
        QWidget* found = nullptr;
        for (QWidget* candidate : m_main->findChildren<QWidget*>()) {
            // Hidden widgets are passed over, as several widgets may share an object name and a
            // pointer could not reach a hidden one.
            if (candidate->objectName() != name || !candidate->isVisible())
                continue;
            if (!active || active->isAncestorOf(candidate)) {
                found = candidate;
                break;
            }
            // The first match outside the active window is kept as a fallback while the search
            // goes on for one inside it. With no active window, the first visible match wins
            // above.
            if (!found)
                found = candidate;
        }
        if (found) {
            // The point inside it, else its centre: the widget there takes the event, as
            // under a real pointer.
            if (!inside)
                at = found->rect().center();
            // childAt gives null where no child lies under the point; the named widget then takes
            // the event itself.
            QWidget* deepest = found->childAt(at);
            *widget = deepest ? deepest : found;
            *point = deepest ? deepest->mapFrom(found, at) : at;
            return true;
        }
        return false;
    }
    DocumentWindow* active = m_main->activeDocumentWindow();
    auto* view =
        active && active->viewStack() ? qobject_cast<TirelView*>(active->viewStack()->currentWidget()) : nullptr;
    // X,Y count from the top left of the viewport of the view now on top in the active window's
    // stack.
    QPoint at;
    if (!view || !StepRunner::ParsePoint(target, &at))
        return false;
    // A frame's view lies on its frameset's viewport.
    QWidget* inner = view->viewport()->childAt(at);
    // childAt may give a control or a nested viewport, so the climb stops at the nearest view
    // around it. Outside a frame that is the outer view itself.
    while (inner && !qobject_cast<TirelView*>(inner))
        inner = inner->parentWidget();
    auto* hit = inner ? static_cast<TirelView*>(inner) : view;
    *widget = hit->viewport();
    *point = hit->viewport()->mapFrom(view->viewport(), at);
    return true;
}

// True means the click is queued, not that it has been delivered. A target that cannot be resolved
// is reported at once.
bool DndSteps::Click(const QString& target, Qt::MouseButton button)
{
    QWidget* widget = nullptr;
    QPoint point;
    if (!Resolve(target, &widget, &point)) {
        StepRunner::Print("no " + target.toStdString());
        return false;
    }
    // Queued: a menu the press opens may run its own loop (exec), inside which the next
    // steps run; it is printed as it shows.
    m_menuWanted = true;
    QPointer<QWidget> guarded = widget;
    QTimer::singleShot(0, qApp, [this, guarded, point, button] {
        if (guarded)
            QTest::mousePress(guarded, button, Qt::NoModifier, point);
        // Checked again because handling the press may have destroyed the widget.
        if (guarded)
            QTest::mouseRelease(guarded, button, Qt::NoModifier, point);
        // A press that opened nothing leaves no wish for a later menu.
        QTimer::singleShot(100, this, [this] { m_menuWanted = false; });
    });
    return true;
}

// Called from the event filter while the menu is being shown. The flush puts the dump out before
// later steps run, even if the menu keeps its own loop going.
void DndSteps::ShowMenu(QMenu* menu)
{
    std::fputs(DumpMenu(menu, "-").c_str(), stdout);
    std::fflush(stdout);
    if (m_mainSteps)
        m_mainSteps->SetLastMenu(menu);
}

bool DndSteps::Pointer(const QString& verb, const QString& argument)
{
    // Needs no target: the button goes up where the last press or move left the pointer. If the
    // held widget is gone, the held state is just cleared.
    if (verb == QLatin1String("release")) {
        if (m_held && m_heldButton != Qt::NoButton)
            QTest::mouseRelease(m_held, m_heldButton, Qt::NoModifier, m_heldPoint);
        m_held = nullptr;
        m_heldButton = Qt::NoButton;
        return true;
    }
    QString target = argument;
    // The suffix is cut off before the target is resolved, so "10,20 right" becomes "10,20"; the
    // cut of 6 is the length of " right" with its blank.
    const bool right = target.endsWith(QLatin1String(" right"));
    if (right)
        target.chop(6);
    QWidget* widget = nullptr;
    QPoint point;
    if (!Resolve(target, &widget, &point)) {
        StepRunner::Print("no " + argument.toStdString());
        return false;
    }
    if (verb == QLatin1String("focus")) {
        // The nearest widget that takes the keyboard focus, as a click there gives it.
        QWidget* taker = widget;
        while (taker && taker->focusPolicy() == Qt::NoFocus)
            taker = taker->parentWidget();
        if (!taker) {
            StepRunner::Print("no focus " + argument.toStdString());
            return false;
        }
        taker->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (verb == QLatin1String("press")) {
        // The held state is recorded before the event goes out, so code that runs while the press
        // is handled already finds it.
        m_heldButton = right ? Qt::RightButton : Qt::LeftButton;
        m_held = widget;
        m_heldPoint = point;
        QTest::mousePress(widget, m_heldButton, Qt::NoModifier, point);
        return true;
    }
    // A move: a held button stays held and its widget keeps the pointer, as under a grab.
    QWidget* receiver = m_held ? m_held.data() : widget;
    // The target's point goes through global coordinates into the held widget's own. With the held
    // widget at 100,100 and the target at 300,150, the point 10,5 is 310,155 globally and 210,55
    // locally, which may lie outside the held widget.
    const QPoint local = receiver == widget ? point : receiver->mapFromGlobal(widget->mapToGlobal(point));
    // A move changes no button, hence NoButton first; the held one is given as the state, which is
    // how a widget tells a drag from a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(receiver->mapToGlobal(local)), Qt::NoButton,
                     m_held ? Qt::MouseButtons(m_heldButton) : Qt::MouseButtons(Qt::NoButton), Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    if (m_held)
        m_heldPoint = local;
    return true;
}

// The target must be a single word here, since exactly three are accepted: "10,20 30 0" presses at
// 10,20 and releases at 40,20. The three events go to the pressed widget even when the end lies
// outside it.
bool DndSteps::Drag(const QString& argument)
{
    const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool dxOk = false;
    bool dyOk = false;
    if (words.size() != 3) {
        StepRunner::Print("no " + argument.toStdString());
        return false;
    }
    const int dx = words[1].toInt(&dxOk);
    const int dy = words[2].toInt(&dyOk);
    QWidget* widget = nullptr;
    QPoint point;
    if (!dxOk || !dyOk || !Resolve(words[0], &widget, &point)) {
        StepRunner::Print("no " + argument.toStdString());
        return false;
    }
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    // One move the whole way, as a quick hand makes it.
    QMouseEvent move(QEvent::MouseMove, QPointF(point + QPoint(dx, dy)),
                     widget->mapToGlobal(QPointF(point + QPoint(dx, dy))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point + QPoint(dx, dy));
    return true;
}

// Words are checked and the payload is built at once, while the events are sent later. True
// therefore means queued, and the outcome is printed when the drop has run.
bool DndSteps::Drop(const QString& argument)
{
    QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Set afresh by each drop step, so a drop without the word turns Control off again.
    g_control = !words.isEmpty() && words.last() == QLatin1String("ctrl");
    if (g_control)
        words.removeLast();
    QWidget* target = nullptr;
    // Index of the word after the target: 1 for `mdi` and `bar`, 2 for `window N` and `button N`,
    // which take up two words.
    qsizetype next = 1;
    if (!words.isEmpty() && words[0] == QLatin1String("mdi")) {
        target = m_main ? m_main->mdiManager() : nullptr;
    } else if (words.size() > 1 && words[0] == QLatin1String("window")) {
        // A word that is no number gives 0, which the range check below turns away.
        const int number = words[1].toInt();
        const QList<DocumentWindow*> windows = m_main ? m_main->documentWindows() : QList<DocumentWindow*>();
        if (number >= 1 && number <= windows.size())
            target = windows[number - 1];
        next = 2;
    } else if (!words.isEmpty() && words[0] == QLatin1String("bar")) {
        // The window bar itself, or (below) window N's button on it.
        target = m_main && m_main->windowBar() ? m_main->windowBar()->manager() : nullptr;
    } else if (words.size() > 1 && words[0] == QLatin1String("button")) {
        const int number = words[1].toInt();
        const QList<DocumentWindow*> windows = m_main ? m_main->documentWindows() : QList<DocumentWindow*>();
        if (number >= 1 && number <= windows.size() && m_main->windowBar())
            target = m_main->windowBar()->manager()->buttonOf(windows[number - 1]);
        next = 2;
    }
    // The payload kind and at least one value must follow the target: "mdi uri" has two words
    // where three are needed, and "window 2 uri X" has just the four it needs.
    if (!target || words.size() < next + 2) {
        StepRunner::Print("no " + argument.toStdString());
        return false;
    }
    QByteArray list;
    if (words[next] == QLatin1String("uri")) {
        QStringList urls = words.mid(next + 1);
        // Addresses are encoded by the program's own drag class, so the drop carries the same list
        // format as a drag it starts itself.
        TirelDrag encoder(nullptr, TirelDrag::UrlListKind, "drop");
        encoder.setUrls(urls);
        list = encoder.encodedData(TirelDrag::kUriList);
    } else if (words[next] == QLatin1String("raw")) {
        // The path is one word and so cannot hold blanks. The file's bytes become the payload
        // unchanged, which lets a step drop a list the encoder would not produce.
        QFile file(words[next + 1]);
        if (!file.open(QIODevice::ReadOnly)) {
            StepRunner::Print("no " + words[next + 1].toStdString());
            return false;
        }
        list = file.readAll();
    } else {
        StepRunner::Print("no " + argument.toStdString());
        return false;
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(TirelDrag::kUriList), list);
    const QPointF at = QPointF(target->rect().center());
    // Queued: the drop may ask first, and the next steps answer inside its box.
    QPointer<QWidget> guarded = target;
    QTimer::singleShot(0, qApp, [guarded, data, at] {
        // Drag and drop events do not own their data, so it is held here until both are handled
        // and freed on each way out.
        std::unique_ptr<QMimeData> owned(data);
        if (!guarded)
            return;
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand, so that an accepted event afterwards means the receiver agreed to
        // it.
        enter.setAccepted(false);
        QApplication::sendEvent(guarded, &enter);
        // A refused enter ends the drop, as a real drag sends no drop to a widget that turned it
        // down.
        if (!enter.isAccepted()) {
            StepRunner::Print("drop refused");
            return;
        }
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(guarded, &drop);
        StepRunner::Print(drop.isAccepted() ? "drop accepted" : "drop ignored");
    });
    return true;
}

// The result says whether the verb belongs here, while ok says whether the step worked. Steps that
// do not set ok or delay leave the caller's values standing.
bool DndSteps::Step(const QString& verb, const QString& argument, bool* ok, int* delay)
{
    if (verb == QLatin1String("rclick") || verb == QLatin1String("mclick")) {
        *ok = Click(argument, verb == QLatin1String("rclick") ? Qt::RightButton : Qt::MiddleButton);
        *delay = 300;
        return true;
    }
    if (verb == QLatin1String("focus") || verb == QLatin1String("move") || verb == QLatin1String("press") ||
        verb == QLatin1String("release")) {
        *ok = Pointer(verb, argument);
        *delay = 50;
        return true;
    }
    if (verb == QLatin1String("drag")) {
        *ok = Drag(argument);
        return true;
    }
    if (verb == QLatin1String("drop")) {
        *ok = Drop(argument);
        *delay = 500;
        return true;
    }
    // Other answers are left unclaimed and fall through to the false at the end.
    if (verb == QLatin1String("answer") && (argument == QLatin1String("yes") || argument == QLatin1String("no"))) {
        m_boxAnswers.append(argument);
        return true;
    }
    if (verb == QLatin1String("file")) {
        if (argument.isEmpty() || !AnswerQueue::Instance().Add(QStringLiteral("file ") + argument)) {
            StepRunner::Print("no " + argument.toStdString());
            *ok = false;
        }
        return true;
    }
    return false;
}

// Returns 0 after printing, or 2 with error set. Printing waits until the words are all read, so
// bad words leave no partial output.
int DndSteps::RunDragObject(const std::vector<std::string>& words, std::string* error)
{
    if (words.empty()) {
        *error = "missing KIND";
        return 2;
    }
    char* end = nullptr;
    const long kind = std::strtol(words[0].c_str(), &end, 10);
    // The whole word must be a number from 0 to 3: "2x" leaves end on the x. An empty word is
    // tested separately because strtol would read it as 0.
    if (words[0].empty() || *end || kind < 0 || kind > 3) {
        *error = "bad kind " + words[0];
        return 2;
    }
    TirelDrag drag(nullptr, static_cast<int>(kind), "dragobject");
    QStringList urls;
    QStringList asked;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--path" || word == "--hotlist" || word == "--ask") {
            if (i + 1 >= words.size()) {
                *error = word + " needs a value";
                return 2;
            }
            // The word after an option is taken as its value whatever it looks like, so "--path
            // --ask" sets the path to "--ask".
            const QString value = QString::fromUtf8(words[++i].c_str());
            if (word == "--path")
                drag.setPath(value);
            else if (word == "--hotlist")
                drag.setHotListData(value.toUtf8());
            else
                asked.append(value);
        } else {
            // Whatever is not one of the three options counts as an address, unknown options
            // included.
            urls.append(QString::fromUtf8(word.c_str()));
        }
    }
    drag.setUrls(urls);
    std::string out;
    for (int index = 0; const char* type = drag.format(index); ++index)
        out += "format " + std::to_string(index) + " " + DumpQuoted(QString::fromLatin1(type)) + "\n";
    // Unlike DescribeDrag, no asked type means no data lines, just the formats.
    for (const QString& type : asked)
        out += "data " + DumpQuoted(type) + " " + QuotedBytes(drag.encodedData(type.toLatin1().constData())) + "\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
