// layout/engine/element/HTMLayoutElmLines.cpp
// Opening and closing the lines of a block, and the markers of list items.
#include "core/containers/LinkedList.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/ListMarkerBox.h"
#include "layout/boxes/inline/ListMarkerText.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/images/DocumentImageList.h"
#include "layout/style/StyleDevice.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace {

constexpr int kListStyleNone = 1;
constexpr int kDisplayCompact = 52;
constexpr int kTextAlignJustify = 64;
constexpr int kTextAlignLeft = 65;
constexpr int kTextAlignRight = 66;
constexpr int kTextAlignCenter = 67;
constexpr int kListStyleOutside = 105;

// Text, images, controls, embedded objects, alternative text, markers and frames.
bool IsContentKind(int kind)
{
    switch (kind) {
    case LayoutBox::KindText:
    case LayoutBox::KindImage:
    case LayoutBox::KindFormControl:
    case LayoutBox::KindEmbed:
    case LayoutBox::KindAltText:
    case LayoutBox::KindListMarker:
    case LayoutBox::KindFrame:
    case LayoutBox::KindBlock:  // an inline table
        return true;
    default:
        return false;
    }
}

bool IsInside(const LayoutBox* box, const LayoutBox* line)
{
    for (const LayoutBox* b = box; b; b = b->GetParentBox()) {
        if (b == line)
            return true;
    }
    return false;
}

int NumberAttr(const HtmlElement* e, const char* name, int fallback)
{
    const char* text = e->GetAttrText(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return fallback;
    return static_cast<int>(std::clamp<long>(value, INT32_MIN + 1, INT32_MAX - 1));
}

}  // namespace

bool HoldsContent(const LayoutBox* line)
{
    for (const TreeNode* n = line->FirstChild(); n && line->IsAncestorOf(n); n = n->Next()) {
        if (IsContentKind(static_cast<const LayoutBox*>(n)->GetType()))
            return true;
    }
    return false;
}

int HTMLayoutElm::CloseLine(HTMLayoutInfo& info, bool forced)
{
    LayoutBox* line = lineBox;
    if (!line)
        return 0;
    const bool empty = !line->HasFlag(LineBox::FlagKeptLine) && !HoldsContent(line);
    // The walk goes up to the record whose block holds the line; it never passes the root
    // record, which owns a line that no record below it owns.
    HTMLayoutElm* owner = nullptr;
    HTMLayoutElm* last = this;
    int result = 0;
    for (HTMLayoutElm *r = this, *next = nullptr; r; r = next) {
        next = r->Parent();
        last = r;
        if (!r->hidden && r->box && r->box->GetType() == LayoutBox::KindBlock && r->lineBox == line) {
            owner = r;
            break;
        }
        if (r->box && r->box != line && IsInside(r->box, line)) {
            // The element goes on in the next line: this part has no right edge.
            if (!empty)
                ClearBoxRightEdge(r->box);
            r->box->Close();
            if (empty)
                r->box = nullptr;
        }
        if (r->trailingBlankBox && IsInside(r->trailingBlankBox, line))
            r->trailingBlankBox = nullptr;
        r->lineBox = nullptr;
        // The first line ends with its content: the walk goes on from the block's level.
        if (!empty && r->element && r->element == info.pseudo.firstLine && r->savedCursor) {
            next = r->EndFirstLine(info);
            result = 1;
            if (!next)
                break;
        }
    }
    if (!owner)
        owner = last;
    if (empty) {
        // Nothing refers to an empty line once its owner forgets it.
        line->Unlink();
        LayoutBox::ReleaseSubtreeProperties(line);
        delete line;
        if (owner->lineBox == line)
            owner->lineBox = nullptr;
        return result;
    }
    CloseLineBox(info, owner, line, forced);
    return result;
}

