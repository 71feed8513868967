// layout/engine/HTMLayoutInfo.cpp
// The run's generated-text buffer and the texts of counter() and counters().
#include "layout/engine/HTMLayoutInfo.h"

#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"
#include "layout/boxes/block/PageBox.h"
#include "layout/boxes/inline/ListMarkerText.h"
#include "layout/engine/CounterList.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/style/StyleDevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the text of generated counters in a growable buffer and tracks the current page of a
// paged run. AppendCounterText has its argument parsed, gathers values from the given level up
// through its parents, formats them and passes the result to AppendGeneratedText. SetPage moves
// the page box and its index together, then UpdatePageBottom derives the content limit from the
// box it landed on. FitPage works on the page handed to it, which need not be the current one.
constexpr uint32_t kBufferStep = 256;
constexpr size_t kArgumentLimit = 1023;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

struct CounterArgument {
    std::string name;
    std::string separator;
    int style = 99;
};

// "name", "name, style", "name, 'separator'" and "name, 'separator', style"; false for any
// other text.
bool ReadCounterArgument(const char* argument, bool counters, CounterArgument* out)
{
    // Reads at most 1023 characters; a quoted separator cut off by that limit has no closing quote
    // and fails the read.
    const std::string text(argument, strnlen(argument, kArgumentLimit));
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    };
    auto word = [&] {
        const size_t start = at;
        while (at < text.size() && !IsBlank(text[at]) && text[at] != ',')
            ++at;
        return text.substr(start, at - start);
    };
    // The comma is optional: "item disc" reads like "item, disc".
    auto skipComma = [&] {
        skipBlanks();
        if (at < text.size() && text[at] == ',')
            ++at;
        skipBlanks();
    };
    skipBlanks();
    out->name = word();
    if (out->name.empty())
        return false;
    skipComma();
    if (counters) {
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return false;
        const char quote = text[at++];
        const size_t start = at;
        // A quote after a backslash does not end the separator, and the backslash stays in it.
        // Looking back one character is valid because the opening quote was already passed.
        while (at < text.size() && !(text[at] == quote && text[at - 1] != '\\'))
            ++at;
        if (at >= text.size())
            return false;
        out->separator = text.substr(start, at - start);
        ++at;
        skipComma();
    }
    const std::string style = word();
    skipBlanks();
    // Leftover text refuses the whole argument: "item, a b" stops before b.
    if (at != text.size())
        return false;
    const int code = style.empty() ? -1 : GetCssValueCode(style.data(), static_cast<int>(style.size()));
    // An unknown or missing style does not fail the read; it falls back to 99.
    out->style = (code >= 96 && code <= 103) || code == 1 ? code : 99;
    return true;
}

}  // namespace

void HTMLayoutInfo::ClearGeneratedText()
{
    // Only the terminator moves, so the capacity stays for the next content.
    if (generatedText)
        generatedText[0] = '\0';
}

size_t HTMLayoutInfo::GeneratedTextLength() const
{
    return generatedText ? std::strlen(generatedText) : 0;
}

void HTMLayoutInfo::AppendGeneratedText(const char* text, size_t length)
{
    if (!generatedText) {
        generatedText = new char[kBufferStep];
        generatedText[0] = '\0';
        generatedTextCapacity = kBufferStep;
    }
    const size_t used = std::strlen(generatedText);
    if (used + length + 1 > generatedTextCapacity) {
        // With 250 characters used and 10 to add, 261 bytes exceed 256, so the new block has 517.
        const size_t capacity = used + length + 1 + kBufferStep;
        char* larger = new char[capacity];
        std::memcpy(larger, generatedText, used + 1);
        delete[] generatedText;
        generatedText = larger;
        generatedTextCapacity = static_cast<uint32_t>(capacity);
    }
    // The text must not point into the buffer itself, whose old block is already deleted if it had
    // to grow.
    std::memcpy(generatedText + used, text, length);
    generatedText[used + length] = '\0';
}

void HTMLayoutInfo::AppendCounterText(const HTMLayoutElm* record, int kind, const char* argument)
{
    const bool counters = kind == CSS_TOKEN_COUNTERS;
    CounterArgument read;
    if (!record || !argument || !ReadCounterArgument(argument, counters, &read))
        return;
    std::vector<int32_t> values;
    // Levels without the counter are skipped; counter() stops at the nearest value, while
    // counters() goes on to the root.
    for (const HTMLayoutElm* r = record; r; r = r->Parent()) {
        const int32_t value = r->GetCounterValue(read.name);
        if (value == CounterList::kNoCounter)
            continue;
        values.push_back(value);
        if (!counters)
            break;
    }
    // A counter found on no level still gives text, that of a single 0.
    if (values.empty())
        values.push_back(0);
    // From the outermost counter in.
    std::reverse(values.begin(), values.end());
    std::string text;
    // Values found as 2, then 1 further out, are now 1, 2, with the separator only between them.
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += read.separator;
        text += GetListMarkerText(values[i], read.style, nullptr);
    }
    AppendGeneratedText(text.data(), text.size());
}

// ---------------------------------------------------------------------------------------
// Pages

LayoutBox* HTMLayoutInfo::ContentRoot() const
{
    if (paged && pageBox) {
        if (LayoutBox* content = static_cast<const PageBox*>(pageBox)->GetContentBox())
            return content;
    }
    return rootBox;
}

void HTMLayoutInfo::UpdatePageBottom()
{
    // Without a page or content box the previous limit stays.
    auto* page = static_cast<PageBox*>(pageBox);
    LayoutBox* content = page ? page->GetContentBox() : nullptr;
    if (!content)
        return;
    int32_t padding = 0;
    if (const LayoutProperties* p = content->GetLayoutProperties())
        padding = p->paddingBottom;
    // A content top of 40, a page content height of 900 and a padding of 20 give 920. The height
    // comes from the page, not from what the content box has reached so far.
    pageBottom = content->GetAbsY() + page->GetContentHeight() - padding;
}

void HTMLayoutInfo::SetPage(int index)
{
    // Steps are counted from pageIndex, so it has to match pageBox on entry.
    LayoutBox* page = pageBox;
    while (page && pageIndex > index) {
        page = page->GetPrevBox();
        --pageIndex;
    }
    while (page && pageIndex < index) {
        LayoutBox* next = page->GetNextBox();
        if (!next)
            break;
        page = next;
        ++pageIndex;
    }
    pageBox = page;
    // The first run enters with index 0 and a single page: the forward loop finds no next box, and
    // this line numbers that page 1.
    pageIndex = index;
    UpdatePageBottom();
    if (pageBox && device && device->IsPageDevice()) {
        // Equal sides count as portrait. An 800 by 1100 view on a landscape page becomes 1100 by
        // 800, whatever the page's own size.
        const bool viewLandscape = viewWidth > viewHeight;
        const bool pageLandscape = pageBox->GetWidth() > pageBox->GetHeight();
        if (viewLandscape != pageLandscape)
            std::swap(viewWidth, viewHeight);
    }
}

void HTMLayoutInfo::FitPage(LayoutBox* pageIn)
{
    auto* page = static_cast<PageBox*>(pageIn);
    LayoutBox* content = page ? page->GetContentBox() : nullptr;
    if (!content)
        return;
    const int32_t height = page->GetContentHeight();
    // An equal height changes nothing, and clipping passes the box's own width so that only the
    // height is cut.
    if (content->GetHeight() < height)
        content->SetHeight(height);
    else if (content->GetHeight() > height)
        content->ClipToSize(height, content->GetWidth());
}
