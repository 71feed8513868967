// fuzz/fuzz_csssheet.cpp
// Feeds any bytes to the style-sheet parser as the text of a STYLE element (HTML or XML, in
// random pieces, with a MEDIA value) or of a STYLE attribute, and dumps what it made.
#include "core/memory/MemoryPool.h"
#include "core/prefs/Prefs.h"
#include "doc/attr/ValueMemory.h"
#include "doc/css/CssDeclDump.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssStyleAttribute.h"
#include "doc/style/StyleManager.h"
#include "doc/dumps/StyleSheetDump.h"
#include "fuzz/FuzzInput.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and the mode (its two top bits: attribute, XML);
    // the rest is the MEDIA value, a NUL, and the sheet.
    if (size == 0)
        return 0;
    static Prefs* prefs = [] {
        auto* p = new Prefs("", "", "");
        p->ReadAll();
        return p;
    }();
    static UrlRegistry* registry = new UrlRegistry(prefs);
    static const Url address = registry->GetUrl("http://fuzz.example/dir/page.html");
    const bool attribute = (data[0] & 0x80) != 0;
    const bool xml = (data[0] & 0x40) != 0;
    std::vector<std::string> parts = fuzz::SplitInput(data + 1, size - 1, 2);
    // Font faces named by the sheet are added to the manager: one per run keeps them bounded.
    StyleManager fonts;
    std::string out;
    if (attribute) {
        const std::string text = parts[0] + parts[1];
        MemoryPool pool;
        ValueMemory memory(&pool);
        const CssMemoryScope scope(&memory);
        LinkedList* list = ParseStyleAttribute(text.data(), text.data() + text.size(), &address);
        DumpCssDeclarations(out, list, "");
    } else {
        fuzz::ChunkSizes chunks(data[0]);
        std::vector<size_t> pieces;
        for (size_t at = 0; at < parts[1].size(); at += pieces.back())
            pieces.push_back(chunks.Next());
        out = DumpStyleElementSheet(address, parts[1], parts[0], xml, pieces);
    }
    return 0;
}
