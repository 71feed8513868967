// doc/document/LogicalDocumentCascade.cpp
// The cascade of a document: the declarations that apply to an element or a page, in order.
#include "doc/document/LogicalDocumentData.h"

#include "core/prefs/PrefsServices.h"
#include "doc/attr/AttrValue.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssElementNames.h"
#include "doc/css/CssMatchList.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/document/CascadeMemo.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"

namespace {

// Gathers the declarations that apply to an element or a page into a CssMatchList, strongest
// source first, because at equal weight the one added first stays. For an element, the style
// attribute goes in ahead of the rules matched in the sheets; a page has rules only. Both paths
// walk the sheets through ForEachSheet and add each block through AddListBackwards, so a change of
// order in either helper changes which declaration wins.
constexpr int kStyleAttributeWeight = 1000;

// Walks from the last declaration to the first, so in "color: red; color: blue" blue is added
// first and stays. A null list adds nothing.
void AddListBackwards(CssMatchList* list, const LinkedList* declarations, int weight)
{
    if (!declarations)
        return;
    for (auto* d = static_cast<const CssDecl*>(declarations->Last()); d;
         d = static_cast<const CssDecl*>(d->PrevElement()))
        list->AddDeclarations(d, weight);
}

// The sheets in cascade order: at equal weight the first one's declarations stay.
template <typename Visit>
void ForEachSheet(const LogicalDocumentData& data, Visit visit)
{
    PrefsServices* services = PrefsServices::Installed();
    if (data.wml) {
        if (const CssStyleSheet* sheet = services->GetStyleSheet(PrefsServices::WmlStyleSheet))
            visit(*sheet);
    }
    if (data.tlf) {
        if (const CssStyleSheet* sheet = services->GetStyleSheet(PrefsServices::TlfStyleSheet))
            visit(*sheet);
    }
    if (data.settings.authorStyleSheets) {
        // Sheets are stored in the order of their elements, so the reverse walk lets the later
        // sheet win at equal weight.
        for (auto it = data.sheets.rbegin(); it != data.sheets.rend(); ++it) {
            if (*it)
                visit(**it);
        }
    }
    if (data.settings.userStyleSheet) {
        if (const CssStyleSheet* sheet = services->GetStyleSheet(PrefsServices::LocalStyleSheet))
            visit(*sheet);
    }
}

}  // namespace

void LogicalDocumentData::GetElementProperties(const HtmlElement* element, CssMatchList* list, int media) const
{
    if (!element || !list || element->IsText())
        return;
    AddListBackwards(list, reinterpret_cast<const LinkedList*>(element->GetAttr(ATTR_STYLE, ATTR_TYPE_DECLARATIONS, 0)),
                     kStyleAttributeWeight);
    CssMatchList rules;
    CssElementNames names(*element);
    // In a run the ancestors' names come from the level of the parent the memo keeps.
    const HtmlElement* parent = element->ParentElement();
    // Only while a run is active does the memo supply the ancestors' names; otherwise names keeps
    // what its constructor gave it.
    if (parent && cascadeMemo && cascadeMemo->runs > 0)
        names.SetAncestors(cascadeMemo->NamesFromRoot(*parent));
    ForEachSheet(*this, [&](const CssStyleSheet& sheet) { sheet.GetMatchingRules(names, &rules, media); });
    for (int i = 0; i < rules.Count(); ++i) {
        const CssRule* rule = rules.RuleAt(i);
        AddListBackwards(list, rule->Declarations(), rule->Specificity());
    }
}

void LogicalDocumentData::GetPageProperties(CssMatchList* list, const char* pageName) const
{
    if (!list)
        return;
    CssMatchList rules;
    ForEachSheet(*this, [&](const CssStyleSheet& sheet) { sheet.GetPageRules(&rules, pageName); });
    // Page declarations all go in with weight 0, so their final order is left to
    // OrderPageDeclarations, which must come after the loop.
    for (int i = 0; i < rules.Count(); ++i)
        AddListBackwards(list, rules.RuleAt(i)->Declarations(), 0);
    list->OrderPageDeclarations();
}
