// tests/doc/tst_StyleManager.cpp
// The style manager on a fixture font list: generic families, long names, pixel sizes, the
// start-up styles and the inherited box properties.
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "core/prefs/FontAttributesInterface.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/FontDescription.h"
#include "doc/style/FontEntry.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/SystemFontList.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the style manager against font lists fixed by each test, then the box style records,
// which need no manager. A manager test first builds a FixtureFontList, which installs itself as
// the system's font source, and only then the StyleManager, so the manager sees the fixture's
// families and is destroyed before them. Tests of relative sizes put a root style into slot 0,
// because its font is the base for the pixel sizes. Where preferences are attached, they are
// detached again before they go out of scope.
class FixtureFontList : public SystemFontList {
public:
    explicit FixtureFontList(std::vector<std::string> names)
    {
        for (std::string& name : names)
            m_families.push_back({std::move(name), true, false});
        // Installed last, when the families are complete. The raw this pointer stays registered,
        // so the object must stay in place for as long as the list is in use.
        Install(this);
    }
    // Resets to null instead of restoring an earlier list, so two fixtures must not overlap in one
    // test.
    ~FixtureFontList() override { Install(nullptr); }
    std::vector<SystemFontFamily> GetFamilies() override { return m_families; }

private:
    std::vector<SystemFontFamily> m_families;
};

// The caller owns the result. Tests pass Font(...).get() straight to a Style, and that temporary
// dies at the end of the statement, so the Style must hold a font of its own afterwards.
std::unique_ptr<FontAttributesInterface> Font(int pixels, const char* family = "times")
{
    std::unique_ptr<FontAttributesInterface> font = FontAttributesFactory::Installed()->Create();
    font->SetPixelSize(pixels);
    font->SetFamily(family);
    return font;
}

TEST(StyleManagerFonts, GenericsComeFirstAndPointAtTheSystemFaces)
{
    // The five generics take numbers 0 to 4, so these faces get 5, 6 and 7 in list order. That is
    // why serif gives 6 (times), sans-serif 5 (Helvetica) and monospace 7 (Courier).
    const FixtureFontList families({"Helvetica", "times", "Courier"});
    StyleManager manager;
    const char* const expected[] = {"serif",     "sans-serif", "cursive", "fantasy",
                                    "monospace", "Helvetica",  "times",   "Courier"};
    int i = 0;
    for (auto* e = static_cast<const FontEntry*>(manager.GetFontList()->First()); e; e = e->Next(), ++i) {
        // Stops the test before expected is read past its eighth name. The count after the loop
        // catches the opposite case, a list that ends early.
        ASSERT_LT(i, 8);
        EXPECT_STREQ(e->Name(), expected[i]);
    }
    EXPECT_EQ(i, 8);
    // "Times" finds "times"; no "Zapf chancery" or "Avantgarde": those keep their own numbers.
    EXPECT_EQ(manager.GetFontNumber("serif"), 6);
    EXPECT_EQ(manager.GetFontNumber("sans-serif"), 5);
    EXPECT_EQ(manager.GetFontNumber("cursive"), 2);
    EXPECT_EQ(manager.GetFontNumber("fantasy"), 3);
    EXPECT_EQ(manager.GetFontNumber("monospace"), 7);
    // A system face is found by its own number and says it came from the system.
    EXPECT_STREQ(manager.GetFontName(6), "times");
    EXPECT_EQ(manager.GetFontFlags(6), 15);
    EXPECT_EQ(manager.GetFontFlags(2), 0);
    EXPECT_EQ(manager.GetFontEntry(99), nullptr);
    EXPECT_EQ(manager.GetFontFlags(99), 0);
}

TEST(StyleManagerFonts, NoSystemFontsStillGivesTheGenerics)
{
    // With no system faces each generic keeps its own position, 0 to 4. The lookup in capitals
    // shows that names are compared without regard to case.
    const FixtureFontList families({});
    StyleManager manager;
    EXPECT_EQ(manager.GetFontList()->Count(), 5);
    EXPECT_EQ(manager.GetFontNumber("serif"), 0);
    EXPECT_EQ(manager.GetFontNumber("MONOSPACE"), 4);
    // Pointing a generic at face 0 or an unknown face changes nothing.
    manager.SetGenericFamily("monospace", "serif");
    manager.SetGenericFamily("monospace", "Nothing");
    manager.SetGenericFamily("monospace", nullptr);
    EXPECT_EQ(manager.GetFontNumber("monospace"), 4);
}

