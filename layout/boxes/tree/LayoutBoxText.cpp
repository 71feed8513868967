// layout/boxes/tree/LayoutBoxText.cpp
// The text operations every box answers: text style, blanks, justification, splitting, search and export.
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/style/StyleDevice.h"
#include "layout/properties/LayoutProperties.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The box's own values over what its ancestors gave; a link shows its state's style.
void TakeOwnStyle(const LayoutBox* box, BoxTextStyle* style, const LinkStateView& view)
{
    // A box's own non-zero decoration replaces the inherited one, while the link state's low four
    // bits are added to it: inherited 1, own 2 and state 4 give 6.
    style->decoration = box->GetTextDecoration() ? box->GetTextDecoration() : style->decoration;
    int stateDecoration = 0;
    const BoxStyle* s = box->GetLinkStateStyle(view, &stateDecoration);
    style->decoration |= stateDecoration & 0xF;
    if (s) {
        if (s->FontNumber() != static_cast<int>(BoxStyle::kUnsetFont))
            style->fontNumber = s->FontNumber();
        // The field holds the size plus one, so 13 means 12 pixels, and 0 gives -1, which leaves
        // the inherited size alone.
        if (s->FontSizeField() - 1 >= 0)
            style->pixelSize = s->FontSizeField() - 1;
        // The codes are swapped here, 2 to 1 and 1 to 2; ApplyTextStyle swaps them back for the
        // device, so both mappings must change together.
        if (s->ItalicBits() == 2)
            style->italic = 1;
        else if (s->ItalicBits() == 1)
            style->italic = 2;
        if (s->Weight() != 0)
            style->weightClass = s->Weight();
        // -1 means no colour is set; bit 30 is cleared from a set one before it is handed on.
        if (s->colour != -1)
            style->colour = s->colour & ~(1 << 30);
        if (const BoxExtra* extra = s->Extra()) {
            if (extra->letterSpacing != BoxExtra::kUnsetLetterSpacing)
                style->letterSpacing = extra->letterSpacing;
            if (extra->wordSpacing != FLT_MAX)
                style->wordSpacing = extra->wordSpacing;
        }
    }
    // Works on the size gathered so far, so reduced boxes nested in one chain compound, cut to
    // whole pixels each time: 20 becomes 16, then 12. An unset size is left for ApplyTextStyle,
    // which can ask the device.
    if (box->HasFlag(LayoutBox::FlagReducedFont) && style->pixelSize > 0)
        style->pixelSize = static_cast<int>(style->pixelSize * 0.8);
}

// The boxes from a box up to a stop box or the root, the nearest first. The style of every
// painted box is gathered through such a chain, so the usual depths stay in the array and only
// deeper trees take the heap.
class BoxChain {
public:
    void Push(const LayoutBox* box)
    {
        if (m_count < kInline)
            m_inline[m_count] = box;
        else
            m_deeper.push_back(box);
        ++m_count;
    }
    size_t Size() const { return m_count; }
    // The index must be below Size(), as nothing checks it and unused inline slots are
    // uninitialised. Index 64 is the first entry of m_deeper.
    const LayoutBox* At(size_t i) const { return i < kInline ? m_inline[i] : m_deeper[i - kInline]; }

private:
    static constexpr size_t kInline = 64;
    const LayoutBox* m_inline[kInline];
    std::vector<const LayoutBox*> m_deeper;
    size_t m_count = 0;
};

// An A element without HREF is not a link, so it gets no state style and is not reported by
// GetTextStyle.
bool IsLink(const HtmlElement* e)
{
    return e && e->Type() == HE_A && e->GetAttrText("HREF");
}

// A field of the font word: the state's when it sets it, else the box's.
uint32_t MergeField(uint32_t state, uint32_t own, uint32_t mask, uint32_t unset)
{
    // The field stays at its own bit position, so results for different masks can be joined with
    // OR. With mask 0xF0 and unset 0, state 0x20 over own 0x31 gives 0x20, and state 0 gives 0x30.
    return (state & mask) != unset ? state & mask : own & mask;
}

}  // namespace

