// windows/documents/HtmlDocumentPositions.cpp
// Reading positions of the HTML document: the text at the top of the view kept per history entry, fragment jumps, positions applied while laying out.
#include "windows/documents/HtmlDocument.h"

#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "windows/documents/DocumentPositions.h"
#include "windows/documents/FramesDocument.h"

#include <algorithm>

namespace {

// At most this many characters of each earlier box of the element count towards an offset.
constexpr int kCountedPerBox = 1000;

// Boxes other than text count as zero, so pictures inside an element do not shift its offset.
int NonBlanks(const LayoutBox* box, int characters)
{
    return box->GetType() == LayoutBox::KindText ? static_cast<const TextBox*>(box)->CountNonBlanks(characters) : 0;
}

}  // namespace

// Finds the first leaf whose bottom edge lies below y. For y 100, a leaf at 80 with height 20 is
// passed over, and one with height 21 is taken. The sum is widened so that it cannot overflow.
LayoutBox* HtmlDocument::TopLeaf(LayoutBox* root, int y)
{
    for (TreeNode* node = root->FirstLeaf(); node; node = node->NextLeaf()) {
        auto* leaf = static_cast<LayoutBox*>(node);
        if (leaf->IsContainer())
            continue;
        if (static_cast<long long>(leaf->GetAbsY()) + leaf->GetHeight() > y)
            return leaf;
    }
    return nullptr;
}

DocumentPositions* HtmlDocument::Positions() const
{
    return m_frames ? m_frames->GetPositions() : nullptr;
}

void HtmlDocument::SavePosition()
{
    DocumentPositions* positions = Positions();
    DocumentPositions::Position* position = positions ? positions->Current() : nullptr;
    if (!position)
        return;
    // Cleared before the early returns, so a page at its top, or without a usable leaf, does not
    // keep an older place.
    position->Clear();
    LayoutBox* root = ShownRoot();
    if (!root || m_scrollY < 1)
        return;
    // The first leaf, in document order, that reaches below the top of the view.
    LayoutBox* box = TopLeaf(root, m_scrollY);
    if (!box)
        return;
    // The place is tied to the content after a list marker, not to the marker.
    if (box->GetType() == LayoutBox::KindListMarker)
        box = static_cast<LayoutBox*>(box->NextLeaf());
    HtmlElement* element = box ? box->GetHtmlElement() : nullptr;
    if (!element)
        return;
    position->element = element;
    if (box->GetType() == LayoutBox::KindText) {
        int offset = 0;
        for (LayoutBox* b = static_cast<LayoutBox*>(box->PrevLeaf()); b; b = static_cast<LayoutBox*>(b->PrevLeaf())) {
            if (b->GetHtmlElement() != element)
                break;
            // Non-blank characters do not depend on where lines break, so the place survives a
            // layout at another width. Earlier boxes "the old" and "mill" give 6 + 4 = 10.
            offset += NonBlanks(b, std::min(b->GetTextLength(), kCountedPerBox));
        }
        position->offset = offset;
    } else if (box->GetType() == LayoutBox::KindImage) {
        // Keeps how far the view has scrolled into the picture: scroll 350 and a picture at 300
        // give 50, which ScrollToPosition adds back.
        position->offset = m_scrollY - box->GetAbsY();
    }
}

// With outY the place is reported and nothing scrolls; without it, the frames document and this
// one are scrolled. False with an element set means that its place cannot be given yet.
bool HtmlDocument::ScrollToPosition(int* outY)
{
    DocumentPositions* positions = Positions();
    DocumentPositions::Position* position = positions ? positions->Current() : nullptr;
    LogicalDocument* tree = CurrentTree();
    if (position && !position->element && position->elementNumber > 0 && tree) {
        int counter = 0;
        // A record may know its element by number alone; it is resolved once the tree exists and
        // then kept in the record.
        position->element = tree->GetRoot()->GetElementByNumber(position->elementNumber, counter);
    }
    HtmlElement* element = position ? position->element : nullptr;
    LayoutBox* root = m_rootBox;
    if (element && root) {
        OutputDevice* device = GetOutputDevice();
        const int viewHeight = device ? device->GetRenderingViewHeight() : m_height;
        long long y = 0;
        // A page no taller than the view skips the search and stays at 0.
        if (root->GetHeight() > viewHeight) {
            LayoutBox* box = nullptr;
            // The element's box, else a box of one of the leaf elements after it.
            int tries = 0;
            for (HtmlElement* e = element; e && !box && tries < 100000; ++tries) {
                // The stored offset applies to the original text element; substitutes after it are
                // looked up from their start.
                int count = e == element && e->Type() == HE_TEXT ? position->offset : 0;
                box = root->FindBoxForElement(e, &count);
                if (!box)
                    e = static_cast<HtmlElement*>(e->NextLeaf());
            }
            if (!box)
                return false;
            y = box->GetAbsY();
            if (box->GetType() == LayoutBox::KindImage)
                y += position->offset;
            // The largest scroll that still fills the view: height 2000 and view 600 give 1400.
            const long long largest = static_cast<long long>(root->GetHeight()) - viewHeight;
            if (y > largest) {
                // Past the end of a page still laid out: later, then at the end.
                if (m_formatState != LAYOUT_COMPLETE)
                    return false;
                y = largest;
            }
            y = std::max(0LL, y);
        }
        if (outY) {
            *outY = static_cast<int>(y);
            return true;
        }
        if (m_frames)
            m_frames->SetYScroll(static_cast<int>(y), false, false);
        SetYScroll(static_cast<int>(y), false, false);
        return true;
    }
    // An element without a layout has to wait. With no element, the top counts as the answer, but
    // just for callers that passed outY.
    if (element)
        return false;
    if (outY)
        *outY = 0;
    return outY != nullptr;
}

