// layout/engine/element/HTMLayoutElmText.cpp
// Text content into text boxes on lines: words, white-space modes, tab stops, small caps and measuring.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/TextConversion.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/inline/TextTransform.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/StyleDevice.h"
#include "layout/engine/TextRuns.h"
#include "layout/engine/TextWordWidths.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace {

constexpr int kWhiteSpaceNormal = 14;
constexpr int kWhiteSpaceNowrap = 9;
constexpr int kWhiteSpacePre = 17;
constexpr int kWhiteSpacePreWrap = 157;
constexpr int kSmallCaps = 27;
constexpr int kDisplayTableCell = 60;
constexpr int kUnlimited = INT_MAX / 4;

int16_t Clamp16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

bool IsWhite(char c)
{
    return IsAsciiSpace(static_cast<unsigned char>(c));
}

bool RestIsBlank(const char* p)
{
    while (IsWhite(*p))
        ++p;
    return *p == '\0';
}

// The nearest level, from `r` up, whose box is a block box.
const HTMLayoutElm* BlockLevel(const HTMLayoutElm* r)
{
    while (r && !(r->box && r->box->GetType() == LayoutBox::KindBlock))
        r = r->Parent();
    return r;
}

// What one text element's walk keeps between its lines.
struct TextWalk {
    const char* base = nullptr;   // the first character boxes count their start from
    const char* start = nullptr;  // where the walk began (the nowrap restart goes back here)
    const char* p = nullptr;
    int ws = kWhiteSpaceNormal;
    bool pre = false;
    bool preWrap = false;
    bool collapse = true;
    bool useDevice = true;
    bool breakInText = false;  // a break opportunity was seen in this text
    bool madeBox = false;
    bool done = false;
    bool firstWord = true;
    LayoutBox* lastBox = nullptr;
    int lastBreakX = -1;
    int blankWidth = 0;
};

}  // namespace

int HTMLayoutElm::GetNextTabStop(int x, int tabs) const
{
    const HTMLayoutElm* block = BlockLevel(this);
    if (!block)
        return x;
    int top = 0, left = 0, right = 0, bottom = 0;
    block->box->GetInsets(&top, &left, &right, &bottom);
    const int64_t origin = block->box->GetAbsX() + left;
    const int64_t t = 8LL * std::max(block->fontMetrics.maxWidth(), 1);
    const int64_t stop = origin + ((tabs * t + x - origin + 1) / t) * t;
    return static_cast<int>(std::clamp<int64_t>(stop, INT_MIN / 2, INT_MAX / 2));
}

int HTMLayoutElm::GetBlockIndentUnit() const
{
    const HTMLayoutElm* block = BlockLevel(this);
    return block ? 4 * block->fontMetrics.height() : 40;
}

void HTMLayoutElm::AddMeasuredWidth()
{
    const int c = currentWidth;
    const int w = widestItem;
    const bool wraps = style.whiteSpace == kWhiteSpaceNormal || style.whiteSpace == kWhiteSpacePreWrap;
    const HTMLayoutElm* cell = Parent();
    while (cell && cell->style.display != kDisplayTableCell)
        cell = cell->Parent();
    if (c != 0 && wraps && cell && (cell->style.styleFlags[0] & 0x20) && cell->style.width >= 0 &&
        cell->style.width < c + w) {
        // The item starts a new line of the cell.
        currentWidth = Clamp16(std::max(c, w));
        return;
    }
    currentWidth = Clamp16(int64_t(c) + w);
}

void HTMLayoutElm::LayOutContent(HTMLayoutInfo& info)
{
    if (element == info.pseudo.generatedText) {
        if (const char* text = GetGeneratedText(info); text && *text)
            LayOutTextContent(info, text);
        else
            contentDone = 1;
        return;
    }
    if (element->IsText()) {
        LayOutTextContent(info, element->GetText());
        return;
    }
    if (element->Type() == HE_BR) {
        if (measuring) {
            widestItem = std::max(widestItem, currentWidth);
            widestLine = std::max(widestLine, total);
            currentWidth = 0;
            total = 0;
        } else {
            if (!lineBox || lineBox->IsClosed()) {
                NewLine(info, false);
                if (lineBox && !lineBox->IsClosed()) {
                    lineBox->SetHeight(lineHeight);
                    lineBox->SetFlag(LineBox::FlagKeptLine, true);
                }
            }
            CloseLine(info, true);
            atLineStart = 1;
        }
        contentDone = 1;
        return;
    }
    if (IsReplacedImage() || GetEmbeddedKind() != EmbeddedKind::None) {
        LayOutReplacedContent(info);
        return;
    }
    if (IsControlBox()) {
        LayOutFormControl(info);
        return;
    }
    // Other replaced content comes later; for now it makes nothing.
    contentDone = 1;
}

