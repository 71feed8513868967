// bench/bench_Forms.cpp
// Pages of form controls opened offscreen to a complete layout with real widgets, and forms of many fields submitted; both should grow linearly.
#include "bench/WindowBenchSupport.h"
#include "core/memory/MemoryManager.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsServices.h"
#include "core/viewers/ViewerList.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/SystemFontList.h"
#include "doc/tree/HtmlElement.h"
#include "doc/tree/FormObjectFactory.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/FormSubmission.h"
#include "windows/forms/WidgetFormObjectFactory.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"
#include "windows/window/WindowGui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::BenchFontList;
using bench::SilentGui;

// n controls of every kind with widgets, in one form.
std::string ControlsPage(int n)
{
    // Each pattern has exactly one %d, filled with the control's index. The radio buttons share
    // the name r and differ in value, so they form one group.
    static const char* const kControls[] = {"<input name=t%d value=v>",
                                            "<input type=checkbox name=c%d checked>",
                                            "<input type=radio name=r value=%d>",
                                            "<select name=s%d><option>a<option selected>b</select>",
                                            "<textarea name=a%d rows=2 cols=10>x</textarea>",
                                            "<input type=submit name=b%d>"};
    std::string html = "<form action=\"/s\">";
    char buffer[96];
    for (int i = 0; i < n; ++i) {
        // The kinds take turns: 12 controls give two of each. The longest pattern, the select,
        // stays well under the 96 bytes even with a ten-digit index.
        std::snprintf(buffer, sizeof buffer, kControls[i % 6], i);
        html += buffer;
        // A line break follows every eighth control, those with index 7, 15, 23 and so on.
        if (i % 8 == 7)
            html += "<br>";
    }
    return html + "</form>";
}

// The program's objects a laid-out page needs, over a private home folder.
class FormsSetup {
public:
    FormsSetup()
    {
        ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
        const std::string user = QFile::encodeName(home.filePath("tirel.ini")).toStdString();
        // Nothing here creates a file of this name, so the other two paths given to Prefs lead to
        // no settings from the machine.
        const std::string none = QFile::encodeName(home.filePath("none")).toStdString();
        prefs = std::make_unique<Prefs>(user.c_str(), none.c_str(), none.c_str());
        prefs->ReadAll();
        viewers.AddDefaultViewers();
        // The registry is given plain pointers to the preferences and the viewers, so both are set
        // up before it.
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
        memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
        // The installed objects are members of this class and are handed over by address; the
        // destructor has to uninstall them before they go.
        PrefsServices::Install(&styleServices);
        SystemFontList::Install(&families);
        FormObjectFactory::Install(&formObjects);
        fonts.AddSystemFonts();
        startupStyles = CreateStartupStyles(fonts, *prefs);
        // Made last, once the factories, fonts and styles that its documents use are in place.
        window = std::make_unique<Window>(1, &gui);
        window->GetDocManager0()->GetOutputDevice()->SetViewSize(800, 600);
    }
    ~FormsSetup()
    {
        // The window goes first, while the factories and services that its contents were made with
        // are still installed. Only then are the global pointers cleared, before the members they
        // point to are destroyed.
        window.reset();
        fonts.SetPrefs(nullptr);
        FormObjectFactory::Install(nullptr);
        PrefsServices::Install(nullptr);
        SystemFontList::Install(nullptr);
        memory.SetLayoutRecordFactory(nullptr);
    }

