// bench/doc/bench_Tokenizers.cpp
// Throughput of GetNextToken over a large page and GetCssToken over a large sheet, in MB/s.
#include "doc/css/CssTokenizer.h"
#include "doc/html/HtmlTokenizer.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 4 MB of ordinary markup: paragraphs, links with attributes, tables, comments.
const std::string& LargePage()
{
    // Built on the first call and then shared, so generating the text stays outside the timed
    // loop.
    static const std::string page = [] {
        std::string text = "<!DOCTYPE html><html><head><title>Index</title></head><body>\n";
        // The limit is 4 * 1,048,576 = 4,194,304 bytes, tested before each entry. The last entry
        // is written whole, so the page runs a little over and no markup is cut in the middle.
        for (int i = 0; text.size() < 4u << 20; ++i) {
            const std::string n = std::to_string(i);
            text += "<div class=\"entry\" id=\"e" + n + "\"><h2>Entry " + n + "</h2>\n";
            text += "<p align=left>Some text with <b>bold</b>, <i>italic</i> and a "
                    "<a href=\"page" +
                n + ".html#sec\" title='Page " + n + "'>link</a> &amp; more.\r\n</p>\n";
            text +=
                "<table border=1 cellpadding=2><tr><td width=50%>cell</td><td bgcolor=#ffcc00>x</td></tr></table>\n";
            text += "<!-- entry " + n + " ends --></div>\n";
        }
        return text + "</body></html>\n";
    }();
    return page;
}

// About 2 MB of rules with selectors, numbers with units, colours, strings and comments.
const std::string& LargeSheet()
{
    // Kept for the life of the process like the page above, because the benchmark function may be
    // called several times while the library settles on an iteration count.
    static const std::string sheet = [] {
        std::string text;
        // Stops at the first whole rule group that reaches 2,097,152 bytes.
        for (int i = 0; text.size() < 2u << 20; ++i) {
            const std::string n = std::to_string(i);
            text += "/* rule " + n + " */\ndiv.entry" + n + " > p a:hover, #e" + n + " [href~=\"x\"] {\n";
            text += "  margin: 0 1.5em 2px .5em; color: rgb(10%, 20, 30); background: url('i" + n + ".png');\n";
            text += "  font-family: \"Times New Roman\", serif; width: 50% ! important;\n}\n";
        }
        return text;
    }();
    return sheet;
}

void BM_GetNextToken(benchmark::State& state)
{
    const std::string& page = LargePage();
    // The array is reused for all tokens; its size must agree with the 100 passed to the tokenizer
    // below.
    TokenAttribute attributes[100];
    for (auto _ : state) {
        // Fresh for each pass, so nothing pending at the end of one pass reaches the start of the
        // next.
        PendingToken pending;
        const char* position = page.data();
        const char* end = position + page.size();
        const char* start = nullptr;
        int32_t length = 0;
        int tokens = 0;
        // The call itself moves the position on through the page, and the pass ends at the first
        // kTokenNone.
        while (GetNextToken(pending, position, start, length, attributes, 100, end, false, false) != kTokenNone)
            ++tokens;
        // The count is used here only so that the compiler cannot drop the loop.
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_GetNextToken)->Unit(benchmark::kMillisecond);

void BM_GetCssToken(benchmark::State& state)
{
    const std::string& sheet = LargeSheet();
    for (auto _ : state) {
        const char* position = sheet.data();
        const char* end = position + sheet.size();
        const char* start = nullptr;
        int32_t length = 0;
        int tokens = 0;
        for (;;) {
            const uint32_t token = GetCssToken(position, start, length, end, false);
            // This token is the only way out of the loop; it is not counted.
            if (token == CSS_TOKEN_MORE)
                break;
            // The position is moved one byte past an error by hand so that the scan goes on behind
            // it. The error still counts as a token.
            if (token == CSS_TOKEN_ERROR)
                ++position;
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    // Bytes are passes times the size of the sheet, which the library turns into the throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sheet.size()));
}
BENCHMARK(BM_GetCssToken)->Unit(benchmark::kMillisecond);

}  // namespace
