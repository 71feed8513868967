// tools/tirel-ui/MainSteps.cpp
// The steps and effects of tirel-ui's main-window commands: menus, entries, searches, and what the main window did.
#include "MainSteps.h"

#include "StepRunner.h"
#include "WidgetDump.h"

#include "core/viewers/ProgramStarter.h"

#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/toolbars/UrlToolBar.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

namespace {

// The entry of the menu or its sub-menus by id or shown text (without its key).
QAction* FindEntry(QMenu* menu, const QString& target)
{
    // A target that reads as a number is compared with ids alone, so an entry whose text is `12`
    // can't be found by that text. An entry without data counts as id 0.
    bool number = false;
    const int id = target.toInt(&number);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // The text ends at the tab, so `Open` finds `Open\tCtrl+O`; an ampersand in the text stays
        // part of it and must be given.
        if (number ? action->data().toInt() == id : action->text().section(QLatin1Char('\t'), 0, 0) == target)
            return action;
        // The search goes into a sub-menu before the next entry of this menu, so of several
        // matches the first in depth-first order is taken.
        if (QMenu* sub = action->menu()) {
            if (QAction* inner = FindEntry(sub, target))
                return inner;
        }
    }
    return nullptr;
}

// The menus from the menu down to the entry's own (empty when the entry is not in it).
QList<QMenu*> PathTo(QMenu* menu, QAction* entry)
{
    for (QAction* action : menu->actions()) {
        if (action == entry)
            return {menu};
        if (QMenu* sub = action->menu()) {
            QList<QMenu*> below = PathTo(sub, entry);
            // Each level puts its own menu in front on the way back, so an entry in B, itself a
            // sub-menu of A, gives A, B.
            if (!below.isEmpty()) {
                below.prepend(menu);
                return below;
            }
        }
    }
    return {};
}

// Chooses the entry of a shown pop-up as a user does with the keyboard: each sub-menu on the
// way opened, then Return on the entry. A menu run with exec returns the entry so chosen.
void ChooseShown(QMenu* shown, QAction* entry)
{
    const QList<QMenu*> path = PathTo(shown, entry);
    // With the path A, B, C the first round opens B from A and the second opens C from B.
    // Comparing level + 1 with the size also keeps the loop from running on an empty path.
    for (qsizetype level = 0; level + 1 < path.size(); ++level) {
        QMenu* menu = path[level];
        QAction* opener = path[level + 1]->menuAction();
        menu->setActiveAction(opener);
        if (!path[level + 1]->isVisible())
            path[level + 1]->popup(menu->mapToGlobal(menu->actionGeometry(opener).topRight()));
    }
    QMenu* own = path.isEmpty() ? shown : path.last();
    own->setActiveAction(entry);
    QTest::keyClick(own, Qt::Key_Return);
}

}  // namespace

MainSteps::MainSteps(MainWindow* main) : m_main(main)
{
    // Installed on the application, the filter sees the events of all its widgets, so a message
    // box is noticed whoever opens it.
    qApp->installEventFilter(this);
    // Outside programs are printed, never started.
    ProgramStarter::SetHook([](const std::vector<std::string>& arguments) {
        std::string line = "exec";
        for (const std::string& argument : arguments)
            line += " " + argument;
        StepRunner::Print(line);
        return true;
    });
    // Windows already open get their numbers here and aren't reported as opened after the first
    // step.
    Remember();
}

MainSteps::~MainSteps()
{
    // The hook is static and would outlast this object, so it is taken back here.
    ProgramStarter::SetHook(nullptr);
    qApp->removeEventFilter(this);
}

bool MainSteps::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            StepRunner::Print("box " + DumpQuoted(box->windowTitle()) + " " + DumpQuoted(box->text()));
            // A box an `answer` step waits for is answered there.
            if (box->property("tirelAnswered").toBool())
                return QObject::eventFilter(watched, event);
            QPointer<QMessageBox> guarded = box;
            // The answer waits for the event loop, because the box is still in the middle of being
            // shown here. The box is also the timer's context, so one destroyed earlier is never
            // touched. Without a default button it is closed instead.
            QTimer::singleShot(0, box, [guarded] {
                if (!guarded)
                    return;
                if (QAbstractButton* button = guarded->defaultButton())
                    button->click();
                else
                    guarded->close();
            });
        }
    }
    // The filter only watches: events go on to their receivers.
    return QObject::eventFilter(watched, event);
}

