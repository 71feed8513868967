// bench/layout/bench_StyleResolution.cpp
// Style resolution per element (cascade, ComputeStyle and MakeBoxStyle) on a large page with many rules.
#include "bench/doc/CascadePage.h"
#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "doc/document/LogicalDocument.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/LayoutSettings.h"
#include "layout/style/StyleDevice.h"
#include "layout/engine/StyleWalk.h"
#include "url/registry/UrlRegistry.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void BM_StyleResolutionPerElement(benchmark::State& state)
{
    MemoryManager memory(0, 0);
    memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
    MemoryPool pool;
    StyleManager fonts;
    StylePrefsServices services;
    // The services are in place before the preferences are made, and are removed only after the
    // inner block has destroyed them.
    PrefsServices::Install(&services);
    {
        Prefs prefs("", "", "");
        prefs.ReadAll();
        // Declared before the document and therefore destroyed after it.
        const std::unique_ptr<Style> global = CreateStartupStyles(fonts, prefs);
        UrlRegistry registry;
        LogicalDocument document;
        document.SetAddress(registry.GetUrl("http://h/page.html"));
        // The parse settings have to be there before FeedHtml, which parses the page. That happens
        // once, outside the timed loop.
        document.GetData()->settings = ParseSettings::FromPrefs(&prefs);
        const std::string page = tirel::bench::CascadePage();
        document.FeedHtml(page.data(), page.size(), false);
        FontStyleDevice device;
        BasicLayoutHost host;
        HTMLayoutInfo info;
        info.document = &host;
        info.device = &device;
        info.documentData = document.GetData();
        info.cssMode = prefs.GetDocumentMode();
        // The mode is an argument here, so it must be set on the line before.
        info.settings = LayoutSettings::FromPrefs(&prefs, info.cssMode);
        info.viewWidth = 800;
        info.viewHeight = 600;
        int64_t elements = 0;
        for (auto _ : state) {
            CurrentPoolScope scope(&pool);
            // Set again for each pass, so that every walk starts from the same state.
            host.firstLinePending = true;
            WalkComputedStyles(document, info, [&](HTMLayoutElm& record) {
                const HTMLayoutElm* parent = record.Parent();
                // The root has no parent and gets a null parent style. The result is otherwise
                // unused, so it is handed to DoNotOptimize to keep the call from being dropped.
                benchmark::DoNotOptimize(
                    record.MakeBoxStyle(info, record.style, parent ? &parent->style : nullptr, true));
                // Counted as they are visited, so the total already covers all iterations and is
                // not multiplied again below.
                ++elements;
            });
            // Empties the pool after each pass so that memory does not grow with the iterations;
            // nothing allocated from it may be used in the next one.
            pool.Clear();
        }
        state.SetItemsProcessed(elements);
        // The style manager outlives the preferences, which end with this block, so it must not go
        // on pointing to them.
        fonts.SetPrefs(nullptr);
        prefs.Store().DropChanges();
    }
    PrefsServices::Install(nullptr);
}
BENCHMARK(BM_StyleResolutionPerElement)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is made, so the variable is set before
    // that. A value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
