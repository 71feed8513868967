// windows/documents/HtmlDocumentSelection.cpp
// The HTML document's text selection (made with the mouse or all at once), its text, and finding a text in its boxes.
#include "windows/documents/HtmlDocument.h"

#include "core/memory/CurrentPoolScope.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/style/OutputStyleDevice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace {

// A null box answers false, so a caller may pass the result of a lookup straight in. The casts to
// TextBox in this file rely on this test having been made first.
bool IsTextBox(const LayoutBox* box)
{
    return box && box->GetType() == LayoutBox::KindText;
}

LayoutBox* NextLeafBox(const LayoutBox* box)
{
    return static_cast<LayoutBox*>(box->NextLeaf());
}

LayoutBox* PrevLeafBox(const LayoutBox* box)
{
    return static_cast<LayoutBox*>(box->PrevLeaf());
}

LayoutBox* FirstLeafBox(const LayoutBox* box)
{
    return static_cast<LayoutBox*>(box->FirstLeaf());
}

LayoutBox* LastLeafBox(const LayoutBox* box)
{
    return static_cast<LayoutBox*>(box->LastLeaf());
}

// The nearest element above the box's that is no inline element (null: none).
const HtmlElement* BlockElementOf(const LayoutBox* box)
{
    // Text straight inside a paragraph and text in an inline element of that paragraph both end at
    // the paragraph's element. SelectedText can therefore compare the returned pointers to learn
    // whether two boxes share a block.
    const HtmlElement* element = box->GetHtmlElement();
    while (element && IsInlineType(element->Type(), false))
        element = element->ParentElement();
    return element;
}

// A BR element lies after a and before b in the element tree.
bool BreakBetween(const HtmlElement* a, const HtmlElement* b)
{
    // The order is tested first because the walk below runs forwards. If b did not lie after a,
    // the walk would run on to the end of the tree and could report a BR that has nothing to do
    // with the two.
    if (!a || !b || !a->Precedes(b))
        return false;
    for (const TreeNode* node = a->Next(); node && node != b; node = node->Next()) {
        if (static_cast<const HtmlElement*>(node)->Type() == HE_BR)
            return true;
    }
    return false;
}

// The box's text is drawn with its white space as blanks (and runs of it as one): the copied
// part of it reads the same.
void NormalizeAppended(const LayoutBox* box, std::string& text, size_t from)
{
    // With the collapse flag a run of white space becomes one blank, so "a \t b" reads "a b".
    // Without it each white character becomes a blank of its own and the length stays the same. A
    // box with neither flag is left as it was appended.
    const bool collapse = box->HasFlag(LayoutBox::FlagCollapse);
    if (!collapse && !static_cast<const TextBox*>(box)->HasWhiteSpaceFlag())
        return;
    // The text is compacted in place: out never overtakes i, so no character is overwritten before
    // it has been read.
    size_t out = from;
    for (size_t i = from; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Code 160 is the no-break space of the Latin single-byte sets; isspace need not report
        // it, so it is tested by its number.
        const bool white = std::isspace(c) != 0 || c == 160;
        // The test out > from keeps the look back inside this box's part. A blank at the end of
        // the text copied earlier does not swallow the first blank of this one.
        if (white && collapse && out > from && text[out - 1] == ' ')
            continue;
        text[out++] = white ? ' ' : static_cast<char>(c);
    }
    text.resize(out);
}

// Appends characters first..last-1 of the text box with the separator before them.
void AppendBoxText(const LayoutBox* box, std::string& text, int first, int last, bool blank, bool lineBreak)
{
    const int length = box->GetTextLength();
    // The range is forced into the box's text, and last can't fall below first. An index beyond
    // the end gives an empty piece and not a negative buffer size.
    first = std::clamp(first, 0, length);
    last = std::clamp(last, first, length);
    const size_t start = text.size();
    // The three extra bytes hold the separator, at most two characters, and a terminating zero.
    std::string buffer(static_cast<size_t>(last - first) + 3, '\0');
    const char* end = box->AppendText(0, buffer.data(), first, last, blank, lineBreak);
    // The separator's length is skipped when normalizing. Otherwise the line break just written
    // would count as white space and turn into a blank.
    const size_t separator = lineBreak ? 2 : blank ? 1 : 0;
    text.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
    NormalizeAppended(box, text, start + separator);
}

}  // namespace

