// layout/engine/element/HTMLayoutElmFirstLine.cpp
// The :first-line element: put above a block's first inline content, ended with the block's first line.
#include "core/containers/LinkedList.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

namespace {

constexpr int kDisplayInline = 48;
constexpr int kDisplayBlock = 49;
constexpr int kDisplayListItem = 50;
constexpr int kFloatLeft = 65;
constexpr int kFloatRight = 66;

}  // namespace

bool HTMLayoutElm::NeedsFirstLineParent(const HTMLayoutInfo& info) const
{
    const HTMLayoutElm* parent = Parent();
    if (!(stateFlags & kHasFirstLineRules) || !parent || !info.pseudo.firstLine || measuring)
        return false;
    if (style.display != kDisplayInline || style.floatValue == kFloatLeft || style.floatValue == kFloatRight ||
        IsAbsolutelyPositioned())
        return false;
    // Floats and positioned boxes stand outside the line; a list item's first line is a block's
    // first line too.
    const int parentDisplay = parent->style.display;
    if (parentDisplay != kDisplayBlock && parentDisplay != kDisplayListItem)
        return false;
    return parent->element != info.pseudo.firstLine && parent->element != info.pseudo.firstLetter;
}

void HTMLayoutElm::EndFirstLineElement(HTMLayoutInfo& /*info*/)
{
    if (box && HoldsContent(box) && Parent())
        Parent()->ClearFlagsUpward(kHasFirstLineRules);
}

bool HTMLayoutElm::EndsEmptyFirstLine() const
{
    if (!IsBlockLevel() || style.floatValue == kFloatLeft || style.floatValue == kFloatRight ||
        IsAbsolutelyPositioned())
        return false;
    return !lineBox || lineBox->IsClosed() || !HoldsContent(lineBox);
}

HTMLayoutElm* HTMLayoutElm::EndFirstLine(HTMLayoutInfo& info)
{
    HTMLayoutElm* parent = Parent();
    while (parent && parent->endedEarly)
        parent = parent->Parent();
    Unlink();
    if (parent && tableState == parent->tableState)
        tableState = nullptr;
    floatList = nullptr;
    ownsFloatList = 0;
    if (info.retiredLevels)
        AppendTo(info.retiredLevels);
    else
        Release(this);
    if (!parent)
        return nullptr;
    // The levels below the block lose the first-line style: they inherit from the block again.
    parent->ApplyFont(info);
    for (auto* r = static_cast<HTMLayoutElm*>(parent->NextElement()); r;
         r = static_cast<HTMLayoutElm*>(r->NextElement())) {
        r->stateFlags &= ~kHasFirstLineRules;
        if (r->endedEarly)
            continue;
        ResetStyleValues(r->style);
        r->ComputeStyle(info, nullptr);
        r->ApplyFont(info);
    }
    parent->ClearFlagsUpward(kHasFirstLineRules);
    return parent;
}
