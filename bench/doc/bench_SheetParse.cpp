// bench/doc/bench_SheetParse.cpp
// Parsing a 300 KB style sheet into rules and declarations, whole and in 32766-byte pieces (the sheet of TIREL_BENCH_CSS, or a made one).
#include "doc/css/CssMemory.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/style/StyleManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/attr/ValueMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// About 300 KB of rules of two selectors each, with an @media block and a comment every 100 rules.
std::string MadeSheet()
{
    std::string sheet;
    for (int i = 0; sheet.size() < 300u * 1000; ++i) {
        sheet += "div.c" + std::to_string(i % 97) + " > p a:hover, #i" + std::to_string(i) +
            " { color: #123456; margin: 1px 2em 3% 4px; font: bold 12px/1.5 \"Helvetica\", sans-serif;"
            " background: url(img" +
            std::to_string(i) + ".png) no-repeat 10px 20px; border-left: 1px solid red }\n";
        if (i % 100 == 0)
            sheet += "@media print { p { color: black } }\n/* a comment */\n";
    }
    return sheet;
}

const std::string& Sheet()
{
    static const std::string text = [] {
        if (const char* path = std::getenv("TIREL_BENCH_CSS")) {
            std::ifstream in(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return MadeSheet();
    }();
    return text;
}

// state.range(0): the size of the pieces the sheet arrives in, 0 for the whole sheet at once.
// Each call parses what was left unread before plus the next piece, with more data to come on
// all calls but the last, as a STYLE element's text is fed from the network.
void BM_ParseStyleSheet(benchmark::State& state)
{
    const std::string& text = Sheet();
    const size_t piece = state.range(0) ? static_cast<size_t>(state.range(0)) : text.size();
    StyleManager fonts;
    std::string buffer;
    int rules = 0;
    for (auto _ : state) {
        MemoryPool pool;
        ValueMemory memory(&pool);
        const CssMemoryScope scope(&memory);
        CssStyleSheet* sheet = CssStyleSheet::Make(nullptr, nullptr);
        buffer.clear();
        for (size_t at = 0; at < text.size();) {
            const size_t n = std::min(piece, text.size() - at);
            buffer.append(text, at, n);
            at += n;
            const char* position = buffer.data();
            sheet->Parse(nullptr, position, buffer.data() + buffer.size(), at < text.size(), false, 0);
            buffer.erase(0, static_cast<size_t>(position - buffer.data()));
        }
        state.PauseTiming();
        rules = 0;
        for (int list = 0; list < CssStyleSheet::kRuleLists; ++list)
            rules += sheet->RuleList(list).Count();
        sheet->~CssStyleSheet();
        state.ResumeTiming();
    }
    state.counters["rules"] = rules;
    state.counters["sheet_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseStyleSheet)->Arg(0)->Arg(32766)->ArgName("piece")->Unit(benchmark::kMillisecond);

}  // namespace
