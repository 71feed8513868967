// layout/engine/element/HTMLayoutElmFirstLetter.cpp
// The first-letter pseudo element of a text: put in before the text, and done with its letter.
#include "core/containers/LinkedList.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

namespace {

constexpr int kDisplayInline = 48;

}  // namespace

bool HTMLayoutElm::InsertFirstLetter(HTMLayoutInfo& info)
{
    if (!(stateFlags & kHasFirstLetterRules) || measuring || (stateFlags & kFirstLetterSplit) ||
        !info.pseudo.firstLetter)
        return false;
    const HTMLayoutElm* parent = Parent();
    if (!parent || parent->element == info.pseudo.firstLetter)
        return false;
    InsertAnonymousParent(info, info.pseudo.firstLetter, kDisplayInline);
    return true;
}

bool HTMLayoutElm::IsFirstLetterText(const HTMLayoutInfo& info) const
{
    const HTMLayoutElm* parent = Parent();
    return parent && info.pseudo.firstLetter && parent->element == info.pseudo.firstLetter;
}

void HTMLayoutElm::EndFirstLetter(const HTMLayoutInfo& info)
{
    HTMLayoutElm* letter = Parent();
    if (!letter)
        return;
    letter->contentDone = 1;
    HTMLayoutElm* parent = letter->Parent();
    if (!parent)
        return;
    // The parent lays the same text out again without its first letter.
    parent->stateFlags |= kFirstLetterSplit;
    parent->keepCursor = 1;
    const HtmlElement* e = parent->element;
    if ((e == info.pseudo.firstLine || e == info.pseudo.before) && parent->Parent())
        parent->Parent()->stateFlags |= kFirstLetterSplit;
}
