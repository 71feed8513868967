// tools/tirel-ui/HotListSteps.cpp
// The hotlist command of tirel-ui: the main window with its hot list, the steps on it, and the end as the program's.
#include "HotListSteps.h"

#include "HotListDump.h"
#include "LinkBarDump.h"
#include "MenuDump.h"
#include "StepRunner.h"
#include "WidgetDump.h"

#include "hotlist/items/HotListItem.h"
#include "hotlist/menus/BMPopupMenu.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "hotlist/window/HotListDirView.h"
#include "hotlist/window/HotListDrag.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListSplitter.h"
#include "hotlist/window/HotListView.h"
#include "hotlist/window/HotListViewItem.h"
#include "hotlist/window/HotListViewMaker.h"
#include "ui/linkbar/LinkButton.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// The bookmark bar's overflow arrow takes the last 20 pixels of the bar.
constexpr int kLinkBarArrowWidth = 20;

void Print(const std::string& line)
{
    StepRunner::Print(line);
}

// Latin-1 turns each byte into exactly one character, so bytes that are not valid UTF-8 still
// reach the output one by one.
std::string Quoted(const QByteArray& bytes)
{
    return DumpQuoted(QString::fromLatin1(bytes));
}

// A move has no button of its own; the held ones travel in buttons. Drag passes the left button,
// hover passes none. sendEvent returns after the widget has handled the event, so what the handler
// prints comes before anything the step prints next.
void SendMove(QWidget* widget, const QPoint& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

HotListSteps::HotListSteps(Prefs* prefs, const QString& home) : m_prefs(prefs), m_home(home)
{
}

HotListSteps::~HotListSteps() = default;

// A positive m_linkBarWidth is what switches the other methods to the link bar. The 800 fallback
// therefore also keeps that mode on when the given width is zero or negative.
int HotListSteps::RunLinkBar(const QStringList& steps, const QString& png, int width)
{
    m_linkBarWidth = width > 0 ? width : 800;
    return Run(steps, png);
}

void HotListSteps::DumpSubject() const
{
    if (m_linkBarWidth > 0 && m_main->linkToolBar()) {
        LinkManager* manager = m_main->linkToolBar()->manager();
        // The width is set and the layout flushed before the dump, so the printed places belong to
        // the current width and not to the one before.
        manager->setFixedWidth(m_linkBarWidth);
        manager->flushLayout();
        std::fputs(DumpLinkBar(m_main->linkToolBar()).c_str(), stdout);
    } else {
        std::fputs(DumpHotList(m_window).c_str(), stdout);
    }
    std::fflush(stdout);
}

// Hidden buttons are returned as well, so callers that need a visible one check isHidden
// themselves.
LinkButton* HotListSteps::LinkButtonById(int id) const
{
    if (!m_main->linkToolBar())
        return nullptr;
    for (LinkButton* button : m_main->linkToolBar()->manager()->buttons()) {
        if (button->itemId() == id)
            return button;
    }
    return nullptr;
}

// handled tells whether the step was the bar's, the return value whether it worked. A step that is
// not the bar's returns true with handled false, and RunStep goes on with its own verbs. Since
// RunStep asks here first, `menu arrow` and `menu folder` do not reach MenuStep while the link bar
// is on.
bool HotListSteps::LinkBarStep(const QString& verb, const QStringList& words, bool& handled)
{
    handled = false;
    if (m_linkBarWidth <= 0 || !m_main->linkToolBar())
        return true;
    LinkToolBar* bar = m_main->linkToolBar();
    LinkManager* manager = bar->manager();
    if (verb == QLatin1String("width") && words.size() == 1) {
        handled = true;
        m_linkBarWidth = words[0].toInt();
        DumpSubject();
        return m_linkBarWidth > 0;
    }
    if (verb == QLatin1String("move") && words.size() == 1) {
        // The pointer to X,Y of the bar with the pressed button held; the release comes there.
        handled = true;
        QPoint at;
        if (!m_hasPress || !m_pressed.widget || !StepRunner::ParsePoint(words[0], &at))
            return false;
        // The step gives the point in the bar's coordinates, but the event needs those of the
        // pressed widget. For a button whose corner is at 100,0 in the bar, `move 130,10` becomes
        // 30,10.
        m_pressed.point = m_pressed.widget->mapFrom(manager, at);
        SendMove(m_pressed.widget, m_pressed.point, m_pressedButton);
        return true;
    }
    if (verb == QLatin1String("menu") && words.value(0) == QLatin1String("arrow")) {
        handled = true;
        QMenu* menu = manager->arrowMenu();
        if (!menu)
            return false;
        // The menu is not shown. The signal lets a menu that fills itself on opening do so before
        // it is dumped, and m_lastMenu lets later `choose` and `highlight` steps look in it.
        emit menu->aboutToShow();
        m_lastMenu = menu;
        std::fputs(DumpMenu(menu, "arrow").c_str(), stdout);
        return true;
    }
    if (verb == QLatin1String("menu") && words.value(0) == QLatin1String("folder")) {
        handled = true;
        QMenu* menu = manager->folderMenu(words.value(1).toInt());
        if (!menu)
            return false;
        emit menu->aboutToShow();
        m_lastMenu = menu;
        std::fputs(DumpMenu(menu, "folder").c_str(), stdout);
        return true;
    }
    if ((verb == QLatin1String("click") || verb == QLatin1String("rclick") || verb == QLatin1String("key")) &&
        (words.value(0) == QLatin1String("link") || words.value(0) == QLatin1String("bar"))) {
        handled = true;
        QWidget* target = manager;
        // Counts the words that name the target, so the rest can be read as keys: `key link 5
        // Ctrl+C` uses two and leaves "Ctrl+C", `key bar Left` uses one.
        int used = 1;
        if (words[0] == QLatin1String("link")) {
            target = LinkButtonById(words.value(1).toInt());
            used = 2;
        }
        if (!target || target->isHidden())
            return false;
        const QPoint centre = target->rect().center();
        if (verb == QLatin1String("click")) {
            QTest::mouseClick(target, Qt::LeftButton, {}, centre);
        } else if (verb == QLatin1String("rclick")) {
            // For the bar itself the cast gives null, and the context menu is asked for without a
            // button.
            auto* button = qobject_cast<LinkButton*>(target);
            QMenu* menu = manager->contextMenu(button);
            m_lastMenu = menu;
            std::fputs(DumpMenu(menu, "popup").c_str(), stdout);
        } else {
            target->setFocus(Qt::OtherFocusReason);
            const QKeySequence sequence(words.mid(used).join(QLatin1Char(' ')));
            for (int i = 0; i < sequence.count(); ++i) {
                // Focus is read anew for each key, because the key before may have moved it. The
                // target takes the key when nothing has focus.
                QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
                QTest::keyClick(focus, sequence[i].key(), sequence[i].keyboardModifiers());
            }
        }
        return true;
    }
    return true;
}

// Sets up hooks, window and signal printing, runs the steps inside an event loop, takes the
// picture, then tears down in the opposite sense. Returns 1 if a step failed and 0 otherwise.
int HotListSteps::Run(const QStringList& steps, const QString& png)
{
    HotListViewMaker maker(m_prefs, m_home);
    // The maker has to be in place before the main window is built, as the hot list is fetched
    // from that window. It is a local, so it must be uninstalled before this method returns.
    HotListViewFactory::Install(&maker);
    HotListView::setBoxHook([](const QString& caption, const QString& text) {
        Print("box " + DumpQuoted(caption) + " " + DumpQuoted(text));
    });
    // Replaces the start of a real drag by a printout of its kind, formats and data. The starter
    // owns the drag it is handed, hence the delete at its end.
    TirelDrag::setStarter([](TirelDrag* drag) {
        Print("drag " + std::to_string(drag->kind()));
        const QStringList formats = drag->formats();
        for (int i = 0; i < formats.size(); ++i)
            Print("format " + std::to_string(i) + " " + DumpQuoted(formats[i]));
        for (const QString& format : formats)
            Print("data " + DumpQuoted(format) + " " + Quoted(drag->data(format)));
        delete drag;
    });

    // Choosers take the name the last `file` step queued ("-" cancels, as does none).
    HotListView::setChooserHook([this](HotListView::ChooserKind kind, const QString& caption, const QString& filter) {
        // Indexed by the value of ChooserKind, so the order of the names must follow the enum.
        static const char* const kKinds[] = {"save", "open", "directory"};
        // Names leave the queue in the order the `file` steps put them in, one for each chooser.
        // An empty queue and an empty name both print as a dash.
        const QString name = m_chosen.isEmpty() ? QString() : m_chosen.takeFirst();
        Print(std::string("filedialog ") + kKinds[static_cast<int>(kind)] + " " + DumpQuoted(caption) + " " +
              DumpQuoted(filter) + " " + (name.isEmpty() ? std::string("-") : DumpQuoted(name)));
        return name;
    });

    m_reporter = std::make_unique<StepRunner>(nullptr, m_prefs);
    m_reporter->Begin();
    m_main = std::make_unique<MainWindow>(false);
    // The cast is unchecked, so the main window's hot list must be a HotListView. The pointer is
    // borrowed and is used only while m_main lives.
    m_window = static_cast<HotListView*>(m_main->hotList());
    m_reporter->SetSubject(m_main.get());
    // Connected before the window is shown, so signals sent while it first appears are printed
    // too.
    QObject::connect(m_window, &HotListViewInterface::newUrl,
                     [](const QString& url) { Print("signal newUrl(" + DumpQuoted(url) + ")"); });
    QObject::connect(m_window, &HotListViewInterface::newUrls, [](const QStringList& urls) {
        std::string line = "signal newUrls(";
        for (int i = 0; i < urls.size(); ++i)
            line += (i ? "," : "") + DumpQuoted(urls[i]);
        Print(line + ")");
    });
    QObject::connect(m_window, &HotListViewInterface::statusMessage,
                     [](const QString& text) { Print("status " + DumpQuoted(text)); });
    m_main->resize(800, 600);
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
    StepRunner::Spin(50);
    m_reporter->ReportChanges();
    if (LinkToolBar* bar = m_main->linkToolBar()) {
        QObject::connect(bar, &LinkToolBar::linkActivated,
                         [](int id) { Print("signal linkActivated(" + std::to_string(id) + ")"); });
        QObject::connect(bar, &LinkToolBar::addCurrentPageActivated, [](int folder, int position) {
            Print("signal addCurrentPageActivated(" + std::to_string(folder) + "," + std::to_string(position) + ")");
        });
        QObject::connect(bar, &LinkToolBar::removeItemActivated,
                         [](int id) { Print("signal removeItemActivated(" + std::to_string(id) + ")"); });
        QObject::connect(bar, &LinkToolBar::moveButtonActivated, [](int folder, int id, int target) {
            Print("signal moveButtonActivated(" + std::to_string(folder) + "," + std::to_string(id) + "," +
                  std::to_string(target) + ")");
        });
    }
    DumpSubject();

    m_steps = steps;
    // The steps run from timer ticks inside this loop and not in a plain for loop, since a step
    // can block in the event loop of a dialog it opens while later steps must work in that dialog.
    QEventLoop loop;
    m_loop = &loop;
    Schedule();
    loop.exec();
    // The loop is a local, so the pointer is cleared before anything could call quit through it.
    m_loop = nullptr;

    QWidget* pictured = m_window;
    if (m_linkBarWidth > 0 && m_main->linkToolBar())
        pictured = m_main->linkToolBar()->manager();
    // The picture is taken while the window still exists. A failure to write it goes to stderr and
    // does not change the result.
    if (!png.isEmpty() && !pictured->grab().save(png))
        std::fprintf(stderr, "tirel-ui: cannot write %s\n", png.toLocal8Bit().constData());
    // The end of the program: the hot list saves as it goes.
    m_main.reset();
    // Cleared only after the main window is gone, so message boxes and choosers raised while it
    // closes still reach the hooks. They must be cleared, though: the chooser hook holds this
    // object and the factory holds the local maker.
    HotListViewFactory::Install(nullptr);
    HotListView::setBoxHook(nullptr);
    HotListView::setChooserHook(nullptr);
    TirelDrag::setStarter(nullptr);
    return m_failed ? 1 : 0;
}

// Arms one tick. The chain goes on as long as Tick calls this again and stops once Tick finds
// nothing running and nothing left to do.
void HotListSteps::Schedule()
{
    // A timer does not fire inside its own handler: each tick sets the next one first, so a
    // step that runs a dialog's loop still sees the next tick come.
    QTimer::singleShot(1, [this] { Tick(); });
}

// m_depth counts the steps now on the stack. At 0 the tick comes from the main loop and may start
// a step or end the run. Above 0 it comes from inside a running step, and the next one may start
// only in a dialog which that step opened.
void HotListSteps::Tick()
{
    // A tick inside a running step must not quit the main loop, since that step has yet to return;
    // hence the test for depth 0.
    if (m_depth == 0 && (m_failed || m_next >= m_steps.size())) {
        if (m_loop)
            m_loop->quit();
        return;
    }
    Schedule();
    // The stack holds the modal window that was active when each running step began. Say step 1
    // starts with none and opens dialog A: A is not on the stack, so step 2 runs in it and pushes
    // A. While step 2 merely waits, A is already there and ticks do nothing.
    QWidget* modal = QApplication::activeModalWidget();
    if (m_depth > 0) {
        // Only a dialog the running step opened lets the next step run inside it.
        if (!modal || std::find(m_modalStack.begin(), m_modalStack.end(), modal) != m_modalStack.end())
            return;
        Report();
        // Rejecting the dialog ends its loop, so the step that opened it can return and the depth
        // gets back to 0, where the run ends.
        if (m_failed || m_next >= m_steps.size()) {
            // Nothing more to do in it: the dialog goes as its escape would.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
    }
    if (m_failed || m_next >= m_steps.size())
        return;
    // Pushed before the step runs, because ticks that fire inside it compare against this entry.
    // The push and the depth must be undone together after it.
    m_modalStack.push_back(modal);
    ++m_depth;
    // m_next moves on before the step runs, so a nested tick takes the following step and does not
    // repeat this one.
    if (!RunStep(m_steps[m_next++]))
        m_failed = true;
    --m_depth;
    m_modalStack.pop_back();
}

// Prints what changed since the last report, and dumps a modal window when it first shows up.
// m_lastModal keeps a dialog that stays open over several steps from being dumped after each.
void HotListSteps::Report()
{
    m_reporter->ReportChanges();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_lastModal) {
        m_lastModal = modal;
        std::fputs(DumpWidgetTree(modal).c_str(), stdout);
        std::fflush(stdout);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Prints 1 only for QDialog::Accepted; any other result code prints 0. The line
            // appears when the dialog ends, which may be several steps after its dump.
            QObject::connect(dialog, &QDialog::finished, [](int result) {
                Print("accept " + std::to_string(result == QDialog::Accepted ? 1 : 0));
            });
        }
    }
}

