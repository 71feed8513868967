// bench/layout/bench_Floats.cpp
// Floats side by side in one block, in rows that fill its width, and text lines beside a column of floats; time per float.
#include "bench/layout/LayoutBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using tirel::bench::LayOutPage;

// Narrow left floats in one block: each goes beside the ones before it until a row is full,
// then below that row.
std::string SideBySide(int count)
{
    std::string html = "<body><div>";
    for (int i = 0; i < count; ++i)
        html += "<div style='float:left;width:3px;height:2px'></div>";
    return html + "</div><p>after</p>";
}

// Left and right floats taking turns, each narrower than the room left.
std::string BothSides(int count)
{
    std::string html = "<body><div>";
    for (int i = 0; i < count; ++i)
        html += i % 2 ? "<div style='float:right;width:5px;height:3px'></div>"
                      : "<div style='float:left;width:5px;height:2px'></div>";
    return html + "</div>";
}

void BM_SideBySideFloats(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayOutPage(state, SideBySide(count), count, 1000);
}
BENCHMARK(BM_SideBySideFloats)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FloatsOnBothSides(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LayOutPage(state, BothSides(count), count, 1000);
}
BENCHMARK(BM_FloatsOnBothSides)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return tirel::bench::RunOffscreen(argc, argv);
}