bool HtmlDocument::InSameLine(const LayoutBox* a, const LayoutBox* b)
{
    // Each box climbs until its parent has the block flag or there is no parent. Two boxes are in
    // the same line when they reach the same box, however deeply each is nested in inline boxes.
    const auto lineOf = [](const LayoutBox* box) {
        while (box && box->GetParentBox() && !box->GetParentBox()->HasBlockFlag())
            box = box->GetParentBox();
        return box;
    };
    return a && b && lineOf(a) == lineOf(b);
}

LayoutBox* HtmlDocument::SelectionHit(int x, int y, bool stopAtLine) const
{
    // Takes a point in view coordinates and returns the box that TextPointIn then searches for a
    // text position. Without a better hit the answer is the root, so null means that no document
    // is shown.
    LayoutBox* root = ShownRoot();
    if (!root)
        return nullptr;
    // The sum is made in 64 bits because a point dragged far outside the view plus the scroll
    // offset may leave the int range. Such a point counts as a hit on the root.
    const long long dx = static_cast<long long>(x) + m_scrollX;
    const long long dy = static_cast<long long>(y) + m_scrollY;
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX)
        return root;
    // The hits from the deepest box outwards: the first inline box (or line) wins.
    const LayoutBox* after = nullptr;
    // Each round passes the last hit back as after to get the next one. The bound of 64 ends the
    // search even if the hits should never run out.
    for (int guard = 0; guard < 64; ++guard) {
        LayoutBox* hit =
            root->GetBoxAt(static_cast<int>(dx), static_cast<int32_t>(dy), after, true, m_scrollX, m_scrollY, true);
        if (!hit)
            break;
        // StartSelection passes false for stopAtLine and ExtendSelection true. While dragging, a
        // point beside the words of a line thus stays with that line and is not looked up in the
        // whole page.
        if (hit->IsInlineBox() || (stopAtLine && hit->GetType() == LayoutBox::KindLine))
            return hit;
        after = hit;
    }
    return root;
}

HtmlDocument::SelectionPoint HtmlDocument::TextPointIn(LayoutBox* box, int x, int y) const
{
    // The coordinates are those of the document, with scrolling already added by the callers. A
    // point without a box means that no position was found, and callers test for that.
    SelectionPoint point;
    OutputDevice* device = GetOutputDevice();
    if (!box || !device)
        return point;
    if (!IsTextBox(box) && box->FirstChild()) {
        // A container: the text leaf of the first line that reaches below the point, the last
        // one starting left of it in that line (the first when the point lies left of all).
        LayoutBox* stop = NextLeafBox(box);
        LayoutBox* chosen = nullptr;
        LayoutBox* lastText = nullptr;
        for (LayoutBox* leaf = FirstLeafBox(box); leaf && leaf != stop; leaf = NextLeafBox(leaf)) {
            if (!IsTextBox(leaf) || leaf->HasHiddenAncestor())
                continue;
            lastText = leaf;
            if (!chosen) {
                // The first leaf whose bottom edge lies below y decides the line; later leaves can
                // replace it only within that line. With leaves starting at 10, 50 and 90 and x at
                // 60, the one at 50 is chosen.
                if (leaf->GetAbsY() + leaf->GetHeight() > y)
                    chosen = leaf;
                continue;
            }
            if (!InSameLine(chosen, leaf))
                break;
            if (leaf->GetAbsX() <= x)
                chosen = leaf;
        }
        // The point lies below all text, so the position is the end of the last text. Dragging
        // past the bottom of the page thus selects to its end.
        if (!chosen) {
            if (!lastText)
                return point;
            point.box = lastText;
            point.index = lastText->GetTextLength();
            point.offset = lastText->GetWidth();
            return point;
        }
        box = chosen;
    }
    point.box = box;
    if (!IsTextBox(box)) {
        // An image or another inline leaf: before it or after it.
        const bool after = x >= box->GetAbsX() + box->GetWidth() / 2;
        point.index = after ? box->GetTextLength() : 0;
        point.offset = after ? box->GetWidth() : 0;
        return point;
    }
    OutputStyleDevice styleDevice(*device);
    // Absolute position less own position gives the parent's left edge, because GetTextOffsetAt is
    // handed x relative to the parent. It fills in both the character index and the pixel offset.
    const int parentX = box->GetAbsX() - box->GetX();
    static_cast<const TextBox*>(box)->GetTextOffsetAt(styleDevice, x - parentX, true, &point.index, &point.offset);
    return point;
}

