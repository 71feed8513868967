// tests/layout/tst_FontAttributes.cpp
// Font attributes: weights one to one, changed flags only on real changes, resets and the maker.
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/Style.h"
#include "layout/devices/FontAttributes.h"
#include "layout/devices/FontAttributesMaker.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One setter called twice: the first call changes the font, the second does not.
struct SetterCase {
    // The setter must give a value that differs from a new font's, or the first call would change
    // nothing and the case would fail.
    const char* name;
    std::function<void(FontAttributes&)> set;
};

class ChangedFlag : public testing::TestWithParam<SetterCase> {};

TEST_P(ChangedFlag, IsSetOnlyByARealChange)
{
    FontAttributes font;
    // A new font counts as changed from the start, so the flag has to be cleared before it can
    // tell anything about the setter.
    EXPECT_TRUE(font.IsChanged());
    font.ClearChanged();
    GetParam().set(font);
    EXPECT_TRUE(font.IsChanged());
    font.ClearChanged();
    GetParam().set(font);
    EXPECT_FALSE(font.IsChanged());
}

const SetterCase kSetterCases[] = {
    {"weight", [](FontAttributes& f) { f.SetWeight(8); }},
    {"pixel_size", [](FontAttributes& f) { f.SetPixelSize(23); }},
    {"size", [](FontAttributes& f) { f.SetSize(31); }},
    {"family", [](FontAttributes& f) { f.SetFamily("DejaVu Serif"); }},
    {"italic", [](FontAttributes& f) { f.SetItalic(1); }},
    {"underline", [](FontAttributes& f) { f.SetUnderline(5); }},
    {"strike_out", [](FontAttributes& f) { f.SetStrikeOut(1); }},
    {"overline", [](FontAttributes& f) { f.SetOverline(1); }},
    {"qt_font",
     [](FontAttributes& f) {
         // A whole Qt font is built afresh in both calls, so the second one tests that fonts are
         // compared by content and not by object.
         QFont q("DejaVu Sans Mono");
         q.setPixelSize(9);
         f.SetFont(q);
     }},
};

INSTANTIATE_TEST_SUITE_P(FontAttributes, ChangedFlag, testing::ValuesIn(kSetterCases),
                         [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST(FontAttributes, WeightClassesAreHundreds)
{
    FontAttributes font;
    // Class k stands for the weight 100 * k, so 1 gives 100 and 9 gives 900, with no two classes
    // falling together.
    for (int k = 1; k <= 9; ++k) {
        font.SetWeight(k);
        EXPECT_EQ(font.GetWeight(), 100 * k);
    }
    font.SetWeight(7);
    font.ClearChanged();
    // Classes outside 1 to 9 are ignored, not moved to the nearest end: after 7, the values 0, 10
    // and -3 leave 700 in place and do not raise the flag.
    font.SetWeight(0);
    font.SetWeight(10);
    font.SetWeight(-3);
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_FALSE(font.IsChanged());
}

TEST(FontAttributes, ResetKeepsTheFontAndClearsTheOverline)
{
    FontAttributes font;
    font.SetFamily("DejaVu Sans");
    font.SetPixelSize(14);
    font.SetWeight(9);
    font.SetOverline(1);
    font.ClearChanged();
    // Reset takes back the overline but keeps family, size and weight. It raises the changed flag,
    // so whoever watches that flag sees the font as new.
    font.Reset();
    EXPECT_TRUE(font.IsChanged());
    EXPECT_EQ(font.GetOverline(), 0);
    EXPECT_STREQ(font.GetFamily(), "DejaVu Sans");
    EXPECT_EQ(font.GetPixelSize(), 14);
    EXPECT_EQ(font.GetSize(), 14);
    EXPECT_EQ(font.GetWeight(), 900);
    font.SetPixelSize(0);  // Qt takes no size of 0
    EXPECT_EQ(font.GetPixelSize(), 14);
}

// Two fonts set up alike are equal though they are separate objects; a single differing attribute,
// here italic, ends that.
TEST(FontAttributes, EqualsComparesTheQtFonts)
{
    FontAttributes a, b;
    a.SetFamily("DejaVu Sans");
    b.SetFamily("DejaVu Sans");
    EXPECT_TRUE(a.Equals(b));
    b.SetItalic(1);
    EXPECT_FALSE(a.Equals(b));
}

TEST(FontAttributes, StylesOwnLayoutFontsThroughTheMaker)
{
    // The factory is global and is asked while the style is constructed, so the maker must be
    // installed before that. It is taken out right afterwards so that later tests do not find it;
    // the style keeps the font it already has.
    FontAttributesFactory::Install(FontAttributesMaker::Shared());
    FontAttributes source;
    source.SetFamily("DejaVu Serif");
    source.SetPixelSize(20);
    source.SetWeight(7);
    const int32_t layout[Style::kLayoutWords] = {};
    Style style(layout, false, false, &source, -1, false, false, false);
    FontAttributesFactory::Install(nullptr);
    ASSERT_NE(style.GetFontAttributes(), nullptr);
    // The cast succeeds only for the layout's own class, which shows that the style's copy came
    // from the installed maker.
    EXPECT_NE(dynamic_cast<FontAttributes*>(style.GetFontAttributes()), nullptr);
    EXPECT_EQ(style.GetFontAttributes()->GetFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(style.GetFontAttributes()->GetPixelSize(), 20);
    EXPECT_EQ(style.GetFontAttributes()->GetWeight(), 700);
}

// The length decides, not the terminator: 2 of the four zeros measure as two. Each byte stands for
// one Latin-1 character, so 0xE9 is measured as U+00E9 and not as broken UTF-8. A null text is 0
// wide whatever length is given.
TEST(FontAttributes, MetricsWidthOfLatin1Bytes)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    EXPECT_EQ(GetMetricsTextWidth(metrics, "0000", 4), metrics.horizontalAdvance(QStringLiteral("0000")));
    EXPECT_EQ(GetMetricsTextWidth(metrics, "0000", 2), metrics.horizontalAdvance(QStringLiteral("00")));
    EXPECT_EQ(GetMetricsTextWidth(metrics, "\xE9", 1), metrics.horizontalAdvance(QString(QChar(0xE9))));
    EXPECT_EQ(GetMetricsTextWidth(metrics, nullptr, 4), 0);
}

}  // namespace
