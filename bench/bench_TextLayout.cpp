// bench/bench_TextLayout.cpp
// Text layout over a megabyte of paragraphs and over one megabyte-long preformatted line: bytes per second.
#include "bench/layout/LayoutBench.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kMegabyte = 1 << 20;

// Paragraphs of words of two to nine letters, about a megabyte of text.
std::string Paragraphs()
{
    std::string html = "<body style=\"font-family:'Nimbus Mono PS [urw]';font-size:20px\">";
    size_t text = 0;
    unsigned seed = 1;
    while (text < kMegabyte) {
        html += "<p>";
        for (int w = 0; w < 120; ++w) {
            seed = seed * 1103515245u + 12345u;
            const int n = 2 + static_cast<int>((seed >> 16) % 8);
            html.append(static_cast<size_t>(n), static_cast<char>('a' + (seed >> 8) % 26));
            html += ' ';
            text += static_cast<size_t>(n) + 1;
        }
        html += "</p>\n";
    }
    return html;
}

std::string PreformattedLine()
{
    std::string html = "<body><pre style=\"font-family:'Nimbus Mono PS [urw]';font-size:20px\">";
    for (size_t i = 0; i < kMegabyte; ++i)
        html += static_cast<char>('a' + i % 26);
    return html + "</pre>";
}

void LayOut(benchmark::State& state, const std::string& html, bool wordWidthCache)
{
    tirel::bench::LayOutPageEachIteration(state, html, 0,
                                          [&](HTMLayoutInfo& info) { info.wordWidthCache = wordWidthCache ? 1 : 0; });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMegabyte));
}

void BM_Paragraphs(benchmark::State& state)
{
    static const std::string html = Paragraphs();
    LayOut(state, html, state.range(0) != 0);
}
// Argument 1: the run may use the word widths cached with the text; 0: every word is measured.
BENCHMARK(BM_Paragraphs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PreformattedLine(benchmark::State& state)
{
    static const std::string html = PreformattedLine();
    LayOut(state, html, true);
}
BENCHMARK(BM_PreformattedLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return tirel::bench::RunOffscreen(argc, argv);
}
