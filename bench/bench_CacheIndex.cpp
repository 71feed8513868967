// bench/bench_CacheIndex.cpp
// Writing and reading a cache index of 1000 entries, each with its cache file.
#include "url/loading/UrlLoadState.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/stores/DocumentCacheFileStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 1000;

// A registry over the folder holding kEntries stored copies of 2000 bytes each.
void Fill(UrlRegistry& registry, std::vector<Url>& held)
{
    const std::string body(2000, 'x');
    for (int i = 0; i < kEntries; ++i) {
        // The Url is kept in the caller's vector, and the record is taken from that kept copy.
        held.push_back(registry.GetUrl(("http://bench.test/page" + std::to_string(i) + ".html").c_str()));
        UrlRecord* record = held.back().GetRep();
        // Must come before GetLoadState, whose result is used below without a null check.
        record->EnsureLoadState();
        UrlLoadState* state = record->GetLoadState();
        state->SetMimeType("text/html; charset=utf-8");
        HttpInformation* info = state->GetHttpInfo();
        info->status = 200;
        info->contentType = "text/html";
        // The quotes are part of the tag, as HTTP writes it: entry 7 gets "7" with its quotes.
        info->etag = "\"" + std::to_string(i) + "\"";
        info->date = "Sat, 26 Dec 2026 12:00:00 GMT";
        // The record's state takes over the store, so the plain pointer for filling it is fetched
        // again afterwards.
        state->SetCurrentStore(std::make_unique<DocumentCacheFileStore>(record));
        CacheStore* store = state->GetCurrentStore();
        store->AddData(body.data(), body.size());
        store->SetFinished();
        store->SwapOut();
        record->SetLoadStatus(URL_LOADED);
        // Times are one second apart, from 1700000000 for the first entry to 1700000999 for the
        // last.
        record->SetVisitedAt(1700000000 + i);
    }
}

void WriteIndexOf1000Entries(benchmark::State& state)
{
    // Declared before the registry, so that it is destroyed after it: the folder still exists
    // while the registry shuts down.
    QTemporaryDir dir;
    UrlRegistry registry;
    registry.SetCacheDirectory(dir.path().toLocal8Bit().constData(), true);
    std::vector<Url> held;
    Fill(registry, held);
    // Filling is done beforehand; the rounds time only the writing of the same unchanged table.
    for (auto _ : state) {
        if (!registry.WriteCacheIndex())
            state.SkipWithError("the index was not written");
    }
    state.counters["entries"] = registry.GetLoadedTable().Count();
    held.clear();
}
BENCHMARK(WriteIndexOf1000Entries)->Unit(benchmark::kMillisecond);

void ReadIndexOf1000Entries(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toLocal8Bit().constData();
    {
        // This registry lives in a block of its own, so it is gone, with the index and cache files
        // left in the folder, before the first timed read.
        UrlRegistry registry;
        registry.SetCacheDirectory(path.c_str(), true);
        std::vector<Url> held;
        Fill(registry, held);
        registry.WriteCacheIndex();
        held.clear();
    }
    int restored = 0;
    for (auto _ : state) {
        // Making and destroying the registry is kept off the clock; ReadCacheIndex and the count
        // are what is timed.
        state.PauseTiming();
        auto registry = std::make_unique<UrlRegistry>();
        registry->SetCacheDirectory(path.c_str(), true);
        state.ResumeTiming();
        registry->ReadCacheIndex();
        restored = registry->GetLoadedTable().Count();
        state.PauseTiming();
        registry.reset();  // writes the index again for the next round
        state.ResumeTiming();
    }
    state.counters["entries"] = restored;
    // restored holds the count of the last round, so this check covers that round.
    if (restored != kEntries)
        state.SkipWithError("not every entry was restored");
}
BENCHMARK(ReadIndexOf1000Entries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