void HTMLayoutElm::CloseLineBox(HTMLayoutInfo& info, HTMLayoutElm* owner, LayoutBox* line, bool forced)
{
    // A blank at the end of the line takes no room: the boxes around it narrow.
    LayoutBox* leaf = line->GetLastLeaf();
    if (leaf && leaf->GetType() == LayoutBox::KindText && info.device) {
        const int k = leaf->TrimBlank(*info.device, false);
        if (k > 0) {
            for (LayoutBox* b = leaf->GetParentBox(); b && b != line && b->IsClosed(); b = b->GetParentBox())
                b->SetWidth(std::max(b->GetWidth() - k, 0));
        }
    }
    const int w0 = line->GetWidth();
    const int32_t h0 = line->GetHeight();
    line->Close();
    const int u = line->GetWidth();
    if (LayoutBox* next = line->GetNextBox()) {
        // A box placed below the line follows its bottom, unless aligning the line that grew
        // has already moved it there.
        const int32_t h1 = line->GetHeight();
        if (h1 != h0 && next->GetY() >= line->GetY() + h0 && (h1 < h0 || next->GetY() < line->GetY() + h1))
            next->SetY(next->GetY() + h1 - h0);
    }
    int align = owner ? owner->style.textAlign : 0;
    if (forced && align == kTextAlignJustify)
        align = kTextAlignLeft;
    switch (align) {
    case kTextAlignRight:
        line->SetFlag(LayoutBox::FlagRightToLeft, true);
        if (u < w0)
            line->SetX(line->GetX() + w0 - u);
        // On paper and in its preview a right-aligned line keeps its boxes (and theirs) in
        // the reverse order; their places stay.
        if (info.device && (info.device->IsPageDevice() || info.device->IsPrintPreview()))
            LayoutBox::ReverseChildren(line);
        break;
    case kTextAlignCenter:
        if (u < w0)
            line->SetX(line->GetX() + (w0 - u) / 2);
        break;
    case kTextAlignJustify: {
        const int n = line->CountBlanks();
        if (u < w0 && n != 0) {
            int used = u;
            if (line->EndsWithBlank() && info.device) {
                const int blank = info.device->GetTextWidthRaw(" ", 1);
                used -= blank;
                if (LayoutBox* text = line->GetLastTextBox())
                    text->SetWidth(std::max(text->GetWidth() - blank, 0));
            }
            line->SetWidth(w0);
            line->Justify(static_cast<float>(w0 - used) / static_cast<float>(n));
        }
        break;
    }
    default:
        break;
    }
}

