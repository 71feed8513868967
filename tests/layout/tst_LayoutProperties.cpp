// tests/layout/tst_LayoutProperties.cpp
// Full and compact property records, their insets, link-state styles and deep copies of box styles.
#include "doc/style/BoxStyle.h"
#include "layout/properties/CopyBoxStyle.h"
#include "layout/properties/LayoutProperties.h"
#include "tests/layout/PoolFixture.h"
#include "tests/support/TestNames.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

using LayoutPropertiesTest = PoolFixture;

// A compact record stores nothing but the style pointer. The setters exist so that callers need
// not ask which kind they hold, but the 4, 9, 68 and 3 passed here are lost and the getters answer
// fixed defaults.
TEST_F(LayoutPropertiesTest, CompactRecordAnswersTheEmptyValuesAndIgnoresSetters)
{
    BoxStyle style;
    BoxProperties* compact = BoxProperties::NewCompact(&style);
    EXPECT_FALSE(compact->IsFull());
    EXPECT_EQ(compact->style, &style);
    compact->SetDescentAscent(4, 9);
    compact->SetVerticalAlign(68, 3);
    EXPECT_EQ(compact->GetDescent(), 0);
    EXPECT_EQ(compact->GetAscent(), 0);
    // Starts at 7, so the 0 below proves that the output is written even without a stored offset.
    int offset = 7;
    EXPECT_EQ(compact->GetVerticalAlign(&offset), 80);
    EXPECT_EQ(offset, 0);
}

// Takes a record, changes it, gives it back and takes one again. The second one must look new, or
// values would leak from one box into another.
TEST_F(LayoutPropertiesTest, NewRecordsComeResetFromTheRecycleListAndGoBack)
{
    const int before = m_memory.recycledLayoutProperties();
    // The list must not be empty, since the count can drop by one only if New really takes a
    // record from it.
    ASSERT_GT(before, 0);
    LayoutProperties* p = LayoutProperties::New();
    EXPECT_EQ(m_memory.recycledLayoutProperties(), before - 1);
    EXPECT_TRUE(p->IsFull());
    EXPECT_EQ(p->verticalAlign, 80);
    // Unset limits and offsets are marked with the smallest value of their type, because 0 could
    // be a real setting.
    EXPECT_EQ(p->minY, INT32_MIN);
    EXPECT_EQ(p->relativeTop, INT16_MIN);
    EXPECT_EQ(p->relativeLeft, INT16_MIN);
    p->marginTop = 5;
    p->flags = LayoutProperties::kOverflowHidden;
    p->minY = 3;
    LayoutProperties::Release(p);
    EXPECT_EQ(m_memory.recycledLayoutProperties(), before);
    LayoutProperties* again = LayoutProperties::New();
    EXPECT_EQ(again->marginTop, 0);
    EXPECT_EQ(again->flags, 0);
    EXPECT_EQ(again->minY, INT32_MIN);
    LayoutProperties::Release(again);
}

// Descent and ascent belong to the box that owns the record, so CopyFrom carries over everything
// checked here except those two. Box constructors can therefore copy given properties and keep the
// values from the geometry.
TEST_F(LayoutPropertiesTest, CopyFromKeepsTheTargetsDescentAndAscent)
{
    BoxStyle style;
    LayoutProperties source;
    source.style = &style;
    source.marginLeft = 3;
    source.paddingBottom = 4;
    source.SetDescentAscent(10, 20);
    source.SetVerticalAlign(84, -2);
    source.lineHeight = 19;
    source.zIndex = 6;
    source.flags = LayoutProperties::kZOrderedChildren;
    LayoutProperties target;
    target.SetDescentAscent(1, 2);
    target.CopyFrom(source);
    EXPECT_EQ(target.GetDescent(), 1);
    EXPECT_EQ(target.GetAscent(), 2);
    // The style pointer is shared and not copied in depth, so the style has to outlive both
    // records. Clone behaves differently.
    EXPECT_EQ(target.style, &style);
    EXPECT_EQ(target.marginLeft, 3);
    EXPECT_EQ(target.paddingBottom, 4);
    int offset = 0;
    EXPECT_EQ(target.GetVerticalAlign(&offset), 84);
    EXPECT_EQ(offset, -2);
    EXPECT_EQ(target.lineHeight, 19);
    EXPECT_EQ(target.zIndex, 6);
    EXPECT_EQ(target.flags, LayoutProperties::kZOrderedChildren);
}

