// bench/bench_Cookies.cpp
// The Cookie value for a host that 300 stored cookies apply to.
#include "url/cookies/CookieStore.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Fifteen nested domains of twenty cookies each (the per-domain limit), all of which apply
// to the innermost host: 300 cookies, the store's whole limit.
void CookieValueFor300Cookies(benchmark::State& state)
{
    UrlRegistry registry;
    CookieStore& store = registry.GetCookieStore();
    std::string host = "example.com";
    for (int level = 0; level < 15; ++level)
        host = "l" + std::to_string(level) + "." + host;
    const Url page = registry.GetUrl(("http://" + host + "/docs/a/b/page.html").c_str());
    std::string domain = host;
    for (int level = 0; level < 15; ++level) {
        for (int i = 0; i < 20; ++i) {
            const std::string text = "c" + std::to_string(level) + "_" + std::to_string(i) + "=v; Domain=" + domain +
                (i % 2 ? "; Path=/docs" : "");
            store.SetCookie(page.GetRep(), text.c_str(), 0);
        }
        domain = domain.substr(domain.find('.') + 1);
    }
    if (store.Count() != 300)
        state.SkipWithError("the store does not hold 300 cookies");
    size_t length = 0;
    for (auto _ : state) {
        std::optional<std::string> value = store.GetCookieHeader(page.GetRep(), false, false);
        length = value ? value->size() : 0;
        benchmark::DoNotOptimize(length);
    }
    state.counters["cookies"] = static_cast<double>(store.Count());
    state.counters["length"] = static_cast<double>(length);
}
BENCHMARK(CookieValueFor300Cookies);

}  // namespace

BENCHMARK_MAIN();
