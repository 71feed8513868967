// layout/engine/LayoutDriver.cpp
// The layout stack walk: computing styles, laying out, descending into children and finishing levels.
#include "layout/engine/LayoutDriver.h"
#include "layout/engine/LayoutStyleObserver.h"

#include "core/containers/LinkedList.h"
#include "doc/document/CascadeRunScope.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/boxes/tree/RepaintArea.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/StyleDevice.h"
#include "layout/engine/SharedLayoutElements.h"

namespace {

constexpr uint16_t kDisplayBlock = 49;
constexpr uint16_t kDisplayInline = 48;
constexpr uint16_t kDisplayCompact = 52;
constexpr uint16_t kDisplayTable = 53;
constexpr uint16_t kDisplayInlineTable = 54;
constexpr uint16_t kWhiteSpacePre = 17;
constexpr uint16_t kWhiteSpacePreLine = 157;

HTMLayoutElm* Child(HTMLayoutElm* level)
{
    return static_cast<HTMLayoutElm*>(level->NextElement());
}

// The first run: the root level over the root element, and the root box as wide as the view.
HTMLayoutElm* StartRun(LogicalDocument& document, LinkedList& stack, HTMLayoutInfo& info)
{
    HTMLayoutElm* level = HTMLayoutElm::New();
    level->element = document.GetRoot();
    level->displayOverride = kDisplayBlock;
    if (info.documentTextColour != -1)
        level->stateFlags |= HTMLayoutElm::kLinkColour;
    LayoutProperties* properties = LayoutProperties::New();
    properties->style = MakeRootBoxStyle(info);
    BoxGeometry geometry;
    geometry.width = info.viewWidth;
    info.rootBox = new BlockBox(nullptr, nullptr, true, &geometry, properties, false, true);
    LayoutProperties::Release(properties);
    level->AppendTo(&stack);
    // Paged: the root box is the first page's content, and the page set becomes the root.
    if (info.paged) {
        ResetPageProperties(level->style);
        info.pageIndex = 0;
        info.pageBox = level->NewPageBox(info, nullptr, info.rootBox, nullptr);
        info.SetPage(1);
    }
    // The root element's box of the old layout.
    if (info.oldRootBox)
        level->oldBox = info.oldRootBox->GetFirstChildBox();
    info.fixedBackground = 0;
    info.fixedBox = 0;
    info.blinking = 0;
    return level;
}

// A later paged run goes on on the last page made.
void ResumePages(HTMLayoutInfo& info, LinkedList& stack)
{
    // The page of the innermost level's box: a table row's next cell may stand on a page
    // before the last.
    const LayoutBox* open = nullptr;
    for (auto* r = static_cast<HTMLayoutElm*>(stack.Last()); r && !open;
         r = static_cast<HTMLayoutElm*>(r->PrevElement()))
        open = r->box;
    while (open && open->GetType() != LayoutBox::KindPage)
        open = open->GetParentBox();
    int count = 0;
    int at = 0;
    for (LayoutBox* c = info.rootBox->GetFirstChildBox(); c; c = c->GetNextBox()) {
        info.pageBox = c;
        ++count;
        if (c == open)
            at = count;
    }
    info.pageIndex = count;
    info.SetPage(at ? at : count);
}

// The child level over the parent's child cursor, taking the parent's line and float state.
HTMLayoutElm* Descend(HTMLayoutElm* parent, const HTMLayoutInfo& info)
{
    if (HTMLayoutElm* child = Child(parent))
        return child;
    HTMLayoutElm* child = HTMLayoutElm::New();
    if (info.paged)
        ResetPageProperties(child->style);
    child->element = parent->childCursor;
    child->TakeParentState(parent);
    child->InsertAfter(parent);
    return child;
}

// After a level's children (none at all included): an element with :after rules gets the
// :after element as its last child, once.
bool TakeAfterElement(HTMLayoutElm* level, const HTMLayoutInfo& info)
{
    const HtmlElement* e = level->element;
    if (!(level->stateFlags & HTMLayoutElm::kHasAfterRules) || !info.pseudo.after || e == info.pseudo.after ||
        e == info.pseudo.before || e == info.pseudo.generatedText)
        return false;
    level->childCursor = info.pseudo.after;
    return true;
}

// The parent of a finished :before goes on with its first real child; the parent of a
// finished :after has no more children (the mark is cleared so that it comes only once).
void LeavePseudoElement(HTMLayoutElm* parent, const HTMLayoutInfo& info)
{
    if (parent->childCursor == info.pseudo.before && info.pseudo.before) {
        // An anonymous level that began with the :before goes on with the real element's first
        // child; while the parser has not given one yet the cursor stays on the :before.
        if (parent->savedCursor == info.pseudo.before) {
            const HtmlElement* real = parent->GetRealElement();
            const HtmlElement* first = real && real != parent->element ? real->FirstChildElement() : nullptr;
            if (!first)
                return;
            parent->savedCursor = first;
        }
        parent->childCursor = nullptr;
    } else if (parent->childCursor == info.pseudo.after && info.pseudo.after) {
        // Under a :first-line level the :after belongs to the real element above it; any
        // other grandparent keeps its own :after for after its children.
        parent->stateFlags &= ~HTMLayoutElm::kHasAfterRules;
        HTMLayoutElm* grandparent = parent->Parent();
        if (grandparent && parent->element == info.pseudo.firstLine)
            grandparent->stateFlags &= ~HTMLayoutElm::kHasAfterRules;
        parent->savedCursor = nullptr;
    }
}

// A level that clears or floats goes below the pending floats it must clear before its boxes
// are made; a BR's clearance line stands for its break.
void ClearBeforeLayingOut(HTMLayoutElm& level, HTMLayoutInfo& info)
{
    const int clear = level.style.clear;
    const int side = level.style.floatValue;
    const bool clears = clear == 11 || clear == 65 || clear == 66;
    const bool floats = side == 65 || side == 66;
    if (level.measuring || level.box || level.laidOut || !level.floatList || level.floatList->Empty())
        return;
    if (clears || floats)
        level.ClearFloats(info, true, false);
}

// The box of the level's element among the children of its parent's old box.
LayoutBox* FindOldBox(const HTMLayoutElm& level)
{
    const HTMLayoutElm* parent = level.Parent();
    const LayoutBox* old = parent ? parent->oldBox : nullptr;
    for (LayoutBox* c = old ? old->GetFirstChildBox() : nullptr; c; c = c->GetNextBox()) {
        if (c->GetHtmlElement() == level.element)
            return c;
    }
    return nullptr;
}

// A table of a fixed width whose new box is as wide as its old box (without margins) takes
// its content from the old layout: the old box's height with the margins, and copies of its
// boxes. Returns the number of boxes copied.
int CopyOldTable(HTMLayoutElm& level, HTMLayoutInfo& info)
{
    LayoutBox* made = level.box;
    const LayoutProperties* p = made ? made->GetLayoutProperties() : nullptr;
    if (!p || made->GetWidth() - p->marginLeft - p->marginRight != level.oldBox->GetWidth())
        return 0;
    made->SetHeight(level.oldBox->GetHeight() + p->marginTop + p->marginBottom);
    level.takenOver = 1;
    return made->CopyChildrenFrom(&info, level.oldBox);
}

void ReleaseLevel(HTMLayoutElm* level)
{
    // A marker that never reached a line belongs to no box tree.
    if (LayoutBox* marker = level->markerBox; marker && !marker->GetParentBox()) {
        LayoutBox::ReleaseSubtreeProperties(marker);
        delete marker;
    }
    level->markerBox = nullptr;
    level->Unlink();
    level->ClearFloatList(false);
    HTMLayoutElm::Release(level);
}

// Boxes of a stopped run get their sizes so far, so that they can be painted.
void FitOpenBoxes(LinkedList& stack, HTMLayoutInfo& info)
{
    for (auto* level = static_cast<HTMLayoutElm*>(stack.Last()); level;
         level = static_cast<HTMLayoutElm*>(level->PrevElement())) {
        HTMLayoutElm* parent = level->Parent();
        if (level->lineBox && !level->lineBox->IsClosed() && (!parent || parent->lineBox != level->lineBox))
            level->lineBox->FitToContent(false, true);
        if (level->box && !level->box->IsClosed() && !level->hidden && (!parent || parent->box != level->box))
            level->box->FitToContent(false, true);
    }
    if (LayoutBox* content = info.ContentRoot(); content && content != info.rootBox)
        content->FitToContent(false, true);
    if (info.rootBox)
        info.rootBox->FitToContent(false, true);
}

// The root box closes; it never becomes narrower than it was, and takes its bounds.
void FinishRootBox(HTMLayoutInfo& info)
{
    LayoutBox* root = info.ContentRoot();
    if (!root)
        return;
    const int width = root->GetWidth();
    // A page's content box keeps its place at the page offsets.
    const int x = root->GetX();
    const int32_t y = root->GetY();
    root->Close();
    if (root != info.rootBox) {
        root->SetX(x);
        root->SetY(y);
    }
    if (root->GetWidth() < width)
        root->SetWidth(width);
    int x0 = 0, x1 = 0;
    int32_t y0 = 0, y1 = 0;
    root->GetRect(&x0, &y0, &x1, &y1);
    if (x1 - root->GetX() > root->GetWidth())
        root->SetWidth(x1 - root->GetX());
    if (y1 - root->GetY() > root->GetHeight())
        root->SetHeight(y1 - root->GetY());
    // Paged: the last page gets its size and its header, and the page set a margin.
    if (info.paged && info.pageBox && info.rootBox != root) {
        if (!info.pageBox->IsClosed())
            info.pageBox->Close();
        // Earlier pages too: a table row that went on over pages may have grown them since.
        for (LayoutBox* page = info.rootBox->GetFirstChildBox(); page; page = page->GetNextBox())
            info.FitPage(page);
        HTMLayoutElm::LayOutPageHeader(info, root);
        LayoutBox* pages = info.rootBox;
        pages->Close();
        pages->SetWidth(pages->GetWidth() + 10);
        pages->SetHeight(pages->GetHeight() + 10);
    }
}

}  // namespace

