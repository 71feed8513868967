// doc/dumps/TreeDump.cpp
// The text form of parse trees behind tirel-parse tree and the tree tests.
#include "doc/dumps/TreeDump.h"

#include "doc/attr/AttrValue.h"
#include "doc/attr/AttrValueFormat.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/DumpText.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/StyleTextBuffer.h"
#include "doc/tree/TextData.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Writes the set flags in table order, so the text does not depend on the order in which they were
// set.
void AppendFlags(std::string& out, const HtmlElement* e)
{
    struct Named {
        HtmlElement::Flag flag;
        const char* name;
    };
    static const Named kFlags[] = {{HtmlElement::kHidden, "hidden"},
                                   {HtmlElement::kImplied, "implied"},
                                   {HtmlElement::kEndMarker, "end-marker"},
                                   {HtmlElement::kEndedEarly, "ended-early"},
                                   {HtmlElement::kContinued, "continued"}};
    bool first = true;
    for (const Named& f : kFlags) {
        if (!e->HasFlag(f.flag))
            continue;
        // The first flag found opens the bracket and later ones add a comma: hidden and continued
        // give " [hidden,continued]". With no flag set, first stays true and neither bracket is
        // written.
        out += first ? " [" : ",";
        out += f.name;
        first = false;
    }
    if (!first)
        out += ']';
}

// Prints the value by its stored type. Two cases are taken out before the general formatter
// because their bytes need a special reading.
void AppendValue(std::string& out, const HtmlAttr& entry)
{
    if (entry.Type() == ATTR_TYPE_TEXT_BUFFER) {
        const auto* buffer = reinterpret_cast<const StyleTextBuffer*>(entry.value);
        // The chunks are joined before quoting, so the dump does not show how the text was split
        // while it was collected.
        const std::string text = buffer ? buffer->Joined() : std::string();
        AppendQuoted(out, text.data(), text.size());
        return;
    }
    if (entry.code == 216 && entry.Type() == ATTR_TYPE_STRING && entry.value) {
        const char* name = reinterpret_cast<const char*>(entry.value);
        const size_t n = std::strlen(name);
        // The value holds two zero-terminated strings back to back, and both are printed with the
        // zero between them: "ab" and "cde" give 2 + 1 + 3 = 6 bytes. A plain strlen would lose
        // the second string.
        AppendQuoted(out, name, n + 1 + std::strlen(name + n + 1));
        return;
    }
    const AttrValue value {entry.Type(), entry.value, entry.IsOwned()};
    out += FormatAttrValue(entry.code, value);
}

// Writes one node without indentation or line end, which DumpTree adds. The root and text nodes
// return early and show neither flags nor attributes.
void AppendElement(std::string& out, const HtmlElement* e)
{
    if (e->Type() == HE_DOC_ROOT) {
        out += "#root";
        return;
    }
    if (e->IsText()) {
        out += "#text ";
        const TextData* text = e->GetTextData();
        AppendQuoted(out, text && text->text ? text->text : "", text ? static_cast<size_t>(text->length) : 0);
        if (text && text->HasTrailingWhitespace())
            out += " [ws]";
        return;
    }
    const char* name = GetTagName(e->Type());
    out += name ? name : std::to_string(e->Type());
    AppendFlags(out, e);
    // Indices are sorted instead of the entries, so the element stays untouched.
    std::vector<int> order;
    for (int i = 0; i < e->AttrCount(); ++i) {
        // The script host's object is no attribute of the page.
        if (e->AttrAt(i).code != 0 && e->AttrAt(i).Type() != ATTR_TYPE_SCRIPT_OBJECT)
            order.push_back(i);
    }
    // The sort is stable, so entries with the same code keep their stored order: codes 24, 12, 24
    // print as 12, 24, 24 with the earlier 24 first.
    std::stable_sort(order.begin(), order.end(), [e](int a, int b) { return e->AttrAt(a).code < e->AttrAt(b).code; });
    for (int i : order) {
        const HtmlAttr& entry = e->AttrAt(i);
        out += ' ';
        // Codes outside the name table print as a number, for instance "#216=".
        const char* attrName = GetAttrName(entry.code);
        if (attrName)
            out += attrName;
        else
            out += "#" + std::to_string(entry.code);
        out += '=';
        AppendValue(out, entry);
    }
}

// Keeps two cases apart: a null URL prints "none", while an empty one, or one without a name,
// prints "<>".
void AppendUrl(std::string& out, const Url* url)
{
    if (!url) {
        out += "none";
        return;
    }
    const char* name = url->IsEmpty() ? "" : url->GetNameWithAnchor(URL_NAME_MASKED);
    out += '<';
    out += name ? name : "";
    out += '>';
}

}  // namespace

