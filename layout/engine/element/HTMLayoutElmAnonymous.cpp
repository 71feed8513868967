// layout/engine/element/HTMLayoutElmAnonymous.cpp
// Anonymous levels over the shared elements, which re-enter the element they were put over.
#include "core/containers/LinkedList.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

HTMLayoutElm* HTMLayoutElm::InsertAnonymousParent(HTMLayoutInfo& /*info*/, const HtmlElement* shared, uint16_t display)
{
    HTMLayoutElm* anonymous = New();
    anonymous->element = shared;
    anonymous->childCursor = element;
    anonymous->savedCursor = savedCursor ? savedCursor : element;
    // What this level took from its parent goes to the new level, which hands it on again to
    // the level it makes for the element.
    anonymous->lineBox = lineBox;
    anonymous->trailingBlankBox = trailingBlankBox;
    anonymous->trailingBlankX = trailingBlankX;
    anonymous->blankWidth = blankWidth;
    anonymous->atLineStart = atLineStart;
    anonymous->floatList = floatList;
    anonymous->ownsFloatList = 0;
    anonymous->pendingInlineBox = pendingInlineBox;
    anonymous->textSourceBox = textSourceBox;
    textSourceBox = nullptr;
    anonymous->displayOverride = display;
    anonymous->InsertBefore(this);
    if (HTMLayoutElm* parent = anonymous->Parent()) {
        anonymous->tableState = parent->tableState;
        anonymous->measuring = parent->measuring;
        anonymous->stateFlags = parent->stateFlags & ~kHasAfterRules;
        if (parent->measuring) {
            anonymous->currentWidth = parent->currentWidth;
            anonymous->total = parent->total;
        }
    }
    // This level goes without end processing; the walk goes on with the new one.
    contentDone = 1;
    stopped = 1;
    tablePass = 0;
    return anonymous;
}

const HtmlElement* HTMLayoutElm::GetRealElement() const
{
    const HTMLayoutElm* r = this;
    while (r && r->savedCursor)
        r = r->Parent();
    return r ? r->element : element;
}

HTMLayoutElm* HTMLayoutElm::ClearFlagsUpward(uint32_t mask)
{
    HTMLayoutElm* r = this;
    while (r && (r->stateFlags & mask)) {
        r->stateFlags &= ~mask;
        r = r->Parent();
    }
    return r;
}
