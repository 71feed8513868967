// tests/core/tst_PrefsFonts.cpp
// Fonts, colours, generic families, style sheets and document modes of the preferences.
#include "core/prefs/FontAttributesInterface.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "core/prefs/UiColors.h"

#include "tests/core/PrefsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using tirel::test::PrefsFixture;

// A font description that keeps what it is given; weights on Qt 6's scale.
class FakeFont : public FontAttributesInterface {
public:
    const char* GetFamily() const override { return family.c_str(); }
    int GetPixelSize() const override { return pixelSize; }
    int GetWeight() const override { return weight; }
    int GetItalic() const override { return italic; }
    int GetUnderline() const override { return underline; }
    int GetStrikeOut() const override { return strikeOut; }
    void SetFamily(const char* name) override { family = name ? name : ""; }
    void SetPixelSize(int pixels) override { pixelSize = pixels; }
    // Takes an index from 1 to 9 while GetWeight answers in hundreds, so SetWeight(3) reads back
    // as 300. Other indexes are ignored and the old weight stays.
    void SetWeight(int index) override
    {
        if (index >= 1 && index <= 9)
            weight = index * 100;
    }
    // The three switches are reduced to 0 or 1, so a stored 2 compares equal to 1 in the tests.
    void SetItalic(int on) override { italic = on != 0; }
    void SetUnderline(int on) override { underline = on != 0; }
    void SetStrikeOut(int on) override { strikeOut = on != 0; }

    // Starting values that no font setting produces: a field that still holds one shows that its
    // setter was not called.
    std::string family = "untouched";
    int pixelSize = -1;
    int weight = -1;
    int italic = -1;
    int underline = -1;
    int strikeOut = -1;
};

// Records the calls into the higher subsystems.
class FakeServices : public PrefsServices {
public:
    void SetImageMode(int mode) override { imageModes.push_back(mode); }
    void SetDiskCacheSize(long bytes) override { diskCacheSizes.push_back(bytes); }
    // One face exists, with number 5; every other name gives -1. That includes Courier and the
    // other built-in faces, so a fallback is used here without being known itself.
    int GetFontNumber(const char* face) override { return std::string(face) == "Known Face" ? 5 : -1; }
    // A later call for the same family replaces the earlier face, so the map shows the final state
    // and not the number of calls.
    void SetGenericFamily(const char* family, const char* face) override { families[family] = face; }
    void LoadStyleSheet(StyleSheetKind kind, const char* path) override { loaded.emplace_back(kind, path); }

    std::vector<int> imageModes;
    std::vector<long> diskCacheSizes;
    std::map<std::string, std::string> families;
    // Kept in call order, so tests can check both which sheets were loaded and which came last.
    std::vector<std::pair<StyleSheetKind, std::string>> loaded;
};

struct FontCase {
    int number;
    int pixelSize;
    int weight;
    const char* family;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << "font " << c.number;
}

class PrefsFontDefaultTest : public PrefsFixture, public ::testing::WithParamInterface<FontCase> {};

// The fake starts with values that match no case, so a pass means that ReadFont set all six
// attributes, the three switches to 0 included.
TEST_P(PrefsFontDefaultTest, EmptyFilesGiveBuiltInFont)
{
    Prefs& p = Start();
    FakeFont font;
    p.ReadFont(GetParam().number, font);
    EXPECT_EQ(font.pixelSize, GetParam().pixelSize);
    EXPECT_EQ(font.weight, GetParam().weight);
    EXPECT_EQ(font.family, GetParam().family);
    EXPECT_EQ(font.italic, 0);
    EXPECT_EQ(font.underline, 0);
    EXPECT_EQ(font.strikeOut, 0);
}

// Numbers 269 to 274 step down from 28 to 12 pixels and are the bold ones at 700; the rest have
// weight 400. The numbers are distinct, which keeps the generated test names unique.
INSTANTIATE_TEST_SUITE_P(Fonts, PrefsFontDefaultTest,
                         ::testing::Values(FontCase {0, 16, 400, "times"}, FontCase {1, 13, 400, "adobe-courier"},
                                           FontCase {3, 13, 400, "helvetica"}, FontCase {4, 13, 400, "helvetica"},
                                           FontCase {269, 28, 700, "times"}, FontCase {270, 22, 700, "times"},
                                           FontCase {271, 18, 700, "times"}, FontCase {272, 16, 700, "times"},
                                           FontCase {273, 14, 700, "times"}, FontCase {274, 12, 700, "times"},
                                           FontCase {284, 16, 400, "adobe-courier"}, FontCase {20220, 11, 400, "times"},
                                           FontCase {20222, 11, 400, "times"}, FontCase {20225, 11, 400, "times"}),
                         [](const auto& info) { return "font_" + std::to_string(info.param.number); });

class PrefsFontTest : public PrefsFixture {};

