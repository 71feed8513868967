// doc/dumps/StyleSheetDump.cpp
// The STYLE element of an empty document, its sheet fed in pieces, printed line by line.
#include "doc/dumps/StyleSheetDump.h"

#include "doc/attr/AttrValue.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssSheetDump.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/html/TokenAttribute.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"

#include <algorithm>

// Builds a small document around one STYLE element, registers a sheet for it and feeds the text to
// the parser in pieces, carrying unread bytes from one call to the next. Imports show up as LINK
// children of the root, so they are collected from the tree once parsing is over and printed ahead
// of the sheet.
std::string DumpStyleElementSheet(const Url& address, const std::string& text, const std::string& media, bool xml,
                                  const std::vector<size_t>& pieces)
{
    std::string out;
    LogicalDocument document;
    document.SetAddress(address);
    document.FeedHtml("", 0, false);
    LogicalDocumentData& d = *document.GetData();
    if (xml) {
        d.xml = true;
        d.GetNamespaceIndex("http://www.w3.org/TR/REC-html40", 31, true);
    }
    // ConstructFromToken is given no count. At most the first entry is filled, so a default one
    // always follows.
    TokenAttribute attributes[2];
    if (!media.empty()) {
        attributes[0].code = ATTR_MEDIA;
        attributes[0].name = "MEDIA";
        attributes[0].nameLength = 5;
        attributes[0].value = media.c_str();
        attributes[0].valueLength = static_cast<int32_t>(media.size());
    }
    HtmlElement* style = HtmlElement::ConstructFromToken(d, HE_STYLE, attributes, false);
    document.GetRoot()->AppendChild(style);
    // Stays open until the function returns, so making, parsing and dumping the sheet all happen
    // inside it.
    const CssMemoryScope scope(&d.memory);
    CssStyleSheet* sheet = CssStyleSheet::Make(style, d.baseUrl);
    if (xml)
        sheet->CreateNamespaceTable();
    d.AddStyleSheet(sheet);
    style->SetAttr(d, ATTR_STYLE_SHEET, ATTR_TYPE_STYLE_SHEET, reinterpret_cast<uintptr_t>(sheet), false);
    // The mask is read back from the element, after its construction from the token; without MEDIA
    // it is 0.
    const int mediaMask = style->GetNumberAttr(ATTR_MEDIA, 0);
    std::vector<size_t> cuts = pieces;
    if (cuts.empty())
        cuts.push_back(text.size());
    std::string buffer;
    size_t at = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        // Sizes are cut to what is left: pieces 4, 4, 4 on ten bytes take 4, 4 and 2. Text beyond
        // the sum of the pieces is not parsed.
        const size_t n = std::min(cuts[i], text.size() - at);
        buffer.append(text, at, n);
        at += n;
        const bool more = i + 1 < cuts.size();
        // Taken anew in each round, because append and erase can move the bytes of the buffer.
        const char* position = buffer.data();
        sheet->Parse(&d, position, buffer.data() + buffer.size(), more, false, mediaMask);
        // Drops only what the parser consumed. If it stops at the start of "a{", the next call
        // sees "a{" with the next piece behind it.
        buffer.erase(0, static_cast<size_t>(position - buffer.data()));
    }
    for (HtmlElement* e = document.GetRoot()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (e->Type() != HE_LINK)
            continue;
        const Url* href = e->GetUrlAttr(ATTR_HREF);
        const char* name = href ? href->GetNameWithAnchor(URL_NAME_MASKED) : nullptr;
        out += "import ";
        out += name ? name : "";
        out += " media=" + std::to_string(e->GetNumberAttr(ATTR_MEDIA, 0)) + '\n';
    }
    out += DumpCssStyleSheet(*sheet);
    return out;
}
