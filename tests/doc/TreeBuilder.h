// tests/doc/TreeBuilder.h
// Parses HTML text into a logical document in given pieces and dumps the tree and its lines.
#pragma once

#include "doc/document/LogicalDocument.h"
#include "doc/dumps/TreeDump.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <string>
#include <vector>

namespace tirel::test {

// Feeds the pieces (empty: whole) with more data set until the last one.
inline void FeedPieces(LogicalDocument& document, const std::string& text, const std::vector<size_t>& pieces)
{
    size_t at = 0;
    for (size_t piece : pieces) {
        if (at + piece >= text.size())
            break;
        document.FeedHtml(text.data() + at, piece, true);
        at += piece;
    }
    document.FeedHtml(text.data() + at, text.size() - at, false);
}

// The dump of the tree and the document lines of the text parsed at the address.
inline std::string ParseAndDump(UrlRegistry& registry, const std::string& text, const std::vector<size_t>& pieces,
                                const char* address = "http://h/dir/page.html")
{
    LogicalDocument document;
    document.SetAddress(registry.GetUrl(address));
    FeedPieces(document, text, pieces);
    return DumpTree(document.GetRoot()) + DumpDocumentLines(*document.GetData());
}

}  // namespace tirel::test
