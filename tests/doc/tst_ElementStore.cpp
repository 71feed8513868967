// tests/doc/tst_ElementStore.cpp
// The element store: attribute entries, texts, word counts, end markers, searches and widths.
#include "doc/attr/AttrValue.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/tree/TextData.h"
#include "doc/tree/TextMeasurer.h"
#include "tests/doc/DataCases.h"
#include "tests/doc/TreeBuilder.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

class ElementStore : public testing::Test {
protected:
    // The root returned belongs to the fixture's document and stays valid as long as the fixture
    // does.
    HtmlElement* Parse(const std::string& text)
    {
        m_document.SetAddress(m_registry.GetUrl("http://h/dir/page.html"));
        m_document.FeedHtml(text.data(), text.size(), false);
        return m_document.GetRoot();
    }

    UrlRegistry m_registry;
    LogicalDocument m_document;
};

TEST_F(ElementStore, GetAttrWantsTheStoredType)
{
    HtmlElement* root = Parse("<img width=10 alt=x>");
    HtmlElement* img = root->FindFirstOfType(HE_IMG);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetNumberAttr(ATTR_WIDTH, -7), 10);
    // WIDTH was stored as a number, so asking for it as a string gives the default 99 and does not
    // turn the 10 into text.
    EXPECT_EQ(img->GetAttr(ATTR_WIDTH, ATTR_TYPE_STRING, 99), 99u) << "another type gives the default";
    EXPECT_STREQ(img->GetStringAttr(ATTR_ALT), "x");
    EXPECT_FALSE(img->HasAttr(ATTR_HEIGHT));
}

// Names are matched without regard to case, and the first of several equal ones answers: ID=first
// hides id=second.
TEST_F(ElementStore, RepeatedAndCaseFoldedNamesAnswerTheFirst)
{
    HtmlElement* root = Parse("<p ID=first id=second Class=c CLASS=d TiTlE=t>text<br>"
                              "<applet code=A width=5></applet><applet TYPE=mine type=other code=B></applet>");
    HtmlElement* p = root->FindFirstOfType(HE_P);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetId(), "first");
    EXPECT_STREQ(p->GetClass(), "c");
    EXPECT_STREQ(p->GetStringAttr(ATTR_TITLE), "t");
    EXPECT_FALSE(p->HasAttr(ATTR_ALIGN));
    HtmlElement* text = p->FirstChildElement();
    ASSERT_TRUE(text && text->IsText());
    EXPECT_FALSE(text->HasAttr(ATTR_ID)) << "a text element has no attributes";
    HtmlElement* br = root->FindFirstOfType(HE_BR);
    ASSERT_NE(br, nullptr);
    EXPECT_EQ(br->AttrCount(), 0);
    EXPECT_FALSE(br->HasAttr(ATTR_CLEAR));
    // APPLET becomes an EMBED with its type added after the token's own attributes.
    HtmlElement* applet = root->FindFirstOfType(HE_EMBED);
    ASSERT_NE(applet, nullptr);
    EXPECT_STREQ(applet->GetTypeText(), "application/x-java-applet");
    EXPECT_EQ(applet->GetWidth(), 5);
    HtmlElement* typed = applet->NextSiblingElement();
    ASSERT_TRUE(typed && typed->Type() == HE_EMBED);
    // The token's own attributes come before the added type, so TYPE=mine is found first and hides
    // both type=other and the Java type.
    EXPECT_STREQ(typed->GetTypeText(), "mine");
}

