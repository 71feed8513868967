// bench/bench_CacheStores.cpp
// 100 MB added to a memory store and a cache file store in 6 KB pieces, then read back in 6 KB.
#include "url/stores/DocumentCacheFileStore.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The total is not a multiple of the piece: 16276 pieces of 6144 bytes make 99,999,744, so a last
// piece of 256 bytes is added, which the std::min below works out.
constexpr size_t kTotal = 100u * 1000 * 1000;
constexpr size_t kPiece = 6 * 1024;

template <typename Store>
void AddThenReadBack(benchmark::State& state)
{
    UrlRegistry registry;
    const Url url = registry.GetUrl("http://bench.test/data");
    UrlRecord* record = url.GetRep();
    std::string piece(kPiece, 'x');
    for (size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<char>('a' + i % 26);
    uint64_t read = 0;
    for (auto _ : state) {
        // Each round fills a new store for the same record; making and destroying it is timed too.
        Store store(record);
        for (size_t at = 0; at < kTotal; at += kPiece)
            store.AddData(piece.data(), std::min(kPiece, kTotal - at));
        store.SetFinished();
        UrlDataReader reader(record, nullptr);
        store.AttachReader(&reader);
        read = 0;
        for (;;) {
            bool more = false;
            const size_t fill = reader.ReadData(more);
            // At most one piece is consumed at a time, even when the buffer holds more.
            const size_t take = fill < kPiece ? fill : kPiece;
            benchmark::DoNotOptimize(reader.GetBuffer());
            reader.ConsumeData(take);
            read += take;
            // An empty buffer alone does not end the loop; it reads on as long as more is set.
            if (!take && !more)
                break;
        }
    }
    // read restarts at zero in each round, so this checks the last one.
    if (read != kTotal)
        state.SkipWithError("not every byte came back");
    // Doubled because each byte is both added and read back: 200 MB a round.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTotal) * 2);
}

BENCHMARK_TEMPLATE(AddThenReadBack, MemoryCacheStore)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AddThenReadBack, DocumentCacheFileStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