int HTMLayoutElm::NewLine(HTMLayoutInfo& info, bool splitAllowed)
{
    int result = 0;
    // 2. A full line splits at the blank its trailing-blank box ends a word with: what
    // follows goes on to the new line.
    LayoutBox* splitLine = nullptr;
    if (splitAllowed && trailingBlankBox && lineBox && !lineBox->IsClosed() && IsInside(trailingBlankBox, lineBox)) {
        LayoutBox* answer = lineBox->SplitAt(trailingBlankBox, trailingBlankX, blankWidth);
        if (answer && answer != lineBox && answer->GetType() == LayoutBox::KindLine)
            splitLine = answer;
    }
    LayoutBox* closedLine = nullptr;
    if (lineBox && !lineBox->IsClosed()) {
        // A line without content is dropped by closing it, unless it is kept.
        if (lineBox->HasFlag(LineBox::FlagKeptLine) || HoldsContent(lineBox))
            closedLine = lineBox;
        result = CloseLine(info, false);
    }
    HTMLayoutElm* block = this;
    while (block && (block->hidden || !block->box || block->box->GetType() != LayoutBox::KindBlock))
        block = block->Parent();
    if (!block) {
        if (splitLine) {
            LayoutBox::ReleaseSubtreeProperties(splitLine);
            delete splitLine;
        }
        return result;
    }
    // A compact element whose content needs a second line is laid out as a block after all.
    if (block->style.display == kDisplayCompact && block->box->IsOutOfFlow() && block->box->GetFirstChildBox()) {
        if (splitLine) {
            LayoutBox::ReleaseSubtreeProperties(splitLine);
            delete splitLine;
        }
        block->ResetToBlock();
        return result;
    }
    // 5. Paged: when the next line would pass the page bottom, the block goes on on the next page.
    if (info.paged && block->box->GetFirstChildBox()) {
        int32_t bottom = 0;
        if (closedLine && closedLine->GetParentBox())
            bottom = closedLine->GetAbsY() + closedLine->GetHeight();
        else
            bottom = block->box->GetAbsY() + block->box->GetNextY();
        if (bottom + block->lineHeight > info.pageBottom) {
            block->BreakPage(info, block->style.page, true, false);
            if (block->stopped || stopped) {
                if (splitLine) {
                    LayoutBox::ReleaseSubtreeProperties(splitLine);
                    delete splitLine;
                }
                return result;
            }
        }
    }
    LayoutBox* container = block->box;
    int width = container->GetFreeWidth();
    int indent = 0;
    int16_t& textIndent = block->style.textIndent;
    if (textIndent != 0 && textIndent != HTMLayoutProps::kUnsetLength && textIndent != HTMLayoutProps::kAuto) {
        if (!container->GetFirstChildBox())
            indent = width < textIndent ? width / 2 : textIndent;
        width -= indent;
        textIndent = 0;
    }
    LayoutBox* line = nullptr;
    if (splitLine) {
        splitLine->SetWidth(std::max(width, 0));
        splitLine->Into(container);
        splitLine->PlaceAfterPrevious(false);
        line = splitLine;
        // The first line's element does not go on into the next line: its part of the split
        // gives its boxes to the line.
        LayoutBox* first = line->GetFirstChildBox();
        if (first && info.pseudo.firstLine && first->GetHtmlElement() == info.pseudo.firstLine) {
            while (LayoutBox* c = first->GetFirstChildBox()) {
                c->Unlink();
                c->InsertBefore(first);
                c->SetX(c->GetX() + first->GetX());
                c->SetY(c->GetY() + first->GetY());
            }
            first->Unlink();
            LayoutBox::ReleaseSubtreeProperties(first);
            delete first;
            // It was as tall as the first line's style made it.
            line->SetHeight(block->lineHeight);
        }
    } else {
        BoxGeometry geometry;
        geometry.width = std::max(width, 0);
        geometry.height = block->lineHeight;
        line = new LineBox(container, &geometry);
    }
    if (block->style.lineHeight == FLT_MAX)
        static_cast<LineBox*>(line)->SetNormalLineHeight(true);
    block->lineBox = line;
    block->trailingBlankBox = nullptr;
    if (indent) {
        int top = 0, left = 0, right = 0, bottom = 0;
        container->GetInsets(&top, &left, &right, &bottom);
        line->SetX(left + indent);
    }
    // 10. Floats beside the line: below them when the room is too narrow, else narrowed.
    if (floatList && !floatList->Empty()) {
        const int32_t y = line->GetAbsY();
        int left = line->GetAbsX();
        int right = left + line->GetWidth();
        FitWidthBesideFloats(y, line->GetHeight(), block->GetBlockIndentUnit(), &left, &right, true, info.pageIndex);
        // Paged: a line that must go below floats reaching past the page bottom goes on on the
        // next page instead, where those floats stand no more.
        if (info.paged && floatClearance >= 0 && floatClearance > y &&
            floatClearance + block->lineHeight > info.pageBottom) {
            line->Unlink();
            block->lineBox = nullptr;
            block->BreakPage(info, block->style.page, true, false);
            if (block->stopped || stopped || !block->box) {
                LayoutBox::ReleaseSubtreeProperties(line);
                delete line;
                return result;
            }
            floatClearance = -1;
            container = block->box;
            line->SetWidth(std::max(container->GetFreeWidth(), 0));
            line->Into(container);
            line->PlaceAfterPrevious(false);
            block->lineBox = line;
        }
        if (floatClearance >= 0 && floatClearance > y) {
            line->SetY(floatClearance - container->GetAbsY());
            line->SetFlag(LineBox::FlagKeptLine, true);
        }
        block->FitBoxBesideFloats(line, 0, info.pageIndex);
    }
    // 8. A compact box before the block hangs in its margin on this line.
    if (pendingInlineBox)
        PlaceCompactBox(info, line);
    if (block->style.textDecoration) {
        line->SetTextDecoration(block->style.textDecoration);
        if (block->style.textDecoration & LayoutBox::DecorationBlink)
            info.blinking = 1;
    }
    // 12. The open boxes of a split line take the room of their new places.
    for (LayoutBox* c = line->GetLastChildBox(); c && !c->IsClosed(); c = c->GetLastChildBox()) {
        LayoutBox* parent = c->GetParentBox();
        c->Unlink();
        c->SetWidth(std::max(parent->GetFreeWidth(), 0));
        c->Into(parent);
        c->PlaceAfterPrevious(false);
    }
    if (block->stateFlags & kMarkerPending)
        block->PlaceListMarker(line, &info);
    // 14. The levels below take the line; an open inline element goes on in it.
    LayoutBox* current = line;
    for (auto* r = static_cast<HTMLayoutElm*>(block->NextElement()); r;
         r = static_cast<HTMLayoutElm*>(r->NextElement())) {
        r->lineBox = line;
        r->trailingBlankBox = nullptr;
        if (!r->box || r->hidden || r->endedEarly || r->box->GetType() != LayoutBox::KindWrapper)
            continue;
        LayoutBox* lastChild = current->GetLastChildBox();
        if (lastChild && lastChild->GetType() == LayoutBox::KindWrapper && !lastChild->IsClosed() &&
            lastChild->GetHtmlElement() == r->element) {
            r->box = lastChild;
        } else {
            r->RebuildBox(info, current);
        }
        current = r->box;
    }
    return result;
}

LayoutBox* HTMLayoutElm::GetLineContainer(HTMLayoutInfo& info, bool open)
{
    auto lookup = [this](bool own) -> LayoutBox* {
        if (own && box)
            return box;
        for (HTMLayoutElm* r = Parent(); r; r = r->Parent()) {
            if (!r->endedEarly && r->box) {
                if (r->box->GetType() == LayoutBox::KindWrapper)
                    return r->box;
                break;
            }
        }
        return lineBox;
    };
    LayoutBox* container = lookup(true);
    if (!open || (container && !container->IsClosed()))
        return container;
    NewLine(info, false);
    if (stopped)
        return nullptr;
    return lookup(false);
}