void MainSteps::Remember()
{
    if (!m_main)
        return;
    m_caption = m_main->windowTitle();
    m_menuBar = m_main->menuBar()->isVisible();
    m_fullScreen = m_main->isFullScreen();
    // Windows closed before now are no effect of a later step.
    const QList<DocumentWindow*> open = m_main->documentWindows();
    // Stale entries go before the open windows are entered. A new window may get the address of a
    // destroyed one, and only the emptied QPointer tells them apart; kept, the old entry would
    // lend it its number and name.
    std::erase_if(m_windows,
                  [&open](const auto& entry) { return !entry.second.window || !open.contains(entry.first); });
    for (DocumentWindow* window : open) {
        WindowState& state = m_windows[window];
        // Number 0 marks an entry that operator[] has just made. Numbers start at 1 and aren't
        // reused: after windows 1 and 2, with 2 closed, the next is 3. Watch is called only here
        // and for windows new in Report, since a second connection would print each zoom twice.
        if (!state.number) {
            state.number = ++m_opened;
            state.window = window;
            state.name = DumpName(window);
            Watch(window);
        }
        state.address = window->currentUrl();
    }
}

void MainSteps::Report()
{
    // A closed main window has ended the program: its parts going are no effects.
    if (!m_main || !m_main->isVisible())
        return;
    const QList<DocumentWindow*> windows = m_main->documentWindows();
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (!it->second.window || !windows.contains(it->first)) {
            // The name was stored while the window lived, as the window may be gone by now.
            StepRunner::Print("closed " + it->second.name);
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    for (DocumentWindow* window : windows) {
        auto found = m_windows.find(window);
        // A new window starts with an empty stored address, so one that already has an address
        // prints `opened window` and then `load`.
        if (found == m_windows.end()) {
            WindowState state;
            state.number = ++m_opened;
            state.window = window;
            state.name = DumpName(window);
            Watch(window);
            found = m_windows.emplace(window, state).first;
            StepRunner::Print("opened window " + DumpName(window) + " " + DumpQuoted(window->windowTitle()));
        }
        const QString address = window->currentUrl();
        // An empty address prints nothing but is still stored, so going back to the former address
        // in a later step counts as a load again.
        if (address != found->second.address && !address.isEmpty())
            StepRunner::Print("load " + DumpQuoted(address) + " window=" + std::to_string(found->second.number));
        found->second.address = address;
    }
    if (m_main->windowTitle() != m_caption)
        StepRunner::Print("caption " + DumpQuoted(m_main->windowTitle()));
    if (m_main->menuBar()->isVisible() != m_menuBar)
        StepRunner::Print(std::string("menubar ") + (m_main->menuBar()->isVisible() ? "1" : "0"));
    if (m_main->isFullScreen() != m_fullScreen)
        StepRunner::Print(std::string("fullscreen ") + (m_main->isFullScreen() ? "1" : "0"));
    // The state just reported becomes the new base, so a change is printed once and not after each
    // later step.
    Remember();
}

void MainSteps::Watch(DocumentWindow* window)
{
    // A window may have no address toolbar; then there is nothing to connect.
    if (UrlToolBar* toolbar = window->urlToolBar()) {
        connect(toolbar, &UrlToolBar::newZoomFactor, this,
                [](int percent) { StepRunner::Print("zoom " + std::to_string(percent)); });
    }
}

QMenu* MainSteps::FindMenu(const QString& target) const
{
    bool number = false;
    const int id = target.toInt(&number);
    // The menu-bar menus first, then their sub-menus.
    QList<QMenu*> menus = m_main->menus();
    // The list grows while it is walked, so it goes by index; appending would invalidate
    // iterators. Sub-menus join at the end, which makes the search breadth-first.
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QMenu* menu = menus[i];
        if (number ? menu->property("tirelId").toInt() == id : menu->title() == target)
            return menu;
        for (QAction* action : menu->actions()) {
            if (action->menu())
                menus.append(action->menu());
        }
    }
    return nullptr;
}

void MainSteps::SetLastMenu(QMenu* menu)
{
    m_lastMenu = menu;
}

void MainSteps::PrintAllMenus()
{
    for (QMenu* menu : m_main->menus()) {
        std::fputs(DumpMenu(menu).c_str(), stdout);
        // After the loop the last menu printed is the one `choose` picks from.
        m_lastMenu = menu;
    }
    std::fflush(stdout);
}