void HtmlDocument::StartSelection(int x, int y)
{
    LayoutBox* root = ShownRoot();
    OutputDevice* device = GetOutputDevice();
    if (!root || !device)
        return;
    // The font is reset before measuring, as in ExtendSelection and FindText, so that the device
    // does not go on from a font set earlier.
    device->ResetFont();
    ClearSelection();
    const CurrentPoolScope scope(m_pool.get());
    m_selectionStart = TextPointIn(SelectionHit(x, y, false), x + m_scrollX, y + m_scrollY);
    // The end stays without a box until the mouse moves. ExtendSelection needs the start set here
    // and does nothing without it.
    m_selectionEnd = SelectionPoint();
    m_startPrecedesEnd = true;
    ClearLinkFocus();
}

void HtmlDocument::ClearLinkFocus()
{
    // The keyboard's link focus gives way to the selection.
    OutputDevice* device = GetOutputDevice();
    // The stored rectangle is in document coordinates and is repainted with a margin of two pixels
    // on each side: edges 10 and 50 become a strip from 8 to 52. This has to come before the flag
    // is cleared below.
    if (m_hasFocusRect && device)
        device->Update(m_focusRect[0] - m_scrollX - 2, m_focusRect[1] - m_scrollY - 2,
                       m_focusRect[2] - m_focusRect[0] + 4, m_focusRect[3] - m_focusRect[1] + 4);
    m_focusedLinkBox = nullptr;
    m_focusFirstLeaf = m_focusLastLeaf = nullptr;
    m_focusedArea = nullptr;
    m_areaOutlineDrawn = false;
    m_hasFocusRect = false;
}

void HtmlDocument::ExtendSelection(int x, int y)
{
    OutputDevice* device = GetOutputDevice();
    if (!ShownRoot() || !m_selectionStart.box || !device)
        return;
    device->ResetFont();
    const CurrentPoolScope scope(m_pool.get());
    const SelectionPoint point = TextPointIn(SelectionHit(x, y, true), x + m_scrollX, y + m_scrollY);
    if (!point.box)
        return;
    // Only the stretch between the previous end and the new one is repainted, since the rest of
    // the selection looks the same. On the first move there is no previous end, so the start takes
    // its place.
    const SelectionPoint old = m_selectionEnd.box ? m_selectionEnd : m_selectionStart;
    m_selectionEnd = point;
    // Box order decides between different boxes, the character index within one box. With equal
    // indexes in one box the flag is false.
    m_startPrecedesEnd = m_selectionStart.box != point.box ? m_selectionStart.box->Precedes(point.box)
                                                           : point.index > m_selectionStart.index;
    RepaintRange(old, m_selectionEnd);
}

void HtmlDocument::ClearSelection()
{
    if (HasSelection()) {
        const SelectionPoint start = m_selectionStart;
        const SelectionPoint end = m_selectionEnd;
        // The points are emptied before the repaint is asked for, so that drawing done during it
        // finds no selection. The copies keep the range that has to be redrawn.
        m_selectionStart = m_selectionEnd = SelectionPoint();
        RepaintRange(start, end);
    }
    m_selectionStart = m_selectionEnd = SelectionPoint();
}