    // The page parsed and laid out to its end; null when the layout did not complete.
    std::unique_ptr<FramesDocument> Open(const std::string& html)
    {
        DocumentManager* manager = window->GetDocManager0();
        auto document =
            std::make_unique<FramesDocument>(manager, registry->GetUrl("http://127.0.0.1:9/form.html"), 784, 600, -1);
        // The steps keep this order: the text is written and passed on, the input is closed,
        // parsing is driven to its end, and only then is layout asked for.
        document->SetInUse(true);
        document->WriteText(html.data(), html.size());
        document->PassDataOn(false, false);
        document->CloseWrite();
        // The limit on rounds keeps a page that never finishes parsing from hanging the benchmark.
        for (int i = 0; i < 1000000 && !document->IsParsed(); ++i)
            document->PassDataOn(false, false);
        document->Format(0, 0, 0, 0);
        HtmlDocument* page = document->GetHtmlDocument();
        QElapsedTimer clock;
        clock.start();
        // Layout goes on from the event loop, so events must be processed for it to advance. The
        // wait gives up after 300000 ms, five minutes; 50 ms is the longest that one call keeps
        // taking events.
        while (page && page->GetFormatState() != LAYOUT_COMPLETE && clock.elapsed() < 300000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // Tested again because the loop above also ends on the time limit or when there is no
        // page.
        if (!page || page->GetFormatState() != LAYOUT_COMPLETE)
            return nullptr;
        return document;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts everything
    // that may use files in it. Likewise prefs and viewers outlast the registry, which points to
    // them.
    QTemporaryDir home;
    std::unique_ptr<Prefs> prefs;
    ViewerList viewers;
    std::unique_ptr<UrlRegistry> registry;
    MemoryManager memory {0, 0};
    StylePrefsServices styleServices;
    BenchFontList families;
    WidgetFormObjectFactory formObjects;
    StyleManager fonts;
    std::unique_ptr<Style> startupStyles;
    SilentGui gui;
    std::unique_ptr<Window> window;
};

// Benchmark functions receive only their state, so the shared setup reaches them through this
// pointer. main sets it just for the time the benchmarks run.
FormsSetup* g_setup = nullptr;

// Parsing, layout and one widget per control, for a page of n controls.
void OpenControlsPage(benchmark::State& state)
{
    // The page text is built once, outside the timed loop.
    const std::string html = ControlsPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<FramesDocument> document = g_setup->Open(html);
        if (!document) {
            // SkipWithError does not leave the function by itself; the return keeps the null
            // document from being used.
            state.SkipWithError("the page of controls was not laid out");
            return;
        }
        // Destroying the document and its widgets is kept off the clock, so that only opening is
        // measured.
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Each size doubles the one before, so linear growth shows as doubled times; Complexity fits a
// curve to the sizes given to SetComplexityN.
BENCHMARK(OpenControlsPage)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// The submission of a form of n text fields.
void SubmitFields(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string html = "<form action=\"/s\">";
    for (int i = 0; i < n; ++i)
        html += "<input name=field" + std::to_string(i) + " value=\"a value & more\">";
    html += "</form>";
    // The form is parsed and laid out once, before the clock starts. The values hold spaces and an
    // ampersand, so that the submission has characters to escape.
    std::unique_ptr<FramesDocument> document = g_setup->Open(html);
    HtmlDocument* page = document ? document->GetHtmlDocument() : nullptr;
    HtmlElement* form = nullptr;
    LogicalDocument* tree = document ? document->GetLogicalDocument() : nullptr;
    // Walks the tree in document order and stops at the first form. A missing document or tree
    // gives a null start, so form stays null and is reported below.
    for (HtmlElement* e = tree ? tree->GetRoot() : nullptr; e && !form; e = e->NextInTree())
        if (e->Type() == HE_FORM)
            form = e;
    if (!form) {
        state.SkipWithError("the form was not laid out");
        return;
    }
    size_t length = 0;
    for (auto _ : state) {
        // A new request is filled in each round, so building it is timed along with the
        // submission.
        FormSubmitRequest request;
        request.documentUrl = document->GetURL();
        request.form = form;
        const Url url = SubmitForm(request, page);
        length = std::strlen(url.Name(0));
    }
    // The length of the address from the last round, which shows how much text the n fields came
    // to.
    state.counters["address bytes"] = static_cast<double>(length);
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SubmitFields)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    // The zero keeps a platform already set in the environment. It must be set before QApplication
    // is made, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // QApplication has by now taken its own options out of the arguments; the benchmark library
    // gets the rest.
    benchmark::Initialize(&argc, argv);
    {
        // The block destroys the setup, and its window with it, while the application still
        // exists, as Qt widgets require.
        FormsSetup setup;
        g_setup = &setup;
        benchmark::RunSpecifiedBenchmarks();
        g_setup = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
