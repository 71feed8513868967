// bench/doc/bench_SheetParse.cpp
// Parsing a large style sheet into rules and declarations (the sheet of TIREL_BENCH_CSS, or a made one).
#include "doc/css/CssMemory.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/style/StyleManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/attr/ValueMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string MadeSheet()
{
    std::string sheet;
    for (int i = 0; i < 20000; ++i) {
        sheet += "div.c" + std::to_string(i % 97) + " > p a:hover, #i" + std::to_string(i) +
            " { color: #123456; margin: 1px 2em 3% 4px; font: bold 12px/1.5 \"Helvetica\", sans-serif;"
            " background: url(img" +
            std::to_string(i) + ".png) no-repeat 10px 20px; border-left: 1px solid red }\n";
        if (i % 100 == 0)
            sheet += "@media print { p { color: black } }\n/* a comment */\n";
    }
    return sheet;
}

std::string Sheet()
{
    if (const char* path = std::getenv("TIREL_BENCH_CSS")) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return MadeSheet();
}

void BM_ParseStyleSheet(benchmark::State& state)
{
    const std::string text = Sheet();
    StyleManager fonts;
    for (auto _ : state) {
        MemoryPool pool;
        ValueMemory memory(&pool);
        const CssMemoryScope scope(&memory);
        CssStyleSheet* sheet = CssStyleSheet::Make(nullptr, nullptr);
        const char* position = text.data();
        sheet->Parse(nullptr, position, text.data() + text.size(), false, false, 0);
        benchmark::DoNotOptimize(sheet->RuleList(0).First());
        sheet->~CssStyleSheet();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseStyleSheet)->Unit(benchmark::kMillisecond);

}  // namespace
