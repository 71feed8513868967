// layout/boxes/inline/TextBox.cpp
// Making text boxes, reading, measuring and searching their characters, their blanks, splitting and export.
#include "layout/boxes/inline/TextBox.h"

#include "core/memory/NewInCurrentPool.h"
#include "doc/style/BoxStyle.h"
#include "doc/text/AsciiClasses.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/inline/TextTransform.h"
#include "layout/devices/OutputDevice.h"
#include "layout/style/StyleDevice.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Handles a run of characters described by a start and a length into text that the box reaches
// through GetText. Reading goes through GetText, which applies the start, and ReadableLength,
// which stops at a NUL, so the stored length may exceed what can be read. Measuring first puts the
// box's style on the device, then maps the case if a transform is set, and then asks the device
// for widths. Splitting makes the tail through the virtual SplitOff, copies the text state to it
// and shortens this box last.
bool IsWhite(char c)
{
    return IsAsciiSpace(static_cast<unsigned char>(c));
}

bool IsBlankOrNbsp(char c)
{
    return c == ' ' || static_cast<unsigned char>(c) == 160;
}

// Decides only what may follow a whole word; before the word FindText accepts a space or the start
// of the box.
bool EndsWholeWord(char c)
{
    return c == ' ' || c == '.' || c == ',' || c == '?' || c == '!' || c == ':';
}

bool SameByte(char a, char b, bool matchCase)
{
    if (matchCase)
        return a == b;
    return Latin1Lower(static_cast<unsigned char>(a)) == Latin1Lower(static_cast<unsigned char>(b));
}

}  // namespace

TextBox::TextBox(HtmlElement* element, LayoutBox* parent, int start, int length, bool whiteSpace,
                 const BoxGeometry* geometry, const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties),
      m_length(std::max(length, 0)),
      m_start(std::max(start, 0))
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    PlaceAfterPrevious(false);
}

TextBox::TextBox(LayoutBox* parent, int start, int length, bool whiteSpace, const BoxGeometry* geometry,
                 const LayoutProperties* properties, bool place)
    : InlineBox(nullptr, parent, geometry, properties),
      m_length(std::max(length, 0)),
      m_start(std::max(start, 0))
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    // OwnTextBox passes false and places itself after its text pointer is set, since a virtual
    // call made from this constructor would not yet reach its GetText.
    if (place)
        PlaceAfterPrevious(false);
}

TextBox::TextBox(const TextBox& source) : InlineBox(source), m_length(source.m_length), m_start(source.m_start)
{
}

const char* TextBox::GetText() const
{
    if (!m_element || !m_element->IsText())
        return nullptr;
    const char* text = m_element->GetText();
    if (!text)
        return nullptr;
    // A start past the end of the element's text gives an empty text, never a read beyond it.
    return text + strnlen(text, static_cast<size_t>(m_start));
}

int TextBox::ReadableLength() const
{
    const char* text = GetText();
    if (!text || m_length <= 0)
        return 0;
    return static_cast<int>(strnlen(text, static_cast<size_t>(m_length)));
}

void TextBox::SetTextDecoration(int bits)
{
    m_flags = static_cast<uint16_t>((m_flags & ~FlagDecorationMask) | ((bits & 0xF) << 11));
}

void TextBox::SetTextTransform(int value)
{
    // Two bits hold the value, so 0 to 3 fit and higher bits are dropped.
    m_flags = static_cast<uint16_t>((m_flags & ~FlagTransformMask) | ((value & 3) << 6));
}

bool TextBox::ContainsBlank() const
{
    const char* text = GetText();
    const int n = ReadableLength();
    for (int i = 0; i < n; ++i) {
        if (IsWhite(text[i]))
            return true;
    }
    return false;
}

// ---- measuring

int TextBox::MeasurePrefix(StyleDevice& device, const char* text, int from, int n) const
{
    // An empty range has width 0 without asking the device, which also keeps a null text from
    // being used.
    if (n <= 0)
        return 0;
    return device.GetTextWidth(text + from, n, HasFlag(FlagBit3), HasFlag(FlagCollapse));
}

bool TextBox::GetRangeX(StyleDevice& device, int first, int last, int* x0, int* x1) const
{
    ApplyTextStyle(device);
    const int length = ReadableLength();
    // A last of first - 1 is allowed and means an empty range, giving equal offsets. Both indexes
    // may equal the length; the count below is then cut to what is readable. With length 5, first
    // 3 and last 5 measure 2 characters, not 3.
    if (first > length || last > length || first < 0 || last < first - 1)
        return false;
    const char* text = GetText();
    // The result may lie in a shared buffer that a later transform overwrites, so it is measured
    // at once and not kept.
    if (GetTextTransform())
        text = TransformText(text, length, GetTextTransform(), StartsWord());
    const int start = first < 1 ? 0 : MeasurePrefix(device, text, 0, first);
    *x0 = start;
    *x1 = start + MeasurePrefix(device, text, first, std::min(last - first + 1, length - first));
    return true;
}