TEST(StyleManagerFonts, FamiliesPastTwoHundredFiftyFiveAreFoundByTheirNumber)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("Face" + std::to_string(i));
    // Five generics come first, so Face N is entry N + 5: Face0 is 5 and Face256 is 261.
    const FixtureFontList families(names);
    StyleManager manager;
    // Entry 261 is Face256: its flags keep only the low 8 bits of its number (5).
    const FontEntry* entry = manager.GetFontEntry(261);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->Name(), "Face256");
    // 261 is 256 + 5, so the byte above the low FF holds 5, the same as for Face0. Looking up 261
    // and 5 must still give different faces, so the whole number has to decide and not this byte.
    EXPECT_EQ(entry->Flags(), 0x05FF);
    EXPECT_STREQ(manager.GetFontName(5), "Face0");
}

TEST(StyleManagerFonts, LongNamesAreCutAndFoundOnlyByTheCutName)
{
    const FixtureFontList families({});
    StyleManager manager;
    const std::string name(200, 'n');
    const int cut = manager.AddFontFace(name.data(), static_cast<int>(name.size()));
    EXPECT_EQ(std::string(manager.GetFontName(cut)), name.substr(0, 127));
    // Exactly 127 bytes equal the stored name, so the existing entry is returned and nothing is
    // added.
    EXPECT_EQ(manager.AddFontFace(name.data(), 127), cut);
    // The full name is not the stored one: it makes a further entry.
    EXPECT_NE(manager.AddFontFace(name.data(), static_cast<int>(name.size())), cut);
    // Beyond 4095 bytes only the first 4095 are read (and then cut to 127).
    const std::string huge(10000, 'h');
    const int part = manager.AddFontFace(huge.data(), static_cast<int>(huge.size()));
    EXPECT_EQ(std::string(manager.GetFontName(part)), huge.substr(0, 127));
    // Three bytes of a list name the three-letter face alone, the same each time.
    const char* list = "Tim, Times";
    const int tim = manager.AddFontFace(list, 3);
    EXPECT_EQ(manager.AddFontFace(list, 3), tim);
    EXPECT_STREQ(manager.GetFontName(tim), "Tim");
}

TEST(StyleManagerFonts, FaceListsTakeTheirNumberFromTheManager)
{
    const FixtureFontList families({"Helvetica"});
    StyleManager manager;
    UrlRegistry registry;
    // The document is never handed the manager, yet its font numbers come from it, so the manager
    // must exist before the page is fed.
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/page.html"));
    const std::string page = "<font face=\"Nothing, HELVETICA\">a</font><font face=\"Nothing\">b</font>";
    document.FeedHtml(page.data(), page.size(), false);
    std::vector<int> numbers;
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (e->Type() == HE_FONT)
            numbers.push_back(e->GetNumberAttr(ATTR_FONT_NUMBER, -1));
    }
    // The first known face of the list; a list of unknown faces keeps none.
    const std::vector<int> expected = {manager.GetFontNumber("Helvetica"), -1};
    EXPECT_EQ(numbers, expected);
}

// One row of expectations: sizes is indexed by the HTML size, 0 to 9, and holds pixels. The name
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct SizeCase {
    const char* name;
    int base;
    int minimum;
    int sizes[10];
};

// Sizes outside 1 to 7 give the same pixels as the nearest end. The base-20 row fits the base-16
// row times 20/16, cut to a whole number, plus one: 13 gives 16.25, then 16, then 17; 16 gives 20,
// then 21. The minimum only lifts smaller results, so 10 becomes 12 and 13 stays.
const SizeCase kSizeCases[] = {
    {"base16", 16, 0, {10, 10, 13, 16, 18, 24, 32, 48, 48, 48}},
    {"base16_minimum12", 16, 12, {12, 12, 13, 16, 18, 24, 32, 48, 48, 48}},
    {"base20", 20, 0, {13, 13, 17, 21, 23, 31, 41, 61, 61, 61}},
};

class FontSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(FontSizes, GetFontSizePx)
{
    const SizeCase& c = GetParam();
    const FixtureFontList families({});
    StyleManager manager;
    Prefs prefs("", "", "");
    prefs.ReadAll();
    prefs.SetMinimumFontSize(c.minimum);
    manager.SetPrefs(&prefs);
    // Slot 0 has no font yet, so there is no base to scale from and the answer is -1.
    EXPECT_EQ(manager.GetFontSizePx(nullptr, 3), -1);
    manager.SetStyle(0, new Style(nullptr, false, false, Font(c.base).get(), 0, false, false, false));
    for (int size = 0; size <= 9; ++size)
        EXPECT_EQ(manager.GetFontSizePx(nullptr, size), c.sizes[size]) << "size " << size;
    // A given font is the base instead of the root style's.
    EXPECT_EQ(manager.GetFontSizePx(Font(20).get(), 3), 21);
    // prefs is declared after manager and so destroyed before it; without this the manager would
    // be left with a dangling pointer.
    manager.SetPrefs(nullptr);
    prefs.Store().DropChanges();
}

