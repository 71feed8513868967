// bench/doc/bench_CharsetConversion.cpp
// Converts a large UTF-8 text into the program's text and, in the same process, with iconv(3); also a large windows-1252 text.
#include "doc/charset/DocumentConverter.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The target iconv(3) converts to: Latin-1, spelling out what it lacks.
constexpr const char* kIconvTarget = "ISO-8859-1//TRANSLIT";

// TIREL_BENCH_UTF8 names a file to convert; without it a generated 8 MB text is used.
const std::string& Utf8Text()
{
    static const std::string text = [] {
        if (const char* path = std::getenv("TIREL_BENCH_UTF8")) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
        std::string made;
        while (made.size() < 8000000)
            made += "Gr\xc3\xbc\xc3\x9f"
                    "e aus K\xc3\xb6ln \xe2\x82\xac 12, <b>caf\xc3\xa9</b> na\xc3\xafve text\n";
        return made;
    }();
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

// The whole text through the program's converter for the character set, 64 KB of output at a time.
std::string ConvertWithConverter(const std::string& text, const char* charset, std::string& out)
{
    std::unique_ptr<InputConverter> converter = CreateConverterFor(charset);
    std::string result;
    for (size_t at = 0; at < text.size();) {
        size_t taken = 0;
        const size_t written = converter->Convert(text.data() + at, text.size() - at, out.data(), out.size(), taken);
        result.append(out.data(), written);
        at += taken;
    }
    result.append(out.data(), converter->Flush(out.data(), out.size()));
    return result;
}

// The whole text through one iconv(3) descriptor, 64 KB of output at a time; false when iconv fails.
bool ConvertWithIconv(iconv_t descriptor, const std::string& text, std::string& out, std::string* result)
{
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    while (left) {
        char* to = out.data();
        size_t room = out.size();
        const size_t status = iconv(descriptor, &in, &left, &to, &room);
        if (result)
            result->append(out.data(), out.size() - room);
        if (status == static_cast<size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

// The descriptor from UTF-8 to the iconv target; null, with the benchmark failed, when iconv has none.
iconv_t OpenIconv(benchmark::State& state)
{
    iconv_t descriptor = iconv_open(kIconvTarget, "UTF-8");
    if (descriptor != reinterpret_cast<iconv_t>(-1))
        return descriptor;
    state.SkipWithError("iconv_open failed");
    return nullptr;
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
    // Before timing: the converter's text must be iconv's, but for the euro sign, which the
    // program's text keeps at 0x80 where iconv spells it out.
    const std::string& text = Utf8Text();
    std::string out(65536, '\0');
    iconv_t descriptor = OpenIconv(state);
    if (!descriptor)
        return;
    std::string theirs;
    const bool converted = ConvertWithIconv(descriptor, text, out, &theirs);
    iconv_close(descriptor);
    std::string ours;
    for (char c : ConvertWithConverter(text, "utf-8", out)) {
        if (c == '\x80')
            ours += "EUR";
        else
            ours += c;
    }
    if (!converted || ours != theirs) {
        state.SkipWithError("the converter's text differs from iconv's");
        return;
    }
    state.counters["output_bytes"] = static_cast<double>(theirs.size());
    Convert(state, text, "utf-8");
}
BENCHMARK(BM_Utf8ToLatin1)->Unit(benchmark::kMillisecond);

// The peer in the same process: iconv(3) from UTF-8 to Latin-1 over the same text.
void BM_Utf8ThroughIconv3(benchmark::State& state)
{
    const std::string& text = Utf8Text();
    std::string out(65536, '\0');
    iconv_t descriptor = OpenIconv(state);
    if (!descriptor)
        return;
    for (auto _ : state) {
        if (!ConvertWithIconv(descriptor, text, out, nullptr)) {
            state.SkipWithError("iconv failed");
            break;
        }
    }
    iconv_close(descriptor);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ThroughIconv3)->Unit(benchmark::kMillisecond);

void BM_Windows1252ThroughIconv(benchmark::State& state)
{
    static const std::string text = Windows1252Text();
    Convert(state, text, "windows-1252");
}
BENCHMARK(BM_Windows1252ThroughIconv)->Unit(benchmark::kMillisecond);

}  // namespace