TEST_F(PrefsFontTest, FontSectionOverridesDefaults)
{
    // Written before Start, so that the preferences find the sections when they are first read.
    WriteHomeFile("tirel.ini",
                  "[Font.H1]\nWeight=400\nHeight=30\nItalic=1\nFaceName= Serif Face \n"
                  "[Font.Normal]\nWeight=50\nUnderline=2\n");
    Prefs& p = Start();
    FakeFont heading;
    p.ReadFont(269, heading);
    EXPECT_EQ(heading.weight, 400);
    EXPECT_EQ(heading.pixelSize, 30);
    EXPECT_EQ(heading.italic, 1);
    // The blanks around the stored name are cut, while the one inside it stays.
    EXPECT_EQ(heading.family, "Serif Face");

    // A weight outside 100 to 999 leaves the default.
    FakeFont normal;
    // Weight=50 is below the range and leaves 400, but the rest of the section still counts:
    // Underline=2 arrives as 1.
    p.ReadFont(0, normal);
    EXPECT_EQ(normal.weight, 400);
    EXPECT_EQ(normal.underline, 1);
}

TEST_F(PrefsFontTest, NumbersWithoutFontLeaveDescriptionAlone)
{
    Prefs& p = Start();
    // Family and size start as "untouched" and -1, so finding both unchanged shows that ReadFont
    // returned without filling in defaults.
    for (int number : {2, 20221, 20223, 99}) {
        FakeFont font;
        p.ReadFont(number, font);
        EXPECT_EQ(font.family, "untouched") << number;
        EXPECT_EQ(font.pixelSize, -1) << number;
    }
    EXPECT_EQ(Prefs::GetFontSectionName(2), nullptr);
    EXPECT_STREQ(Prefs::GetFontSectionName(284), "Font.PRE");
    // A number can have a colour section without a font: 20221 is among those that ReadFont
    // ignores above.
    EXPECT_STREQ(Prefs::GetColorSectionName(20221), "Color.UIBG");
    EXPECT_EQ(Prefs::GetFontSectionName(20224), nullptr);
}

TEST_F(PrefsFontTest, WriteFontStoresWeightOnCssScale)
{
    Prefs& p = Start();
    FakeFont font;
    // Fills in the defaults first, 18 pixels and no switches, so that the written section is
    // complete even though just weight and family are changed.
    p.ReadFont(271, font);
    font.SetWeight(3);
    font.SetFamily("Face");
    p.WriteFont(271, font);
    // Red is in the lowest byte: 0x123456 is stored as Red=86 (0x56), Green=52 (0x34) and Blue=18
    // (0x12).
    p.WriteColor(271, 0x123456);
    p.WriteColor(20221, 0x010203);
    ASSERT_TRUE(p.Commit());
    // Sections appear in the order in which they were first written, and index 3 is stored as 300,
    // the form that ReadFont takes from the file.
    EXPECT_EQ(UserFileText(),
              "\n[Font.H3]\nFaceName=Face\nHeight=18\nWeight=300\nItalic=0\nUnderline=0\nStrikeOut=0\n"
              "\n[Color.H3]\nRed=86\nGreen=52\nBlue=18\n"
              "\n[Color.UIBG]\nRed=3\nGreen=2\nBlue=1\n");
    // Nothing reads the colour sections.
    EXPECT_EQ(p.GetFontColor(271), 0);
}

