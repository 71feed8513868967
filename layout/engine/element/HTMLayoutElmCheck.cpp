// layout/engine/element/HTMLayoutElmCheck.cpp
// The check every level goes through before its layout: elements that wait until complete, blank paragraphs, display none.
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

namespace {

constexpr uint16_t kDisplayNone = 1;
constexpr uint16_t kDisplayInline = 48;
constexpr uint16_t kDisplayCaption = 61;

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
    // Parent rules. The boxes of a reused table's children (but a caption's) are copied already.
    if (const HTMLayoutElm* parent = Parent(); parent && parent->takenOver && style.display != kDisplayCaption) {
        contentDone = 1;
        stopped = 1;
        tablePass = 1;
        return 0;
    }
    // The first inline content of a block with :first-line rules goes into the
    // :first-line element, which ends with the line.
    if (NeedsFirstLineParent(info)) {
        InsertAnonymousParent(info, info.pseudo.firstLine, kDisplayInline)->tablePass = 1;
        return 0;
    }
    // A block that comes while the first line holds nothing yet is no part of it: the
    // :first-line element ends before it, and the block's parent takes the block again (the
    // block's own first line is then the first line).
    if (HTMLayoutElm* parent = Parent();
        parent && parent->element == info.pseudo.firstLine && parent->savedCursor && EndsEmptyFirstLine()) {
        contentDone = 1;
        stopped = 1;
        parent->childCursor = nullptr;
        parent->contentDone = 1;
        if (HTMLayoutElm* holder = parent->Parent()) {
            holder->childCursor = element;
            holder->keepCursor = 1;
        }
        return 0;
    }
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
    // Display rules.
    if (style.display == kDisplayNone) {
        if (!IsComplete(openElement))
            return 1;
        contentDone = 1;
        stopped = 1;
        tablePass = 1;
        return 0;
    }
    bool ended = false;
    if (CheckTableParts(info, openElement, &ended))
        return 1;
    // An anonymous parent put in takes the check over: this level goes, or is checked again.
    if (ended && !tablePass && (contentDone || (Parent() && !Parent()->styleComputed)))
        return 0;
    tablePass = 1;
    return 0;
}