// The return value tells whether the verb is known here, not whether the step worked: a missing
// target returns true with *ok set to false. *ok is never set to true and *delay is changed by
// `choose` alone, so the caller must fill in both beforehand.
bool MainSteps::Step(const QString& verb, const QString& argument, bool* ok, int* delay)
{
    if (!m_main)
        return false;
    if (verb == QLatin1String("menu")) {
        QMenu* menu = FindMenu(argument);
        if (!menu) {
            StepRunner::Print("no " + argument.toStdString());
            *ok = false;
            return true;
        }
        std::fputs(DumpMenu(menu).c_str(), stdout);
        std::fflush(stdout);
        m_lastMenu = menu;
        return true;
    }
    if (verb == QLatin1String("choose")) {
        QAction* entry = m_lastMenu ? FindEntry(m_lastMenu, argument) : nullptr;
        if (!entry) {
            StepRunner::Print("no " + argument.toStdString());
            *ok = false;
            return true;
        }
        // A greyed entry is a result to print, not a failure, so *ok stays as it was.
        if (!entry->isEnabled()) {
            StepRunner::Print("disabled " + std::to_string(entry->data().toInt()));
            return true;
        }
        // Queued: an entry that opens a modal dialog lets the next steps run inside it.
        QPointer<QAction> guarded = entry;
        QPointer<QMenu> menu = m_lastMenu;
        // Whether the menu is shown is asked when the timer fires, not when the step is read. A
        // hidden menu's entry is triggered directly; a shown one goes through the keyboard path,
        // as trigger alone wouldn't end the menu's exec with that entry.
        QTimer::singleShot(0, qApp, [guarded, menu] {
            if (guarded && menu && menu->isVisible())
                ChooseShown(menu, guarded);
            else if (guarded)
                guarded->trigger();
        });
        *delay = 300;
        return true;
    }
    if (verb == QLatin1String("feed")) {
        DocumentWindow* window = m_main->activeDocumentWindow();
        // `security 2 Some text` splits into the word `security`, the number 2 and the text `Some
        // text`. A word that needs a number but has none, as in `bytes x`, ends in the `no feed`
        // branch.
        const QString what = argument.section(QLatin1Char(' '), 0, 0);
        const QString rest = argument.section(QLatin1Char(' '), 1);
        bool number = false;
        const qint64 n = rest.section(QLatin1Char(' '), 0, 0).toLongLong(&number);
        if (!window) {
            StepRunner::Print("no window");
            *ok = false;
        } else if (what == QLatin1String("start")) {
            emit window->loadStarted();
        } else if (what == QLatin1String("stop")) {
            emit window->documentComplete();
        } else if (what == QLatin1String("bytes") && number) {
            emit window->transferredData(n);
        } else if (what == QLatin1String("total") && number) {
            emit window->totalData(n);
        } else if (what == QLatin1String("images") && number) {
            // The signal takes an unsigned count, so the number is clamped before the cast: -5
            // becomes 0 instead of wrapping to a huge value.
            emit window->imageCount(static_cast<uint>(std::clamp<qint64>(n, 0, UINT_MAX)));
        } else if (what == QLatin1String("pending") && number) {
            emit window->imagesPending(static_cast<uint>(std::clamp<qint64>(n, 0, UINT_MAX)));
        } else if (what == QLatin1String("message")) {
            emit window->progressMessage(rest);
        } else if (what == QLatin1String("security") && number) {
            emit window->setToolbarSecurityLevel(static_cast<int>(n), rest.section(QLatin1Char(' '), 1));
        } else {
            StepRunner::Print("no feed " + what.toStdString());
            *ok = false;
        }
        return true;
    }
    if (verb == QLatin1String("selection")) {
        // The selected text of the active window's page (a frameset's: its active frame's).
        DocumentWindow* window = m_main->activeDocumentWindow();
        // Each link of the chain may be null. A missing window, core or manager prints `selection
        // none`, just like an empty selection, and the step doesn't fail.
        Window* core = window ? window->coreWindow() : nullptr;
        DocumentManager* manager = core ? core->GetDocManager0() : nullptr;
        const std::string text = manager ? manager->GetSelectedText() : std::string();
        StepRunner::Print(text.empty() ? std::string("selection none")
                                       : "selection " +
                                  DumpQuoted(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
        return true;
    }
    if (verb == QLatin1String("search")) {
        m_main->slotSearch(SearchParameter(argument, true, false, false, true));
        return true;
    }
    return false;
}