// Two ways to derive a record from a full one: MakeCompact keeps just the same style pointer,
// while Clone duplicates the record together with a deep copy of its style.
TEST_F(LayoutPropertiesTest, CompactAndCloneKeepTheStyle)
{
    BoxBorder border;
    BoxStyleMain main;
    main.border = &border;
    BoxStyle style;
    style.colour = 0x123456;
    style.main = &main;
    LayoutProperties full;
    full.style = &style;
    full.SetDescentAscent(3, 12);
    full.marginTop = 8;
    BoxProperties* compact = full.MakeCompact();
    EXPECT_FALSE(compact->IsFull());
    EXPECT_EQ(compact->style, &style);

    LayoutProperties* clone = full.Clone();
    EXPECT_EQ(clone->marginTop, 8);
    EXPECT_EQ(clone->GetDescent(), 3);
    // Unlike CopyFrom, Clone takes descent and ascent along.
    EXPECT_EQ(clone->GetAscent(), 12);
    ASSERT_NE(clone->style, nullptr);
    EXPECT_NE(clone->style, &style);
    EXPECT_EQ(clone->style->colour, 0x123456);
    ASSERT_NE(clone->style->Border(), nullptr);
    EXPECT_NE(clone->style->Border(), &border);
    LayoutProperties::Release(clone);
}

// Margins, paddings and border widths of one record, and the insets they give.
struct InsetCase {
    const char* name;
    // When false, the style has no border record and borderWidth plays no part.
    bool border;
    int margin[4];  // top, left, right, bottom
    int padding[4];
    int borderWidth[4];  // top, left, right, bottom
    // The first four are margin plus padding plus border per side. topInset and bottomInset leave
    // out the margin, while horizontal is left plus right with margins included.
    int top, left, right, bottom, topInset, bottomInset, horizontal;
};

