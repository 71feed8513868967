// bench/doc/bench_HtmlParse.cpp
// Building the tree of a large page fed whole, in 4096-byte and in 1-byte pieces.
#include "doc/document/LogicalDocument.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The Python documentation's index when it is installed, else a generated page like it.
const std::string& Page()
{
    // Made on the first call and kept, so every piece size parses the same bytes and reading the
    // file is never timed.
    static const std::string page = [] {
        std::ifstream in("/usr/share/doc/python3/html/genindex-all.html", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened also leaves the text empty, so one test covers both
        // cases.
        if (!text.empty())
            return text;
        text = "<html><head><title>Index</title></head><body><table><tr><td><dl>\n";
        // The shift binds tighter than the comparison, so the limit is 2,097,152 bytes. It is
        // tested before each entry, so the text ends slightly above it.
        for (int i = 0; text.size() < 2u << 20; ++i) {
            const std::string n = std::to_string(i);
            text += "<dt><a href=\"lib.html#m" + n + "\">name" + n + "()</a> (in module m" + n + ")</dt>\n";
            text += "<dd><dl><dt><a href=\"x.html#" + n + "\">[1]</a>, <a href=\"y.html\">[2]</a></dt></dl></dd>\n";
        }
        return text + "</dl></td></tr></table></body></html>\n";
    }();
    return page;
}

void ParseInPieces(benchmark::State& state)
{
    UrlRegistry registry;
    const Url address = registry.GetUrl("http://localhost/genindex-all.html");
    const std::string& page = Page();
    const size_t piece = state.range(0) == 0 ? page.size() : static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        // A new document for each pass keeps trees from piling up; making and destroying it is
        // part of the measured time.
        LogicalDocument document;
        document.SetAddress(address);
        size_t at = 0;
        // Strictly greater, so the closing call always has bytes left. With 8,192 bytes in pieces
        // of 4,096, the loop feeds one piece and the call below feeds the other with the flag
        // false. A piece as large as the page skips the loop.
        while (page.size() - at > piece) {
            document.FeedHtml(page.data() + at, piece, true);
            at += piece;
        }
        document.FeedHtml(page.data() + at, page.size() - at, false);
        benchmark::DoNotOptimize(document.GetRoot());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(ParseInPieces)->Arg(0)->Arg(4096)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