// Returns the box's own style, possibly null, unless a link state applies; then it returns a
// merged record in which the state's values win. The decoration pointer must be valid: it is
// zeroed first, so every early return reports no extra decoration.
const BoxStyle* LayoutBox::GetLinkStateStyle(const LinkStateView& view, int* decoration) const
{
    *decoration = 0;
    const BoxStyle* own = GetStyle();
    if (!own || !(own->fontWord & BoxStyle::kHasLinkStates))
        return own;
    const BoxExtra* extra = own->Extra();
    const LinkStateStyles* states = extra ? extra->linkStates : nullptr;
    const HtmlElement* e = GetHtmlElement();
    if (!states || !IsLink(e))
        return own;
    // An unvisited link shows the link state; visited links are told apart on a screen only.
    int chosen = 0;
    if (view.screen && states->StyleOf(2) && e->IsVisitedLink())
        chosen = 2;
    else if (states->StyleOf(1))
        chosen = 1;
    // Tested last so that hover wins over both visited and link, and just for the element under
    // the pointer itself.
    if (states->StyleOf(8) && view.hover && view.hover == e)
        chosen = 8;
    if (!chosen)
        return own;
    const BoxStyle* state = states->StyleOf(chosen);
    *decoration = states->DecorationOf(chosen);

    // These two records are reused by every call that merges, so the result must be read before
    // the next such call and must not be kept or freed. TakeOwnStyle copies the values out at
    // once.
    static BoxStyle merged;
    static BoxStyleMain mergedMain;
    const uint32_t a = state->fontWord;
    const uint32_t b = own->fontWord;
    merged.fontWord = MergeField(a, b, BoxStyle::kFontMask, BoxStyle::kUnsetFont) |
        MergeField(a, b, BoxStyle::kSizeMask, 0) | MergeField(a, b, BoxStyle::kItalicMask, 0) |
        MergeField(a, b, BoxStyle::kWeightMask, 0);
    // The merged record is what a box of that state would carry: no states of its own.
    merged.fontWord |= b & (BoxStyle::kHasHover | BoxStyle::kHoldsUrl);
    merged.colour = state->colour != -1 ? state->colour : own->colour;
    // One record is copied whole, the state's if it has one, and the fills below then replace its
    // null pointers.
    const BoxStyleMain* first = state->main ? state->main : own->main;
    mergedMain = first ? *first : BoxStyleMain();
    auto fill = [](auto* field, auto* fromState, auto* fromOwn) {
        return field ? field : fromState ? fromState : fromOwn;
    };
    mergedMain.background = fill(mergedMain.background, state->Background(), own->Background());
    mergedMain.border = fill(mergedMain.border, state->Border(), own->Border());
    // The extra record is taken as a unit: when the state brings one, letter and word spacing come
    // from it and the box's own are not consulted.
    mergedMain.extra = fill(mergedMain.extra, state->Extra(), own->Extra());
    merged.main = &mergedMain;
    return &merged;
}

// Gathers the style into the caller's record and returns the innermost link on the way, or null.
// Without a stop box just this box is read; a stop box that is not an ancestor lets the walk run
// up to the root.
const HtmlElement* LayoutBox::GetTextStyle(const LayoutBox* stop, BoxTextStyle* style, const LinkStateView* view) const
{
    const LinkStateView screen;
    if (!view)
        view = &screen;
    *style = BoxTextStyle();
    // From the stop box (or the root) down to this box, so that nearer values win.
    BoxChain chain;
    for (const LayoutBox* b = this; b; b = b->GetParentBox()) {
        chain.Push(b);
        if (!stop || b == stop)
            break;
    }
    const HtmlElement* link = nullptr;
    for (size_t i = chain.Size(); i-- > 0;) {
        const LayoutBox* b = chain.At(i);
        TakeOwnStyle(b, style, *view);
        // The walk goes inwards, so a later match overwrites an outer link.
        if (IsLink(b->GetHtmlElement()))
            link = b->GetHtmlElement();
    }
    return link;
}