// Expects `link` or `bar` as the first word and an existing tool bar; FindTarget checks both
// before it calls this.
bool HotListSteps::FindLinkBarTarget(const QStringList& words, int& used, Target& target)
{
    LinkManager* manager = m_main->linkToolBar()->manager();
    if (words[0] == QLatin1String("link")) {
        LinkButton* button = LinkButtonById(words.value(1).toInt());
        if (!button || button->isHidden())
            return false;
        target.widget = button;
        target.point = button->rect().center();
        used = 2;
    } else {
        // The bar itself: the middle of the room after the last shown button (before the arrow).
        target.widget = manager;
        int end = 0;
        // QRect::right is the last pixel inside, so one is added to get the first free one. In a
        // bar 800 wide the room ends at 780; with the last button ending at 300 the point is at x
        // 540. If the buttons leave no room, the middle of the bar is used, x 400.
        for (const LinkButton* button : manager->buttons())
            if (!button->isHidden())
                end = std::max(end, button->geometry().right() + 1);
        const int room = manager->width() - kLinkBarArrowWidth;
        target.point = QPoint(end < room ? (end + room) / 2 : manager->width() / 2, manager->height() / 2);
        used = 1;
    }
    // An "X,Y" after the target is a point inside it.
    if (StepRunner::ParsePoint(words.value(used), &target.point))
        ++used;
    return true;
}

