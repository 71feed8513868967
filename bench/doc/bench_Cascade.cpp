// bench/doc/bench_Cascade.cpp
// Cascade time per element on a large page with many rules, and a long descendant chain on a deep tree.
#include "bench/doc/CascadePage.h"
#include "doc/css/CssMatchList.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/style/StyleManager.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/CascadeRunScope.h"
#include "doc/document/LogicalDocument.h"
#include "url/registry/UrlRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// state.range(0): 1 when each pass over the elements runs in one CascadeRunScope, as a
// layout run asks.
void BM_CascadePerElement(benchmark::State& state)
{
    // With 0 the benchmark makes the scope over a null pointer, so both variants run the same loop
    // and differ only in what the scope is given.
    const bool run = state.range(0) != 0;
    StyleManager fonts;
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/page.html"));
    const std::string page = tirel::bench::CascadePage();
    document.FeedHtml(page.data(), page.size(), false);
    // The elements are gathered before timing so that the tree walk costs nothing in the measured
    // loop. Text nodes are left out. The page has nine tags in each of its 556 sections, which
    // gives 5,004 elements besides those around them.
    std::vector<const HtmlElement*> elements;
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (!e->IsText())
            elements.push_back(e);
    }
    // One list serves all the elements, so it must be cleared after each one, or the count would
    // mix matches of different elements.
    CssMatchList list;
    for (auto _ : state) {
        const CascadeRunScope scope(run ? document.GetData() : nullptr);
        for (const HtmlElement* e : elements) {
            document.GetData()->GetElementProperties(e, &list, 2);
            benchmark::DoNotOptimize(list.Count());
            list.Clear();
        }
    }
    // One iteration is a whole pass, so items are passes times elements and the rate reads per
    // element.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(elements.size()));
    state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_CascadePerElement)->Arg(0)->Arg(1)->ArgName("run")->Unit(benchmark::kMillisecond);

void BM_DescendantChainOnDeepTree(benchmark::State& state)
{
    StyleManager fonts;
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/page.html"));
    std::string sheet = "<style>";
    // The first selector asks for 19 div ancestors above a p, which the 10,000 nested ones below
    // can satisfy.
    for (int i = 0; i < 19; ++i)
        sheet += "div ";
    sheet += "p { color: red } table ";
    // This one also needs a table above its 18 divs. The benchmark adds no table to the tree, so
    // plenty of divs fit but the chain as a whole has nothing to end on.
    for (int i = 0; i < 18; ++i)
        sheet += "div ";
    sheet += "p { width: 1px }</style>";
    // The sheet is fed first because this also gives the document the root that the hand-made
    // elements hang from.
    document.FeedHtml(sheet.data(), sheet.size(), false);
    LogicalDocumentData& data = *document.GetData();
    HtmlElement* parent = document.GetRoot();
    for (int i = 0; i < 10000; ++i) {
        HtmlElement* div = HtmlElement::ConstructFromToken(data, HE_DIV, nullptr, false);
        parent->AppendChild(div);
        // Each div becomes the parent of the next, so the tree is one chain and the p ends up
        // below all of them.
        parent = div;
    }
    HtmlElement* p = HtmlElement::ConstructFromToken(data, HE_P, nullptr, false);
    parent->AppendChild(p);
    CssMatchList list;
    for (auto _ : state) {
        data.GetElementProperties(p, &list, 2);
        benchmark::DoNotOptimize(list.Count());
        list.Clear();
    }
}
BENCHMARK(BM_DescendantChainOnDeepTree)->Unit(benchmark::kMicrosecond);

}  // namespace
