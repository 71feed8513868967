// bench/doc/bench_Cascade.cpp
// Cascade time per element on a large page with many rules, and a long descendant chain on a deep tree.
#include "doc/css/CssMatchList.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/style/StyleManager.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "url/registry/UrlRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// 2,000 rules of type, class, id, descendant and child selectors.
std::string ManyRules()
{
    static const char* const kTypes[] = {"p", "div", "span", "a", "li", "ul", "td", "b"};
    std::string sheet;
    for (int i = 0; i < 2000; ++i) {
        const char* type = kTypes[i % 8];
        switch (i % 5) {
        case 0:
            sheet += std::string(type) + " { color: #" + std::to_string(100 + i % 900) + " }\n";
            break;
        case 1:
            sheet += "." + std::string("c") + std::to_string(i % 50) + " { width: " + std::to_string(i) + "px }\n";
            break;
        case 2:
            sheet += "#i" + std::to_string(i) + " { height: 1px }\n";
            break;
        case 3:
            sheet += "div " + std::string(type) + " { margin-top: 2px }\n";
            break;
        default:
            sheet += "ul > " + std::string(type) + ".c" + std::to_string(i % 50) + " { margin-left: 3px }\n";
            break;
        }
    }
    return sheet;
}

// About 5,000 elements: nested sections of lists, paragraphs and spans with classes and ids.
std::string BigPage()
{
    std::string page = "<style>" + ManyRules() + "</style>";
    for (int i = 0; i < 556; ++i) {
        page += "<div class=c" + std::to_string(i % 50) + "><ul><li id=i" + std::to_string(i) + ">a<span>b</span></li>";
        page += "<li class=c3><b>c</b></li></ul><p>d<a href=x>e</a> <span class=c7>f</span></p></div>";
    }
    return page;
}

void BM_CascadePerElement(benchmark::State& state)
{
    StyleManager fonts;
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/page.html"));
    const std::string page = BigPage();
    document.FeedHtml(page.data(), page.size(), false);
    std::vector<const HtmlElement*> elements;
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (!e->IsText())
            elements.push_back(e);
    }
    CssMatchList list;
    for (auto _ : state) {
        for (const HtmlElement* e : elements) {
            document.GetData()->GetElementProperties(e, &list, 2);
            benchmark::DoNotOptimize(list.Count());
            list.Clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(elements.size()));
    state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_CascadePerElement)->Unit(benchmark::kMillisecond);

void BM_DescendantChainOnDeepTree(benchmark::State& state)
{
    StyleManager fonts;
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/page.html"));
    std::string sheet = "<style>";
    for (int i = 0; i < 19; ++i)
        sheet += "div ";
    sheet += "p { color: red } table ";
    for (int i = 0; i < 18; ++i)
        sheet += "div ";
    sheet += "p { width: 1px }</style>";
    document.FeedHtml(sheet.data(), sheet.size(), false);
    LogicalDocumentData& data = *document.GetData();
    HtmlElement* parent = document.GetRoot();
    for (int i = 0; i < 10000; ++i) {
        HtmlElement* div = HtmlElement::ConstructFromToken(data, HE_DIV, nullptr, false);
        parent->AppendChild(div);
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