// Turns the leading words of a step into a widget and a point in it. used returns how many words
// that took, and callers read their own options from there on. Returns false if the place does not
// exist.
bool HotListSteps::FindTarget(const QStringList& words, int& used, Target& target)
{
    if (!words.isEmpty() && m_linkBarWidth > 0 && m_main->linkToolBar() &&
        (words[0] == QLatin1String("link") || words[0] == QLatin1String("bar")))
        return FindLinkBarTarget(words, used, target);
    if (words.isEmpty() || (words[0] != QLatin1String("tree") && words[0] != QLatin1String("list")))
        return false;
    HotListTreeView* view = words[0] == QLatin1String("tree") ? m_window->dirTreeView() : m_window->entryTreeView();
    target.view = view;
    // Item views receive mouse events on their viewport, and row rectangles are in its
    // coordinates, so events go there and not to the view.
    target.widget = view->viewport();
    used = 1;
    if (words.size() > 1 && words[1] == QLatin1String("none")) {
        used = 2;
        // A spot near the lower left corner: 4,197 in a viewport 200 high. The step fails if a row
        // covers it, since the click would then not be on empty space.
        target.point = QPoint(4, view->viewport()->height() - 3);
        return target.point.y() >= 0 && !view->itemAt(target.point);
    }
    bool number = false;
    const int id = words.size() > 1 ? words[1].toInt(&number) : 0;
    // Without an id the middle of the view is meant. used stays 1, so in `click tree ctrl` the
    // second word is still read as a modifier.
    if (!number) {
        target.point = view->viewport()->rect().center();
        return true;
    }
    used = 2;
    HotListItem* item = m_window->itemById(id);
    // An item can have a row in one view and none in the other, so the row is taken from the view
    // that was named.
    HotListViewItem* row =
        !item ? nullptr : (view == m_window->dirTreeView() ? item->dirViewItem() : item->entryViewItem());
    if (!row)
        return false;
    // Scrolling comes first because the rectangle depends on the scroll position; measured
    // earlier, it would give the row's old place.
    view->scrollToItem(row);
    const QRect rect = view->visualItemRect(row);
    if (rect.isEmpty())
        return false;
    // At most 40 pixels into the row: one 300 wide starting at 20 is hit at x 60, one 50 wide at x
    // 45.
    target.point = QPoint(rect.left() + std::min(rect.width() / 2, 40), rect.center().y());
    return true;
}

