// doc/dumps/CascadeDump.cpp
// The cascade of each element as stable text lines.
#include "doc/dumps/CascadeDump.h"

#include "core/prefs/PrefsServices.h"
#include "doc/attr/AttrValue.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssDeclDump.h"
#include "doc/css/CssMatchList.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"

#include <unordered_map>

namespace {

using Origins = std::unordered_map<const CssDecl*, std::string>;

// Records name as the origin of each declaration in the list, keyed by address. emplace leaves an
// existing entry alone, so a declaration reached twice keeps the first name.
void NameList(Origins& origins, const LinkedList* list, const std::string& name)
{
    if (!list)
        return;
    for (auto* d = static_cast<const CssDecl*>(list->First()); d; d = d->Next())
        origins.emplace(d, name);
}

// Covers the indexed rule lists and then the page rules, which the sheet holds in a separate list.
// A null sheet adds nothing, so callers need not test for one.
void NameSheet(Origins& origins, const CssStyleSheet* sheet, const std::string& name)
{
    if (!sheet)
        return;
    for (int i = 0; i < CssStyleSheet::kRuleLists; ++i) {
        for (auto* r = static_cast<const CssRule*>(sheet->RuleList(i).First()); r; r = r->Next())
            NameList(origins, r->Declarations(), name);
    }
    for (auto* r = static_cast<const CssRule*>(sheet->PageRules().First()); r; r = r->Next())
        NameList(origins, r->Declarations(), name);
}

}  // namespace

std::string ElementLabel(const HtmlElement* e)
{
    std::string label;
    if (e->Type() == HE_DOC_ROOT) {
        label = "#root";
    } else {
        // Types outside the tag table have no name and are shown by their number.
        const char* name = GetTagName(e->Type());
        label = name ? name : std::to_string(e->Type());
    }
    if (const char* id = e->GetStringAttr(ATTR_ID))
        label += std::string("#") + id;
    return label;
}

// Works in two steps: first the declarations of the known sheets are mapped to an origin name,
// then each element's match list is printed and its entries are looked up in that map by address.
std::string DumpCascade(const LogicalDocument& document, int media)
{
    const LogicalDocumentData& data = *document.GetData();
    Origins origins;
    // Sheets are numbered from 1 in the order of the document's list, null entries included: with
    // a null second sheet the third is still "author3".
    for (size_t k = 0; k < data.sheets.size(); ++k)
        NameSheet(origins, data.sheets[k], "author" + std::to_string(k + 1));
    PrefsServices* services = PrefsServices::Installed();
    NameSheet(origins, services->GetStyleSheet(PrefsServices::LocalStyleSheet), "user");
    NameSheet(origins, services->GetStyleSheet(PrefsServices::WmlStyleSheet), "wml");
    NameSheet(origins, services->GetStyleSheet(PrefsServices::TlfStyleSheet), "default");

    std::string out;
    int number = 0;
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (e->IsText())
            continue;
        out += std::to_string(++number) + ' ' + ElementLabel(e) + '\n';
        // Declarations of a STYLE attribute belong to no sheet and so are not in the map. They are
        // found by walking the element's own list; an element without the attribute gives null
        // here.
        const auto* style = reinterpret_cast<const LinkedList*>(e->GetAttr(ATTR_STYLE, ATTR_TYPE_DECLARATIONS, 0));
        CssMatchList list;
        data.GetElementProperties(e, &list, media);
        for (int i = 0; i < list.Count(); ++i) {
            const CssDecl* decl = list.DeclAt(i);
            // Stays "?" when the declaration is neither in the element's own list nor in a named
            // sheet.
            std::string from = "?";
            bool inStyle = false;
            for (auto* d = style ? static_cast<const CssDecl*>(style->First()) : nullptr; d && !inStyle; d = d->Next())
                inStyle = d == decl;
            if (inStyle) {
                from = "style";
            } else if (auto it = origins.find(decl); it != origins.end()) {
                from = it->second;
            }
            out += "  " + DumpCssDeclaration(*decl) + " weight=" + std::to_string(list.WeightAt(i)) + " from=" + from +
                '\n';
        }
    }
    return out;
}