INSTANTIATE_TEST_SUITE_P(Bases, FontSizes, testing::ValuesIn(kSizeCases),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(StyleManagerSizes, NextSizesStepThroughTheTable)
{
    const FixtureFontList families({});
    StyleManager manager;
    EXPECT_EQ(manager.GetNextFontSizePx(16, false), -1);
    manager.SetStyle(0, new Style(nullptr, false, false, Font(16).get(), 0, false, false, false));
    // Here the flag true means smaller: from 16, false gives 18 and true gives 13. In
    // GetNextFontSize below, true means larger, so the two flags must not be confused.
    EXPECT_EQ(manager.GetNextFontSizePx(16, false), 18);
    EXPECT_EQ(manager.GetNextFontSizePx(16, true), 13);
    // Values off the table land on its ends: 5 gives the smallest entry, 10, even when stepping
    // down, and 100 gives the largest, 48, even when stepping up.
    EXPECT_EQ(manager.GetNextFontSizePx(5, true), 10);
    EXPECT_EQ(manager.GetNextFontSizePx(100, false), 48);
    manager.SetStyle(0, new Style(nullptr, false, false, Font(20).get(), 0, false, false, false));
    // 21 pixels at a 20-pixel base read as 16: one up is size 4, 23 pixels.
    EXPECT_EQ(manager.GetNextFontSizePx(21, false), 23);
    EXPECT_EQ(manager.GetNextFontSize(999, 3, true), 4);
    // Steps stop at the ends, 9 going up and 1 going down. A first argument of 0 gives 0 whatever
    // the step.
    EXPECT_EQ(manager.GetNextFontSize(999, 9, true), 9);
    EXPECT_EQ(manager.GetNextFontSize(999, 1, false), 1);
    EXPECT_EQ(manager.GetNextFontSize(0, 3, true), 0);
}

TEST(StyleManagerStyles, SlotsAndTheSharedDefault)
{
    const FixtureFontList families({});
    StyleManager manager;
    Style* shared = Style::SharedDefault();
    EXPECT_EQ(manager.GetStyle(HE_P), shared);
    EXPECT_EQ(manager.GetExtraStyle(8), shared);
    EXPECT_EQ(shared->GetColour(), -1);
    EXPECT_EQ(shared->GetFontAttributes(), nullptr);
    // Extra slots end at 7. Setting slot 8 has no effect on what is read back: it still gives the
    // shared default.
    manager.SetExtraStyle(8, new Style);
    EXPECT_EQ(manager.GetExtraStyle(8), shared);
    auto* mine = new Style;
    manager.SetExtraStyle(7, mine);
    EXPECT_EQ(manager.GetExtraStyle(7), mine);
    manager.SetExtraStyle(7, new Style);
    // The replacement was allocated while mine still existed, so the two addresses cannot
    // coincide. Only the address is compared; mine is not read after being replaced.
    EXPECT_NE(manager.GetExtraStyle(7), mine);
    // The shared default can fill a slot and is never deleted by the manager.
    manager.SetStyle(HE_P, shared);
    manager.SetStyle(HE_P, new Style);
}

TEST(StyleManagerStyles, PresentationKeepsItsOwnFont)
{
    const FixtureFontList families({"Times"});
    StyleManager manager;
    // Distinct values show which word a getter reads; the last one, 6, comes back as the space
    // after.
    const int32_t layout[Style::kLayoutWords] = {1, 2, 3, 4, 5, 6};
    Style a(layout, true, false, Font(20, "Times").get(), 0x00FF00, false, true, false);
    EXPECT_EQ(a.GetFontNumber(), manager.GetFontNumber("Times"));
    ASSERT_NE(a.GetFontAttributes(), nullptr);
    EXPECT_EQ(a.GetFontAttributes()->GetPixelSize(), 20);
    Style b;
    b.AssignLayout(a);
    b.AssignPresentation(a);
    EXPECT_EQ(b.GetSpaceAfter(), 6);
    EXPECT_TRUE(b.GetItalic());
    EXPECT_TRUE(b.GetUnderline());
    EXPECT_EQ(b.GetColour(), 0x00FF00);
    ASSERT_NE(b.GetFontAttributes(), nullptr);
    // The font must be a separate object with equal contents, so that either style can drop or
    // replace its font without touching the other's.
    EXPECT_NE(b.GetFontAttributes(), a.GetFontAttributes());
    EXPECT_EQ(b.GetFontAttributes()->GetPixelSize(), 20);
    EXPECT_EQ(b.GetFontNumber(), a.GetFontNumber());
    Style none;
    // Assigning from a style without a font removes the one b had; it does not keep the old font
    // as a fallback.
    b.AssignPresentation(none);
    EXPECT_EQ(b.GetFontAttributes(), nullptr);
    b.ClearPresentation();
    b.ClearLayout();
    EXPECT_EQ(b.GetColour(), -1);
    EXPECT_EQ(b.GetSpaceAfter(), 0);
}

TEST(StyleManagerStyles, StartupStylesFromThePreferences)
{
    const FixtureFontList families({"times", "adobe-courier"});
    StyleManager manager;
    Prefs prefs("", "", "");
    prefs.ReadAll();
    // The global style is returned to the caller, who owns it, while the styles for elements and
    // the extra styles are placed in the manager's slots.
    const std::unique_ptr<Style> global = CreateStartupStyles(manager, prefs);
    EXPECT_EQ(global->GetLeftIndent(), 20);
    EXPECT_EQ(global->GetSpaceAfter(), 0);
    ASSERT_NE(global->GetFontAttributes(), nullptr);
    EXPECT_EQ(manager.GetStyle(0)->GetSpaceBefore(), 10);
    EXPECT_EQ(manager.GetStyle(0)->GetFontNumber(), manager.GetFontNumber("times"));
    EXPECT_EQ(manager.GetStyle(HE_P)->GetSpaceBefore(), 18);
    EXPECT_EQ(manager.GetStyle(HE_DD)->GetLeftIndent(), 50);
    EXPECT_EQ(manager.GetStyle(HE_BLOCKQUOTE)->GetRightIndent(), 10);
    EXPECT_TRUE(manager.GetStyle(HE_TH)->GetBold());
    EXPECT_TRUE(manager.GetStyle(HE_CITE)->GetItalic());
    EXPECT_TRUE(manager.GetStyle(HE_S)->GetStrike());
    EXPECT_NE(manager.GetStyle(HE_TABLE), Style::SharedDefault());
    EXPECT_EQ(manager.GetStyle(HE_DIV), Style::SharedDefault());
    EXPECT_EQ(manager.GetExtraStyle(0), Style::SharedDefault());
    ASSERT_NE(manager.GetExtraStyle(3)->GetFontAttributes(), nullptr);
    EXPECT_EQ(manager.GetExtraStyle(3)->GetFontAttributes()->GetPixelSize(), 13);
    // H1 spaces itself by its 28-pixel font; H3 by the table.
    EXPECT_EQ(manager.GetStyle(HE_H1)->GetSpaceBefore(), 14);
    EXPECT_EQ(manager.GetStyle(HE_H1)->GetSpaceAfter(), 28);
    EXPECT_EQ(manager.GetStyle(HE_H1 + 2)->GetSpaceAfter(), 20);
    // Fixed-pitch phrases: the preformatted font without a colour.
    const Style* code = manager.GetStyle(HE_CODE);
    EXPECT_TRUE(code->GetFixedPitch());
    EXPECT_EQ(code->GetColour(), -1);
    EXPECT_EQ(code->GetFontNumber(), manager.GetFontNumber("adobe-courier"));
    // Links: the link colour (blue) and underline by default.
    const Style* link = manager.GetStyle(HE_A);
    // Blue sits in the highest of the three bytes and red in the lowest, the reverse of the usual
    // HTML order.
    EXPECT_EQ(link->GetColour(), 0xFF0000);
    EXPECT_TRUE(link->GetUnderline());
    EXPECT_EQ(link->GetFontAttributes(), nullptr);
    // The root style's 16-pixel font uses the table as it stands, raised to the minimum (12).
    EXPECT_EQ(manager.GetFontSizePx(nullptr, 1), 12);
    EXPECT_EQ(manager.GetFontSizePx(nullptr, 3), 16);
    // Size 1 came out as 12 and not 10 although this test never attached prefs itself, so the
    // start-up did. They are detached here because prefs is destroyed before manager.
    manager.SetPrefs(nullptr);
    prefs.Store().DropChanges();
}

TEST(BoxStyleRecords, InheritPropsFillsOnlyUnsetFields)
{
    BoxBackground background;
    BoxBorder border;
    BoxExtra extra;
    BoxStyleMain parentMain;
    parentMain.background = &background;
    parentMain.border = &border;
    parentMain.extra = &extra;
    BoxStyle parent;
    // The font number, 7, fills the low bits and the size, 12, starts at bit 16; two more fields
    // start at bits 25 and 28. All are set so that a field lost in inheriting shows up in the
    // comparison of whole words.
    parent.fontWord = 7 | (12u << 16) | (1u << 25) | (3u << 28);
    parent.colour = 0x0000FF;
    parent.main = &parentMain;

    BoxStyle unset;
    InheritProps(&unset, &parent);
    EXPECT_EQ(unset.FontNumber(), 7);
    EXPECT_EQ(unset.FontSizeField(), 12);
    EXPECT_EQ(unset.fontWord, parent.fontWord);
    EXPECT_EQ(unset.colour, 0x0000FF);
    // A style without a main record takes the parent's pointer itself, so both then share one
    // record and a change through either is seen by both.
    EXPECT_EQ(unset.main, &parentMain);

    BoxBackground ownBackground;
    BoxStyleMain own;
    own.background = &ownBackground;
    BoxStyle set;
    set.fontWord = 2 | (20u << 16) | (2u << 25) | (1u << 28) | (1u << 27);
    // Colour 0 is a real colour. Unset is -1, so a test for zero would wrongly let the parent's
    // colour through.
    set.colour = 0;
    set.main = &own;
    InheritProps(&set, &parent);
    EXPECT_EQ(set.fontWord, 2 | (20u << 16) | (2u << 25) | (1u << 28) | (1u << 27));
    EXPECT_EQ(set.colour, 0);
    EXPECT_EQ(set.main, &own);
    EXPECT_EQ(own.background, &ownBackground);
    // A style with its own main record keeps it, and the record's empty pointers are filled in
    // place from the parent's. Its border and extra records are then shared with the parent, while
    // its own background stays.
    EXPECT_EQ(own.border, &border);
    EXPECT_EQ(own.extra, &extra);
}

TEST(BoxStyleRecords, ClonePropsCopiesIntoTheCurrentPool)
{
    MemoryManager memory(0, 0);
    MemoryPool pool;
    // The pool must be current before CloneProps runs, since the copy is allocated from it. The
    // copy is therefore not deleted here and must not be used after the pool is gone.
    MemoryPool* previous = memory.SetCurrentPool(&pool);
    BoxBorder border;
    border.sides[BoxBorder::Top].word = 7;
    border.sides[BoxBorder::Top].colour = 8;
    BoxBackground background;
    BoxExtra extra;
    BoxStyleMain main;
    main.position = 40;
    main.background = &background;
    main.border = &border;
    main.extra = &extra;
    BoxStyle style;
    style.fontWord = 3;
    style.colour = 4;
    style.main = &main;
    BoxStyle* copy = CloneProps(&style);
    // Put back before the checks, because a failing ASSERT returns at once and would skip a later
    // restore.
    memory.SetCurrentPool(previous);
    EXPECT_EQ(copy->fontWord, 3u);
    EXPECT_EQ(copy->colour, 4);
    ASSERT_NE(copy->main, nullptr);
    EXPECT_NE(copy->main, &main);
    // The position is not copied as it stands: 40 becomes 31, the value the default style also
    // reports. Keeping only the low five bits would have given 8.
    EXPECT_EQ(copy->main->position, 31);
    // Copying is deep only in part: background and extra stay shared with the source, while the
    // border is duplicated, so the sources of the shared records must outlive the copy.
    EXPECT_EQ(copy->main->background, &background);
    EXPECT_EQ(copy->main->extra, &extra);
    ASSERT_NE(copy->main->border, nullptr);
    EXPECT_NE(copy->main->border, &border);
    EXPECT_EQ(copy->main->border->sides[BoxBorder::Top].word, 7);
    EXPECT_EQ(copy->main->border->sides[BoxBorder::Top].colour, 8);
    // The left side was never set, so this is the value a new border starts with, carried over by
    // the copy.
    EXPECT_EQ(copy->main->border->sides[BoxBorder::Left].word, 0x1003);
}

TEST(BoxStyleRecords, DefaultStyleHasTheUnsetValuesAndADefaultMainRecord)
{
    const BoxStyle* style = BoxStyle::Default();
    EXPECT_EQ(style->FontNumber(), 8191);
    EXPECT_EQ(style->colour, -1);
    // The main record is present even in the default style, while the three records below it are
    // null, so callers must check those before use.
    ASSERT_NE(style->main, nullptr);
    EXPECT_EQ(style->Position(), 31);
    EXPECT_EQ(style->Visibility(), 260);
    EXPECT_EQ(style->Background(), nullptr);
    EXPECT_EQ(style->Border(), nullptr);
    EXPECT_EQ(style->Extra(), nullptr);
}

}  // namespace
