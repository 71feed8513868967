// bench/hotlist/bench_HotListMenus.cpp
// The bookmark menus and the bookmark bar: the main menu of 10,000 items, pages of 5,000 and 100,000, 1,000 link buttons at once.
#include "core/prefs/Prefs.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "hotlist/window/HotListLinkBarAdapter.h"
#include "hotlist/window/HotListView.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// A hot-list view over its own temporary folder, so a benchmark works on files of its own. Members
// are destroyed in reverse order: the view goes first, then the Prefs it points to, and the folder
// last. Keep the declarations in this order.
struct Window {
    Window()
    {
        const std::string folder = QFile::encodeName(home.path()).toStdString();
        prefs = std::make_unique<Prefs>((folder + "/tirel.ini").c_str(), nullptr, nullptr);
        prefs->ReadAll();
        // Set after ReadAll, so this path is the one in force when the view is made.
        prefs->SetHotListFile((folder + "/tirel.adr").c_str());
        view = std::make_unique<HotListView>(nullptr, nullptr, nullptr, nullptr, "hotlist", prefs.get(), QString());
    }
    HotListItem* Folder(HotListItem* parent, int i)
    {
        return view->newFolder(parent, QStringLiteral("Folder %1").arg(i), when, when, QString());
    }
    void Bookmarks(HotListItem* parent, int count)
    {
        for (int i = 0; i < count; ++i)
            view->newBookmark(parent, QStringLiteral("Bookmark %1").arg(i),
                              QStringLiteral("http://www.example.com/pages/%1/").arg(i), when, when, QString());
    }

    // One fixed time for all items, so each run builds the same list.
    QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);
    QTemporaryDir home;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<HotListView> view;
};

// 100 folders of 99 bookmarks and 100 loose bookmarks: the main menu shows one level.
void MainMenuOf10000Items(benchmark::State& state)
{
    Window window;
    // 100 * 99 bookmarks in folders and the 100 loose ones below make 10,000, with the 100 folders
    // on top. The root level itself holds only 200 items.
    for (int i = 0; i < 100; ++i)
        window.Bookmarks(window.Folder(window.view->mainRoot(), i), 99);
    window.Bookmarks(window.view->mainRoot(), 100);
    QMenu menu;
    for (auto _ : state) {
        window.view->setMainMenu(&menu, window.view->mainRoot());
        // No menu is popped up here, so the signal that normally comes before showing is sent by
        // hand.
        emit menu.aboutToShow();
        benchmark::DoNotOptimize(menu.actions().size());
    }
    state.counters["entries"] = static_cast<double>(menu.actions().size());
}
BENCHMARK(MainMenuOf10000Items)->Unit(benchmark::kMillisecond);

// A folder's page opened again after a change: 5,000 bookmarks, and the 100,000 of the
// largest folder a user is expected to open.
void PageOfBookmarks(benchmark::State& state)
{
    Window window;
    HotListItem* big = window.Folder(window.view->mainRoot(), 0);
    window.Bookmarks(big, static_cast<int>(state.range(0)));
    QMenu menu;
    window.view->setMainMenu(&menu, window.view->mainRoot());
    emit menu.aboutToShow();
    for (auto _ : state) {
        // The change is reported in each pass; without it, later passes would open a page that
        // nothing had altered.
        window.view->mainMenuBuilder()->folderChanged(big->id());
        // The menu is asked for again after the change instead of keeping a pointer from an
        // earlier pass.
        QMenu* page = window.view->mainMenuBuilder()->menuFor(big->id());
        emit page->aboutToShow();
        benchmark::DoNotOptimize(page->actions().size());
    }
}
BENCHMARK(PageOfBookmarks)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LinkBarOf1000Buttons(benchmark::State& state)
{
    Window window;
    HotListItem* folder = window.Folder(window.view->mainRoot(), 0);
    window.Bookmarks(folder, 1000);
    LinkToolBar bar;
    window.view->setLinkToolBar(new HotListLinkBarAdapter(window.view.get(), &bar));
    // A fixed size gives the layout the same room on every run.
    bar.manager()->setFixedSize(800, 30);
    for (auto _ : state) {
        window.view->setLinkBarFolder(folder);
        // Runs the layout inside the timed pass rather than leaving it for later.
        bar.manager()->flushLayout();
        benchmark::DoNotOptimize(bar.manager()->buttons().size());
    }
    // The bar was declared after the window and would be destroyed first. The view holds an
    // adapter pointing to the bar, so it is released while the bar still exists.
    window.view.reset();
}
BENCHMARK(LinkBarOf1000Buttons)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already chosen in the environment. This must come
    // before the application object, which reads the variable.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Comes after the application has taken its own options out of the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