int LayOutElements(LogicalDocument& document, LinkedList& stack, HTMLayoutInfo& info, RepaintArea* area, int budget)
{
    if (!document.GetRoot())
        return LAYOUT_NO_DOCUMENT;
    auto* level = static_cast<HTMLayoutElm*>(stack.First());
    // A finished layout answers at once: starting again would put a second root box over the
    // first, which nothing would then free.
    if (!level && info.rootBox)
        return LAYOUT_COMPLETE;
    if (!info.pseudo.before)
        info.pseudo = SharedPseudoElements();
    if (!level)
        level = StartRun(document, stack, info);
    else if (info.paged && info.rootBox && !info.pageBox && info.rootBox->GetType() == LayoutBox::KindPageSet)
        ResumePages(info, stack);
    const LogicalDocumentData* data = document.GetData();
    if (data->styleSheetsLoading > 0)
        return LAYOUT_WAIT_FOR_STYLES;
    // Nothing changes the tree while the run goes: the cascade may keep the ancestors' names
    // between the elements it is asked for.
    const CascadeRunScope cascade(info.documentData);
    const HtmlElement* openElement = document.IsParsed() ? nullptr : data->current;
    LayoutBox::SetRepaintArea(info.rootBox ? area : nullptr);
    LayoutBox::SetLineRowHeight(info.device && info.device->IsTextDevice() ? info.device->GetLineHeight() : 0);

    // Levels that leave the stack in the middle of the run are released when it ends.
    LinkedList retired;
    info.retiredLevels = &retired;
    int work = 0;
    int status = LAYOUT_BUDGET_USED;
    bool finished = false;
    while (budget == 0 || work <= budget) {
        if (!level->styleComputed && level->element->HasFlag(HtmlElement::kEndMarker))
            level->RestyleAncestors(info);
        if (!level->styleComputed) {
            level->ComputeStyle(info, nullptr);
            if (info.styleObserver)
                info.styleObserver->StyleComputed(*level, info);
            const int ws = level->style.whiteSpace;
            if (level->element->IsText() && level->atLineStart && ws != kWhiteSpacePre && ws != kWhiteSpacePreLine &&
                level->element->IsWhitespaceText()) {
                level->contentDone = 1;
                level->stopped = 1;
            }
        }
        // display: none makes nothing, and its children are not walked.
        if (!level->contentDone && level->CheckTableStructure(info, openElement)) {
            status = LAYOUT_WAIT_FOR_PARSER;
            break;
        }
        // A level that stays below an anonymous parent just put above it (a shared TR under
        // its anonymous TABLE) waits for that parent: the walk goes on with the outermost one.
        if (!level->contentDone && level->Parent() && !level->Parent()->styleComputed) {
            while (level->Parent() && !level->Parent()->styleComputed)
                level = level->Parent();
            continue;
        }
        if (!level->contentDone) {
            level->ApplyFont(info);
            ClearBeforeLayingOut(*level, info);
            bool reuse = false;
            if (!level->laidOut) {
                // Blocks find their boxes of the old layout; a table may take its content over.
                // (The root level's old box comes with the first run.)
                if (info.oldRootBox && !level->measuring && level->IsBlockLevel() && level->Parent()) {
                    level->oldBox = FindOldBox(*level);
                    const int display = level->style.display;
                    reuse = level->oldBox && level->style.width >= 0 &&
                        (display == kDisplayTable || display == kDisplayInlineTable);
                }
                level->LayOutElement(info);
            }
            if (level->waiting) {
                level->laidOut = 0;
                status = level->element->Type() == HE_IFRAME ? LAYOUT_STOPPED_AT_FRAME : LAYOUT_STOPPED;
                break;
            }
            if (!level->styleComputed)
                continue;
            if (reuse) {
                const int copied = CopyOldTable(*level, info);
                if (budget)
                    work += copied;
            }
            // Atomic content that is done keeps its children to itself (a list's options, a
            // text area's text): they make no levels.
            if (!(level->atomic && level->contentDone && !level->childCursor && !level->showsContent)) {
                if (!level->childCursor && !level->NextChild(openElement)) {
                    status = LAYOUT_WAIT_FOR_PARSER;
                    break;
                }
                if (!level->childCursor && !level->atomic)
                    TakeAfterElement(level, info);
                if (level->childCursor) {
                    level = Descend(level, info);
                    continue;
                }
                if (level->atomic && !level->contentDone && !level->showsContent) {
                    status = LAYOUT_STOPPED;
                    break;
                }
                level->contentDone = 1;
            }
        }

        // Finishing the level.
        if (!level->stopped) {
            level->EndElement(info);
            if (!level->contentDone) {
                if (budget)
                    ++work;
                continue;
            }
        }
        HTMLayoutElm* parent = level->Parent();
        if (parent) {
            if (level->trailingBlankBox && parent->lineBox) {
                parent->trailingBlankBox = level->trailingBlankBox;
                parent->trailingBlankX = level->trailingBlankX;
                parent->blankWidth = level->blankWidth;
            }
            const int display = level->style.display;
            parent->atLineStart = display == kDisplayInline || display == 55 ? level->atLineStart : 1;
            // A compact box waits for the element after it.
            if (display == kDisplayCompact && level->box && level->box->IsOutOfFlow())
                parent->pendingInlineBox = level->box;
            if (!parent->styleComputed) {
                // An anonymous level was put above this one: the walk goes on with the
                // outermost such level, which enters this level's element again.
                HTMLayoutElm* next = parent;
                while (next->Parent() && !next->Parent()->styleComputed)
                    next = next->Parent();
                ReleaseLevel(level);
                level = next;
                if (budget)
                    ++work;
                continue;
            }
            if (!parent->contentDone) {
                // While the parser is behind, the finished child stays as it is and the next
                // run finishes it again from its parent's unchanged cursor. A child that is
                // not at the cursor (a run-in inside the block after it) goes now: the next
                // run would take it for the child at the cursor.
                const HtmlElement* cursor = parent->childCursor;
                LeavePseudoElement(parent, info);
                if (!parent->NextChild(openElement)) {
                    parent->childCursor = cursor;
                    if (cursor != level->element) {
                        ReleaseLevel(level);
                        level = parent;
                    }
                    status = LAYOUT_WAIT_FOR_PARSER;
                    break;
                }
                if (!parent->childCursor && !TakeAfterElement(parent, info))
                    parent->contentDone = 1;
            }
        }
        ReleaseLevel(level);
        level = parent;
        if (budget)
            ++work;
        if (!level) {
            finished = true;
            break;
        }
    }

    if (finished) {
        FinishRootBox(info);
        status = LAYOUT_COMPLETE;
    } else {
        FitOpenBoxes(stack, info);
    }
    LayoutBox::SetRepaintArea(nullptr);
    LayoutBox::SetLineRowHeight(0);
    info.retiredLevels = nullptr;
    while (auto* gone = static_cast<HTMLayoutElm*>(retired.First())) {
        gone->Unlink();
        HTMLayoutElm::Release(gone);
    }
    delete[] info.generatedText;
    info.generatedText = nullptr;
    info.generatedTextCapacity = 0;
    return status;
}

void ReleaseLayoutStack(LinkedList& stack)
{
    while (auto* level = static_cast<HTMLayoutElm*>(stack.Last()))
        ReleaseLevel(level);
}

bool HasLaidOut(const LinkedList& stack, int state, const HtmlElement* element)
{
    if (state == LAYOUT_COMPLETE)
        return true;
    const auto* deepest = static_cast<const HTMLayoutElm*>(stack.Last());
    // The shared elements of generated content stand outside the tree: their real element
    // is the nearest level above them whose element is in the document.
    while (deepest && deepest->element && !deepest->element->Parent() && deepest->Parent())
        deepest = deepest->Parent();
    if (!deepest || !element || !deepest->element)
        return false;
    // An ancestor comes before its descendants in document order.
    return deepest->element == element || element->IsAncestorOf(deepest->element) ||
        element->Precedes(deepest->element);
}