TEST_F(PrefsFontTest, EmptyFilesGiveLinkAndBackgroundColours)
{
    UiColors colours(0);
    Prefs& p = Start();
    // With red in the low byte, 0xFF0000 is pure blue and the visited colour 0x0000FF is pure red.
    EXPECT_EQ(p.GetLinkColor(), 0xFF0000);
    EXPECT_EQ(p.GetVisitedLinkColor(), 0x0000FF);
    EXPECT_EQ(p.GetBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(p.GetCurrentBackgroundColor(), 0xFFFFFF);

    // The current background reaches the interface colours when reading.
    WriteHomeFile("tirel.ini", "[Background]\nRed=0\nGreen=0\nBlue=0\n");
    Prefs& again = Start();
    again.SetUiColors(&colours);
    // The colours were attached after Start, so the settings are read once more to pass the black
    // background on to them.
    again.ReadAll();
    EXPECT_EQ(colours.BaseColour(), 0);
    // A derived shade carries a marker bit besides its colour, so the bit has to be part of the
    // comparison; for a black base the light shade is mid grey.
    EXPECT_EQ(colours.LightShade(), 0x808080 | UiColors::ColourSetBit);
    // Changes the colour in use and nothing else: the preference still reads 0 and the store has
    // no change to save.
    again.SetCurrentBackgroundColor(0x00FF00);
    EXPECT_EQ(again.GetCurrentBackgroundColor(), 0x00FF00);
    EXPECT_EQ(again.GetBackgroundColor(), 0);
    EXPECT_FALSE(again.Store().HasChanges());
}

TEST_F(PrefsFontTest, UnknownFacesFallBackAndReachStyleManager)
{
    FakeServices services;
    WriteHomeFile("tirel.ini", "[CSS Generic Font Family]\nSerif=Known Face\nMonospace=Nowhere Mono\n");
    // Installed before the preferences are read, because reading looks up the stored faces and
    // reports the families through this service.
    PrefsServices::Install(&services);
    prefs = std::make_unique<Prefs>(userPath.c_str(), nullptr, nullptr);
    prefs->ReadAll();
    EXPECT_STREQ(prefs->GetSerifFont(), "Known Face");
    // The lookup of "Nowhere Mono" gives -1, so the built-in Courier takes its place, and the same
    // fallback is what the service receives below.
    EXPECT_STREQ(prefs->GetMonospaceFont(), "Courier");
    EXPECT_STREQ(prefs->GetSansSerifFont(), "Verdana");
    EXPECT_STREQ(prefs->GetCursiveFont(), "Times New Roman");
    EXPECT_STREQ(prefs->GetFantasyFont(), "Terminal");
    EXPECT_EQ(services.families,
              (std::map<std::string, std::string> {{"serif", "Known Face"},
                                                   {"sans-serif", "Verdana"},
                                                   {"cursive", "Times New Roman"},
                                                   {"fantasy", "Terminal"},
                                                   {"monospace", "Courier"}}));
    // A new face waits for the next start.
    services.families.clear();
    // The setter accepts the name without looking it up: the fake does not know "Another", yet the
    // call returns 1 and the getter gives it back.
    EXPECT_EQ(prefs->SetSerifFont("Another"), 1);
    EXPECT_STREQ(prefs->GetSerifFont(), "Another");
    EXPECT_TRUE(services.families.empty());
}

TEST_F(PrefsFontTest, StyleSheetsLoadThroughService)
{
    FakeServices services;
    // The first path has blanks on both sides, which must not reach the loader. The second entry
    // is empty.
    WriteHomeFile("tirel.ini", "[User Prefs]\nLocal CSS File= /home/me/user.css \nTLF CSS File=\n");
    PrefsServices::Install(&services);
    prefs = std::make_unique<Prefs>(userPath.c_str(), nullptr, nullptr);
    prefs->ReadAll();
    prefs->LoadLocalStyleSheet();
    prefs->LoadBuiltinStyleSheets();
    using Loaded = std::vector<std::pair<PrefsServices::StyleSheetKind, std::string>>;
    // Two loads for three settings: the empty TLF CSS File entry causes none, and the last path is
    // the built-in one, as the file does not set it.
    EXPECT_EQ(services.loaded,
              (Loaded {{PrefsServices::LocalStyleSheet, "/home/me/user.css"},
                       {PrefsServices::WmlStyleSheet, "/usr/share/tirel/styles/wml.css"}}));
    // Changing the local sheet parses the new file at once.
    EXPECT_EQ(prefs->SetLocalCSSFile("/home/me/other.css"), 1);
    EXPECT_EQ(services.loaded.back(),
              std::make_pair(PrefsServices::LocalStyleSheet, std::string("/home/me/other.css")));
    EXPECT_EQ(prefs->GetLocalStyleRules(), nullptr);
}

TEST_F(PrefsFontTest, FigureModeTellsWindowsAndCachesWhenFixed)
{
    FakeServices services;
    WriteHomeFile("tirel.fixed", "[User Prefs]\nLoad Figures=1\nShow Figures=0\n");
    PrefsServices::Install(&services);
    // The arguments are the user, global and fixed paths, and a null path leaves that layer out.
    // Both figure keys are therefore fixed, to 1 and 0.
    prefs = std::make_unique<Prefs>(userPath.c_str(), nullptr, HomePath("tirel.fixed").c_str());
    prefs->ReadAll();
    // The fixed keys refuse to be stored, hence the 0, but the mode still applies to this run:
    // loading goes from 1 to 0, showing from 0 to 1, and the service is told once.
    EXPECT_EQ(prefs->SetFigureMode(2), 0);
    EXPECT_EQ(prefs->GetLoadFigures(), 0);
    EXPECT_EQ(prefs->GetShowFigures(), 1);
    EXPECT_EQ(services.imageModes, std::vector<int> {2});
}

TEST_F(PrefsFontTest, DocumentModeTableDefaults)
{
    Prefs& p = Start();
    // The argument picks the document mode, 0 or 1, and the two differ: the author's style sheet
    // is off in mode 0 and on in mode 1.
    EXPECT_EQ(p.GetAuthorCSS(0), 0);
    EXPECT_EQ(p.GetAuthorCSS(1), 1);
    EXPECT_EQ(p.GetUserCSS(0), 1);
    EXPECT_EQ(p.GetUserFontAndColors(1), 0);
    EXPECT_EQ(p.GetTables(0), 1);
    EXPECT_EQ(p.GetUserLinkSettings(1), 1);
    EXPECT_EQ(p.GetDocumentMode(), 1);
    // Cells outside the table answer 0 and cannot be set.
    EXPECT_EQ(p.GetDocModeSetting(2, 0), 0);
    EXPECT_EQ(p.GetDocModeSetting(0, 6), 0);
    EXPECT_EQ(p.SetDocModeSetting(-1, 0, 1), 0);
}

}  // namespace
