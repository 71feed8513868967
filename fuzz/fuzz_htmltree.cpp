// fuzz/fuzz_htmltree.cpp
// Feeds any bytes to the tree builder of a document in random pieces, as a page load does.
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/ParseSettings.h"
#include "doc/dumps/TreeDump.h"
#include "fuzz/FuzzInput.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes; the rest is the page.
    if (size == 0)
        return 0;
    static Prefs* prefs = [] {
        auto* p = new Prefs("", "", "");
        p->ReadAll();
        return p;
    }();
    static UrlRegistry* registry = new UrlRegistry(prefs);
    static const Url address = registry->GetUrl("http://fuzz.example/page.html");
    const char* text = reinterpret_cast<const char*>(data) + 1;
    const size_t length = size - 1;
    fuzz::ChunkSizes chunks(data[0]);
    LogicalDocument document;
    document.GetData()->settings = ParseSettings::FromPrefs(prefs);
    document.SetAddress(address);
    size_t at = 0;
    while (at < length) {
        const size_t n = std::min(chunks.Next(), length - at);
        document.FeedHtml(text + at, n, at + n < length);
        at += n;
    }
    if (length == 0)
        document.FeedHtml("", 0, false);
    DumpTree(document.GetRoot());
    return 0;
}