// Picks what to scroll to for a name: the first text inside the named element, else its first
// image, else the content that follows, else the element itself. An unknown name leaves the record
// as it was.
void HtmlDocument::FindPositionElement(const char* name)
{
    DocumentPositions* positions = Positions();
    DocumentPositions::Position* position = positions ? positions->Current() : nullptr;
    LogicalDocument* tree = CurrentTree();
    if (!position || !tree || !name)
        return;
    HtmlElement* named = tree->GetRoot()->FindByNameOrId(name);
    if (!named)
        return;
    // The node after the named element's subtree in document order.
    const TreeNode* after = named;
    // Climbs until an ancestor has a next sibling. At the end of the document this gives null, and
    // the walk below then runs to the last node.
    while (after && !after->NextSibling())
        after = after->Parent();
    after = after ? after->NextSibling() : nullptr;
    HtmlElement* text = nullptr;
    HtmlElement* image = nullptr;
    for (TreeNode* node = named->FirstChild() ? named->Next() : nullptr; node && node != after && !text;
         node = node->Next()) {
        auto* e = static_cast<HtmlElement*>(node);
        if (e->Type() == HE_TEXT)
            text = e;
        else if (e->Type() == HE_IMG && !image)
            image = e;
    }
    HtmlElement* chosen = text ? text : image;
    // Serves empty anchors, which have neither text nor image: the first leaf of the following
    // node is used, or that node itself if it has no children.
    if (!chosen && after)
        chosen = static_cast<HtmlElement*>(after->FirstChild() ? after->FirstLeaf() : const_cast<TreeNode*>(after));
    position->element = chosen ? chosen : named;
}

void HtmlDocument::LocateFragment()
{
    DocumentPositions* positions = Positions();
    DocumentPositions::Position* position = positions ? positions->Current() : nullptr;
    // Skipped once an element or number is known, so repeated format steps do not search for the
    // name again.
    if (position && position->name && !position->element && position->elementNumber == 0)
        FindPositionElement(position->name->c_str());
}

void HtmlDocument::ApplyPositionInStep(bool complete)
{
    if (m_positionApplied)
        return;
    LocateFragment();
    int y = 0;
    if (ScrollToPosition(&y)) {
        m_positionApplied = true;
        if (m_frames)
            m_frames->SetYScroll(y, false, false);
        SetYScroll(y, false, false);
    } else if (complete) {
        // When layout is complete the wait ends even without a place, because Display clears the
        // view instead of painting the new layout until this flag is set.
        m_positionApplied = true;
    }
}

void HtmlDocument::GoToAnchor(const char* name, int number)
{
    DocumentPositions* positions = Positions();
    if (!positions)
        return;
    // The place being left must be saved before Jump, since SavePosition writes to the current
    // record.
    SavePosition();
    DocumentPositions::Position* position = positions->Jump(name, number);
    position->Clear();
    if (name)
        FindPositionElement(name);
    int y = 0;
    if (ScrollToPosition(&y)) {
        if (m_frames)
            m_frames->SetYScroll(y, true, false);
        else
            SetYScroll(y, true, false);
    } else {
        // The layout has not reached it yet: the format steps apply it.
        m_positionApplied = false;
    }
}

void HtmlDocument::SetHistoryNumber(int number)
{
    DocumentPositions* positions = Positions();
    if (!positions)
        return;
    DocumentPositions::Position* position = positions->Find(number);
    if (!position) {
        // The entry that shows the page first tells its number to the first record.
        if (DocumentPositions::Position* current = positions->Current(); current && current->historyNumber == 0)
            current->historyNumber = number;
        return;
    }
    if (positions->IsCurrent(position))
        return;
    // Saved first, as after MakeCurrent the old scroll place would be written into the record
    // being returned to.
    SavePosition();
    positions->MakeCurrent(position);
    int y = 0;
    // Without a layout, just the current record changes and nothing scrolls.
    if (m_rootBox && ScrollToPosition(&y)) {
        if (m_frames)
            m_frames->SetYScroll(y, true, false);
        SetYScroll(y, false, false);
    }
}
