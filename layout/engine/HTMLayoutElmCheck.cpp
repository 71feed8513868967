// layout/engine/HTMLayoutElmCheck.cpp
// The check every level goes through before its layout: elements that wait until complete, blank paragraphs, display none.
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

namespace {

constexpr uint16_t kDisplayNone = 1;

// True when the element has no children or only blank text ones.
bool HasOnlyBlankText(const HtmlElement* element)
{
    for (const HtmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!child->IsText() || !child->IsWhitespaceText())
            return false;
    }
    return true;
}

}  // namespace

bool HTMLayoutElm::IsComplete(const HtmlElement* openElement)
{
    // Once the parser has left the element it stays complete.
    if (!complete && (!openElement || (openElement != element && !element->IsAncestorOf(openElement))))
        complete = 1;
    return complete != 0;
}

int HTMLayoutElm::CheckTableStructure(HTMLayoutInfo& info, const HtmlElement* openElement)
{
    if (tablePass || !element)
        return 0;
    // Element rules.
    switch (element->Type()) {
    case HE_P:
        // A paragraph of nothing but blank text makes nothing, not even its margins; until it
        // is complete that is not known. Generated content of its own is not blank.
        if (element != info.pseudo.firstLine && !(stateFlags & (kHasBeforeRules | kHasAfterRules)) &&
            HasOnlyBlankText(element)) {
            if (!IsComplete(openElement))
                return 1;
            style.display = kDisplayNone;
            if (!measuring && lineBox && !lineBox->IsClosed())
                CloseLine(info, true);
        }
        break;
    case HE_SELECT:
    case HE_KEYGEN:
    case HE_TEXTAREA:
    case HE_IFRAME:
        if (!IsComplete(openElement))
            return 1;
        break;
    default:
        break;
    }
    // Display rules (the table displays come with tables).
    if (style.display == kDisplayNone) {
        if (!IsComplete(openElement))
            return 1;
        contentDone = 1;
        stopped = 1;
    }
    tablePass = 1;
    return 0;
}