// In with_border the top is 1 + 5 + 10 = 16 and topInset 5 + 10 = 15; horizontal is 28 + 40 = 68.
// The 4095 in border_only is the largest width that fits in twelve bits. Negative margins are
// subtracted without a floor: -5 + 2 = -3.
constexpr InsetCase kInsetCases[] = {
    {"no_border_record", false, {1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, 6, 8, 10, 12, 5, 8, 18},
    {"with_border", true, {1, 2, 3, 4}, {5, 6, 7, 8}, {10, 20, 30, 40}, 16, 28, 40, 52, 15, 48, 68},
    {"border_only", true, {0, 0, 0, 0}, {0, 0, 0, 0}, {4095, 1, 2, 3}, 4095, 1, 2, 3, 4095, 3, 3},
    {"negative_margins", false, {-5, -6, 0, 0}, {2, 2, 2, 2}, {0, 0, 0, 0}, -3, -4, 2, 2, 2, 2, -2},
};

// Joins the memory set-up of PoolFixture with one row of the table per test.
class Insets : public PoolFixture, public testing::WithParamInterface<InsetCase> {};

TEST_P(Insets, AddMarginPaddingAndBorder)
{
    const InsetCase& c = GetParam();
    BoxBorder border;
    // The width takes the low twelve bits of the word, and the top four hold something else. Each
    // side gets a different top part, so a reader that forgets the mask fails: 0x1000 | 10 would
    // count as 4106 instead of 10.
    border.sides[BoxBorder::Top].word = static_cast<uint16_t>(0x1000 | c.borderWidth[0]);
    border.sides[BoxBorder::Left].word = static_cast<uint16_t>(0x2000 | c.borderWidth[1]);
    border.sides[BoxBorder::Right].word = static_cast<uint16_t>(0x3000 | c.borderWidth[2]);
    border.sides[BoxBorder::Bottom].word = static_cast<uint16_t>(0xF000 | c.borderWidth[3]);
    BoxStyleMain main;
    // The style and its main record exist in both cases; only the last link is missing, so the
    // lookup must check that one as well.
    main.border = c.border ? &border : nullptr;
    BoxStyle style;
    style.main = &main;
    LayoutProperties p;
    p.style = &style;
    // The margins and paddings are 16-bit fields, and the table's small integers fit without loss.
    p.marginTop = static_cast<int16_t>(c.margin[0]);
    p.marginLeft = static_cast<int16_t>(c.margin[1]);
    p.marginRight = static_cast<int16_t>(c.margin[2]);
    p.marginBottom = static_cast<int16_t>(c.margin[3]);
    p.paddingTop = static_cast<int16_t>(c.padding[0]);
    p.paddingLeft = static_cast<int16_t>(c.padding[1]);
    p.paddingRight = static_cast<int16_t>(c.padding[2]);
    p.paddingBottom = static_cast<int16_t>(c.padding[3]);
    int top = 0, left = 0, right = 0, bottom = 0;
    p.GetInsets(&top, &left, &right, &bottom);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(bottom, c.bottom);
    EXPECT_EQ(p.GetTopInset(), c.topInset);
    EXPECT_EQ(p.GetBottomInset(), c.bottomInset);
    EXPECT_EQ(p.GetHorizontalInsets(), c.horizontal);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(LayoutProperties, Insets, testing::ValuesIn(kInsetCases),
                         [](const testing::TestParamInfo<InsetCase>& info) { return std::string(info.param.name); });

// With no style at all there is no border to look up, and the insets must not try to reach one.
// The top is 2 + 3 = 5.
TEST_F(LayoutPropertiesTest, InsetsWithoutAStyleAreMarginPlusPadding)
{
    LayoutProperties p;
    p.marginTop = 2;
    p.paddingTop = 3;
    p.paddingBottom = 4;
    int top = 0;
    // Null outputs are skipped, so a caller can ask for a single side.
    p.GetInsets(&top, nullptr, nullptr, nullptr);
    EXPECT_EQ(top, 5);
    EXPECT_EQ(p.GetTopInset(), 3);
    EXPECT_EQ(p.GetBottomInset(), 4);
}

// A child without a style points at the parent's own record, while a child with one keeps it and
// fills in only what it lacks.
TEST_F(LayoutPropertiesTest, MergeStyleInheritsOrTakesTheStyle)
{
    BoxStyle parent;
    // The font number sits in the low part of the word and the size field starts at bit 16, which
    // gives the 12 and 17 read below.
    parent.fontWord = 12 | (17u << 16);
    parent.colour = 0xFF;
    BoxStyle* none = nullptr;
    LayoutProperties::MergeStyle(&none, &parent);
    // This is the very same pointer, not a copy, so a later change through the child's slot would
    // also change the parent.
    EXPECT_EQ(none, &parent);

    BoxStyle own;
    own.colour = 5;
    BoxStyle* slot = &own;
    LayoutProperties::MergeStyle(&slot, &parent);
    EXPECT_EQ(slot, &own);
    // The inherited font is written into own itself. Its colour was set to 5 and is therefore not
    // replaced by the parent's 0xFF.
    EXPECT_EQ(own.FontNumber(), 12);
    EXPECT_EQ(own.FontSizeField(), 17);
    EXPECT_EQ(own.colour, 5);

    BoxStyle* unchanged = &own;
    LayoutProperties::MergeStyle(&unchanged, nullptr);
    EXPECT_EQ(unchanged, &own);
}

// The link states hang on the extra record, which hangs on the main record, which hangs on the
// style. Attaching them has to create each missing link of that chain and leave existing ones
// alone.
TEST_F(LayoutPropertiesTest, AttachLinkStateStylesMakesTheMissingRecords)
{
    BoxStyle hover;
    LinkStateStyles states;
    BoxStyle* slot = nullptr;
    LayoutProperties::AttachLinkStateStyles(&slot, &states);
    ASSERT_NE(slot, nullptr);
    // The new records are filled with special values such as 8191, -1 and INT16_MIN, not with
    // zeros, which could pass for real settings.
    EXPECT_EQ(slot->FontNumber(), 8191);
    EXPECT_EQ(slot->colour, -1);
    EXPECT_TRUE(slot->fontWord & BoxStyle::kHasLinkStates);
    // The hover bit depends on slot 3 of the states, which is still empty here; the second half of
    // the test fills it.
    EXPECT_FALSE(slot->fontWord & BoxStyle::kHasHover);
    ASSERT_NE(slot->main, nullptr);
    EXPECT_EQ(slot->Position(), 31);
    EXPECT_EQ(slot->Visibility(), 260);
    ASSERT_NE(slot->Extra(), nullptr);
    EXPECT_EQ(slot->Extra()->left, INT16_MIN);
    EXPECT_EQ(slot->Extra()->letterSpacing, 32767);
    EXPECT_EQ(slot->Extra()->wordSpacing, FLT_MAX);
    // The address of states itself is stored, so it has to outlive the style.
    EXPECT_EQ(slot->Extra()->linkStates, &states);

    // A style with a main and extra record of its own keeps them and gains the hover bit.
    states.styles[3] = &hover;
    BoxExtra extra;
    extra.zIndex = 4;
    BoxStyleMain main;
    main.extra = &extra;
    BoxStyle own;
    own.main = &main;
    BoxStyle* ownSlot = &own;
    LayoutProperties::AttachLinkStateStyles(&ownSlot, &states);
    EXPECT_EQ(ownSlot, &own);
    EXPECT_EQ(own.main, &main);
    EXPECT_EQ(main.extra, &extra);
    EXPECT_EQ(extra.zIndex, 4);
    EXPECT_EQ(extra.linkStates, &states);
    EXPECT_TRUE(own.fontWord & BoxStyle::kHasHover);
}

// Fills nearly each part of a style with a recognisable value, copies it, and checks that every
// record is a new object with equal content. The left and top offsets are the exception.
TEST_F(LayoutPropertiesTest, CopyBoxStyleMakesEveryRecordAnewAndLeavesOffsetsUnset)
{
    UrlRegistry registry;
    Url url = registry.GetUrl("http://h/image.png");
    // The count is taken before the copy, so the check below does not depend on how many
    // references the registry itself holds.
    const int referencesBefore = url.GetRep()->RefCount();

    BoxStyle visited;
    visited.colour = 0x800080;
    LinkStateStyles states;
    // The word packs one decoration per byte. State 2 reads the second lowest byte and state 8 the
    // highest, and both hold 1 here.
    states.decorations = 0x01000100;
    states.styles[1] = &visited;
    BoxBackground background;
    background.image = 3;
    background.colour = 0xFFFFFF;
    background.y = -7;
    background.x = 9;
    background.word = 141 | BoxBackground::kFixed;
    BoxBorder border;
    border.sides[BoxBorder::Bottom].word = 0x2005;
    border.sides[BoxBorder::Bottom].colour = 0xFF0000;
    BoxExtra extra;
    extra.left = 10;
    extra.top = 20;
    extra.zIndex = -3;
    extra.letterSpacing = 2;
    extra.wordSpacing = 1.5f;
    extra.url = &url;
    extra.linkStates = &states;
    BoxStyleMain main;
    main.position = 13;
    main.visibility = 148;
    main.background = &background;
    main.border = &border;
    main.extra = &extra;
    BoxStyle source;
    source.fontWord = 4 | BoxStyle::kHasLinkStates | BoxStyle::kHoldsUrl | (15u << 16);
    source.colour = 0x00FF00;
    source.main = &main;

    BoxStyle* copy = CopyOfBoxStyle(&source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fontWord, source.fontWord);
    EXPECT_EQ(copy->colour, 0x00FF00);
    ASSERT_NE(copy->main, nullptr);
    EXPECT_NE(copy->main, &main);
    EXPECT_EQ(copy->Position(), 13);
    EXPECT_EQ(copy->Visibility(), 148);
    ASSERT_NE(copy->Background(), nullptr);
    EXPECT_NE(copy->Background(), &background);
    EXPECT_EQ(copy->Background()->image, 3);
    EXPECT_EQ(copy->Background()->y, -7);
    EXPECT_EQ(copy->Background()->x, 9);
    EXPECT_EQ(copy->Background()->word, 141 | BoxBackground::kFixed);
    ASSERT_NE(copy->Border(), nullptr);
    EXPECT_NE(copy->Border(), &border);
    EXPECT_EQ(copy->Border()->sides[BoxBorder::Bottom].word, 0x2005);
    EXPECT_EQ(copy->Border()->sides[BoxBorder::Bottom].colour, 0xFF0000);
    // The source never set its left side, so this is the default word of a border side, carried
    // over unchanged.
    EXPECT_EQ(copy->Border()->sides[BoxBorder::Left].word, 0x1003);
    const BoxExtra* e = copy->Extra();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e, &extra);
    // The source has 10 and 20 here, but the copy starts with unset offsets.
    EXPECT_EQ(e->left, INT16_MIN);
    EXPECT_EQ(e->top, INT16_MIN);
    EXPECT_EQ(e->zIndex, -3);
    EXPECT_EQ(e->letterSpacing, 2);
    EXPECT_EQ(e->wordSpacing, 1.5f);
    ASSERT_NE(e->url, nullptr);
    EXPECT_NE(e->url, &url);
    // The copy has a Url object of its own that shares the underlying record, and it holds one
    // more reference, which must be released once.
    EXPECT_EQ(e->url->GetRep(), url.GetRep());
    EXPECT_EQ(url.GetRep()->RefCount(), referencesBefore + 1);
    ASSERT_NE(e->linkStates, nullptr);
    EXPECT_NE(e->linkStates, &states);
    EXPECT_EQ(e->linkStates->decorations, 0x01000100u);
    EXPECT_EQ(e->linkStates->styles[0], nullptr);
    ASSERT_NE(e->linkStates->styles[1], nullptr);
    EXPECT_NE(e->linkStates->styles[1], &visited);
    // State 2 belongs to index 1 of the styles, the slot filled with visited above.
    EXPECT_EQ(e->linkStates->StyleOf(2)->colour, 0x800080);
    EXPECT_EQ(e->linkStates->DecorationOf(2), 1);
    EXPECT_EQ(e->linkStates->DecorationOf(8), 1);
    // The box releases the address with its objects.
    e->url->Release();
    EXPECT_EQ(url.GetRep()->RefCount(), referencesBefore);
}

// A missing record has to stay missing. Creating empty ones would make the copy look as if it had
// a background or border of its own.
TEST_F(LayoutPropertiesTest, CopyBoxStyleMakesOnlyTheRecordsTheSourceHas)
{
    BoxStyleMain main;
    BoxStyle source;
    source.main = &main;
    BoxStyle* copy = CopyOfBoxStyle(&source);
    ASSERT_NE(copy->main, nullptr);
    EXPECT_EQ(copy->Background(), nullptr);
    EXPECT_EQ(copy->Border(), nullptr);
    EXPECT_EQ(copy->Extra(), nullptr);
    BoxStyle bare;
    EXPECT_EQ(CopyOfBoxStyle(&bare)->main, nullptr);
    EXPECT_EQ(CopyOfBoxStyle(nullptr), nullptr);
}

// The style reaches itself again through its own link states: looping, main, extra, states,
// styles[0], looping. A copy that simply followed each pointer would never return.
TEST_F(LayoutPropertiesTest, CopyBoxStyleEndsOnLinkStatesThatLeadBack)
{
    BoxStyle looping;
    LinkStateStyles states;
    states.styles[0] = &looping;
    BoxExtra extra;
    extra.linkStates = &states;
    BoxStyleMain main;
    main.extra = &extra;
    looping.main = &main;
    BoxStyle* copy = CopyOfBoxStyle(&looping);
    ASSERT_NE(copy, nullptr);
    // The test asks only that the copy ends and that its first slot is filled; how deep the nested
    // copies go is left open.
    EXPECT_NE(copy->Extra()->linkStates->styles[0], nullptr);
}

}  // namespace
