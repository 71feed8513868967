// bench/bench_LayoutElements.cpp
// The layout walk over many sibling and nested blocks, in budgeted runs and in one run: time per element.
#include "bench/layout/LayoutBench.h"
#include "core/containers/LinkedList.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/layout/StyleTestDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The body is left open for the parser to close. The explicit height gives each empty block a size
// of its own.
std::string Siblings(int count)
{
    std::string html = "<body>";
    for (int i = 0; i < count; ++i)
        html += "<div style='height:1px'></div>";
    return html;
}

// No div is closed, so each one becomes the child of the one before it and the depth equals count.
std::string Nested(int count)
{
    std::string html = "<body>";
    for (int i = 0; i < count; ++i)
        html += "<div style='padding-top:1px'>";
    return html;
}

using tirel::bench::LayOutPage;

void BM_SiblingDivs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayOutPage(state, Siblings(count), count, static_cast<int>(state.range(1)));
}
// The first number is the count of blocks, the second goes to LayOutPage as its last argument.
BENCHMARK(BM_SiblingDivs)->Args({10000, 1000})->Args({100000, 1000})->Args({10000, 0})->Args({100000, 0});

void BM_NestedDivs(benchmark::State& state)
{
    LayOutPage(state, Nested(1000), 1000, static_cast<int>(state.range(0)));
}
// The depth stays at 1000 here; the argument takes the place of the second number above.
BENCHMARK(BM_NestedDivs)->Arg(1000)->Arg(0);

}  // namespace

int main(int argc, char** argv)
{
    return tirel::bench::RunOffscreen(argc, argv);
}
