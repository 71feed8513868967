// layout/boxes/tree/LayoutBoxFormState.cpp
// Walks that save a box tree's form values, hand its widgets to the form value list and release its objects.
#include "layout/boxes/tree/LayoutBox.h"

namespace {

// Every box of the subtree in document order, the root first, without recursion.
template <typename Visit>
void ForEachInSubtree(LayoutBox* root, Visit visit)
{
    LayoutBox* end = static_cast<LayoutBox*>(root->LastLeaf());
    for (LayoutBox* box = root; box; box = static_cast<LayoutBox*>(box->Next())) {
        visit(box);
        if (box == end)
            break;
    }
}

}  // namespace

void LayoutBox::SaveState(DocumentFormValues& list, bool clearChanged)
{
    ForEachInSubtree(this, [&](LayoutBox* box) { box->SaveOwnState(list, clearChanged); });
}

void LayoutBox::StoreFormObjects(DocumentFormValues& list)
{
    ForEachInSubtree(this, [&](LayoutBox* box) { box->StoreOwnFormObject(list); });
}

void LayoutBox::ReleaseObjects()
{
    ForEachInSubtree(this, [](LayoutBox* box) { box->ReleaseOwnObjects(); });
}
