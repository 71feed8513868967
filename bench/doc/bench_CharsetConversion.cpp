// bench/doc/bench_CharsetConversion.cpp
// Converts a large UTF-8 text and a large windows-1252 text into the program's text.
#include "doc/charset/DocumentConverter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// TIREL_BENCH_UTF8 names a file to convert; without it a generated 8 MB text is used.
std::string Utf8Text()
{
    if (const char* path = std::getenv("TIREL_BENCH_UTF8")) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string text;
    while (text.size() < 8000000)
        text += "Gr\xc3\xbc\xc3\x9f"
                "e aus K\xc3\xb6ln \xe2\x82\xac 12, <b>caf\xc3\xa9</b> na\xc3\xafve text\n";
    return text;
}

std::string Windows1252Text()
{
    std::string text;
    while (text.size() < 8000000)
        text += "Gr\xfc\xdf"
                "e aus K\xf6ln \x80 12, <b>caf\xe9</b> \x93quoted\x94 text\n";
    return text;
}

void Convert(benchmark::State& state, const std::string& text, const char* charset)
{
    std::string out(65536, '\0');
    for (auto _ : state) {
        std::unique_ptr<InputConverter> converter = CreateConverterFor(charset);
        size_t total = 0;
        for (size_t at = 0; at < text.size();) {
            size_t taken = 0;
            total += converter->Convert(text.data() + at, text.size() - at, out.data(), out.size(), taken);
            at += taken;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Utf8ToLatin1(benchmark::State& state)
{
    static const std::string text = Utf8Text();
    Convert(state, text, "utf-8");
}
BENCHMARK(BM_Utf8ToLatin1)->Unit(benchmark::kMillisecond);

void BM_Windows1252ThroughIconv(benchmark::State& state)
{
    static const std::string text = Windows1252Text();
    Convert(state, text, "windows-1252");
}
BENCHMARK(BM_Windows1252ThroughIconv)->Unit(benchmark::kMillisecond);

}  // namespace
