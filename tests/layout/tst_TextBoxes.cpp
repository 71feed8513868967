// tests/layout/tst_TextBoxes.cpp
// Text box operations, the text scanners, case runs, tab stops and measuring mode, as tables of cases.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "core/memory/NewInCurrentPool.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "doc/document/LogicalDocument.h"
#include "doc/style/BoxStyle.h"
#include "doc/style/StyleManager.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/inline/TextTransform.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/TextRuns.h"
#include "layout/properties/LayoutProperties.h"
#include "tests/layout/StyleTestDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using tirel::test::StyleTestDocument;

constexpr int kGlyph = 12;  // every Latin-1 glyph of the fixture font at 20 px

// ---- TransformText

struct TransformCase {
    const char* name;
    std::string text;
    // 0 leaves the text alone, 1 capitalizes, 2 makes upper case and 3 lower case.
    int transform;
    // Whether the first character begins a word. The scanner cannot see what came before the text,
    // so the caller has to say.
    bool startsWord;
    std::string expected;
};

// Latin-1 letters change case by 0x20, as from 0xE9 to 0xC9. The signs 0xF7 and 0xD7 sit among the
// letters but have no case, and 0xDF and 0xFF have no capital in Latin-1, so these must come
// through unchanged.
const TransformCase kTransformCases[] = {
    {"capitalize_without_word_start_keeps_the_first", "a b", 1, false, "a B"},
    {"capitalize_at_a_word_start", "a b", 1, true, "A B"},
    {"capitalize_after_a_no_break_space", "a\xA0z", 1, false, "a\xA0Z"},
    {"upper_maps_latin1_letters", "\xE9t\xE9 \xF7 \xDF\xFF", 2, false, "\xC9T\xC9 \xF7 \xDF\xFF"},
    {"lower_maps_latin1_letters", "\xC0\xDE\xD7X", 3, false, "\xE0\xFE\xD7x"},
    {"no_transform_is_the_text", "MiXed", 0, false, "MiXed"},
};

class TransformTextCases : public testing::TestWithParam<TransformCase> {};

