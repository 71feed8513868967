// bench/hotlist/bench_HotListViews.cpp
// The hot-list window's views: showing a folder of 10,000 bookmarks, and a drop of 1,000 addresses in front of an item.
#include "core/prefs/Prefs.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListView.h"
#include "hotlist/window/HotListViewItem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// A window over a temporary home whose main root holds `count` bookmarks.
struct Window {
    // Fills the list through the view itself, so the time taken grows with the count; callers
    // build the window before timing or with the timer paused.
    explicit Window(int count)
    {
        const std::string folder = QFile::encodeName(home.path()).toStdString();
        prefs = std::make_unique<Prefs>((folder + "/tirel.ini").c_str(), nullptr, nullptr);
        prefs->ReadAll();
        prefs->SetHotListFile((folder + "/tirel.adr").c_str());
        view = std::make_unique<HotListView>(nullptr, nullptr, nullptr, nullptr, "hotlist", prefs.get(), QString());
        // A set size keeps the views equally large in each run.
        view->resize(300, 600);
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);
        for (int i = 0; i < count; ++i)
            view->newBookmark(nullptr, QStringLiteral("Bookmark %1").arg(i),
                              QStringLiteral("http://www.example.com/pages/%1/").arg(i), when, when, QString());
    }
    ~Window()
    {
        // Nothing is saved: the start-up load never ran.
        view.reset();
    }

    // Declared first and so destroyed last, after the view and the Prefs that use paths inside it.
    QTemporaryDir home;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<HotListView> view;
};

void ShowFolderOf10000(benchmark::State& state)
{
    Window window(10000);
    for (auto _ : state) {
        // The same folder is shown in each pass, so what is timed is showing it again, not making
        // its bookmarks.
        window.view->showFolder(window.view->mainRoot(), nullptr, true);
        benchmark::DoNotOptimize(window.view->entryView()->topLevelItemCount());
    }
    state.counters["rows"] = window.view->entryView()->topLevelItemCount();
}
BENCHMARK(ShowFolderOf10000)->Unit(benchmark::kMillisecond);

void DropOf1000InFrontOfAnItem(benchmark::State& state)
{
    QByteArray uris;
    // The text/uri-list format ends each address with CR LF.
    for (int i = 0; i < 1000; ++i)
        uris += "http://dropped.example/" + QByteArray::number(i) + "\r\n";
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uris);
    // A drop adds to the list, so each pass needs a new window; a reused one would hold 1,000 more
    // items every time. Building and destroying it happen with the timer paused.
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>(100);
        // The folder is shown before the drop because the reference item is named by its entry in
        // that view.
        window->view->showFolder(window->view->mainRoot(), nullptr, true);
        // Index 50 is valid because the window was made with 100 bookmarks, and it puts the drop
        // in the middle of them.
        HotListItem* reference = window->view->mainRoot()->childItems().at(50);
        state.ResumeTiming();
        window->view->dropOn(window->view->entryTreeView(), reference->entryViewItem(), &data);
        state.PauseTiming();
        window.reset();
        // The timer must be running again when the iteration ends.
        state.ResumeTiming();
    }
}
BENCHMARK(DropOf1000InFrontOfAnItem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // An existing setting wins, since the last argument is 0. The application reads the variable
    // when it is made, so the order matters.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt widgets need this object first, and the benchmarks make theirs while it lives.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