void HtmlDocument::SelectAll()
{
    LayoutBox* root = ShownRoot();
    if (!root)
        return;
    // The old selection and the link focus are cleared even if the document turns out to hold no
    // text.
    ClearSelection();
    ClearLinkFocus();
    m_startPrecedesEnd = true;
    LayoutBox* first = root->GetFirstTextBox();
    LayoutBox* last = root->GetLastTextBox();
    if (!first || !last)
        return;
    m_selectionStart = SelectionPoint {first, 0, 0};
    // The end lies behind the last character, with the box's full width as its pixel offset.
    // Indexes are positions between characters, so the range runs from the start index up to but
    // not including the end index.
    m_selectionEnd = SelectionPoint {last, last->GetTextLength(), last->GetWidth()};
    RepaintRange(m_selectionStart, m_selectionEnd);
}

void HtmlDocument::ForgetSelection()
{
    // Unlike ClearSelection this asks for no repaint and touches no box, so it also works when the
    // boxes the points refer to are gone. The find position is dropped with them, and the next
    // search starts afresh.
    m_selectionStart = m_selectionEnd = SelectionPoint();
    m_findBox = nullptr;
    m_findPosition = 0;
}

void HtmlDocument::RepaintRange(const SelectionPoint& from, const SelectionPoint& to)
{
    OutputDevice* device = GetOutputDevice();
    if (!device || !from.box || !to.box)
        return;
    LayoutBox* first = from.box;
    LayoutBox* last = to.box;
    // The points may come in either order, as the selection can be dragged backwards. The walk
    // below goes forwards and would miss its stop if it began at the later box.
    if (last->Precedes(first))
        std::swap(first, last);
    // The rectangle over the boxes of the lines between the two points, in view coordinates;
    // fixed boxes stand still while the page scrolls.
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    const auto add = [&](const LayoutBox* box) {
        const bool fixed = box->HasFlaggedAncestor();
        const long long x = box->GetAbsX() - (fixed ? 0 : m_scrollX);
        const long long y = box->GetAbsY() - (fixed ? 0 : m_scrollY);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + box->GetWidth());
        bottom = std::max(bottom, y + box->GetHeight());
    };
    LayoutBox* stop = NextLeafBox(last);
    int count = 0;
    for (LayoutBox* box = first; box && box != stop; box = NextLeafBox(box), ++count)
        add(box);
    if (count > 1) {
        // Several lines: they are repainted across the page's width.
        left = std::min(left, 0LL);
        right = std::max(right, static_cast<long long>(m_width));
    }
    // With no extent there is nothing to repaint. This also catches extremes that were never set.
    if (right <= left || bottom <= top)
        return;
    // Half the int range is the limit, so that a position and a size added together still fit into
    // an int.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    device->Update(clamp(left), clamp(top), clamp(right - left), clamp(bottom - top));
}

std::string HtmlDocument::SelectedText() const
{
    std::string text;
    if (!HasSelection())
        return text;
    // The copies are put into document order, and the members keep the direction in which the
    // selection was made.
    SelectionPoint first = m_selectionStart;
    SelectionPoint second = m_selectionEnd;
    if (first.box == second.box) {
        if (second.index < first.index)
            std::swap(first, second);
    } else if (second.box->Precedes(first.box)) {
        std::swap(first, second);
    }
    // The first box gives its text from the start index, up to the end index if the selection ends
    // in the same box, and otherwise up to its own end.
    if (IsTextBox(first.box) && !first.box->HasHiddenAncestor())
        AppendBoxText(first.box, text, first.index, first.box == second.box ? second.index : first.box->GetTextLength(),
                      false, false);
    if (first.box == second.box)
        return text;
    // The separator before a box depends on the text box copied before it. If the selection starts
    // at an image there is none yet, and the first text follows without a separator.
    const LayoutBox* previous = IsTextBox(first.box) ? first.box : nullptr;
    const HtmlElement* previousBlock = previous ? BlockElementOf(previous) : nullptr;
    LayoutBox* stop = NextLeafBox(second.box);
    for (LayoutBox* leaf = NextLeafBox(first.box); leaf && leaf != stop; leaf = NextLeafBox(leaf)) {
        if (!IsTextBox(leaf) || leaf->HasHiddenAncestor() || !leaf->IsVisible())
            continue;
        const HtmlElement* block = BlockElementOf(leaf);
        bool newLine = false;
        bool lineBreak = false;
        if (previous && !InSameLine(previous, leaf)) {
            newLine = true;
            // A change of line inside one paragraph is mere wrapping and becomes a blank. It
            // becomes a line break if the block element changes, the block is a PRE, or a BR lies
            // between the two elements.
            lineBreak = block != previousBlock || (previousBlock && previousBlock->Type() == HE_PRE) ||
                BreakBetween(previous->GetHtmlElement(), leaf->GetHtmlElement());
        }
        // Nothing before the first text: no separator starts the text.
        if (text.empty() && !previous)
            newLine = lineBreak = false;
        AppendBoxText(leaf, text, 0, leaf == second.box ? second.index : leaf->GetTextLength(), newLine, lineBreak);
        previous = leaf;
        previousBlock = block;
    }
    return text;
}