int HTMLayoutElm::LayOutListMarker(HTMLayoutInfo& /*info*/)
{
    // The marker's x: the item's box and left margin, less the width of a marker outside.
    auto placeAt = [this](int width) {
        int x = box ? box->GetAbsX() : 0;
        if (const LayoutProperties* bp = box ? box->GetLayoutProperties() : nullptr)
            x += bp->marginLeft;
        if (style.listStylePosition == kListStyleOutside)
            x -= width;
        markerX = static_cast<int16_t>(std::clamp(x, -32768, 32767));
    };
    if (markerBox) {
        // An image marker is made before the item's box: its place comes now.
        if (!measuring && box && markerBox->GetType() == LayoutBox::KindImage)
            placeAt(markerBox->GetWidth());
        return markerBox->GetWidth();
    }
    const int type = style.listStyleType;
    if (type == 0 || type == kListStyleNone)
        return 0;
    const int bullet = std::max(3, static_cast<int>(fontMetrics.horizontalAdvance(QLatin1Char('*')) * 0.8));
    int width = 0;
    int32_t number = 0;
    if (type >= ListStyle::kDecimal && type <= ListStyle::kUpperAlpha) {
        HTMLayoutElm* list = Parent();
        while (list && !(list->element && list->element->Type() == HE_OL))
            list = list->Parent();
        if (list && list->listCounter == -1)
            list->listCounter = NumberAttr(list->element, "START", 1);
        const int value = NumberAttr(element, "VALUE", -1);
        if (value >= 0) {
            number = value;
            if (list)
                list->listCounter = value + 1;
        } else if (list) {
            number = list->listCounter;
            if (list->listCounter < INT32_MAX)
                ++list->listCounter;
        } else {
            number = 1;
            for (const TreeNode* n = element->PrevSibling(); n; n = n->PrevSibling()) {
                if (static_cast<const HtmlElement*>(n)->Type() == HE_LI)
                    ++number;
            }
        }
        const std::string text = GetListMarkerText(number, type, ". ");
        width = std::max(0, fontMetrics.horizontalAdvance(QString::fromLatin1(text.data(), int(text.size()))));
    } else {
        width = 3 * bullet;
    }
    if (measuring)
        return width;

    // The marker's font height is ascent + descent + 1.
    const int fontHeight = fontMetrics.ascent() + fontMetrics.descent() + 1;
    BoxGeometry geometry;
    geometry.width = width;
    geometry.height = lineHeight;
    geometry.fixedWidth = 1;
    geometry.fixedHeight = 1;
    geometry.ascent = fontMetrics.ascent() + (lineHeight - fontHeight) / 2;
    geometry.descent = lineHeight - geometry.ascent;
    LayoutProperties* p = LayoutProperties::New();
    markerBox =
        new ListMarkerBox(const_cast<HtmlElement*>(element), nullptr, type, bullet, number, width, &geometry, p);
    LayoutProperties::Release(p);
    stateFlags |= kMarkerPending;
    placeAt(width);
    return width;
}

void HTMLayoutElm::PlaceListMarker(LayoutBox* line, HTMLayoutInfo* info)
{
    auto* images = info ? static_cast<DocumentImageList*>(info->imageList) : nullptr;
    auto registered = [images](LayoutBox* marker) {
        if (images && marker->GetType() == LayoutBox::KindImage)
            images->AddPlacement(marker, nullptr, true);
    };
    HTMLayoutElm* r = this;
    while (r && !r->markerBox) {
        r->stateFlags &= ~kMarkerPending;
        r = r->Parent();
    }
    if (!r)
        return;
    LayoutBox* marker = r->markerBox;
    marker->Into(line);
    marker->PlaceAfterPrevious(false);
    marker->Close();
    if (r->markerX != 0)
        marker->SetX(r->markerX - line->GetAbsX());
    if (marker->GetX() < 0 && -marker->GetX() > marker->GetWidth())
        marker->SetWidth(-marker->GetX());
    registered(marker);
    r->markerBox = nullptr;
    r->stateFlags &= ~kMarkerPending;
    for (HTMLayoutElm* a = r->Parent(); a; a = a->Parent()) {
        if (!(a->stateFlags & kMarkerPending) || !a->markerBox)
            continue;
        LayoutBox* other = a->markerBox;
        other->InsertBefore(line->GetFirstChildBox());
        other->Close();
        other->SetX(a->markerX - line->GetAbsX());
        registered(other);
        a->markerBox = nullptr;
        a->stateFlags &= ~kMarkerPending;
    }
}
