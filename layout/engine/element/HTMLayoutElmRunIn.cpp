// layout/engine/element/HTMLayoutElmRunIn.cpp
// Run-in elements: laid out at the start of the block that follows them, or as blocks of their own.
#include "core/containers/LinkedList.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "doc/document/LogicalDocumentData.h"

namespace {

constexpr uint16_t kDisplayBlock = 49;
constexpr int kFloatLeft = 65;
constexpr int kFloatRight = 66;

}  // namespace

void HTMLayoutElm::TakeParentState(HTMLayoutElm* parent)
{
    lineBox = parent->lineBox;
    trailingBlankBox = parent->trailingBlankBox;
    trailingBlankX = parent->trailingBlankX;
    blankWidth = parent->blankWidth;
    atLineStart = parent->atLineStart;
    tableState = parent->tableState;
    floatList = parent->floatList;
    ownsFloatList = 0;
    stateFlags = parent->stateFlags & ~kHasAfterRules;
    pendingInlineBox = parent->pendingInlineBox;
    textSourceBox = parent->textSourceBox;
    parent->textSourceBox = nullptr;
    if (parent->measuring) {
        measuring = 1;
        currentWidth = parent->currentWidth;
        total = parent->total;
    }
}

bool HTMLayoutElm::LayOutRunIn(HTMLayoutInfo& info)
{
    // A call after a wait decides afresh.
    waiting = 0;
    HTMLayoutElm* parent = Parent();
    while (parent && parent->endedEarly)
        parent = parent->Parent();
    auto becomeBlock = [this] {
        displayOverride = kDisplayBlock;
        styleComputed = 0;
        return true;
    };
    if (!parent || !parent->element)
        return becomeBlock();
    parent->ApplyFont(info);
    // The next sibling decides, past one blank text.
    const HtmlElement* sibling = element->NextSiblingElement();
    if (sibling && sibling->IsText() && sibling->IsWhitespaceText())
        sibling = sibling->NextSiblingElement();
    if (!sibling) {
        const HtmlElement* open = info.documentData ? info.documentData->current : nullptr;
        if (open && (parent->element == open || parent->element->IsAncestorOf(open))) {
            // The parser may still add the sibling.
            waiting = 1;
            return true;
        }
        return becomeBlock();
    }

    // The sibling's level comes between the parent and this one.
    HTMLayoutElm* next = New();
    next->element = sibling;
    LayoutBox* const source = parent->textSourceBox;
    next->TakeParentState(parent);
    parent->textSourceBox = source;
    next->textSourceBox = nullptr;
    next->pendingInlineBox = nullptr;
    next->InsertAfter(parent);
    next->ComputeStyle(info, nullptr);
    next->ApplyFont(info);
    const bool floats = next->style.floatValue == kFloatLeft || next->style.floatValue == kFloatRight;
    if (next->style.display == kDisplayBlock && !floats && !next->hidden) {
        // This element goes first into the sibling's block; the parent goes on after the
        // sibling once its level ends.
        next->LayOutBlockBox(info);
        next->laidOut = 1;
        parent->childCursor = sibling;
        parent->ApplyFont(info);
        ApplyFont(info);
        return false;
    }
    // Anything else: the sibling is laid out in its turn, and this element as a block.
    next->Unlink();
    next->tableState = nullptr;
    next->floatList = nullptr;
    Release(next);
    parent->childCursor = element;
    parent->ApplyFont(info);
    return becomeBlock();
}
