// layout/engine/element/HTMLayoutElmCompact.cpp
// Compact elements: a box of their own that hangs in the left margin of the block after them, or a block after all.
#include "core/containers/LinkedList.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/OutOfFlowRun.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <algorithm>

namespace {

constexpr uint16_t kDisplayBlock = 49;

int16_t Clamp16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

HTMLayoutElm* Next(HTMLayoutElm* level)
{
    return static_cast<HTMLayoutElm*>(level->NextElement());
}

}  // namespace

bool HTMLayoutElm::TakeOverCompact(HTMLayoutInfo& info)
{
    LayoutBox* compact = pendingInlineBox;
    HTMLayoutElm* parent = Parent();
    if (!compact || !parent || parent->pendingInlineBox != compact)
        return false;
    if (HTMLayoutElm* grandparent = parent->Parent(); grandparent && grandparent->pendingInlineBox == compact)
        return false;
    // Only the element right after the compact one decides (nothing was laid out after it).
    if (compact->GetNextBox())
        return false;
    int marginLeft = style.marginLeft;
    if (marginLeft == HTMLayoutProps::kUnsetLength || marginLeft == HTMLayoutProps::kAuto)
        marginLeft = 0;
    else if (marginLeft < 0)
        marginLeft = static_cast<int>(int64_t(-marginLeft) * GetAvailableWidth(info) / 100);
    if (style.display == kDisplayBlock && marginLeft >= compact->GetWidth())
        return false;
    // The compact box does not fit into a margin: its element is laid out again as a block,
    // here, and this element after it.
    element = compact->GetHtmlElement();
    box = compact;
    parent->childCursor = element;
    ResetToBlock();
    return true;
}

void HTMLayoutElm::ResetToBlock()
{
    if (box) {
        box->Unlink();
        LayoutBox::ReleaseSubtreeProperties(box);
        box = nullptr;
    }
    HTMLayoutElm* parent = Parent();
    // The line and the blank this level had may lie inside the box that went.
    lineBox = parent ? parent->lineBox : nullptr;
    trailingBlankBox = nullptr;
    ResetStyleValues(style);
    style.display = kDisplayBlock;
    childCursor = nullptr;
    displayOverride = kDisplayBlock;
    styleComputed = 0;
    laidOut = 0;
    tablePass = 0;
    complete = 0;
    pendingInlineBox = nullptr;
    for (HTMLayoutElm* r = Next(this); r; r = Next(r)) {
        r->contentDone = 1;
        r->stopped = 1;
        r->box = nullptr;
        r->lineBox = nullptr;
        r->trailingBlankBox = nullptr;
    }
    if (parent)
        parent->pendingInlineBox = nullptr;
}

void HTMLayoutElm::CloseCompactBox()
{
    // The open line ends at its last box, and the box takes the width of its content (its
    // line stays open: its boxes move into the line of the block after it).
    int right = 0;
    for (const LayoutBox* c = box->GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (c == lineBox && !lineBox->IsClosed()) {
            const LayoutBox* last = lineBox->GetLastChildBox();
            lineBox->SetWidth(last ? std::max(last->GetX() + last->GetWidth(), 0) : 0);
        }
        right = std::max(right, c->GetX() + c->GetWidth());
    }
    int top = 0, left = 0, insetRight = 0, bottom = 0;
    box->GetInsets(&top, &left, &insetRight, &bottom);
    box->SetWidth(std::max(right + insetRight, left + insetRight));
    box->FitToContent(false, true);
}

void HTMLayoutElm::SettleCompactBox()
{
    // A compact box that no following element took stays where it was made, in the flow.
    LayoutBox* compact = pendingInlineBox;
    if (!compact || !box || compact->GetParentBox() != box || !compact->IsOutOfFlow())
        return;
    pendingInlineBox = nullptr;
    for (HTMLayoutElm* r = Next(this); r; r = Next(r)) {
        if (r->pendingInlineBox == compact)
            r->pendingInlineBox = nullptr;
    }
    // A remembered run of out-of-flow boxes may hold it.
    ForgetOutOfFlowRun(nullptr);
    compact->SetOutOfFlow(false);
    compact->CloseLastChildren();
    compact->Close();
}

void HTMLayoutElm::PlaceCompactBox(HTMLayoutInfo& info, LayoutBox* line)
{
    LayoutBox* compact = pendingInlineBox;
    if (!compact)
        return;
    // The first level from here up whose box comes right after the compact box takes it; every
    // level passed lets it go.
    HTMLayoutElm* follower = nullptr;
    for (HTMLayoutElm* r = this; r && r->pendingInlineBox == compact; r = r->Parent()) {
        if (!follower && r->box && r->box->GetPrevBox() == compact)
            follower = r;
        r->pendingInlineBox = nullptr;
    }
    if (!follower || !follower->Parent())
        return;
    HTMLayoutElm* holder = follower->Parent();
    while (holder && holder->endedEarly)
        holder = holder->Parent();
    if (holder)
        holder->ApplyFont(info);
    compact->Unlink();

    // A level of its own gives the element its style for a wrapper in the line, whose right
    // margin takes back the room it would take: the line's content starts beside it.
    HTMLayoutElm* temporary = New();
    temporary->element = compact->GetHtmlElement();
    temporary->InsertAfter(follower->Parent());
    temporary->lineBox = line;
    temporary->ComputeStyle(info, nullptr);
    temporary->ApplyFont(info);
    const int d = follower->box->GetAbsX() - line->GetAbsX();
    temporary->style.marginRight = Clamp16(-(int64_t(compact->GetWidth()) + d));
    temporary->LayOutInlineBox(info, line);
    LayoutBox* wrapper = temporary->box;
    if (LayoutBox* first = compact->GetFirstChildBox(); wrapper && first && first->GetType() == LayoutBox::KindLine) {
        while (LayoutBox* child = first->GetFirstChildBox()) {
            child->Unlink();
            child->Into(wrapper);
        }
    }
    for (HTMLayoutElm* r = holder; r; r = Next(r)) {
        if (r != temporary && !r->endedEarly)
            r->ApplyFont(info);
        if (r == this)
            break;
    }
    if (wrapper) {
        wrapper->SetX(d);
        wrapper->Close();
    }
    temporary->Unlink();
    temporary->box = nullptr;
    temporary->lineBox = nullptr;
    Release(temporary);
    LayoutBox::ReleaseSubtreeProperties(compact);
}