int HtmlDocument::GetSelectedTextLength()
{
    // The text is built in full just to be measured. "abc" gives 13, and 0 means that there is
    // nothing to copy.
    const std::string text = SelectedText();
    // Room for the separators and the terminating zero.
    return text.empty() ? 0 : static_cast<int>(std::min<size_t>(text.size() + 10, INT_MAX));
}

int HtmlDocument::GetSelectedText(char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    buffer[0] = '\0';
    if (!HasSelection())
        return 0;
    const std::string text = SelectedText();
    // One byte is kept for the zero, so a longer text is cut: "hello" with a size of 4 arrives as
    // "hel". The result is 1 in that case too.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 1;
}

bool HtmlDocument::FindText(const char* text, int length, bool forward, bool matchCase, bool wholeWord, bool again,
                            int* x0, int* y0, int* x1, int* y1)
{
    LayoutBox* root = ShownRoot();
    OutputDevice* device = GetOutputDevice();
    if (!root || !device || !text || length <= 0)
        return false;
    const CurrentPoolScope scope(m_pool.get());
    device->ResetFont();
    // Forwards the search starts at position 0 of the first leaf, backwards behind the last
    // character of the last leaf.
    const auto restart = [&] {
        m_findBox = forward ? FirstLeafBox(root) : LastLeafBox(root);
        m_findPosition = forward || !m_findBox ? 0 : m_findBox->GetTextLength();
    };
    bool continuing = again && m_findBox;
    if (!continuing)
        restart();
    else
        m_findPosition += forward ? 1 : -1;
    // There is a second round only for a continued search. A fresh one has already covered the
    // document from its end.
    for (int round = 0; round < 2 && m_findBox; ++round) {
        LayoutBox* box = m_findBox;
        int position = m_findPosition;
        while (box) {
            // The search works box by box, so a match lies within one text box. Boxes under a
            // hidden ancestor are passed over.
            if (IsTextBox(box) && !box->HasHiddenAncestor() &&
                box->FindText(text, length, forward, matchCase, wholeWord, &position)) {
                OutputStyleDevice styleDevice(*device);
                int from = 0, to = 0;
                // The last matched character is position + length - 1: a match of 3 characters at
                // 5 covers 5 to 7.
                if (!static_cast<const TextBox*>(box)->GetRangeX(styleDevice, position, position + length - 1, &from,
                                                                 &to))
                    return false;
                // The place is stored only on success, and the next call with again set goes on
                // from it. The rectangle is given in document coordinates, without scrolling.
                m_findBox = box;
                m_findPosition = position;
                const int absX = box->GetAbsX();
                *x0 = absX + from;
                *x1 = absX + to;
                *y0 = static_cast<int>(box->GetAbsY()) + 1;
                *y1 = *y0 + static_cast<int>(box->GetHeight()) - 2;
                return true;
            }
            box = forward ? NextLeafBox(box) : PrevLeafBox(box);
            // The next box is searched from the end at which the walk enters it: its start going
            // forwards, its text length going backwards.
            position = forward || !box ? 0 : box->GetTextLength();
        }
        if (!continuing)
            break;
        // Past the end (the start, backwards): once more from the other end.
        continuing = false;
        restart();
    }
    return false;
}