std::string DumpTree(const HtmlElement* root)
{
    std::string out;
    if (!root)
        return out;
    // Iterative walk with depth, so that deep trees print without recursion.
    const HtmlElement* e = root;
    int depth = 0;
    while (e) {
        // Two blanks per level, so a node at depth 3 starts in column 6, counted from 0.
        out.append(static_cast<size_t>(depth) * 2, ' ');
        AppendElement(out, e);
        out += '\n';
        if (e->FirstChildElement()) {
            e = e->FirstChildElement();
            ++depth;
            continue;
        }
        // Climbs from a finished branch to the nearest ancestor with a next sibling, lowering
        // depth with each step. If B is the last child of A and A is followed by C, the walk goes
        // from B (depth 2) to A (depth 1) and prints C at depth 1.
        while (e && e != root && !e->NextSiblingElement()) {
            e = e->ParentElement();
            --depth;
        }
        // Ending at root stops the walk even when root has siblings, so a subtree can be dumped by
        // itself.
        e = e && e != root ? e->NextSiblingElement() : nullptr;
    }
    return out;
}

// Each piece opens with the line break that closes the one before, so a new line has to keep that
// pattern. The order is fixed, and cookies come last because their number varies.
std::string DumpDocumentLines(const LogicalDocumentData& data)
{
    std::string out = "@base ";
    AppendUrl(out, data.baseUrl);
    out += "\n@target ";
    if (data.baseTarget)
        AppendQuoted(out, data.baseTarget, std::strlen(data.baseTarget));
    else
        out += "none";
    out += "\n@refresh ";
    // A negative value means no refresh; 0 is a real one and prints with its address.
    if (data.refreshSeconds >= 0) {
        out += std::to_string(data.refreshSeconds) + " ";
        AppendUrl(out, data.refreshUrl);
    } else {
        out += "none";
    }
    out += "\n@basefont " + std::to_string(data.baseFontSize);
    out += "\n@visible " + std::to_string(data.visibleContent ? 1 : 0);
    out += "\n@frameset " + std::to_string(data.frameset ? 1 : 0);
    out += "\n@isindex " + std::to_string(data.isindex ? 1 : 0);
    out += "\n@charset ";
    // The flag decides, not the text, so a charset that was set but is empty prints as quotes and
    // not as "none".
    if (data.hasMetaCharset)
        AppendQuoted(out, data.metaCharset.data(), data.metaCharset.size());
    else
        out += "none";
    out += '\n';
    for (const std::string& cookie : data.metaCookies) {
        out += "@cookie ";
        AppendQuoted(out, cookie.data(), cookie.size());
        out += '\n';
    }
    return out;
}

namespace {

// -1 is printed as it stands, which keeps it from showing as 0xFFFFFFFF. Other values get eight
// hex digits: 255 becomes "0x000000FF", ten characters that fit the buffer with their zero.
std::string Colour(int32_t colour)
{
    if (colour == -1)
        return "-1";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(colour));
    return buffer;
}

// The address an inline entry of that kind refers to.
const Url* InlineUrl(const InlineEntry& entry)
{
    const HtmlElement* e = entry.element;
    switch (entry.kind) {
    case INLINE_IMAGE:
        // One image kind serves several elements, so the element type picks the attribute: the
        // background of BODY, TH and TD, the data of OBJECT, the source of the rest.
        if (e->Type() == HE_BODY || e->Type() == HE_TH || e->Type() == HE_TD)
            return e->GetUrlAttr(ATTR_BACKGROUND);
        if (e->Type() == HE_OBJECT)
            return e->GetUrlAttr(ATTR_DATA);
        return e->GetUrlAttr(ATTR_SRC);
    case INLINE_DYNSRC:
        return e->GetUrlAttr(ATTR_DYNSRC);
    case INLINE_USEMAP:
        return e->GetUrlAttr(ATTR_USEMAP);
    case INLINE_ICONSRC:
        return e->GetUrlAttr(ATTR_ICONSRC);
    case INLINE_STYLE_LINK:
        return e->GetUrlAttr(ATTR_HREF);
    // Kinds without a case of their own are taken to keep their address in SRC.
    default:
        return e->GetUrlAttr(ATTR_SRC);
    }
}

}  // namespace

// Adds title, colours, inline entries, namespaces and the XML error, in that order. The last three
// appear only when there is something to list.
std::string DumpDocumentExtras(const LogicalDocument& document)
{
    const LogicalDocumentData& data = *document.GetData();
    std::string out = "@title ";
    if (const char* title = document.GetTitle())
        AppendQuoted(out, title, std::strlen(title));
    else
        out += "none";
    out += "\n@colours " + Colour(data.bgColor) + " " + Colour(data.textColor) + " " + Colour(data.linkColor) + " " +
        Colour(data.vlinkColor) + "\n";
    for (const InlineEntry& entry : data.inlines) {
        out += "@inline " + std::to_string(entry.kind) + " ";
        // The address is read from the element at this moment, not from the entry. An element
        // without the attribute prints "none" if the lookup gives null.
        AppendUrl(out, InlineUrl(entry));
        out += '\n';
    }
    for (size_t i = 0; i < data.namespaceNames.size(); ++i) {
        out += "@namespace " + std::to_string(i) + " ";
        AppendQuoted(out, data.namespaceNames[i].data(), data.namespaceNames[i].size());
        out += '\n';
    }
    if (document.HasXmlError()) {
        out += "@xml-error " + std::to_string(document.XmlErrorCode()) + " " + std::to_string(document.XmlErrorLine()) +
            " " + std::to_string(document.XmlErrorColumn()) + "\n";
    }
    return out;
}
