// bench/layout/LayoutBench.h
// What the layout benchmarks share: a parsed page laid out from the start in budgeted runs, and a main that runs offscreen.
#pragma once

#include "core/containers/LinkedList.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/layout/StyleTestDocument.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace tirel::bench {

// Lays the parsed page out from the start in runs of the budget (0: no budget) until complete,
// once per iteration; `prepare` sets run values on the layout info before each layout.
template <typename Prepare>
void LayOutPageEachIteration(benchmark::State& state, const std::string& html, int budget, Prepare prepare)
{
    tirel::test::StyleTestDocument page;
    page.Parse(html);
    for (auto _ : state) {
        HTMLayoutInfo& info = page.Info();
        info.rootBox = nullptr;
        prepare(info);
        LinkedList stack;
        int status = LAYOUT_BUDGET_USED;
        while (status == LAYOUT_BUDGET_USED)
            status = LayOutElements(page.Document(), stack, info, nullptr, budget);
        benchmark::DoNotOptimize(status);
        state.PauseTiming();
        LayoutBox::ReleaseSubtreeProperties(info.rootBox);
        delete info.rootBox;
        info.rootBox = nullptr;
        state.ResumeTiming();
    }
}

// The same with the run values as the page has them; `items` (elements or boxes) is what one
// layout counts as processed.
inline void LayOutPage(benchmark::State& state, const std::string& html, int items, int budget)
{
    LayOutPageEachIteration(state, html, budget, [](HTMLayoutInfo&) {});
    state.SetItemsProcessed(state.iterations() * items);
}

// Runs the registered benchmarks; fonts need a GUI application, which runs without a screen.
inline int RunOffscreen(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tirel::bench