void TextBox::GetTextOffsetAt(StyleDevice& device, int x, bool exact, int* index, int* offset) const
{
    ApplyTextStyle(device);
    const int length = ReadableLength();
    if (!exact || x < m_x || m_width <= 0 || length <= 0) {
        *index = 0;
        *offset = 0;
        return;
    }
    if (x >= m_x + m_width) {
        *index = length;
        *offset = m_width;
        return;
    }
    const char* text = GetText();
    if (GetTextTransform())
        text = TransformText(text, length, GetTextTransform(), StartsWord());
    const int r = x - m_x;
    auto w = [&](int n) { return MeasurePrefix(device, text, 0, n); };
    // First guess as if the characters were equally wide: r = 30 in a box 100 wide with 10
    // characters starts at 3. The 64-bit product cannot overflow. As r is below the width here,
    // the guess stays below the length and n + 1 is still a valid boundary.
    int n = static_cast<int>(static_cast<int64_t>(r) * length / m_width);
    n = std::clamp(n, 0, length);
    int wn = w(n);
    int answer = n;
    if (wn > r) {
        while (n > 1 && wn > r) {
            --n;
            wn = w(n);
        }
        // Whichever of n and n + 1 lies nearer; n on a tie.
        const int wNext = w(n + 1);
        answer = std::abs(r - wn) <= std::abs(wNext - r) ? n : n + 1;
    } else if (wn < r) {
        // Steps right until the boundary reaches r, then compares it with the one before. With
        // boundaries at 10 and 20, r = 12 gives the left one, and so does r = 15, because a tie
        // goes left.
        while (n < length && wn < r) {
            ++n;
            wn = w(n);
        }
        const int wPrev = w(n - 1);
        answer = std::abs(r - wPrev) <= std::abs(wn - r) ? n - 1 : n;
    }
    *index = answer;
    *offset = w(answer);
}

int TextBox::CountNonBlanks(int n) const
{
    const char* text = GetText();
    const int length = std::min(ReadableLength(), std::max(n, 0));
    int count = 0;
    for (int i = 0; i < length; ++i)
        count += text[i] != ' ';
    return count;
}

// ---- searching

LayoutBox* TextBox::FindBoxForElement(const HtmlElement* element, int* count)
{
    if (m_element != element)
        return nullptr;
    const char* text = GetText();
    const int length = ReadableLength();
    int i = 0;
    int seen = 0;
    // Counts down characters other than spaces across the boxes of one element. If the count is 5
    // and this box holds "ab c", 3 are used up and the caller goes on to the next box with 2.
    while (i < length && seen < *count) {
        seen += text[i] != ' ';
        ++i;
    }
    if (seen < *count) {
        *count -= seen;
        return nullptr;
    }
    *count = 0;
    // When the count runs out exactly at the end of this box, the answer is null with a count of
    // 0, so the next non-empty box of the element answers itself.
    return i < length ? this : nullptr;
}

bool TextBox::FindText(const char* pattern, int n, bool forward, bool matchCase, bool wholeWord, int* position) const
{
    const char* text = GetText();
    const int length = ReadableLength();
    auto matchesAt = [&](int at) {
        for (int k = 0; k < n; ++k) {
            if (!SameByte(text[at + k], pattern[k], matchCase))
                return false;
        }
        if (!wholeWord)
            return true;
        if (at > 0 && text[at - 1] != ' ')
            return false;
        return at + n == length || EndsWholeWord(text[at + n]);
    };
    // A hit leaves position at the start of the match, so the caller must move it before searching
    // on, or the same match is found again. A miss, including an empty or overlong pattern, resets
    // it to 0 going forward and to the length going backward.
    if (text && pattern && n > 0 && n <= length) {
        if (forward) {
            for (int at = std::max(*position, 0); at <= length - n; ++at) {
                if (matchesAt(at)) {
                    *position = at;
                    return true;
                }
            }
        } else {
            // Starts no later than the last place where the pattern fits: 3 for a pattern of 2 in
            // a text of 5.
            for (int at = std::min(*position, length - n); at >= 0; --at) {
                if (matchesAt(at)) {
                    *position = at;
                    return true;
                }
            }
        }
    }
    *position = forward ? 0 : m_length;
    return false;
}

// ---- blanks

bool TextBox::EndsWithBlank()
{
    const int length = ReadableLength();
    return length > 0 && IsBlankOrNbsp(GetText()[length - 1]);
}

int TextBox::TrimBlank(StyleDevice& device, bool atStart)
{
    const int length = ReadableLength();
    if (length <= 0)
        return 0;
    const char* text = GetText();
    // Only byte 32 is trimmed; a no-break space stays, although EndsWithBlank counts it as a
    // blank.
    if (text[atStart ? 0 : length - 1] != ' ')
        return 0;
    if (atStart)
        ++m_start;
    // Built from the readable length, so a length that ran past a NUL is corrected here too.
    m_length = length - 1;
    // The blank is measured in this box's font; the caller's font state is put back afterwards.
    const StyleDevice::FontState saved = device.SaveFontState();
    ApplyTextStyle(device);
    const int blank = device.GetTextWidthRaw(" ", 1);
    device.RestoreFontState(saved);
    SetWidth(std::max(m_width - blank, 0));
    // The full width of the blank is answered even when the box was narrower and its own width
    // stopped at 0.
    return blank;
}

