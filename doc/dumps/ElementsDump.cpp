// doc/dumps/ElementsDump.cpp
// Prints the element queries of a document (alignment, lists, forms, collections, areas) for tools and tests.
#include "doc/dumps/ElementsDump.h"

#include "doc/dumps/CascadeDump.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"

namespace {

// Decides which elements get an "align=" field. H1 to H6 are tested as a range, which relies on
// their codes being consecutive.
bool HasAlign(int t)
{
    return t == HE_P || (t >= HE_H1 && t <= HE_H6) || t == HE_DIV || t == HE_HR || t == HE_TH || t == HE_TR ||
        t == HE_TD || t == HE_TABLE || t == HE_CAPTION;
}

bool HasList(int t)
{
    return t == HE_LI || t == HE_UL || t == HE_OL || t == HE_MENU;
}

bool HasForm(int t)
{
    return t == HE_FORM || t == HE_ISINDEX || t == HE_INPUT || t == HE_SELECT || t == HE_KEYGEN || t == HE_TEXTAREA;
}

}  // namespace

// Prints three sections in a fixed order: the elements, the collections of the root and the area
// queries. The last two ask the root itself, so a document without one gives an empty string.
std::string DumpElements(const LogicalDocument& document, const std::vector<AreaQuery>& areas)
{
    std::string out;
    HtmlElement* root = document.GetRoot();
    if (!root)
        return out;
    int number = 0;
    for (const HtmlElement* e = root; e; e = e->NextInTree()) {
        if (e->IsText())
            continue;
        // Text nodes are skipped before the counter moves, as in DumpCascade, so a number names
        // the same element in both dumps.
        out += std::to_string(++number) + ' ' + ElementLabel(e);
        const int t = e->Type();
        if (HasAlign(t))
            out += " align=" + std::to_string(e->GetAlign(true));
        if (HasList(t))
            out += " list=" + std::to_string(e->GetListType());
        if (HasForm(t))
            out += " form=" + std::to_string(e->GetFormNr());
        if (t == HE_SELECT) {
            // A missing value and an empty one both print as value="".
            const char* value = e->GetValue();
            out += std::string(" value=\"") + (value ? value : "") + '"';
        }
        out += '\n';
    }
    for (int kind = 0; kind <= 8; ++kind) {
        const int count = root->CountCollection(kind, nullptr, false);
        out += "collection " + std::to_string(kind) + ' ' + std::to_string(count) + ':';
        for (int i = 0; i < count; ++i) {
            // The call gets a copy of the counter, so the loop does not depend on what happens to
            // the argument.
            int index = i;
            // A null item adds no label, but the count printed before the colon stays as
            // CountCollection gave it.
            if (const HtmlElement* item = root->GetCollectionItem(kind, index, nullptr))
                out += ' ' + ElementLabel(item);
        }
        out += '\n';
    }
    for (const AreaQuery& query : areas) {
        out += "area " + query.id + ' ' + std::to_string(query.x) + ' ' + std::to_string(query.y) + ' ';
        const HtmlElement* image = root->FindById(query.id.c_str());
        // Only an IMG is asked for an area. An unknown ID, an element of another type and a point
        // outside the areas all end as "none".
        const HtmlElement* area =
            image && image->Type() == HE_IMG ? image->GetAreaAtPos(document, query.x, query.y) : nullptr;
        out += area ? ElementLabel(area) : std::string("none");
        out += '\n';
    }
    return out;
}