// Fills a form's attribute entries until they have to move to a larger block on the heap, and
// checks that nothing is lost or mixed up on the way.
TEST_F(ElementStore, GrowingAFullFormKeepsItsScriptProperties)
{
    HtmlElement* form = Parse("<form name=f>")->FindFirstOfType(HE_FORM);
    ASSERT_NE(form, nullptr);
    LogicalDocumentData& data = *m_document.GetData();
    const int properties = form->ScriptPropertyCount();
    // The parsed form already has one script property, though the markup gives it only a name. The
    // one added next makes two.
    ASSERT_EQ(properties, 1);
    form->AddAttr(data, ATTR_SCRIPT_PROPERTY, ATTR_TYPE_SCRIPT_PROPERTY, 0, false);
    const int before = form->AttrCount();
    // Five codes that the form does not have yet force the growth. Each gets its own code as its
    // value, so an entry that landed in the wrong place would show when read back.
    for (int code = ATTR_X; code < ATTR_X + 5; ++code)
        form->SetAttr(data, code, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(code), false);
    EXPECT_GT(form->AttrCount(), before);
    EXPECT_TRUE(form->HasFlag(HtmlElement::kHeapAttributes));
    for (int code = ATTR_X; code < ATTR_X + 5; ++code)
        EXPECT_EQ(form->GetNumberAttr(code, -1), code);
    EXPECT_STREQ(form->GetStringAttr(ATTR_NAME), "f");
    // Script properties stay behind the ordinary attributes, so the last entry must still be one
    // of them after the growth.
    EXPECT_EQ(form->AttrAt(form->AttrCount()).code, ATTR_SCRIPT_PROPERTY) << "the script region moved up whole";
    form->SetAttr(data, ATTR_X, ATTR_TYPE_NUMBER, 42, false);
    EXPECT_EQ(form->GetNumberAttr(ATTR_X, -1), 42) << "an existing entry is replaced";
}

// The final true hands the array over to the element, so the test must not delete it. Replacing
// the value makes the element free the old one.
TEST_F(ElementStore, SetAttrFreesAnOwnedValueItReplaces)
{
    HtmlElement* p = Parse("<p>")->FindFirstOfType(HE_P);
    LogicalDocumentData& data = *m_document.GetData();
    // Four bytes hold the three letters and the closing zero. The array is allocated with new[]
    // because the element takes it over.
    char* first = new char[4];
    std::strcpy(first, "one");
    p->SetAttr(data, ATTR_ID, ATTR_TYPE_STRING, reinterpret_cast<uintptr_t>(first), true);
    char* second = new char[4];
    std::strcpy(second, "two");
    p->SetAttr(data, ATTR_ID, ATTR_TYPE_STRING, reinterpret_cast<uintptr_t>(second), true);
    EXPECT_STREQ(p->GetStringAttr(ATTR_ID), "two");
    // The leak checker of the test build catches a first value that was not freed.
}

// Stored values are turned back into text by type: an attribute without a value reads "true", and
// a keyword such as left gets its name back.
TEST_F(ElementStore, AttributeTexts)
{
    HtmlElement* root = Parse("<input checked align=left size=0 value=v><a href=x.html>");
    HtmlElement* input = root->FindFirstOfType(HE_INPUT);
    EXPECT_STREQ(input->GetAttrText("checked"), "true");
    EXPECT_STREQ(input->GetAttrText("align"), "left");
    EXPECT_EQ(input->GetAttrTextByCode(ATTR_SIZE), nullptr) << "a number 0 gives none";
    EXPECT_STREQ(input->GetAttrText("VALUE"), "v");
    EXPECT_STREQ(input->GetFormValue(), "v");
    // A URL gives the full resolved address and not the x.html of the markup.
    EXPECT_STREQ(root->FindFirstOfType(HE_A)->GetAttrText("href"), "http://h/dir/x.html");
}

// The line feed at the end is cut from the text but remembered as a flag, so the fact that white
// space followed is not lost.
TEST_F(ElementStore, TextElementsKnowTheirTrailingWhiteSpace)
{
    HtmlElement* root = Parse("<p>a b\n</p><p>c</p>");
    HtmlElement* first = root->FindFirstOfType(HE_TEXT);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetText(), "a b");
    EXPECT_TRUE(first->GetTextData()->HasTrailingWhitespace());
    // Goes up from the first text to its P, across to the next P and down to that one's text.
    HtmlElement* second = first->ParentElement()->NextSiblingElement()->FirstChildElement();
    EXPECT_FALSE(second->GetTextData()->HasTrailingWhitespace());
}

struct WordCase {
    const char* name;
    const char* text;
    int words;
};

class WordCounts : public testing::TestWithParam<WordCase> {};

// In these cases a run of spaces splits once, while each line feed or tab opens a slot of its own:
// "a  b" has 2 but "a\n\nb" has 3. A leading space leaves a slot before it, a trailing one adds
// none, and an empty text still has one.
TEST_P(WordCounts, CountsWordSlots)
{
    const WordCase& c = GetParam();
    EXPECT_EQ(CountWords(c.text, static_cast<int>(std::strlen(c.text))), c.words);
}