int TextBox::CountBlanks() const
{
    return CountWordGaps(GetText(), ReadableLength());
}

void TextBox::Justify(float perBlank)
{
    // A style of the box's own whose extra record carries the word spacing.
    BoxStyle* copy = CloneProps(GetStyle() ? GetStyle() : BoxStyle::Default());
    const BoxExtra* old = copy->Extra();
    // The old record is copied, not written to, so its other values carry over and it keeps its
    // own word spacing.
    auto* extra = old ? NewInCurrentPool<BoxExtra>(*old) : NewInCurrentPool<BoxExtra>();
    extra->wordSpacing = perBlank;
    copy->main->extra = extra;
    SetStyle(copy);
}

// ---- splitting

LayoutBox* TextBox::SplitAt(LayoutBox* /*box*/, int leftWidth, int rightWidth)
{
    const char* text = GetText();
    const int length = ReadableLength();
    // Looks for the last white space and has three answers: this box when there is none, null when
    // it is the final character, otherwise the new tail. "ab cd " is therefore not split, despite
    // its inner blank.
    int last = length - 1;
    while (last >= 0 && !IsWhite(text[last]))
        --last;
    if (last < 0)
        return this;
    if (last == length - 1)
        return nullptr;
    BoxGeometry geometry;
    // The tail gets what the left and right parts leave of the width, so this must be worked out
    // before SetWidth changes it below.
    geometry.width = std::clamp(m_width - leftWidth - rightWidth, 0, kWidestBox);
    geometry.height = GetHeight();
    geometry.ascent = GetAscent();
    geometry.descent = GetDescent();
    geometry.fixedWidth = 1;
    geometry.fixedHeight = 1;
    // SplitOff reads the start and length, so it must run before the length is cut. The cast needs
    // every override to return a TextBox.
    auto* tail = static_cast<TextBox*>(SplitOff(last, geometry));
    if (!tail)
        return nullptr;
    CopyTextStateTo(tail);
    // The box keeps what comes before the white space; a run of white space goes with the
    // break, so the kept part never ends in a blank that a later trim would take off twice.
    int keep = last;
    while (keep > 0 && IsWhite(text[keep - 1]))
        --keep;
    // For "ab  cd" the last white space is at 3: the tail takes the 2 characters from 4, and keep
    // goes back from 3 to 2, leaving "ab".
    m_length = keep;
    SetWidth(keep > 0 ? std::clamp(leftWidth, 0, kWidestBox) : 0);
    return tail;
}

LayoutBox* TextBox::SplitOff(int position, const BoxGeometry& geometry)
{
    // The extra 1 skips the white character at position, which belongs to neither part.
    auto* tail = new TextBox(m_element, nullptr, m_start + position + 1, m_length - position - 1, HasFlag(FlagBit3),
                             &geometry, GetLayoutProperties());
    return tail;
}

void TextBox::CopyTextStateTo(TextBox* tail) const
{
    tail->SetTextDecoration(GetTextDecoration());
    tail->SetTextTransform(GetTextTransform());
    // The tail begins right after white space, so capitalizing must apply to its first character.
    tail->SetFlag(FlagStartsWord, true);
    tail->SetFlag(FlagReducedFont, HasFlag(FlagReducedFont));
    tail->SetFlag(FlagCollapse, HasFlag(FlagCollapse));
    tail->SetFlag(FlagClosed, true);
    // Layout properties were already handed to the tail's constructor; without them the style has
    // to be passed on here.
    if (!GetLayoutProperties())
        tail->SetStyle(GetStyle());
}

// ---- export

char* TextBox::AppendText(int offset, char* buffer, int first, int last, bool blank, bool lineBreak) const
{
    // Returns the address of the closing NUL so that calls can be chained. No size is passed: from
    // offset on, the buffer needs room for the text, up to 2 separator bytes and the NUL. Unlike
    // in GetRangeX, last is exclusive.
    char* p = buffer + offset;
    if (lineBreak) {
        *p++ = '\r';
        *p++ = '\n';
    } else if (blank) {
        *p++ = ' ';
    }
    const char* text = GetText();
    const int length = ReadableLength();
    first = std::clamp(first, 0, length);
    last = std::clamp(last, 0, length);
    if (text && last > first) {
        memcpy(p, text + first, static_cast<size_t>(last - first));
        p += last - first;
    }
    *p = '\0';
    return p;
}

int TextBox::GetTextContent(char* buffer, int size) const
{
    if (!buffer || size < 1)
        return 0;
    const char* text = GetText();
    // One byte is reserved for the NUL, so a size of 4 yields at most 3 characters.
    const int n = text ? std::min(ReadableLength(), size - 1) : 0;
    if (n > 0)
        memcpy(buffer, text, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}