// The flags pick the parts: `click` sets press and release, `press` only the first, `dblclick`
// just dbl. Button and modifier words may come in any order, and the last button named counts. An
// unknown word fails the step before any event is sent.
bool HotListSteps::Mouse(const QStringList& words, bool press, bool release, bool dbl)
{
    int used = 0;
    Target target;
    if (!FindTarget(words, used, target))
        return false;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    for (int i = used; i < words.size(); ++i) {
        if (words[i] == QLatin1String("middle"))
            button = Qt::MiddleButton;
        else if (words[i] == QLatin1String("right"))
            button = Qt::RightButton;
        else if (words[i] == QLatin1String("ctrl"))
            modifiers |= Qt::ControlModifier;
        else if (words[i] == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else if (words[i] != QLatin1String("left"))
            return false;
    }
    if (dbl) {
        // A user's double click begins with an ordinary click, so the widget gets that one first.
        QTest::mouseClick(target.widget, button, modifiers, target.point);
        QTest::mouseDClick(target.widget, button, modifiers, target.point);
        return true;
    }
    if (press) {
        // Stored before the press goes out, so the values are already there for a step that runs
        // while the press is still being handled. Later `move` and `release` steps work on this
        // target.
        m_pressed = target;
        m_pressedButton = button;
        m_hasPress = true;
        QTest::mousePress(target.widget, button, modifiers, target.point);
    }
    if (release) {
        QTest::mouseRelease(target.widget, button, modifiers, target.point);
        m_hasPress = false;
    }
    return true;
}

// The two numbers after the target are an offset from its point: `drag tree 5 30 0` presses on the
// row of item 5 and moves 30 pixels to the right. An id or `none` has to follow the view's name,
// because a number there is read as an id.
bool HotListSteps::Drag(const QStringList& words)
{
    int used = 0;
    Target target;
    if (!FindTarget(words, used, target) || words.size() < used + 2)
        return false;
    const QPoint moved = target.point + QPoint(words[used].toInt(), words[used + 1].toInt());
    QTest::mousePress(target.widget, Qt::LeftButton, {}, target.point);
    SendMove(target.widget, moved, Qt::LeftButton);
    QTest::mouseRelease(target.widget, Qt::LeftButton, {}, moved);
    return true;
}

// The caller owns the returned data. source is set only for `item`, so `other` carries the same
// bytes but does not count as coming from this window.
QMimeData* HotListSteps::Payload(const QStringList& words, int from, QObject** source)
{
    *source = nullptr;
    if (from >= words.size())
        return nullptr;
    const QString kind = words[from];
    if (kind == QLatin1String("uri")) {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(HotListDrag::kUriList), HotListDrag::uriListBytes(words.mid(from + 1)));
        return data;
    }
    if ((kind != QLatin1String("item") && kind != QLatin1String("other")) || from + 1 >= words.size())
        return nullptr;
    const QString path = words[from + 1];
    const HotListItem* item = m_window->itemByAnyIdPath(path);
    QByteArray bytes;
    m_window->itemToByteArray(bytes, item);
    if (kind == QLatin1String("item"))
        *source = m_window;
    // A path that leads to no item still yields data, sent as a node with an empty list of
    // addresses.
    return HotListDrag::makeData(item && item->isFolder() ? HotListDrag::FolderKind : HotListDrag::NodeKind, bytes,
                                 path, item ? item->urlList() : QStringList());
}