const WordCase kWordCases[] = {
    {"two_spaces_between", "a  b", 2}, {"two_line_feeds_between", "a\n\nb", 3},
    {"leading_space", " a", 2},        {"empty", "", 1},
    {"trailing_space", "a ", 1},       {"tab_after_space", "a \tb", 3},
};

INSTANTIATE_TEST_SUITE_P(Texts, WordCounts, testing::ValuesIn(kWordCases),
                         [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// The end pointer lies one past the last character. Started at the double blank, the range holds "
// cd e" and gives 2: the two blanks count once, and no slot is counted before them.
TEST(WordCountsInRange, CountsSpacesThatStartWords)
{
    const char text[] = "ab  cd e";
    EXPECT_EQ(CountWordsInRange(text, text + 8), 3);
    EXPECT_EQ(CountWordsInRange(text + 2, text + 8), 2);
}

TEST_F(ElementStore, FindsEndMarkersPastNestedOnes)
{
    HtmlElement* root = Parse("<b>1<b>2</i></b>3</b>");
    (void)root;
    // Build by hand: B(ended early) holding B(ended early, its marker) and its own marker.
    LogicalDocumentData& data = *m_document.GetData();
    HtmlElement* outer = HtmlElement::ConstructFromToken(data, HE_B, nullptr, false);
    HtmlElement* inner = HtmlElement::ConstructFromToken(data, HE_B, nullptr, false);
    HtmlElement* innerMarker = HtmlElement::ConstructFromToken(data, HE_B, nullptr, false);
    HtmlElement* outerMarker = HtmlElement::ConstructFromToken(data, HE_B, nullptr, false);
    // Both outer elements are flagged as ended early, and each has a marker of the same type as
    // its last child. The search must pair them correctly.
    outer->SetFlag(HtmlElement::kEndedEarly, true);
    inner->SetFlag(HtmlElement::kEndedEarly, true);
    innerMarker->SetFlag(HtmlElement::kEndMarker, true);
    outerMarker->SetFlag(HtmlElement::kEndMarker, true);
    outer->AppendChild(inner);
    inner->AppendChild(innerMarker);
    outer->AppendChild(outerMarker);
    // In document order the inner marker comes first, but it belongs to the inner B, so the search
    // from the outer one has to pass it.
    EXPECT_EQ(outer->FindEndMarker(HE_B, 0), outerMarker);
    EXPECT_EQ(inner->FindEndMarker(HE_B, 0), innerMarker);
    EXPECT_EQ(outer->FindEndMarker(HE_I, 0), nullptr);
}

// FindByNameOrId accepts any ID but a NAME only on A and MAP, while FindByName takes a NAME on
// other elements too and can be limited in depth.
TEST_F(ElementStore, Searches)
{
    HtmlElement* root =
        Parse("<a name=top>t</a><div id=d><p name=deep id=x>p</p></div><map name=m></map><form name=f></form>");
    EXPECT_EQ(root->FindByNameOrId("top")->Type(), HE_A);
    EXPECT_EQ(root->FindByNameOrId("m")->Type(), HE_MAP);
    EXPECT_EQ(root->FindByNameOrId("x")->Type(), HE_P);
    EXPECT_EQ(root->FindByNameOrId("deep"), nullptr) << "NAME counts only on A and MAP";
    EXPECT_EQ(root->FindByNameOrId(nullptr), nullptr);
    EXPECT_EQ(root->FindById("d")->Type(), HE_DIV);
    EXPECT_EQ(root->FindById("top"), nullptr);
    EXPECT_EQ(root->FindByName("deep", -1)->Type(), HE_P) << "depth -1 has no limit";
    // The P lies inside the DIV. A depth of 2 reaches only as far as the FORM beside that DIV, and
    // 3 reaches the P.
    EXPECT_EQ(root->FindByName("deep", 2), nullptr);
    EXPECT_EQ(root->FindByName("deep", 3)->Type(), HE_P);
    EXPECT_EQ(root->FindByName("f", 2)->Type(), HE_FORM);
}

// A measurer with fixed answers that counts its calls, so a test can see whether word widths were
// measured anew or reused.
class CountingDevice : public TextMeasurer {
public:
    int CurrentFontNumber() const override { return font; }
    int CurrentWeight() const override { return 400; }
    int CurrentPixelSize() const override { return 12; }
    bool QueryAnswer() const override { return false; }
    int TextSpacing() const override { return 0; }
    // Every byte is 7 wide whatever the font, so "two" gives 21 and " two" gives 28. The call
    // count therefore shows a new measurement even where the widths come out the same.
    int GetTextWidth(const char*, int length) override
    {
        ++measured;
        return length * 7;
    }
    // Words split at blanks, with one blank kept in front when asked.
    const char* NextWord(const char** text, int* length, int, bool, bool keepBlank, bool* end) override
    {
        // With " two three" left and the blank kept, p skips to the t, the start steps back by one
        // and the word is " two" with length 4. The end is reported when nothing or a single kept
        // blank is left.
        const char* p = *text;
        while (*p == ' ')
            ++p;
        const char* start = keepBlank && p > *text ? p - 1 : p;
        while (*p && *p != ' ')
            ++p;
        *length = static_cast<int>(p - start);
        *end = p == start || (*length == 1 && *start == ' ');
        *text = p;
        return start;
    }
    int font = 3;
    int measured = 0;
};

// Each change of font or layout argument must bring exactly four more measurements, and a repeated
// call none.
TEST_F(ElementStore, WordWidthsAreMeasuredOncePerFont)
{
    HtmlElement* text = Parse("<p>one two three")->FindFirstOfType(HE_TEXT);
    ASSERT_NE(text, nullptr);
    TextData* record = text->GetTextData();
    CountingDevice device;
    EXPECT_EQ(record->UpdateWordWidths(device, 0, 0, false, 0), 1);
    EXPECT_EQ(device.measured, 4) << "a space and three words";
    EXPECT_EQ(record->widths[1], 21);
    EXPECT_EQ(record->UpdateWordWidths(device, 0, 0, false, 0), 1);
    EXPECT_EQ(device.measured, 4) << "an unchanged relayout measures nothing";
    // Only the font number changes here, and that alone makes the stored widths stale.
    device.font = 4;
    EXPECT_EQ(record->UpdateWordWidths(device, 0, 0, false, 0), 1);
    EXPECT_EQ(device.measured, 8);
    EXPECT_EQ(record->UpdateWordWidths(device, 1, 0, false, 0), 1);
    EXPECT_EQ(device.measured, 12) << "another layout mode measures again";
    // The last argument now asks for words with their blank in front, so "two" grows from 21 to
    // 28, while "one" has no blank before it and stays at 21.
    EXPECT_EQ(record->UpdateWordWidths(device, 1, 0, false, 1), 1);
    EXPECT_EQ(device.measured, 16);
    EXPECT_EQ(record->widths[0], 21) << "the first word has no blank before it";
    EXPECT_EQ(record->widths[1], 28) << "a later word is measured with its blank";
}

// Feeds four extreme inputs to a fresh document each and asks only that the parse reaches its end.
TEST(MalformedMarkup, DeepNestingManyAttributesLongCommentsAndNulsParseWhole)
{
    UrlRegistry registry;
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<div>";
    deep += "x";
    std::string attributes = "<p";
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string(i) + "=" + std::to_string(i);
    attributes += ">y";
    // Ten mebibytes of dashes with no closing angle bracket, so the comment is still open when the
    // input ends.
    const std::string comment = "a<!--" + std::string(10 << 20, '-') + "b";
    // The length 11 has to be given, because a string built from the pointer alone would stop at
    // the first zero byte and be empty.
    const std::string nuls("\0<p>\0\0</p>\0", 11);
    // The list holds pointers because a list of strings would copy these large texts.
    for (const std::string* text : std::initializer_list<const std::string*> {&deep, &attributes, &comment, &nuls}) {
        LogicalDocument document;
        document.SetAddress(registry.GetUrl("http://h/"));
        tirel::test::FeedPieces(document, *text, {});
        EXPECT_TRUE(document.IsParsed());
    }
    // The deep document is cut at the open-element limit and its text kept.
    LogicalDocument document;
    // The deep text is parsed again in pieces, and the x after the 100000 DIVs must survive
    // although most of those levels cannot be kept open.
    tirel::test::FeedPieces(document, deep, tirel::test::EvenPieces(deep.size(), 4096));
    HtmlElement* text = document.GetRoot()->FindFirstOfType(HE_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "x");
    EXPECT_LE(text->Depth(), HtmlElement::kMaxOpenElements + 2);
}

}  // namespace
