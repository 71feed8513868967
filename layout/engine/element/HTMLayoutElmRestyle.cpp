// layout/engine/element/HTMLayoutElmRestyle.cpp
// An end tag that closed an outer element early: its box ends and the elements inside go on restyled.
#include "core/containers/LinkedList.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <vector>

namespace {

HTMLayoutElm* NearestNotEndedEarly(HTMLayoutElm* r)
{
    while (r && r->endedEarly)
        r = r->Parent();
    return r;
}

}  // namespace

void HTMLayoutElm::RestyleAncestors(HTMLayoutInfo& info)
{
    // The marker itself lays out nothing.
    style.display = static_cast<uint16_t>(GetDefaultDisplay(info));
    styleComputed = 1;
    contentDone = 1;
    stopped = 1;
    if (measuring || !element)
        return;
    // The element the marker closed, open inside the nearest block.
    HTMLayoutElm* closed = nullptr;
    for (HTMLayoutElm* r = Parent(); r; r = r->Parent()) {
        if (r->box && r->box->GetType() == LayoutBox::KindBlock)
            break;
        if (r->element && r->element->Type() == element->Type() && !r->endedEarly) {
            closed = r;
            break;
        }
    }
    if (!closed)
        return;
    closed->endedEarly = 1;
    // Each box from the marker up to the closed element ends here, without its right edge;
    // the box that held it is where the elements inside continue.
    LayoutBox* continueIn = nullptr;
    for (HTMLayoutElm* r = this;; r = r->Parent()) {
        if (r->box && !r->hidden && (!r->Parent() || r->Parent()->box != r->box)) {
            LayoutBox* parentBox = r->box->GetParentBox();
            if (parentBox && parentBox->IsClosed())
                parentBox = nullptr;
            if (r == closed)
                continueIn = parentBox;
            ClearBoxRightEdge(r->box);
            r->box->Close();
        }
        if (r == closed)
            break;
    }
    closed->box = nullptr;
    // The closed element passes nothing on any more: the elements inside inherit from what
    // holds it.
    if (HTMLayoutElm* holder = NearestNotEndedEarly(closed->Parent())) {
        // It stays what it was in its own parent's flow (an inline element ends inline).
        const HTMLayoutProps own = closed->style;
        closed->style = holder->style;
        closed->style.display = own.display;
        closed->style.floatValue = own.floatValue;
        closed->style.position = own.position;
        closed->lineHeight = holder->lineHeight;
        holder->ApplyFont(info);
    }
    LayoutBox* parentBox = continueIn;
    for (auto* r = static_cast<HTMLayoutElm*>(closed->NextElement()); r && r != this;
         r = static_cast<HTMLayoutElm*>(r->NextElement())) {
        if (r->endedEarly)
            continue;
        const bool hadBox = r->box != nullptr && !r->hidden;
        ResetStyleValues(r->style);
        r->ComputeStyle(info, nullptr);
        r->ApplyFont(info);
        if (hadBox && parentBox) {
            r->RebuildBox(info, parentBox);
            parentBox = r->box;
        } else if (hadBox) {
            r->box = nullptr;
        }
    }
}
