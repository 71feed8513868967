// layout/boxes/tree/LayoutBoxFormState.cpp
// Walks that save a box tree's form values, hand its widgets to the form value list and release its objects.
#include "layout/boxes/tree/LayoutBox.h"

#include "doc/style/BoxStyle.h"
#include "url/registry/Url.h"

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

void LayoutBox::ReleaseObjects(bool final)
{
    ForEachInSubtree(this, [final](LayoutBox* box) {
        box->ReleaseOwnObjects();
        if (!final)
            return;
        // The kept address lives in the layout's pool, where no destructor runs: its record's
        // references go here. Styles share extra records, so the first release clears it.
        BoxStyle* style = box->GetStyle();
        if (!style || !(style->fontWord & BoxStyle::kHoldsUrl))
            return;
        if (BoxExtra* extra = style->Extra(); extra && extra->url) {
            extra->url->Release();
            extra->url = nullptr;
        }
        style->fontWord &= ~BoxStyle::kHoldsUrl;
    });
}