// Sends the style of the whole chain to the device, outermost box first, so that nearer boxes
// override. Each box starts from a fresh record, so values it leaves unset cause no device call.
// Colour and decoration are not sent from here.
void LayoutBox::ApplyTextStyle(StyleDevice& device) const
{
    BoxChain chain;
    for (const LayoutBox* b = this; b; b = b->GetParentBox())
        chain.Push(b);
    LinkStateView view;
    view.screen = !device.IsPageDevice();
    for (size_t i = chain.Size(); i-- > 0;) {
        const LayoutBox* b = chain.At(i);
        BoxTextStyle s;
        TakeOwnStyle(b, &s, view);
        // A reduced box without a size of its own scales what the device has at that point, which
        // is why its ancestors must be applied first: 20 becomes 16. A size of its own was already
        // reduced in TakeOwnStyle.
        if (b->HasFlag(FlagReducedFont) && s.pixelSize < 0) {
            const int current = device.GetFontAttributes()->GetPixelSize();
            if (current > 0)
                s.pixelSize = static_cast<int>(current * 0.8);
        }
        if (s.pixelSize > 0)
            device.SetFontSize(s.pixelSize);
        if (s.fontNumber != 0xFFFF)
            device.SetFontNumber(s.fontNumber);
        if (s.weightClass != 0)
            device.SetFontWeight(s.weightClass);
        if (s.italic == 1)
            device.SetFontStyle(2);
        else if (s.italic == 2)
            device.SetFontStyle(1);
        if (s.letterSpacing != 32767)
            device.SetLetterSpacing(s.letterSpacing);
        if (s.wordSpacing != FLT_MAX)
            device.SetWordSpacing(s.wordSpacing);
    }
}

bool LayoutBox::EndsWithBlank()
{
    if (IsInlineBox())
        return false;
    LayoutBox* last = GetLastLeaf();
    // The comparison with this keeps a box that is its own last leaf from calling itself without
    // end.
    return last && last != this && last->EndsWithBlank();
}

// Sums over the children, so a box without any counts 0 here. Justify relies on these sums to
// share out the space.
int LayoutBox::CountBlanks() const
{
    int n = 0;
    for (const LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox())
        n += c->CountBlanks();
    return n;
}

// Widens each child by its own blanks and shifts it by the blanks before it. With perBlank 1.5 and
// children holding 2 and 1 blanks, the first grows by 3, and the second moves by 3 and grows by 2.
void LayoutBox::Justify(float perBlank)
{
    if (!IsContainer())
        return;
    int k = 0;
    LayoutBox* last = nullptr;
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        // The shift is computed from the running total rather than by adding rounded steps, so
        // rounding errors do not pile up along the line.
        if (k > 0)
            c->SetX(c->GetX() + static_cast<int>(std::lround(perBlank * k)));
        const int n = c->CountBlanks();
        k += n;
        c->Justify(perBlank);
        if (n)
            c->SetWidth(c->GetWidth() + static_cast<int>(std::lround(perBlank * n)));
        last = c;
    }
    // Rounding can leave the children short of the right edge; the last one takes up the gap. It
    // is not shrunk if it reaches past the edge.
    if (last && last->GetX() + last->GetWidth() < m_width)
        last->SetWidth(m_width - last->GetX());
}

