// bench/bench_PointerMoves.cpp
// Pointer moves over a laid-out page of 10,000 links: the time of one hover track, one mouse-move event and one link-at-point query.
#include "bench/WindowBenchSupport.h"
#include "core/memory/MemoryManager.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsServices.h"
#include "core/viewers/ViewerList.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/style/SystemFontList.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"
#include "windows/window/WindowGui.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::BenchFontList;
using bench::SilentGui;

constexpr int kLinks = 10000;

// 10,000 links with a hover rule, several to a line, in paragraphs of 100.
std::string LinksPage()
{
    std::string html = "<style>a:hover{color:red}</style>";
    for (int i = 0; i < kLinks; ++i) {
        // A new paragraph starts at links 0, 100, 200 and so on. Link 0 has no paragraph before it
        // to close, and the last one is closed after the loop.
        if (i % 100 == 0)
            html += i ? "</p><p>" : "<p>";
        html += "<a href=\"l" + std::to_string(i) + ".html\">link " + std::to_string(i) + "</a> ";
    }
    return html + "</p>";
}

// The program's objects a laid-out page needs, over a private home folder, and the page.
class LinksPageSetup {
public:
    LinksPageSetup()
    {
        ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
        const std::string user = QFile::encodeName(home.filePath("tirel.ini")).toStdString();
        // Nothing creates this path in the fresh temporary folder, so the second and third
        // preference files do not exist and no settings of the machine come in through them.
        const std::string none = QFile::encodeName(home.filePath("none")).toStdString();
        prefs = std::make_unique<Prefs>(user.c_str(), none.c_str(), none.c_str());
        prefs->ReadAll();
        viewers.AddDefaultViewers();
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
        memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
        PrefsServices::Install(&styleServices);
        SystemFontList::Install(&families);
        fonts.AddSystemFonts();
        // The preferences are read again now that the style services are installed and the system
        // fonts are added, and before the start-up styles are made from them.
        prefs->ReadAll();
        startupStyles = CreateStartupStyles(fonts, *prefs);
        window = std::make_unique<Window>(1, &gui);
        DocumentManager* manager = window->GetDocManager0();
        manager->GetOutputDevice()->SetViewSize(800, 600);
        // The width of 784 and the height of 600 are also the limits in Walk(), so a change to one
        // needs the same change to the other.
        document =
            std::make_unique<FramesDocument>(manager, registry->GetUrl("http://127.0.0.1:9/links.html"), 784, 600, -1);
        const std::string html = LinksPage();
        document->SetInUse(true);
        document->WriteText(html.data(), html.size());
        document->PassDataOn(false, false);
        document->CloseWrite();
        // Parsing goes on in passes until the document reports that it is parsed. The limit of
        // 100,000 passes keeps a page that never finishes from hanging the program.
        for (int i = 0; i < 100000 && !document->IsParsed(); ++i)
            document->PassDataOn(false, false);
        document->Format(0, 0, 0, 0);
        HtmlDocument* page = document->GetHtmlDocument();
        QElapsedTimer clock;
        clock.start();
        // Layout goes on from the event loop after Format() returns, so events must be run here
        // until it is complete. It is given up after two minutes.
        while (page && page->GetFormatState() != LAYOUT_COMPLETE && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // When this stays false the benchmarks are skipped with an error by Ready(), instead of
        // timing a page laid out in part.
        complete = page && page->GetFormatState() == LAYOUT_COMPLETE;
        // The middle of the page is in view.
        document->SetYScroll(document->GetContentHeight() / 2, false, false);
    }
    // The document goes before the window whose manager it was built with. The global installers
    // are then cleared while the objects they point to still exist, because the members are
    // destroyed only after this body has run.
    ~LinksPageSetup()
    {
        document.reset();
        window.reset();
        fonts.SetPrefs(nullptr);
        PrefsServices::Install(nullptr);
        SystemFontList::Install(nullptr);
        memory.SetLayoutRecordFactory(nullptr);
    }

    // The view points of a walk over the visible part of the page, in steps of 7 by 3 pixels.
    std::vector<std::pair<int, int>> Walk() const
    {
        std::vector<std::pair<int, int>> points;
        // Each row starts at a different offset from 0 to 10, so the points do not line up in
        // columns: row 0 starts at x = 0 and row 3 at 21 % 11 = 10. The 200 rows hold 111 or 112
        // points each.
        for (int y = 0; y < 600; y += 3)
            for (int x = (y * 7) % 11; x < 784; x += 7)
                points.emplace_back(x, y);
        return points;
    }

    // Declared first and so destroyed last: the folder is removed after the objects that were set
    // up over it.
    QTemporaryDir home;
    std::unique_ptr<Prefs> prefs;
    ViewerList viewers;
    std::unique_ptr<UrlRegistry> registry;
    MemoryManager memory {0, 0};
    StylePrefsServices styleServices;
    BenchFontList families;
    StyleManager fonts;
    std::unique_ptr<Style> startupStyles;
    SilentGui gui;
    std::unique_ptr<Window> window;
    std::unique_ptr<FramesDocument> document;
    bool complete = false;
};

// Points to the object on main()'s stack and is set only while the benchmarks run.
LinksPageSetup* g_page = nullptr;

// On failure the state is already marked as skipped, and the caller must return without entering
// its timing loop.
bool Ready(benchmark::State& state)
{
    if (g_page && g_page->complete)
        return true;
    state.SkipWithError("the page of links was not laid out");
    return false;
}

void TrackPointer(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const auto walk = g_page->Walk();
    // The walk is in view coordinates and TrackPointer() is given document ones, so the scroll
    // offset is added. It is read once because nothing in the loop scrolls the page.
    const int scrollX = g_page->document->GetXScroll();
    const int scrollY = g_page->document->GetYScroll();
    size_t i = 0;
    long hovering = 0;
    for (auto _ : state) {
        const auto& [x, y] = walk[i++ % walk.size()];
        g_page->document->TrackPointer(x + scrollX, y + scrollY);
        hovering += g_page->document->GetHtmlDocument()->GetHoverElement() != nullptr;
    }
    state.SetItemsProcessed(state.iterations());
    // The share of moves that ended with a hovered element, between 0 and 1. It shows whether the
    // walk really met links.
    state.counters["over a link"] = benchmark::Counter(static_cast<double>(hovering) / state.iterations());
}
BENCHMARK(TrackPointer)->Unit(benchmark::kMicrosecond);

// A move event queues over, out or move events; they run (and are dropped from the queue)
// every 256 moves, outside the time taken.
void HandleMouseEvent(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const auto walk = g_page->Walk();
    const int scrollX = g_page->document->GetXScroll();
    const int scrollY = g_page->document->GetYScroll();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = walk[i++ % walk.size()];
        benchmark::DoNotOptimize(g_page->document->HandleMouseEvent(11, x + scrollX, y + scrollY, false, false, false));
        // The index has already moved on, so the first emptying comes after 256 moves, not before
        // the first one.
        if (i % 256 == 0) {
            state.PauseTiming();
            while (g_page->document->GetQueuedEventCount() > 0)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HandleMouseEvent)->Unit(benchmark::kMicrosecond);

void GetLinkAtPoint(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const auto walk = g_page->Walk();
    size_t i = 0;
    long links = 0;
    for (auto _ : state) {
        const auto& [x, y] = walk[i++ % walk.size()];
        const char* target = nullptr;
        int frame = 0;
        // This query is given the view point as it is, without the scroll offset the other two
        // benchmarks add.
        const Url url = g_page->document->GetLinkAtPoint(x, y, &target, &frame);
        links += !url.IsEmpty();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["on a link"] = benchmark::Counter(static_cast<double>(links) / state.iterations());
}
BENCHMARK(GetLinkAtPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The last argument of 0 keeps a platform already set in the environment. The variable must be
    // set before the application object is made, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // The block destroys the page while the application object still exists; the page needs it
        // to run events during its setup.
        LinksPageSetup page;
        g_page = &page;
        benchmark::RunSpecifiedBenchmarks();
        g_page = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
