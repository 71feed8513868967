// doc/css/CssStyleSheetMatch.cpp
// The rules of a sheet that apply to an element, and its @page rules of a page name.
#include "doc/css/CssStyleSheet.h"

#include "doc/css/CssElementNames.h"
#include "doc/css/CssMatchList.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssRuleIndex.h"
#include "doc/css/CssSelectorMatch.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"

#include <cstring>

// Collects into the caller's match list the rules of one sheet that fit an element, or its page
// rules for a page name. The element overload builds the names and hands them to the names
// overload, which settles the type, walks the list for that type and then list 0, and puts cheap
// tests before the full selector match. The lists are walked from last rule to first.
bool CssStyleSheet::GetMatchingRules(const HtmlElement* element, CssMatchList* list, int media) const
{
    if (!element || !list)
        return false;
    const CssElementNames names(*element);
    return GetMatchingRules(names, list, media);
}

bool CssStyleSheet::GetMatchingRules(const CssElementNames& names, CssMatchList* list, int media) const
{
    if (!list)
        return false;
    const HtmlElement& element = names.Element();
    int type = element.Type();
    if (type == HE_DOC_ROOT) {
        if (m_xml)
            return false;
        type = HE_HTML;
    } else if (type < 256) {
        return false;
    } else if (type > HE_ANY) {
        type = HE_ANY;
    }
    bool added = false;
    const uint64_t keys = names.SubjectKeys();
    const auto test = [&](const CssRule* r) {
        // Drops a rule that shares no medium or needs a key bit the element lacks: needs 101
        // against keys 001 leave 100, so it fails.
        if (!(r->Media() & media) || (r->SubjectKeys() & ~keys) != 0)
            return;
        if (r->NeedsAncestors() && !names.AncestorsMayHold(r->AncestorNeeds()))
            return;
        if (MatchCssRule(*r, element, m_xml)) {
            list->Add(r, 0);
            added = true;
        }
    };
    const int typeList = ListIndexOf(type);
    // When the names report their classes cut, the index is passed over and the whole lists are
    // walked with the same test.
    if (m_index && !names.ClassesCut()) {
        m_index->VisitBackwards(typeList, names, test);
        m_index->VisitBackwards(0, names, test);
        return added;
    }
    for (int index : {typeList, 0}) {
        for (auto* r = static_cast<const CssRule*>(m_rules[index].Last()); r;
             r = static_cast<const CssRule*>(r->PrevElement()))
            test(r);
    }
    return added;
}

void CssStyleSheet::GetPageRules(CssMatchList* list, const char* pageName) const
{
    if (!list)
        return;
    for (auto* r = static_cast<const CssPageRule*>(m_pageRules.Last()); r;
         r = static_cast<const CssPageRule*>(r->PrevElement())) {
        const char* name = r->PageName();
        // A null page name picks just the unnamed rules; a given one picks exact, case-sensitive
        // equals and leaves the unnamed out.
        if (pageName ? (name && std::strcmp(name, pageName) == 0) : !name)
            list->Add(r, 0);
    }
}