// Splits the tree at the given box, level by level. Null means no split, this box itself means it
// has to move whole, and any other result is a new box holding the part that moves. That new box
// has no parent yet, so the caller must link it.
LayoutBox* LayoutBox::SplitAt(LayoutBox* box, int leftWidth, int rightWidth)
{
    const int type = GetType();
    if (type != KindLine && type != KindWrapper)
        return nullptr;
    // Climbs to the direct child that contains the box; a box outside this subtree, or this box
    // itself, ends in null.
    LayoutBox* holder = box;
    while (holder && holder->GetParentBox() != this)
        holder = holder->GetParentBox();
    if (!holder)
        return nullptr;
    LayoutBox* answer = holder->SplitAt(box, leftWidth, rightWidth);
    const bool first = holder == GetFirstChildBox();
    // If the first child moves whole, nothing would remain here, so the answer is passed up and
    // the level above moves this box instead of leaving an empty one.
    if (answer == holder && first)
        return this;
    if (!answer)
        return nullptr;
    BoxGeometry geometry;
    geometry.width = m_width;
    geometry.height = GetHeight();
    geometry.ascent = GetAscent();
    LayoutBox* tail = nullptr;
    if (type == KindLine) {
        auto* line = new LineBox(nullptr, &geometry);
        line->SetTextDecoration(GetTextDecoration());
        tail = line;
    } else {
        auto* wrapper = new WrapperBox(GetHtmlElement(), nullptr, &geometry, GetLayoutProperties());
        wrapper->SetTextDecoration(GetTextDecoration());
        // The style is handed over directly just when there are no layout properties, which the
        // constructor has otherwise received.
        if (!GetLayoutProperties())
            wrapper->SetStyle(GetStyle());
        tail = wrapper;
    }
    // The part that moves (the holder itself when it cannot split), then every following
    // sibling, each placed after the one before it.
    LayoutBox* next = holder->GetNextBox();
    // The next sibling was fetched before this call because the answer may be the holder itself,
    // whose sibling link is lost on unlinking. The loop below saves its successor for the same
    // reason.
    answer->Unlink();
    answer->Into(tail);
    answer->PlaceAfterPrevious(false);
    while (next) {
        LayoutBox* following = next->GetNextBox();
        next->Unlink();
        next->Into(tail);
        next->PlaceAfterPrevious(false);
        next = following;
    }
    // A closed box keeps fitting its content: the part left here and the part that moved.
    if (answer != holder && holder->IsContainer() && holder->IsClosed())
        holder->FitToContent(true, false);
    // Only the new part is fitted at this level; this box is fitted by the level above, where it
    // is the holder.
    if (IsClosed()) {
        tail->SetFlag(FlagClosed, true);
        tail->FitToContent(true, false);
    }
    return tail;
}

// Returns the first match in document order, so an outer box wins over an inner one of the same
// element. A null element matches no box here, and count is passed on to text boxes alone.
LayoutBox* LayoutBox::FindBoxForElement(const HtmlElement* element, int* count)
{
    // Pre-order over the subtree without recursion; text boxes answer for their characters.
    const TreeNode* end = LastLeaf();
    for (LayoutBox* b = this; b; b = static_cast<LayoutBox*>(b->Next())) {
        if (b->GetType() == KindText) {
            // A text box must not be asked when it is the start of the walk, or this call would
            // repeat itself.
            if (b != this) {
                if (LayoutBox* found = b->FindBoxForElement(element, count))
                    return found;
            }
        } else if (b->GetHtmlElement() == element && element) {
            return b;
        }
        // Tested after the box has been examined, so the last leaf is included and the walk does
        // not run on into what follows the subtree.
        if (b == end)
            break;
    }
    return nullptr;
}

// Writes at most two characters and a terminator, so the buffer needs three free bytes from
// offset. A line break wins over a blank, and a box that is not inline adds just the terminator.
// The result points at the terminator, where the next piece can be written.
char* LayoutBox::AppendText(int offset, char* buffer, int /*first*/, int /*last*/, bool blank, bool lineBreak) const
{
    char* p = buffer + offset;
    if (IsInlineBox()) {
        if (lineBreak) {
            *p++ = '\r';
            *p++ = '\n';
        } else if (blank) {
            *p++ = ' ';
        }
    }
    *p = '\0';
    return p;
}

int LayoutBox::GetTextContent(char* buffer, int size) const
{
    if (!buffer || size < 1)
        return 0;
    // Terminated up front, so a box with no text below it yields an empty string and 0.
    buffer[0] = '\0';
    int used = 0;
    const TreeNode* end = LastLeaf();
    for (const LayoutBox* b = GetFirstChildBox(); b && b != this; b = static_cast<const LayoutBox*>(b->Next())) {
        // Each text box gets the position after the text so far and the space still left, so the
        // total depends on the counts they return.
        if (b->GetType() == KindText)
            used += b->GetTextContent(buffer + used, size - used);
        if (b == end)
            break;
    }
    return used;
}
