// bench/bench_GzipDecoding.cpp
// A gzip body decoded through a data reader's decoder chain, from the file named by
// TIREL_BENCH_GZIP (else 50 MB of text compressed here); bench/gzip_vs_zcat.sh compares it.
#include "comm/decoders/ContentDecoder.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The compressed body: the named file, or text compressed with gzip framing.
std::string Body()
{
    std::string body;
    // A named file is used exactly as it is, with no check that it is gzip. If it cannot be
    // opened, the body is empty; the text below is made only when the variable is unset.
    if (const char* path = std::getenv("TIREL_BENCH_GZIP")) {
        if (std::FILE* f = std::fopen(path, "rb")) {
            char block[65536];
            size_t n;
            while ((n = std::fread(block, 1, sizeof block, f)) > 0)
                body.append(block, n);
            std::fclose(f);
        }
        return body;
    }
    std::string text;
    text.reserve(50u * 1000 * 1000);
    // The fixed start makes the text the same in every run, with unsigned overflow wrapping
    // around. The first step gives 1103527590, which leaves 2590 modulo 5000 and 0 modulo 11, so
    // the text starts with "word2590" and a newline.
    unsigned x = 1;
    while (text.size() < 50u * 1000 * 1000) {
        x = x * 1103515245u + 12345u;
        text += "word" + std::to_string(x % 5000) + (x % 11 ? " " : "\n");
    }
    z_stream stream {};
    // 15 is the largest window, 32 KB; adding 16 makes zlib write a gzip header and trailer
    // instead of its own.
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the single deflate call below can finish the stream; the body is
    // cut to the real length afterwards.
    body.resize(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<Bytef*>(text.data());
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(body.data());
    stream.avail_out = static_cast<uInt>(body.size());
    deflate(&stream, Z_FINISH);
    body.resize(stream.total_out);
    deflateEnd(&stream);
    return body;
}

void GzipThroughReader(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the number
    // of rounds; the body is made only once.
    static const std::string body = Body();
    UrlRegistry registry;
    const Url url = registry.GetUrl("http://bench.test/body.gz");
    UrlRecord* record = url.GetRep();
    MemoryCacheStore store(record);
    store.AddData(body.data(), body.size());
    store.SetFinished();
    uint64_t decoded = 0;
    for (auto _ : state) {
        UrlDataReader reader(record, nullptr);
        // The decoders are set up before the reader is attached, so they are in place for the
        // first byte.
        ContentDecoder::CreateChain(reader.GetDecoders(), "gzip");
        store.AttachReader(&reader);
        decoded = 0;
        for (;;) {
            bool more = false;
            const size_t fill = reader.ReadData(more);
            benchmark::DoNotOptimize(reader.GetBuffer());
            reader.ConsumeData(fill);
            decoded += fill;
            // A read that yields nothing ends the loop only when no more is to come.
            if (!fill && !more)
                break;
        }
    }
    state.counters["decoded_bytes"] = static_cast<double>(decoded);
    // The rate counts decoded bytes, not compressed ones.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(decoded));
}

BENCHMARK(GzipThroughReader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