TEST_P(TransformTextCases, GivesTheTransformedCopy)
{
    const TransformCase& c = GetParam();
    const char* out = TransformText(c.text.data(), static_cast<int>(c.text.size()), c.transform, c.startsWord);
    // The result is read by the length of the source, which every transform keeps, and not up to a
    // terminating zero.
    EXPECT_EQ(std::string(out, c.text.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Text, TransformTextCases, testing::ValuesIn(kTransformCases),
                         [](const testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

TEST(TransformText, TextsOf4096CharactersStayUntransformedAndABufferedTextTransformsInPlace)
{
    MemoryManager memory(0, 0);
    // 4096 is the first length that is handed back untouched, as the same pointer, and 4095 the
    // last that is transformed.
    const std::string longText(4096, 'a');
    EXPECT_EQ(TransformText(longText.data(), 4096, 2, false), longText.data());
    const std::string fits(4095, 'a');
    const char* upper = TransformText(fits.data(), 4095, 2, false);
    // A different pointer shows that the source was not written to, which matters because it is
    // compared against again at the end.
    ASSERT_NE(upper, fits.data());
    EXPECT_EQ(std::string(upper, 4095), std::string(4095, 'A'));
    // The buffer's own text as the source: copied forward, it lowers in place.
    const char* lower = TransformText(upper, 4095, 3, false);
    // The same address comes back, so a result is good only until the next call: the upper case
    // text is gone by now. A caller that needs it for longer has to copy it.
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(std::string(lower, 4095), fits);
}

// ---- ScanTextRun

struct RunCase {
    const char* name;
    std::string text;
    std::vector<std::string> runs;  // each run as text|break|tabs
};

// Writes each run as its text, "br" if a line break ended it, and the number of tabs after it, so
// "a\t\tb" reads "a||2;b||0;".
std::string DescribeRuns(const std::string& text)
{
    std::string out;
    const char* p = text.c_str();
    // ScanTextRun moves p past what it has read. The guard ends the loop after 100 runs should p
    // ever stand still, so a fault shows as a wrong text and not as a hang.
    for (int guard = 0; *p && guard < 100; ++guard) {
        int length = 0, tabs = 0;
        bool lineBreak = false, nbsp = false;
        const char* run = ScanTextRun(&p, &length, &lineBreak, &tabs, &nbsp);
        out += std::string(run, static_cast<size_t>(length)) + "|" + (lineBreak ? "br" : "") + "|" +
            std::to_string(tabs) + (nbsp ? "|nbsp" : "") + ";";
    }
    return out;
}

TEST(ScanTextRun, SplitsAtLineBreaksAndTabs)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // CR LF counts as one break, and so does a lone CR or LF. A second LF gives an empty run with
    // a break of its own, which keeps the blank line. A tab at the start likewise gives an empty
    // run that carries the tab count.
    const Case cases[] = {
        {"abc\r\ndef", "abc|br|0;def||0;"},
        {"abc\rdef", "abc|br|0;def||0;"},
        {"abc\n\ndef", "abc|br|0;|br|0;def||0;"},
        {"a\t\tb", "a||2;b||0;"},
        {"\tx", "||1;x||0;"},
        {"a\xA0z", "a\xA0z||0|nbsp;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeRuns(c.text), c.expected) << c.text;
}

// ---- GetNextWord

std::string DescribeWords(const std::string& text, bool breakMode)
{
    std::string out;
    const char* p = text.c_str();
    bool lineStart = true;
    for (int guard = 0; guard < 100; ++guard) {
        int length = 0;
        bool nbsp = false, lineBreak = false;
        // The third argument says whether a blank in front of the word is kept. It is false for
        // the first word alone: a later break does not set lineStart again.
        const char* word = GetNextWord(&p, &length, !lineStart, breakMode, &nbsp, &lineBreak);
        // An empty word without a break is the end of the text. An empty word with a break is not,
        // so the length alone must not end the loop.
        if (length == 0 && !lineBreak)
            break;
        out += lineBreak ? std::string("<br>") : "[" + std::string(word, static_cast<size_t>(length)) + "]";
        lineStart = false;
    }
    return out;
}

TEST(GetNextWord, CollapsesBlanksOrKeepsThemInBreakMode)
{
    struct Case {
        const char* name;
        const char* text;
        bool breakMode;
        const char* expected;
    };
    // Of several blanks the last one stays, as part of the next word: "one \n" ends in a word that
    // is just the LF. Break mode keeps them all and reports line ends apart from words. The
    // literals with \xA0 are cut in two because a b or c right after it would be read as more hex
    // digits.
    const Case cases[] = {
        {"two blanks count once", "one  two", false, "[one][ two]"},
        {"leading white space at line start is skipped", " \t one", false, "[one]"},
        {"a trailing blank is one blank", "one \n", false, "[one][\n]"},
        {"vertical tab and form feed are white space", "a\vb\fc", false, "[a][\vb][\fc]"},
        {"no break space belongs to the word",
         "a\xA0"
         "b c",
         false,
         "[a\xA0"
         "b][ c]"},
        {"break mode keeps the blanks", "one  two", true, "[one][  two]"},
        {"break mode breaks at LF", "one\ntwo", true, "[one]<br>[two]"},
        {"CR LF is one break", "one\r\ntwo", true, "[one]<br>[two]"},
        {"blanks before a break are a word", "one  \ntwo", true, "[one][  ]<br>[two]"},
        {"vertical tab breaks", "a\vb", true, "[a]<br>[b]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeWords(c.text, c.breakMode), c.expected) << c.name;
}

TEST(GetNextWord, ANoBreakSpaceIsReported)
{
    // Read as at a line start, where ordinary white space would be skipped. The no-break space is
    // not: it counts with the x, and the word ends at the plain blank with length 2.
    const char* p = "\xA0x y";
    int length = 0;
    bool nbsp = false, lineBreak = false;
    GetNextWord(&p, &length, false, false, &nbsp, &lineBreak);
    EXPECT_TRUE(nbsp);
    EXPECT_EQ(length, 2);
}

// ---- GetCaseRunLength

TEST(GetCaseRunLength, TheLeadingRunOfOneCase)
{
    struct Case {
        const char* word;
        int length;
        // 2 for a run of capitals, 1 for a run of anything else.
        int state;
    };
    // "ABc" gives the two capitals, and the caller goes on from the c. Digits run together with
    // small letters, so "12ab" is one run of 4. 0xDF counts as a small letter, and its literal is
    // cut because the A would be taken as a hex digit.
    const Case cases[] = {
        {"Hello", 1, 2},
        {"hello", 5, 1},
        {"ABc", 2, 2},
        {"12ab", 4, 1},
        {"\xC9t\xE9", 1, 2},
        {"\xDF"
         "A",
         1, 1},
    };
    for (const Case& c : cases) {
        int state = 0;
        EXPECT_EQ(GetCaseRunLength(c.word, static_cast<int>(strlen(c.word)), &state), c.length) << c.word;
        EXPECT_EQ(state, c.state) << c.word;
    }
    // The case changes after 4000 letters, yet the whole 4200 come back as one run: a word this
    // long is not divided by case.
    const std::string longWord = std::string(4000, 'a') + std::string(200, 'B');
    int state = 0;
    EXPECT_EQ(GetCaseRunLength(longWord.data(), static_cast<int>(longWord.size()), &state), 4200);
}

// ---- GetFirstLetterLength

TEST(GetFirstLetterLength, TheLetterWithItsQuoteAndTheBlankBeforeIt)
{
    struct Case {
        const char* word;
        int length;
    };
    const Case cases[] = {
        {"Hello", 1},    {"A", 1}, {" cat", 2},  // the kept blank goes with the letter
        {"\"Quoted", 2},                         // a quotation mark and its letter
        {"\"", 1},                               // a lone quotation mark is the whole word
        {"\t\n x", 4},                           // white space in front of a preformatted letter
        {"   ", 3},                              // only white space: all of it, never more
        {"\xA0x", 1},                            // the no-break space is a letter
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFirstLetterLength(c.word, static_cast<int>(strlen(c.word))), c.length) << '"' << c.word << '"';
    // A null word gives 0 even with a positive length.
    EXPECT_EQ(GetFirstLetterLength(nullptr, 3), 0);
    // The length given bounds the scan, not the terminating zero.
    EXPECT_EQ(GetFirstLetterLength("\"Q", 1), 1);
}

// ---- Text boxes over the fixture font

class TextBoxes : public testing::Test {
protected:
    // Sets up a line of 400 pixels without a parent, and a font at a size where one character is
    // kGlyph wide. The pixel numbers in the tests rest on that font and size.
    TextBoxes()
    {
        // What the tests allocate in the current pool comes from the fixture's own pool. The
        // previous one is kept so that the destructor can put it back.
        m_previousPool = MemoryManager::Instance()->SetCurrentPool(&m_pool);
        FontStyleDevice& device = m_page.Device();
        device.SetFontNumber(StyleManager::Instance()->GetFontNumber("Nimbus Mono PS [urw]"));
        device.SetFontSize(20);
        BoxGeometry g;
        g.width = 400;
        g.height = 27;
        m_line = new LineBox(nullptr, &g);
    }
    ~TextBoxes() override
    {
        // The properties held by the boxes are released first, while the boxes can still be
        // walked. Deleting the line then takes the boxes on it along, which is why the tests do
        // not delete what Box() returns.
        LayoutBox::ReleaseSubtreeProperties(m_line);
        delete m_line;
        // The pool is a member and goes away after this body, so the manager must stop pointing to
        // it here.
        MemoryManager::Instance()->SetCurrentPool(m_previousPool);
    }

    // A box over its own copy of the text, as wide as the text.
    TextBox* Box(const char* text, int x = 0)
    {
        const int n = static_cast<int>(strlen(text));
        // Adding at the end of a deque leaves the other strings where they are. In a vector they
        // could move, and the text pointers of earlier boxes would dangle.
        m_texts.emplace_back(text);
        BoxGeometry g;
        g.width = n * kGlyph;
        g.height = 27;
        // The line is given as the parent, so the box becomes its last child. Tests that look at
        // the whole line count on boxes standing in the order they were made.
        auto* box = new OwnTextBox(m_line, m_texts.back().c_str(), 0, n, false, &g, nullptr);
        box->SetFlag(LayoutBox::FlagClosed, true);
        if (x)
            box->SetX(x);
        return box;
    }
    StyleDevice& Device() { return m_page.Device(); }
    // The first text element of the parsed page that is not blank.
    HtmlElement* FirstText(const std::string& html)
    {
        LogicalDocument& document = m_page.Parse(html);
        // Goes through the whole tree in document order. The cast relies on the nodes of a parsed
        // page being HtmlElement objects.
        for (TreeNode* n = document.GetRoot(); n; n = n->Next()) {
            auto* e = static_cast<HtmlElement*>(n);
            if (e->IsText() && !e->IsWhitespaceText())
                return e;
        }
        // Null when the page has no such text, so callers check it before use.
        return nullptr;
    }

    StyleTestDocument m_page;
    MemoryPool m_pool;
    MemoryPool* m_previousPool = nullptr;
    LineBox* m_line = nullptr;
    std::deque<std::string> m_texts;  // stable addresses: boxes keep pointers into them
};

// The last index is inclusive: 2 to 4 is three characters, from 24 to 60. An index equal to the
// length, 11, is still valid and gives an empty range at the right edge of 132, while 12 is
// refused.
TEST_F(TextBoxes, RangeOffsetsAreCharacterCountsTimesTheGlyph)
{
    TextBox* box = Box("hello world");
    struct Case {
        int first, last;
        bool ok;
        int x0, x1;
    };
    const Case cases[] = {
        {0, 0, true, 0, 12},      {2, 4, true, 24, 60},  {0, 10, true, 0, 132},
        {11, 11, true, 132, 132}, {12, 12, false, 0, 0},
    };
    for (const Case& c : cases) {
        int x0 = -1, x1 = -1;
        EXPECT_EQ(box->GetRangeX(Device(), c.first, c.last, &x0, &x1), c.ok) << c.first << "," << c.last;
        // On a refusal only the return value is specified here, so the two offsets are left
        // unchecked.
        if (c.ok) {
            EXPECT_EQ(x0, c.x0) << c.first;
            EXPECT_EQ(x1, c.x1) << c.last;
        }
    }
}

TEST_F(TextBoxes, TextOffsetsFindTheNearestBoundaryWithTiesToTheLeft)
{
    // The box stands at 10 on the line. The position passed in is counted from the line, but the
    // offset that comes back is counted from the box.
    TextBox* box = Box("hello world", 10);
    struct Case {
        const char* name;
        int x;
        bool exact;
        int index, offset;
    };
    // Position 28 is 18 into the box, halfway between 12 and 24, and the tie goes left to index 1.
    // At 20 into the box the boundary at 24 is nearer, which gives index 2. Positions beyond
    // either end stop at that end, and without exact the answer is 0 whatever the position.
    const Case cases[] = {
        {"not exact", 40, false, 0, 0},
        {"left of the box", 5, true, 0, 0},
        {"right of the box", 10 + 200, true, 11, 132},
        {"on a boundary", 10 + 24, true, 2, 24},
        {"tie between one and two", 10 + 18, true, 1, 12},
        {"nearer the right", 10 + 20, true, 2, 24},
        {"nearer the left", 10 + 15, true, 1, 12},
        {"tie near the end", 10 + 126, true, 10, 120},
    };
    for (const Case& c : cases) {
        int index = -1, offset = -1;
        box->GetTextOffsetAt(Device(), c.x, c.exact, &index, &offset);
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(offset, c.offset) << c.name;
    }
}

TEST_F(TextBoxes, FindTextMatchesWholeWordsCaseAndDirection)
{
    struct Case {
        const char* name;
        const char* text;
        const char* pattern;
        bool forward, matchCase, wholeWord;
        // Where the search starts. A start past the end, such as 99 in a text of 5, is allowed
        // when searching backward.
        int from;
        bool found;
        int position;
    };
    // A failed search writes the position as well: 0 when going forward, the text's length when
    // going backward. The comma, the full stop, the blank and the ends of the text all bound a
    // whole word.
    const Case cases[] = {
        {"whole word before a comma", "ab, cd", "ab", true, true, true, 0, true, 0},
        {"whole word inside a longer word", "abc", "ab", true, true, true, 0, false, 0},
        {"whole word after a blank", "x ab.", "ab", true, true, true, 0, true, 2},
        {"case-insensitive", "xAB", "ab", true, false, false, 0, true, 1},
        {"case matters", "xAB", "ab", true, true, false, 0, false, 0},
        {"backward from the end", "ab ab", "ab", false, true, false, 99, true, 3},
        {"backward none gives the length", "xyz", "ab", false, true, false, 5, false, 3},
        {"forward from a later position", "ab ab", "ab", true, true, false, 1, true, 3},
    };
    for (const Case& c : cases) {
        TextBox* box = Box(c.text);
        // One variable serves as start and result, so it is set anew for each case.
        int position = c.from;
        EXPECT_EQ(box->FindText(c.pattern, static_cast<int>(strlen(c.pattern)), c.forward, c.matchCase, c.wholeWord,
                                &position),
                  c.found)
            << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
}

TEST_F(TextBoxes, BlanksAreCountedTrimmedAndRecognised)
{
    struct Case {
        const char* text;
        int blanks;
        bool endsWithBlank;
        int trimmed;  // width a trim at the end takes
    };
    // Blanks count as the gaps between words: two in a row are one gap, and blanks at either end
    // are none, so "one two " gives 1. A no-break space ends the text as a blank does, but it is
    // neither counted nor trimmed.
    const Case cases[] = {
        {"one two three", 2, false, 0}, {"one two ", 1, true, 12}, {"a  b", 1, false, 0}, {" a", 0, false, 0},
        {"ab\xA0", 0, true, 0},         {"", 0, false, 0},
    };
    for (const Case& c : cases) {
        TextBox* box = Box(c.text);
        // Taken before the trim, which narrows the box by what it returns. The other two questions
        // are also asked first, as trimming changes the text they look at.
        const int width = box->GetWidth();
        EXPECT_EQ(box->CountBlanks(), c.blanks) << c.text;
        EXPECT_EQ(box->EndsWithBlank(), c.endsWithBlank) << c.text;
        EXPECT_EQ(box->TrimBlank(Device(), false), c.trimmed) << c.text;
        EXPECT_EQ(box->GetWidth(), width - c.trimmed) << c.text;
    }
    TextBox* leading = Box(" x");
    // With true the trim takes the blank at the start: the box's text then begins one character
    // later and is one shorter.
    EXPECT_EQ(leading->TrimBlank(Device(), true), kGlyph);
    EXPECT_EQ(std::string(leading->GetText(), static_cast<size_t>(leading->GetTextLength())), "x");
}

TEST_F(TextBoxes, SplittingKeepsWhatPrecedesTheLastBlank)
{
    TextBox* unsplittable = Box("abc");
    // Without a blank there is no place to split, and the box itself comes back. Callers must tell
    // this apart from a new box.
    EXPECT_EQ(unsplittable->SplitAt(unsplittable, 36, 0), unsplittable);
    TextBox* blankLast = Box("abc ");
    // The only blank is the last character, so nothing is left for a second box and the answer is
    // null.
    EXPECT_EQ(blankLast->SplitAt(blankLast, 36, 12), nullptr);

    TextBox* box = Box("ab cd ef");
    // Eight characters are 96 wide. The first 60 hold "ab cd", the next 12 are the blank that is
    // dropped, and the tail gets the remaining 24 for "ef".
    LayoutBox* tail = box->SplitAt(box, 60, 12);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(std::string(tail->GetTextPointer(), static_cast<size_t>(tail->GetTextLength())), "ef");
    EXPECT_EQ(tail->GetWidth(), 96 - 60 - 12);
    EXPECT_EQ(std::string(box->GetText(), static_cast<size_t>(box->GetTextLength())), "ab cd");
    EXPECT_EQ(box->GetWidth(), 60);
    // The tail belongs to the caller, so the fixture's line does not free it.
    delete tail;
}

TEST_F(TextBoxes, ALineSplitsAtAnInnerBoxAndTakesWhatFollows)
{
    TextBox* first = Box("aa bb");
    TextBox* second = Box("cc", 60);
    // The cut falls 24 + 12 = 36 into the line. What stood behind it moves left by that much, so
    // "bb" begins the new line and the box at 60 ends up at 24.
    LayoutBox* tail = m_line->SplitAt(first, 24, 12);
    ASSERT_NE(tail, nullptr);
    ASSERT_EQ(tail->GetType(), LayoutBox::KindLine);
    ASSERT_NE(tail->GetFirstChildBox(), nullptr);
    EXPECT_EQ(std::string(tail->GetFirstChildBox()->GetTextPointer(), 2), "bb");
    EXPECT_EQ(tail->GetLastChildBox(), second);
    EXPECT_EQ(second->GetX(), 24);
    EXPECT_EQ(m_line->GetLastChildBox(), first);
    // The new line is separate from the fixture's line and owns the boxes it took, so it is
    // released and deleted here in the same order as in the destructor.
    LayoutBox::ReleaseSubtreeProperties(tail);
    delete tail;
}

TEST_F(TextBoxes, ExportAppendsSeparatorsAndCharacters)
{
    TextBox* box = Box("hello");
    char buffer[32] = "xy";
    // Writes from offset 2: a blank as separator, then the characters from 1 up to but not
    // including 4. The returned pointer is the new end, 2 + 1 + 3 = 6, where the next call can go
    // on.
    char* end = box->AppendText(2, buffer, 1, 4, true, false);
    EXPECT_STREQ(buffer, "xy ell");
    EXPECT_EQ(end, buffer + 6);
    // An empty range adds no characters, and the last flag puts CR LF behind it.
    end = box->AppendText(6, buffer, 0, 0, false, true);
    EXPECT_STREQ(buffer, "xy ell\r\n");
    char one[1] = {'z'};
    // The size includes the terminating zero. With room for one byte nothing but the zero fits,
    // and with three it is two characters. The count returned leaves the zero out.
    EXPECT_EQ(box->GetTextContent(one, 1), 0);
    EXPECT_EQ(one[0], '\0');
    char three[3];
    EXPECT_EQ(box->GetTextContent(three, 3), 2);
    EXPECT_STREQ(three, "he");
    Box(" world");
    char all[32];
    // The line joins the text of its boxes without adding anything between them: 5 and 6
    // characters make 11.
    EXPECT_EQ(m_line->GetTextContent(all, sizeof all), 11);
    EXPECT_STREQ(all, "hello world");
}

TEST_F(TextBoxes, JustifyWidensTheGapsAndMovesLaterBoxes)
{
    TextBox* first = Box("a b");
    TextBox* second = Box(" c", 36);
    m_line->SetWidth(100);
    // Each gap grows by 4. "a b" has one, so it goes from 36 to 40 wide and the box behind it
    // shifts by the same 4.
    m_line->Justify(4.0f);
    EXPECT_EQ(first->GetWidth(), 36 + 4);
    EXPECT_EQ(second->GetX(), 36 + 4);
    // The last box reaches the line's end.
    EXPECT_EQ(second->GetX() + second->GetWidth(), 100);
    // The extra spacing is kept in the box's style, so each link on the way there has to exist
    // before it is read.
    ASSERT_NE(first->GetStyle(), nullptr);
    ASSERT_NE(first->GetStyle()->Extra(), nullptr);
    EXPECT_FLOAT_EQ(first->GetStyle()->Extra()->wordSpacing, 4.0f);
}

// ---- Boxes of a parsed element

class ElementTextBoxes : public TextBoxes {};

// The count goes in as the number of non-blank characters to pass over and comes out as what is
// left of it. The box has three, so 2 is found inside it, 3 leaves 0 and 5 leaves 2, which a
// search can carry on to the next box.
TEST_F(ElementTextBoxes, FindBoxForElementCountsCharactersOtherThanBlanks)
{
    HtmlElement* text = FirstText("<p>a b c</p>");
    ASSERT_NE(text, nullptr);
    BoxGeometry g;
    g.width = 60;
    auto* box = new TextBox(text, m_line, 0, 5, false, &g, nullptr);
    struct Case {
        int count;
        bool found;
        int left;
    };
    const Case cases[] = {{2, true, 0}, {3, false, 0}, {5, false, 2}, {0, true, 0}};
    for (const Case& c : cases) {
        int count = c.count;
        EXPECT_EQ(box->FindBoxForElement(text, &count) == box, c.found) << c.count;
        EXPECT_EQ(count, c.left) << c.count;
    }
    int count = 1;
    // A box of another element does not touch the count.
    EXPECT_EQ(box->FindBoxForElement(nullptr, &count), nullptr);
    EXPECT_EQ(count, 1);
    // The first four characters are "a b ", of which two are not blank.
    EXPECT_EQ(box->CountNonBlanks(4), 2);
    count = 2;
    // The line hands the search on to its children and answers with the box, not with itself.
    EXPECT_EQ(m_line->FindBoxForElement(text, &count), box);
}

// ---- Records: tab stops and measuring mode

class MeasuringRecords : public TextBoxes {
protected:
    MeasuringRecords() { m_stack.Clear(); }
    ~MeasuringRecords() override
    {
        // Takes care of records that a test left on the stack, also when a failed assertion ended
        // it early. A record is unlinked before its release, otherwise the list would still lead
        // to it on the next turn.
        while (auto* r = static_cast<HTMLayoutElm*>(m_stack.Last())) {
            r->Unlink();
            HTMLayoutElm::Release(r);
        }
    }
    HTMLayoutElm* Push()
    {
        HTMLayoutElm* r = HTMLayoutElm::New();
        // The new record goes to the end of the list, so those pushed earlier are the ones around
        // it.
        r->AppendTo(&m_stack);
        return r;
    }
    LinkedList m_stack;
};

TEST_F(MeasuringRecords, AWidthCellStartsANewLineForAnItemThatDoesNotFit)
{
    struct Case {
        const char* name;
        bool widthAttribute;
        int cellWidth;
        int whiteSpace;
        int expected;
    };
    // An item of 80 behind 50 already on the line makes 130. That is more than a cell of 100, so
    // the item begins a new line and the width is 80 again. In a cell of 200 it fits and the sum
    // stays. Without the attribute, or with white space 17 for pre, the widths add up regardless.
    const Case cases[] = {
        {"cell WIDTH 100 wraps", true, 100, 14, 80},
        {"no WIDTH attribute adds", false, 100, 14, 130},
        {"wide enough adds", true, 200, 14, 130},
        {"pre adds", true, 100, 17, 130},
    };
    for (const Case& c : cases) {
        HTMLayoutElm* cell = Push();
        cell->style.display = 60;
        cell->style.width = static_cast<int16_t>(c.cellWidth);
        if (c.widthAttribute)
            cell->style.styleFlags[0] |= 0x20;
        HTMLayoutElm* item = Push();
        item->style.whiteSpace = static_cast<uint16_t>(c.whiteSpace);
        item->currentWidth = 50;
        item->widestItem = 80;
        item->AddMeasuredWidth();
        EXPECT_EQ(item->currentWidth, c.expected) << c.name;
        // Both records go before the next case, or its item would be measured with an old cell
        // still beneath it on the stack.
        item->Unlink();
        HTMLayoutElm::Release(item);
        cell->Unlink();
        HTMLayoutElm::Release(cell);
    }
}

TEST_F(MeasuringRecords, TabStopsAreEightWidestCharactersFromTheContentEdge)
{
    BoxGeometry g;
    g.width = 400;
    auto* props = LayoutProperties::New();
    props->paddingLeft = 10;
    auto* block = new BlockBox(nullptr, nullptr, true, &g, props, false, true);
    // Gives up the test's own hold on the properties. The block keeps them, as the padding of 10
    // still counts in the expected stops.
    LayoutProperties::Release(props);
    HTMLayoutElm* r = Push();
    r->box = block;
    r->fontMetrics = Device().GetFontMetrics();
    // The stops are taken from the font's widest character and not from kGlyph, so the expected
    // values follow the metrics of the font in use.
    const int t = 8 * r->fontMetrics.maxWidth();
    struct Case {
        int x, tabs, expected;
    };
    // Stops are counted from the content edge at 10. From 22, which is 12 further in, the next
    // stop is still 10 + t, and a second tab adds one more t. One pixel short of a stop, that stop
    // is passed over and the following one is taken.
    const Case cases[] = {{10, 1, 10 + t}, {22, 1, 10 + t}, {22, 2, 10 + 2 * t}, {10 + t - 1, 1, 10 + 2 * t}};
    for (const Case& c : cases)
        EXPECT_EQ(r->GetNextTabStop(c.x, c.tabs), c.expected) << c.x << " " << c.tabs;
    // The record stays on the stack until the fixture is torn down, so its pointer is cleared
    // before the block is deleted.
    r->box = nullptr;
    LayoutBox::ReleaseSubtreeProperties(block);
    delete block;
    HTMLayoutElm* alone = Push();
    // With no box there is no content edge to count from, and the position comes back unchanged.
    EXPECT_EQ(alone->GetNextTabStop(33, 1), 33);
}

TEST_F(MeasuringRecords, TheFirstWordOfABlocksFirstLineCarriesItsIndent)
{
    HtmlElement* text = FirstText("<p>ab cd</p>");
    ASSERT_NE(text, nullptr);
    HTMLayoutInfo& info = m_page.Info();
    for (const bool indented : {false, true}) {
        HTMLayoutElm* block = Push();
        block->style.display = 49;
        block->style.textIndent = 30;
        HTMLayoutElm* item = Push();
        item->element = text;
        // In measuring mode the item collects widths, which is what the check of widestItem below
        // reads.
        item->measuring = 1;
        item->atLineStart = 1;
        item->style.whiteSpace = 14;
        item->style.fontVariant = 14;
        item->styleComputed = 1;
        if (indented)
            item->stateFlags |= HTMLayoutElm::kFirstLineOfBlock;
        item->LayOutTextContent(info, text->GetText());
        // "ab" and " cd": the widest item is the wider of the first word (with the indent) and
        // the second with its one blank.
        EXPECT_EQ(item->widestItem, indented ? 24 + 30 : 36) << indented;
        // The flag is used up by the first word. Left standing, it would add the indent to later
        // words too.
        EXPECT_EQ(item->stateFlags & HTMLayoutElm::kFirstLineOfBlock, 0u);
        item->Unlink();
        HTMLayoutElm::Release(item);
        block->Unlink();
        HTMLayoutElm::Release(block);
    }
}

// ---- Link states

// Link blue and underlined, visited red, hover green; a box of its own in black.
struct LinkStateCase {
    const char* name;
    bool visited;
    // The visited style is for screens; on paper a visited link falls back to the plain link
    // style.
    bool screen;
    bool hovered;
    // Red is in the lowest byte, so 0xFF0000 is blue and 0x0000FF is red.
    int32_t colour;
    int decoration;
};

// The states rank hover before visited before plain link. The decorations 1, 2 and 4 differ as
// well, so a colour from one state paired with the decoration of another does not pass.
const LinkStateCase kLinkStateCases[] = {
    {"unvisited_link_on_a_screen", false, true, false, 0xFF0000, 1},
    {"visited_link_on_a_screen", true, true, false, 0x0000FF, 2},
    {"visited_link_on_paper_shows_as_a_link", true, false, false, 0xFF0000, 1},
    {"hovered_link", false, true, true, 0x00FF00, 4},
    {"hover_wins_over_visited", true, true, true, 0x00FF00, 4},
};

class LinkStates : public TextBoxes, public testing::WithParamInterface<LinkStateCase> {
protected:
    BoxStyle* StateStyle(int32_t colour)
    {
        // The style lives in the fixture's pool, so nothing here deletes it.
        auto* style = NewInCurrentPool<BoxStyle>();
        style->colour = colour;
        return style;
    }
};

TEST_P(LinkStates, TheLinkShowsTheStyleOfItsState)
{
    const LinkStateCase& c = GetParam();
    LogicalDocument& document = m_page.Parse("<p><a href=\"seen.html\">link</a></p>");
    HtmlElement* a = nullptr;
    for (TreeNode* n = document.GetRoot(); n && !a; n = n->Next()) {
        if (static_cast<HtmlElement*>(n)->Type() == HE_A)
            a = static_cast<HtmlElement*>(n);
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetAnchorHRef(), nullptr);
    // The flag turns into a time of 0 or 1, and 0 means never visited.
    a->GetAnchorHRef()->GetRep()->SetVisitedTime(c.visited);

    // The box's own style: black, bold, with the link states in its extra record.
    BoxStyle* own = StateStyle(0);
    // The weight sits in the bits from 28 up, next to the font number in the same word. The flag
    // tells that the extra record holds link states.
    own->fontWord = BoxStyle::kUnsetFont | (7u << 28) | BoxStyle::kHasLinkStates;
    auto* states = NewInCurrentPool<LinkStateStyles>();
    // Index 0 is the plain link, 1 visited and 3 hover. No style is given for index 2, which these
    // cases do not reach.
    states->styles[0] = StateStyle(0xFF0000);
    states->styles[1] = StateStyle(0x0000FF);
    states->styles[3] = StateStyle(0x00FF00);
    // One byte per state, in the order of the styles: 1 in byte 0, 2 in byte 1 and 4 in byte 3.
    states->decorations = 1u | (2u << 8) | (4u << 24);
    auto* main = NewInCurrentPool<BoxStyleMain>();
    auto* extra = NewInCurrentPool<BoxExtra>();
    extra->linkStates = states;
    main->extra = extra;
    // The states are reached from the style through main and extra, so the whole chain has to be
    // joined up before the box uses the style.
    own->main = main;
    BoxGeometry g;
    g.width = 48;
    g.height = 27;
    auto* wrapper = new WrapperBox(a, m_line, &g, nullptr);
    wrapper->SetStyle(own);

    LinkStateView view;
    view.screen = c.screen;
    // Hover is given as the element under the pointer, not as a flag, so a link is in that state
    // only if it is the one named.
    view.hover = c.hovered ? a : nullptr;
    int decoration = -1;
    const BoxStyle* shown = wrapper->GetLinkStateStyle(view, &decoration);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->colour, c.colour);
    EXPECT_EQ(decoration, c.decoration);
    // What the state leaves unset comes from the box: its weight.
    EXPECT_EQ(shown->Weight(), 7);
    // The style shown is already resolved. With the flag still set it would look like one whose
    // state has yet to be chosen.
    EXPECT_EQ(shown->fontWord & BoxStyle::kHasLinkStates, 0u);

    BoxTextStyle text;
    // The same choice through the text style, which also answers the element that the style comes
    // from.
    EXPECT_EQ(wrapper->GetTextStyle(wrapper, &text, &view), a);
    EXPECT_EQ(text.colour, c.colour);
    EXPECT_EQ(text.decoration, c.decoration);
    EXPECT_EQ(text.weightClass, 7);
}

// These names already consist of letters and underscores, so they go to gtest as they are.
INSTANTIATE_TEST_SUITE_P(States, LinkStates, testing::ValuesIn(kLinkStateCases),
                         [](const testing::TestParamInfo<LinkStateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TextBoxes, ABoxWithoutLinkStatesShowsItsOwnStyle)
{
    BoxStyle* own = BoxStyle::Default();
    TextBox* box = Box("x");
    box->SetStyle(own);
    LinkStateView view;
    int decoration = -1;
    // The very same style object is expected, not an equal copy, and the decoration is overwritten
    // with 0 instead of being left at -1.
    EXPECT_EQ(box->GetLinkStateStyle(view, &decoration), own);
    EXPECT_EQ(decoration, 0);
}

}  // namespace
