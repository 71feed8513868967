// bench/layout/bench_MarginCollapse.cpp
// Collapsing margins and z-index order: sibling and nested blocks with margins in budgeted runs, sorting z-indexed siblings; time per box.
#include "bench/layout/LayoutBench.h"
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "tests/layout/StyleTestDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Siblings whose margins meet (20 below, 30 above each).
std::string Siblings(int count)
{
    std::string html = "<body>";
    // By the CSS rule the 20 below one box and the 30 above the next collapse to 30, so with its 1
    // pixel of height each further box adds 31 pixels.
    for (int i = 0; i < count; ++i)
        html += "<div style='margin:30px 0 20px 0;height:1px'></div>";
    return html;
}

// Nested blocks whose first-child margins pass through every level.
std::string Nested(int count)
{
    std::string html = "<body>";
    // No div is closed, so each becomes the child of the one before. The margins run through 0 to
    // 8 and start again, so from nine levels on the largest margin is 8.
    for (int i = 0; i < count; ++i)
        html += "<div style='margin:" + std::to_string(i % 9) + "px 0'>";
    // The innermost box has a height, so its own top and bottom margins do not collapse through
    // it.
    return html + "<div style='height:1px'></div>";
}

using tirel::bench::LayOutPage;

void BM_CollapsingSiblings(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayOutPage(state, Siblings(count), count, 1000);
}
BENCHMARK(BM_CollapsingSiblings)->Arg(1000)->Arg(10000);

void BM_CollapsingNested(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayOutPage(state, Nested(count), count, 1000);
}
// Smaller counts than for the siblings, because here each box is also one more level of depth.
BENCHMARK(BM_CollapsingNested)->Arg(100)->Arg(1000);

// Siblings with z-indexes in a scattered order sorted as their container closes.
void BM_SortIntoZOrder(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayoutRecordMaker maker;
    MemoryManager memory(0, 0);
    memory.SetLayoutRecordFactory(&maker);
    MemoryPool pool;
    MemoryPool* previous = memory.SetCurrentPool(&pool);
    for (auto _ : state) {
        // Only the sort is timed. Each iteration needs a new tree, since sorting reorders the
        // children and a second run would meet them already in order.
        state.PauseTiming();
        BoxGeometry g;
        g.width = 100;
        auto* root = new BlockBox(nullptr, nullptr, true, &g, nullptr, false, true);
        for (int i = 0; i < count; ++i) {
            LayoutProperties* p = LayoutProperties::New();
            // 7919 leaves 80 when divided by 201, and 80 and 201 share no factor, so 201 boxes in
            // a row get each value from -100 to 100 once: -100, -20, 60, -61 and so on. Larger
            // counts repeat them, so the sort also meets equal z-indexes.
            p->zIndex = static_cast<int16_t>((i * 7919) % 201 - 100);
            auto* box = new BlockBox(nullptr, root, true, &g, p, true, true);
            benchmark::DoNotOptimize(box);
            LayoutProperties::Release(p);
        }
        state.ResumeTiming();
        root->SortChildrenIntoZOrder();
        state.PauseTiming();
        LayoutBox::ReleaseSubtreeProperties(root);
        delete root;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The pool and the factory are locals of this function, so the manager must let go of both
    // before they are destroyed.
    memory.SetCurrentPool(previous);
    memory.SetLayoutRecordFactory(nullptr);
}
BENCHMARK(BM_SortIntoZOrder)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv)
{
    return tirel::bench::RunOffscreen(argc, argv);
}