// Plays the events of a drag by hand: enter, move, then a drop if the move was accepted or a leave
// if not. The events only point at the data, so it must live until the last of them has been
// handled.
bool HotListSteps::Drop(const QStringList& words, bool dropIt)
{
    int used = 0;
    Target target;
    if (!FindTarget(words, used, target))
        return false;
    QObject* source = nullptr;
    std::unique_ptr<QMimeData> data(Payload(words, used, &source));
    if (!data)
        return false;
    // Has to be set before the enter event, as handlers may ask for the source from then on. Each
    // way out below resets it, so that it does not leak into a later step.
    HotListDrag::setSimulatedSource(source);
    QDragEnterEvent enter(target.point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.widget, &enter);
    // As Qt delivers them, a move starts accepted when the enter was: a widget that takes
    // drops by its enter alone (a link button) takes them.
    QDragMoveEvent move(target.point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(target.widget, &move);
    const bool accepted = move.isAccepted();
    // `dragmove` stops after the move and sends no leave, so a mark the target sets on the move is
    // not cleared by one before the next dump.
    if (!dropIt) {
        Print(std::string("accept ") + (accepted ? "1" : "0"));
        HotListDrag::setSimulatedSource(nullptr);
        return true;
    }
    if (accepted) {
        QDropEvent drop(target.point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // The drop starts out ignored, so "drop accepted" is printed only if the widget itself
        // accepts it.
        drop.ignore();
        QApplication::sendEvent(target.widget, &drop);
        Print(drop.isAccepted() ? "drop accepted" : "drop ignored");
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target.widget, &leave);
        Print("drop ignored");
    }
    HotListDrag::setSimulatedSource(nullptr);
    return true;
}

// y is where the top of the bar should go, in window coordinates. The grab point within the bar is
// added: with a bar 20 high the press is at 10, so y 150 puts the pointer at 160.
bool HotListSteps::Splitter(int y)
{
    HotListSplitter* bar = m_window->splitter();
    const QPoint press(std::max(0, bar->width() - 4), bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    const QPoint global = m_window->mapToGlobal(QPoint(press.x(), y + press.y()));
    const QPoint local = bar->mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    // The left button is named as the one that changed, while no button counts as held any more.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    return true;
}

// All ids are looked up before anything is deleted, so one unknown id fails the step and leaves
// the items untouched. `-n` may stand anywhere among them.
bool HotListSteps::DeleteItems(const QStringList& words)
{
    bool reselect = true;
    QList<HotListItem*> items;
    for (const QString& word : words) {
        if (word == QLatin1String("-n")) {
            reselect = false;
            continue;
        }
        HotListItem* item = m_window->itemById(word.toInt());
        if (!item)
            return false;
        items.append(item);
    }
    m_window->deleteItems(items, reselect);
    return true;
}

namespace {

// The entry with the id anywhere below the menu, and the menu that holds it.
QAction* FindEntry(QMenu* menu, int id, QMenu** holder)
{
    // Searches depth first and tests an entry before its submenu. It sees only entries that exist
    // already, so a submenu that fills itself on opening must have been opened before.
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && BMPopupMenu::entryId(action) == id) {
            *holder = menu;
            return action;
        }
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindEntry(sub, id, holder))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

// Opens one of the named menus without showing it, optionally opens the pages down to a folder,
// and dumps the result. An unknown name leaves menu null and fails the step.
bool HotListSteps::MenuStep(const QStringList& words)
{
    const QString which = words.value(0);
    QMenu* menu = nullptr;
    HotListItem* top = nullptr;
    if (which == QLatin1String("bookmarks")) {
        menu = m_main->bookmarksMenu();
        top = m_window->mainMenuBuilder()->topFolder();
        if (menu)
            emit menu->aboutToShow();
    } else if (which == QLatin1String("active")) {
        menu = m_window->activeFolderBuilder()->topMenu();
        top = m_window->activeFolderBuilder()->topFolder();
        if (auto* page = qobject_cast<BMPopupMenu*>(menu))
            page->prepareToShow();
    } else {
        const int bar = which == QLatin1String("file") ? 0
            : which == QLatin1String("edit")           ? 1
            : which == QLatin1String("new")            ? 2
                                                       : -1;
        menu = bar < 0 ? nullptr : m_window->barMenu(bar);
        if (menu)
            emit menu->aboutToShow();
    }
    if (!menu)
        return false;
    if (words.size() > 1) {
        // The folder's page, opened through its parents from the top.
        HotListItem* folder = top ? top->findById(words[1].toInt()) : nullptr;
        if (!folder || !folder->isFolder())
            return false;
        QList<HotListItem*> chain;
        // Collects the folder and its parents up to, but not including, the top, outermost first.
        // For B inside A the chain is A, B. The top folder's own id gives an empty chain, so just
        // the menu itself is opened.
        for (HotListItem* up = folder; up && up != top; up = up->parentItem())
            chain.prepend(up);
        QMenu* page = menu;
        for (HotListItem* step : chain) {
            QMenu* holder = nullptr;
            QAction* entry = FindEntry(page, step->id(), &holder);
            if (!entry || !entry->menu())
                return false;
            page = entry->menu();
            // Each page is opened before the next folder is looked up in it, since its entries may
            // be made only then.
            emit page->aboutToShow();
        }
    }
    // The whole menu is kept and dumped, not just the folder's page, so later entry steps search
    // from its root.
    m_lastMenu = menu;
    std::fputs(DumpMenu(menu, which.toStdString()).c_str(), stdout);
    std::fflush(stdout);
    return true;
}

bool HotListSteps::RightClick(const QStringList& words)
{
    int used = 0;
    Target target;
    if (!FindTarget(words, used, target))
        return false;
    QTest::mousePress(target.widget, Qt::RightButton, {}, target.point);
    QTest::mouseRelease(target.widget, Qt::RightButton, {}, target.point);
    QMenu* menu = m_window->popupMenu();
    // The menu is only hidden: its entries remain for the dump and for later `choose` and
    // `highlight` steps, while no open popup is left to catch the next mouse events.
    menu->hide();
    m_lastMenu = menu;
    std::fputs(DumpMenu(menu, "rmbpopup").c_str(), stdout);
    std::fflush(stdout);
    return true;
}

// Works on the menu the last menu or right-click step left in m_lastMenu, and fails without one. A
// disabled entry fails too, because triggering it would do nothing.
bool HotListSteps::EntryStep(const QStringList& words, bool choose)
{
    if (!m_lastMenu || words.isEmpty())
        return false;
    QMenu* holder = nullptr;
    QAction* entry = FindEntry(m_lastMenu, words[0].toInt(), &holder);
    if (!entry || !entry->isEnabled())
        return false;
    // The hovered signal must come from the menu that directly holds the entry, which is why
    // FindEntry also returns the holder.
    if (choose)
        entry->trigger();
    else
        emit holder->hovered(entry);
    return true;
}

bool HotListSteps::DialogStep(const QString& verb, const QString& argument)
{
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = m_main.get();
    if (verb == QLatin1String("click"))
        return m_reporter->Click(front, argument);
    if (verb == QLatin1String("focus")) {
        // Focus can be given only by @NAME; any other text leaves the pointer null and fails the
        // step.
        QWidget* widget = argument.startsWith(QLatin1Char('@')) ? front->findChild<QWidget*>(argument.mid(1)) : nullptr;
        if (!widget)
            return false;
        widget->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Echoes the step, splits off the verb and tries the link bar first, then its own verbs. Returning
// false makes Tick end the run. argument keeps its blanks for verbs such as `type` and `open`,
// while words is the same text split for the others.
bool HotListSteps::RunStep(const QString& step)
{
    Print("do " + step.toStdString());
    const qsizetype blank = step.indexOf(QLatin1Char(' '));
    const QString verb = blank < 0 ? step : step.left(blank);
    const QString argument = blank < 0 ? QString() : step.mid(blank + 1);
    const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // `click` and `focus` serve both the item views and ordinary controls; the first word decides
    // which is meant.
    const bool onView = !words.isEmpty() && (words[0] == QLatin1String("tree") || words[0] == QLatin1String("list"));
    QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_main.get();
    bool ok = true;
    bool handled = false;
    if (!LinkBarStep(verb, words, handled)) {
        Print("no " + argument.toStdString());
        return false;
    }
    if (handled) {
        StepRunner::Spin(200);
        Report();
        return true;
    }

    if (verb == QLatin1String("click"))
        ok = onView ? Mouse(words, true, true, false) : DialogStep(verb, argument);
    else if (verb == QLatin1String("press"))
        ok = Mouse(words, true, false, false);
    else if (verb == QLatin1String("release")) {
        // Goes to the widget and point left by the last press or move and ignores the step's
        // words. Without a press pending the step fails.
        ok = m_hasPress && m_pressed.widget;
        if (ok) {
            QTest::mouseRelease(m_pressed.widget, m_pressedButton, {}, m_pressed.point);
            m_hasPress = false;
        }
    } else if (verb == QLatin1String("dblclick"))
        ok = Mouse(words, false, false, true);
    else if (verb == QLatin1String("hover")) {
        int used = 0;
        Target target;
        ok = FindTarget(words, used, target);
        if (ok)
            SendMove(target.widget, target.point, Qt::NoButton);
    } else if (verb == QLatin1String("focus")) {
        if (onView) {
            QWidget* view = words[0] == QLatin1String("tree") ? static_cast<QWidget*>(m_window->dirTreeView())
                                                              : m_window->entryTreeView();
            view->setFocus(Qt::OtherFocusReason);
        } else {
            ok = DialogStep(verb, argument);
        }
    } else if (verb == QLatin1String("key")) {
        // A window remembers its focus widget even while it is not active, so keys find their way
        // without the application having focus. The lookup is repeated after each key, which may
        // have moved it.
        QWidget* focus = front->focusWidget() ? front->focusWidget() : front;
        const QKeySequence sequence(argument);
        for (int i = 0; i < sequence.count(); ++i) {
            QTest::keyClick(focus, sequence[i].key(), sequence[i].keyboardModifiers());
            focus = front->focusWidget() ? front->focusWidget() : front;
        }
    } else if (verb == QLatin1String("type")) {
        // Unlike `key`, this does not fall back to the window: without a focus widget the step
        // fails.
        QWidget* focus = front->focusWidget();
        ok = focus != nullptr;
        if (ok)
            QTest::keyClicks(focus, argument);
    } else if (verb == QLatin1String("dump")) {
        if (QWidget* modal = QApplication::activeModalWidget())
            std::fputs(DumpWidgetTree(modal).c_str(), stdout);
        else
            std::fputs(DumpHotList(m_window).c_str(), stdout);
        std::fflush(stdout);
    } else if (verb == QLatin1String("drag"))
        ok = Drag(words);
    else if (verb == QLatin1String("drop"))
        ok = Drop(words, true);
    else if (verb == QLatin1String("dragmove"))
        ok = Drop(words, false);
    else if (verb == QLatin1String("show")) {
        m_window->show();
        m_window->setShown(true);
    } else if (verb == QLatin1String("resize")) {
        ok = words.size() == 2;
        if (ok)
            m_window->resize(words[0].toInt(), words[1].toInt());
    } else if (verb == QLatin1String("header")) {
        // Sections are named by their logical index, and a hidden one fails the step. The click
        // lands in the middle: a section at 100 that is 60 wide is hit at x 130.
        QHeaderView* header = m_window->entryView()->header();
        const int section = words.value(0).toInt();
        ok = !words.isEmpty() && section >= 0 && section < header->count() && !header->isSectionHidden(section);
        if (ok) {
            const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        }
    } else if (verb == QLatin1String("splitter"))
        ok = !words.isEmpty() && Splitter(words[0].toInt());
    else if (verb == QLatin1String("delete"))
        ok = DeleteItems(words);
    else if (verb == QLatin1String("menu"))
        ok = MenuStep(words);
    else if (verb == QLatin1String("rclick"))
        ok = RightClick(words);
    else if (verb == QLatin1String("choose"))
        ok = EntryStep(words, true);
    else if (verb == QLatin1String("highlight"))
        ok = EntryStep(words, false);
    else if (verb == QLatin1String("file"))
        m_chosen.append(argument == QLatin1String("-") ? QString() : argument);
    else if (verb == QLatin1String("open")) {
        ok = !argument.isEmpty();
        if (ok) {
            m_main->openUrl(argument);
            StepRunner::Spin(500);
        }
    } else if (verb == QLatin1String("wait"))
        StepRunner::Spin(1000);
    else if (verb == QLatin1String("pause"))
        StepRunner::Spin(argument.toInt());
    else {
        // An unknown verb returns here with its own line, so the `no ARGUMENT` line below is not
        // printed as well.
        Print("no step " + verb.toStdString());
        return false;
    }
    if (!ok) {
        Print("no " + argument.toStdString());
        return false;
    }
    // A pressed dialog button clicks a moment later (its animation): let it.
    StepRunner::Spin(200);
    // Comes after the wait, so that changes and dialogs brought about by delayed events are part
    // of this step's report.
    Report();
    return true;
}