void HTMLayoutElm::LayOutTextContent(HTMLayoutInfo& info, const char* text)
{
    StyleDevice* device = info.device;
    TextWalk walk;
    walk.base = text ? text : "";
    walk.p = walk.base;
    walk.ws = style.whiteSpace;
    walk.pre = walk.ws == kWhiteSpacePre;
    walk.preWrap = walk.ws == kWhiteSpacePreWrap;
    walk.collapse = !walk.pre && !walk.preWrap;
    const bool ownText = element == info.pseudo.generatedText;

    // 1. A text source box: the walk goes on from its first text box.
    if (textSourceBox) {
        LayoutBox* leaf = textSourceBox->GetFirstLeaf(false);
        const char* from = leaf && leaf->GetType() == LayoutBox::KindText ? leaf->GetTextPointer() : nullptr;
        if (from && from >= walk.base && from <= walk.base + strlen(walk.base))
            walk.p = from;
    }
    walk.start = walk.p;
    const size_t remaining = strlen(walk.p);

    // 2. Blank text at the start of a line makes nothing.
    if (atLineStart && !walk.pre && !ownText &&
        IsBlankText(walk.p, static_cast<int>(std::min<size_t>(remaining, INT_MAX)))) {
        if (measuring) {
            widestItem = std::max(widestItem, currentWidth);
            widestLine = std::max(widestLine, total);
            currentWidth = 0;
            total = 0;
        }
        textSourceBox = nullptr;
        contentDone = 1;
        return;
    }

    // 3. The first letter goes into a pseudo element of its own first; the driver comes back.
    if (!RestIsBlank(walk.p) && InsertFirstLetter(info))
        return;
    textSourceBox = nullptr;
    const bool letterText = IsFirstLetterText(info);
    bool skipLetter = !letterText && (stateFlags & kHasFirstLetterRules) && (stateFlags & kFirstLetterSplit);

    int transform = 0;
    bool smallCaps = false;
    int fontSize = 0;
    auto measure = [&](const char* word, int length, bool nbsp, bool startsWord, int wordTransform) {
        if (!device || length <= 0)
            return 0;
        const char* shown = wordTransform ? TransformText(word, length, wordTransform, startsWord) : word;
        return device->GetTextWidth(shown, length, nbsp, walk.collapse);
    };
    // Text boxes copy their record from this one: the element's style and font metrics. After
    // the first line of a block with :first-line rules the text's style was computed again
    // without them: the values and the record are taken anew.
    LayoutProperties* properties = nullptr;
    auto takeStyle = [&] {
        transform = style.textTransform > 0 ? style.textTransform : 0;
        smallCaps = style.fontVariant == kSmallCaps;
        fontSize = style.fontSize;
        walk.blankWidth = device ? device->GetTextWidthRaw(" ", 1) : 0;
        if (measuring)
            return;
        if (properties)
            LayoutProperties::Release(properties);
        properties = LayoutProperties::New();
        // Text computes no visibility of its own: it shows as its parent does.
        HTMLayoutProps values = style;
        if (values.visibility == 0)
            values.visibility = Parent() && Parent()->style.visibility ? Parent()->style.visibility : 260;
        properties->style = MakeBoxStyle(info, values, Parent() ? &Parent()->style : nullptr, false);
        properties->lineHeight = Clamp16(lineHeight);
    };
    takeStyle();

    // 4. The word widths kept with the text, for a text laid out from its start without
    // transform, small caps or first-letter and first-line rules around it.
    bool mayCache = info.wordWidthCache && device && !ownText && element->IsText() && text &&
        text == element->GetText() && walk.p == walk.base && transform == 0 && !smallCaps && !letterText && !skipLetter;
    for (const HTMLayoutElm* r = this; mayCache && r; r = r->Parent()) {
        if (r->stateFlags & (kHasFirstLetterRules | kComputingFirstLetter | kHasFirstLineRules | kComputingFirstLine))
            mayCache = false;
    }
    std::optional<TextWordWidths> cache;
    if (mayCache) {
        cache.emplace(element->GetTextData(), *device, walk.pre, walk.preWrap);
        if (!cache->Ready())
            cache.reset();
    }
    int wordIndex = 0;  // the scanner's words taken from the start of the text

    auto newLine = [&](bool split) {
        if (NewLine(info, split))
            takeStyle();
    };

    bool nowrapRestarted = false;
    LayoutBox* breakLine = nullptr;  // the line a line break of this text opened
    bool capsSplit = false;
    int capsRest = 0;  // characters of a small-caps word still to take
    const char* capsAt = nullptr;

    while (!walk.done) {
        // 5.1 The line and the room on it.
        int available = kUnlimited;
        if (!measuring) {
            if (!lineBox || lineBox->IsClosed()) {
                newLine(false);
                if (stopped || !lineBox)
                    break;
                if (!walk.collapse)
                    lineBox->SetFlag(LineBox::FlagKeptLine, true);
                atLineStart = 1;
            }
            LayoutBox* container = GetLineContainer(info, false);
            if (!container)
                break;
            if (!walk.pre)
                available = container->GetFreeWidth();
            // A new line may have given the text another style, and laying other content out
            // may have left the device on another font.
            if (cache && (transform || smallCaps))
                cache.reset();
            if (cache)
                cache->Check(*device);
        }

        // 5.2 Words.
        int x = 0;
        int breakX = -1;
        const char* runStart = nullptr;
        const char* runEnd = walk.p;
        bool runNbsp = false;
        bool pendingBreak = false;
        int pendingTabs = 0;
        bool runStartsText = walk.p == walk.start;
        const bool runAtLineStart = atLineStart != 0;
        bool lowerCaseRun = false;
        int runTransform = transform;
        capsSplit = false;
        for (;;) {
            if (pendingBreak || pendingTabs || capsSplit)
                break;
            // A full line stops before the next word, unless only white space is left.
            if (breakX >= 0 && x == available && !RestIsBlank(walk.p))
                break;
            const char* save = walk.p;
            const int savedLineStart = atLineStart;
            const int savedWordIndex = wordIndex;
            int length = 0;
            bool nbsp = false;
            bool lineBreakHere = false;
            int tabs = 0;
            const char* word = nullptr;
            if (capsRest > 0) {
                // The rest of a small-caps word split at a change of case.
                word = capsAt;
                length = capsRest;
                capsRest = 0;
                walk.p = word + length;
            } else if (walk.pre) {
                word = ScanTextRun(&walk.p, &length, &lineBreakHere, &tabs, &nbsp);
            } else {
                word = GetNextWord(&walk.p, &length, !atLineStart, walk.preWrap, &nbsp, &lineBreakHere);
            }
            // The first letter went into its pseudo element: the text goes on after it.
            if (skipLetter && length > 0) {
                const int n = GetFirstLetterLength(word, length);
                word += n;
                length -= n;
                skipLetter = false;
                atLineStart = 0;
                ClearFlagsUpward(kHasFirstLetterRules | kFirstLetterSplit);
                if (length == 0 && tabs == 0)
                    continue;
            }
            // The first-letter text is its first letter alone; a line break after the letter
            // goes with the rest of the word.
            bool letterWord = false;
            if (letterText && length > 0) {
                const int n = GetFirstLetterLength(word, length);
                if (n < length) {
                    lineBreakHere = false;
                    tabs = 0;
                    nbsp = false;
                    for (int i = 0; i < n; ++i)
                        nbsp = nbsp || static_cast<unsigned char>(word[i]) == 160;
                }
                length = n;
                letterWord = true;
            }
            if (length == 0 && !lineBreakHere && tabs == 0) {
                // The end of the text.
                walk.done = true;
                break;
            }
            if (runStart && (walk.ws == kWhiteSpaceNormal || walk.ws == kWhiteSpacePreWrap))
                breakX = x;
            if (walk.ws == kWhiteSpaceNormal && length > 0 && IsWhite(word[0]))
                breakX = x;
            // Measuring: the first word of a block's first line carries the block's indent.
            int indent = 0;
            if (measuring && (stateFlags & kFirstLineOfBlock)) {
                for (HTMLayoutElm* r = this; r; r = r->Parent()) {
                    r->stateFlags &= ~kFirstLineOfBlock;
                    if (r->IsBlockLevel()) {
                        const int16_t ti = r->style.textIndent;
                        if (ti > 0)
                            indent = ti;
                        break;
                    }
                }
            }
            // Small caps: a word splits at each change of case.
            int wordTransform = transform;
            if (smallCaps && length > 0 && device) {
                const char* shown = transform ? TransformText(word, length, transform, true) : word;
                int state = 1;
                const int run = GetCaseRunLength(shown, length, &state);
                if (run < length) {
                    capsRest = length - run;
                    capsAt = word + run;
                    walk.p = capsAt;
                    length = run;
                    capsSplit = true;
                }
                if (state == 1) {
                    wordTransform = kTransformUpper;
                    lowerCaseRun = true;
                    if (device->GetFontAttributes()->GetPixelSize() == fontSize && fontSize > 0)
                        device->SetFontSize(static_cast<int>(fontSize * 0.8));
                } else if (fontSize > 0) {
                    device->SetFontSize(fontSize);
                }
                fontMetrics = device->GetFontMetrics();
                runTransform = wordTransform;
            }
            const bool startsNewWord = atLineStart || !walk.firstWord;
            int w = 0;
            if (!cache || !cache->Get(wordIndex, !savedLineStart, &w))
                w = measure(word, length, nbsp, startsNewWord, wordTransform);
            w += indent;
            ++wordIndex;
            atLineStart = (!*walk.p && length > 0 && IsWhite(word[length - 1])) ? 1 : 0;
            if (measuring) {
                widestItem = Clamp16(std::max<int>(widestItem, w));
                if (lineBreakHere || breakX >= 0) {
                    if (lineBreakHere)
                        currentWidth = Clamp16(int64_t(currentWidth) + w);
                    widestItem = std::max(widestItem, currentWidth);
                    currentWidth = lineBreakHere ? 0 : Clamp16(w);
                } else {
                    currentWidth = Clamp16(int64_t(currentWidth) + w);
                }
                if (lineBreakHere) {
                    widestLine = std::max<int32_t>(widestLine, total + w);
                    total = 0;
                }
            }
            if (!measuring && x + w > available && runStart && (breakX >= 0 || trailingBlankBox)) {
                walk.p = save;
                atLineStart = savedLineStart;
                wordIndex = savedWordIndex;
                if (capsSplit) {
                    capsSplit = false;
                    capsRest = 0;
                }
                break;
            }
            if (!measuring && x + w > available && !runStart && (breakX >= 0 || trailingBlankBox) && lineBox &&
                lineBox->GetFirstChildBox()) {
                // Nothing of this text fits after what the line already holds.
                walk.p = save;
                atLineStart = savedLineStart;
                wordIndex = savedWordIndex;
                if (capsSplit) {
                    capsSplit = false;
                    capsRest = 0;
                }
                break;
            }
            x = static_cast<int>(std::min<int64_t>(int64_t(x) + w, kUnlimited));
            if (!runStart) {
                runStart = word;
                runNbsp = nbsp;
            }
            runEnd = word + length;
            pendingBreak = lineBreakHere;
            pendingTabs = tabs;
            walk.firstWord = false;
            if (letterWord) {
                // The rest of the text is laid out by the level the letter was split from.
                walk.p = word + length;
                walk.done = true;
                break;
            }
        }
        if (breakX >= 0)
            walk.breakInText = true;

        // 5.3 Measuring: the run joins the total and the next line starts.
        if (measuring) {
            if (!pendingBreak) {
                total += x;
                widestLine = std::max(widestLine, total);
            }
            if (walk.done)
                break;
            continue;
        }

        // 5.4 Nowrap: once, the text starts again on a new line without the trailing blank.
        if (!nowrapRestarted && trailingBlankBox && !walk.breakInText && walk.ws == kWhiteSpaceNowrap && !walk.done &&
            *walk.p) {
            nowrapRestarted = true;
            newLine(true);
            if (stopped || !lineBox)
                break;
            atLineStart = 1;
            walk.p = walk.start;
            walk.firstWord = true;
            wordIndex = 0;
            continue;
        }

        // 5.5 The box.
        const int runLength = runStart ? static_cast<int>(runEnd - runStart) : 0;
        if (runStart && (runLength >= 1 || pendingTabs)) {
            LayoutBox* container = GetLineContainer(info, false);
            const int ascent = fontMetrics.ascent();
            const int descentPlusOne = fontMetrics.descent() + 1;
            const int fontHeight = ascent + descentPlusOne;
            int halfLeading = (lineHeight - fontHeight) / 2;
            if (lineHeight > fontHeight && (lineHeight - fontHeight) % 2 != 0)
                ++halfLeading;
            properties->fontAscent = Clamp16(ascent);
            properties->fontDescentPlusOne = Clamp16(descentPlusOne);
            properties->fontThirdMetric = 0;
            properties->halfLeading = Clamp16(halfLeading);
            BoxGeometry geometry;
            geometry.width = std::min(x, TextBox::kWidestBox);
            geometry.height = fontHeight;
            geometry.ascent = ascent;
            geometry.descent = descentPlusOne - 1;
            TextBox* made = nullptr;
            if (ownText) {
                // Generated text lives only as long as the run: the box keeps a pooled copy.
                MemoryManager* manager = MemoryManager::Instance();
                const char* copy = manager ? manager->StrNDup(runStart, static_cast<size_t>(runLength)) : nullptr;
                made = new OwnTextBox(container, copy, 0, copy ? runLength : 0, runNbsp, &geometry, properties);
            } else {
                made = new TextBox(const_cast<HtmlElement*>(element), container, static_cast<int>(runStart - walk.base),
                                   runLength, runNbsp, &geometry, properties);
            }
            const int decoration = style.textDecoration & 0xF;
            if (decoration) {
                made->SetTextDecoration(decoration);
                if (decoration & LayoutBox::DecorationBlink)
                    info.blinking = 1;
            }
            if (runTransform)
                made->SetTextTransform(runTransform);
            if (!runStartsText || runAtLineStart)
                made->SetFlag(TextBox::FlagStartsWord, true);
            if (lowerCaseRun)
                made->SetFlag(LayoutBox::FlagReducedFont, true);
            if (walk.collapse)
                made->SetFlag(LayoutBox::FlagCollapse, true);
            made->SetDescentAscent(descentPlusOne - 1, ascent);
            made->SetFlag(LayoutBox::FlagClosed, true);
            if (pendingTabs) {
                const int end = made->GetAbsX() + made->GetWidth();
                const int stop = GetNextTabStop(end, pendingTabs);
                made->SetWidth(std::clamp(made->GetWidth() + stop - end, 0, TextBox::kWidestBox));
            }
            walk.madeBox = true;
            walk.lastBox = made;
            walk.lastBreakX = breakX;
        }

        // 5.6 The end of the text.
        if (walk.done) {
            if (pendingBreak) {
                newLine(false);
                if (lineBox)
                    lineBox->SetFlag(LineBox::FlagKeptLine, true);
            } else if (!runStart && lineBox && lineBox == breakLine && !lineBox->GetFirstChildBox()) {
                // The line after the text's last line break holds nothing: it is not kept, so
                // a preformatted text ending in a line break shows no empty line after it.
                lineBox->SetFlag(LineBox::FlagKeptLine, false);
            }
            break;
        }

        // 5.7 The next line.
        if ((!pendingTabs && !capsSplit) || pendingBreak) {
            const bool split = !walk.breakInText && !walk.madeBox;
            newLine(split);
            if (stopped || !lineBox)
                break;
            atLineStart = walk.preWrap ? 0 : 1;
            if (!walk.collapse || floatClearance >= 0)
                lineBox->SetFlag(LineBox::FlagKeptLine, true);
            if (pendingBreak)
                breakLine = lineBox;
        }
    }

    // 6. A break opportunity left on the last line: its box is where the line may split.
    // (A block laid out again on the next page took the walk's boxes and the line with it.)
    if (!measuring && lineBox && walk.lastBox && walk.lastBreakX >= 0 && walk.lastBox->GetParentBox() &&
        !lineBox->IsClosed()) {
        trailingBlankBox = walk.lastBox;
        trailingBlankX = Clamp16(walk.lastBreakX);
        blankWidth = Clamp16(walk.blankWidth);
    }
    if (smallCaps && device && fontSize > 0) {
        device->SetFontSize(fontSize);
        fontMetrics = device->GetFontMetrics();
    }
    if (properties)
        LayoutProperties::Release(properties);
    if (!stopped) {
        contentDone = 1;
        if (letterText)
            EndFirstLetter(info);
    }
}
