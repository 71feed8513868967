// tests/doc/tst_CssDeclarations.cpp
// Property values as typed declarations, read through STYLE attributes, with the font list.
#include "core/memory/MemoryPool.h"
#include "doc/attr/ValueMemory.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssDeclDump.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssPropertyValue.h"
#include "doc/css/CssStyleAttribute.h"
#include "doc/style/StyleManager.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how style text becomes typed declarations, how escapes in CSS strings are resolved and
// how font names get their numbers. A table row goes through the fixture's Parse, which reads the
// text as a STYLE attribute, dumps the declarations and joins them, so that one string comparison
// covers the number of declarations, their order and their values. Parses run with a
// CssMemoryScope active and a StyleManager alive, and both are set up before the parser is called.
// The later tests build these objects by hand to reach length limits and malformed input.
struct DeclCase {
    // Becomes the last part of the gtest name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* style;
    // An empty string means that no declaration may come out; the rows for rejected values are
    // written that way.
    const char* expected;  // one line per declaration, '|' between them
};

// gtest builds a new fixture for each row, so no font face or declaration carries over. That is
// why the first face a row adds has number 5 in every row that adds one.
class CssDeclarations : public testing::TestWithParam<DeclCase> {
protected:
    // Returns the dumps joined with '|'. The string is complete before the memory scope ends, so
    // the caller holds nothing that depends on the parser's memory.
    std::string Parse(const char* style)
    {
        const CssMemoryScope scope(&m_memory);
        LinkedList* list = ParseStyleAttribute(style, style + std::strlen(style), &m_base);
        std::string out;
        // An empty list gives a null first entry, so the loop is skipped and the result stays
        // empty, as the rows for rejected input expect.
        for (auto* d = static_cast<CssDecl*>(list->First()); d; d = d->Next()) {
            if (!out.empty())
                out += '|';
            // A dump holds the property name, the kind of value and the value: "num 10 px" is a
            // number with its unit, "num2" a pair of them, "kw" a keyword's code, "long" a whole
            // number in hexadecimal.
            out += DumpCssDeclaration(*d);
        }
        return out;
    }

    // The order of these members matters: m_base is made by m_registry and m_memory takes the
    // address of m_pool, so each source must be constructed first. Destruction runs in reverse, so
    // the pool also outlives the memory that points to it.
    UrlRegistry m_registry;
    Url m_base = m_registry.GetUrl("http://h/dir/page.html");
    MemoryPool m_pool;
    ValueMemory m_memory {&m_pool};
    // Not used by name, but needed: a StyleManager registers itself as the instance, and the font
    // numbers in the expected dumps come from its list. Without it the font-family and font rows
    // would have no list to look in.
    StyleManager m_fonts;
};

// A bad value drops its whole declaration and not just the bad token: "margin: 1px 2px 3px 4px
// 5px" gives nothing, and so does "border-style: solid red". A good shorthand is spread over its
// longhands, and the expected text fixes their order, which is top, right, bottom, left for margin
// but top, left, right, bottom for border.
TEST_P(CssDeclarations, AppendsTheDeclarations)
{
    EXPECT_EQ(Parse(GetParam().style), GetParam().expected);
}

// Colours keep red in the lowest byte and 0x02 in the highest, so red is 0x020000FF; the digits
// 123 are doubled to 11, 22, 33 and give 0x02332211. Weights are divided by 100 and cut, so 650
// gives 6. A z-index of -4 is shown in two's complement as 0xFFFFFFFC. With three margins the left
// one repeats the second. A single background position is completed with 50 %. The !important mark
// is taken only when a semicolon follows, so the last declaration without one loses it.
const DeclCase kDeclCases[] = {
    // Lengths.
    {"width_px", "width: 10px", "width num 10 px"},
    {"width_deg_rejected", "width: 10deg", ""},
    {"width_zero_any_unit", "width: 0deg", "width num 0 deg"},
    {"width_unitless_to_px", "width: 5", "width num 5 px"},
    {"width_auto", "width: auto", "width kw 12"},
    {"width_two_tokens_rejected", "width: 1px 2px", ""},
    {"negative_margin_top", "margin-top: -3em", "margin-top num -3 em"},
    {"font_size_negative_rejected", "font-size: -2px", ""},
    {"font_size_keyword", "font-size: XX-LARGE", "font-size kw 134"},
    {"line_height_factor", "line-height: 1.5", "line-height num 1.5 none"},
    {"padding_auto_rejected", "padding-top: auto", ""},
    // Box shorthands.
    {"margin_two", "margin: 1px 2px",
     "margin-top num 1 px|margin-right num 2 px|margin-bottom num 1 px|margin-left num 2 px"},
    {"margin_three", "margin: 1px 2px 3px",
     "margin-top num 1 px|margin-right num 2 px|margin-bottom num 3 px|margin-left num 2 px"},
    {"margin_zero_auto", "margin: 0 auto",
     "margin-top num 0 none|margin-right kw 12|margin-bottom num 0 none|margin-left kw 12"},
    {"margin_five_ignored", "margin: 1px 2px 3px 4px 5px", ""},
    {"margin_unitless_rejected", "margin: 5", ""},
    {"margin_inherit_alone", "margin: inherit",
     "margin-top kw 4|margin-right kw 4|margin-bottom kw 4|margin-left kw 4"},
    {"margin_inherit_not_alone", "margin: inherit 1px", ""},
    {"border_width_keywords", "border-width: thin thick",
     "border-top-width num 1 px|border-right-width num 6 px|border-bottom-width num 1 px|"
     "border-left-width num 6 px"},
    {"border_color_hash", "border-color: #f00",
     "border-top-color long 0x020000FF|border-right-color long 0x020000FF|border-bottom-color long 0x020000FF|"
     "border-left-color long 0x020000FF"},
    {"border_style_bad", "border-style: solid red", ""},
    // Colours.
    {"color_name", "color: red", "color long 0x020000FF"},
    {"color_hash", "color: #00ff00", "color long 0x0200FF00"},
    {"color_rgb_has_set_mark", "color: rgb(255, 0, 0)", "color long 0x020000FF"},
    {"color_rgb_malformed", "color: rgb(1,2)", ""},
    {"color_unknown", "color: nonsense", ""},
    {"color_digits", "color: 123", "color long 0x02332211"},
    {"color_inherit", "color: inherit", "color kw 4"},
    {"background_color_transparent", "background-color: transparent", "background-color kw 15"},
    {"color_transparent_rejected", "color: transparent", ""},
    // Keyword properties.
    {"visibility_visible", "visibility: visible", "visibility kw 260"},
    {"overflow_visible", "overflow: visible", "overflow kw 260"},
    {"display_table_cell", "display: table-cell", "display kw 60"},
    {"display_bad", "display: bold", ""},
    {"position_number_ignored", "position: 5", ""},
    {"white_space_pre_wrap", "white-space: -pre-wrap", "white-space kw 157"},
    {"background_repeat_two_ignored", "background-repeat: repeat repeat", ""},
    {"background_repeat_other_ignored", "background-repeat: bold", ""},
    {"caption_side_alone", "caption-side: top bottom", ""},
    // Other properties.
    {"font_weight_650", "font-weight: 650", "font-weight num 6 none"},
    {"font_weight_950", "font-weight: 950", ""},
    {"font_weight_bold", "font-weight: bold", "font-weight num 7 none"},
    {"font_weight_bolder", "font-weight: bolder", "font-weight kw 29"},
    {"z_index_negative", "z-index: -4", "z-index long 0xFFFFFFFC"},
    {"z_index_unit_rejected", "z-index: 4px", ""},
    {"widows", "widows: 3", "widows long 0x00000003"},
    {"text_decoration_mask", "text-decoration: underline blink", "text-decoration kw 144"},
    {"text_decoration_none_not_alone", "text-decoration: none underline", ""},
    {"letter_spacing_percent_ignored", "letter-spacing: 10%", ""},
    {"text_indent_unitless", "text-indent: 4", "text-indent num 4 px"},
    {"border_spacing_two", "border-spacing: 1px 2px", "border-spacing num2 1 px 2 px"},
    {"border_spacing_negative", "border-spacing: -1px", ""},
    {"size_two", "size: 8in 11in", "size num2 8 in 11 in"},
    {"page_name", "page: rotated", "page str \"rotated\""},
    {"background_image_url", "background-image: url(../x.gif)", "background-image str \"http://h/x.gif\""},
    {"background_position_right", "background-position: right", "background-position num2 100 % 50 %"},
    {"background_position_bottom_left", "background-position: bottom left", "background-position num2 0 % 100 %"},
    {"background_position_center_center", "background-position: center center", "background-position num2 50 % 50 %"},
    {"background_position_length", "background-position: 10px", "background-position num2 10 px 50 %"},
    {"background_position_left_right", "background-position: left right", ""},
    {"replace_string", "-replace: \"x\"", "replace array 2050:\"x\""},
    {"minus_unknown", "-foo: 1px", ""},
    {"ignored_cursor", "cursor: pointer", ""},
    // Borders.
    {"border_red", "border: red",
     "border-top-color long 0x020000FF|border-left-color long 0x020000FF|border-right-color long 0x020000FF|"
     "border-bottom-color long 0x020000FF|border-top-width num 3 px|border-left-width num 3 px|"
     "border-right-width num 3 px|border-bottom-width num 3 px|border-top-style kw 1|border-left-style kw 1|"
     "border-right-style kw 1|border-bottom-style kw 1"},
    {"border_top_style_red_rejected", "border-top-style: red", ""},
    {"border_two_styles_rejected", "border: solid dashed", ""},
    {"border_left_solid", "border-left: 2px solid",
     "border-left-color long 0xFFFFFFFF|border-left-width num 2 px|border-left-style kw 151"},
    {"border_top_width", "border-top-width: thick", "border-top-width num 6 px"},
    // Font shorthand.
    {"font_full", "font: bold 12px/1.5 Arial, serif",
     "font-family fonts 5,0|font-style kw 14|font-variant kw 14|font-weight num 7 none|font-size num 12 px|"
     "line-height num 1.5 none"},
    {"font_no_family", "font: 12px", ""},
    {"font_caption", "font: caption", ""},
    {"font_small_caps", "font: normal small-caps 12px serif",
     "font-family fonts 0|font-style kw 14|font-variant kw 27|font-weight num 4 none|font-size num 12 px|"
     "line-height num 1.2 none"},
    {"font_line_height_normal_rejected", "font: 12px/normal serif", ""},
    {"font_family_without_size", "font: bold serif", ""},
    // Font family.
    {"font_family_spaces", "font-family: Times New Roman, serif", "font-family fonts 5,0"},
    {"font_family_string", "font-family: \"Courier\", monospace", "font-family fonts 5,4"},
    {"font_family_bad_token", "font-family: 12px", ""},
    // Background and list-style.
    {"background_in_token_order", "background: url(x.gif) no-repeat #fff",
     "background-image str \"http://h/dir/x.gif\"|background-repeat kw 143|background-color long 0x02FFFFFF"},
    {"background_position_keyword", "background: right no-repeat",
     "background-position num2 100 % 50 %|background-repeat kw 143"},
    {"list_style", "list-style: square inside", "list-style-position kw 104|list-style-type kw 98"},
    {"list_style_two_types", "list-style: square disc", ""},
    {"list_style_inherit", "list-style: inherit", "list-style kw 4"},
    // Generated content and counters.
    {"content_three", "content: \"a\" attr(title) open-quote", "content array 2050:\"a\" 2060:\"title\" 2048:144"},
    {"content_escaped", "content: \"a\\41 b\"", "content array 2050:\"aAb\""},
    {"counter_reset", "counter-reset: x 2 y", "counter-reset array 2050:\"x\" 288:2 2050:\"y\""},
    {"counter_reset_number_alone", "counter-reset: 2", ""},
    {"quotes_none", "quotes: none", "quotes kw 1"},
    // The attribute's own syntax.
    {"two_declarations", "color: red; font-weight: bold", "color long 0x020000FF|font-weight num 7 none"},
    {"missing_colon_skipped", "color red; width: 1px", "width num 1 px"},
    {"important_before_semicolon", "color: red !important; width: 1px",
     "color long 0x020000FF !important|width num 1 px"},
    {"last_never_important", "color: red !important", "color long 0x020000FF"},
    {"error_token_ends", "width: 1px; $ color: red", "width num 1 px"},
    {"negative_number_sign", "margin-left: -.5em", "margin-left num -0.5 em"},
    {"font_shorthand_slash_in_attribute", "font: 10px/2 serif",
     "font-family fonts 0|font-style kw 14|font-variant kw 14|font-weight num 4 none|font-size num 10 px|"
     "line-height num 2 none"},
};

// The lambda names a test after its row, so a failure shows the row's name where gtest would
// otherwise print an index.
INSTANTIATE_TEST_SUITE_P(Values, CssDeclarations, testing::ValuesIn(kDeclCases),
                         [](const testing::TestParamInfo<DeclCase>& info) { return std::string(info.param.name); });

struct UnescapeCase {
    const char* name;
    // Written as a C++ literal, so a doubled backslash here is one backslash in the CSS text.
    const char* input;
    const char* expected;
};

class CssUnescape : public testing::TestWithParam<UnescapeCase> {};

// The function overwrites its argument and returns the new length. The result is therefore cut to
// that length before comparing, since the string object itself keeps its old size.
TEST_P(CssUnescape, ResolvesEscapesInPlace)
{
    // A copy is needed because the table holds literals, which must not be written to.
    std::string text = GetParam().input;
    const int length = UnescapeCssString(text.data());
    EXPECT_EQ(std::string(text.c_str(), static_cast<size_t>(length)), GetParam().expected);
}

// A space right after a short hexadecimal escape belongs to the escape, so "a\41 b" gives "aAb";
// after six digits the escape is already complete and the space stays, giving "A b". Only
// upper-case letters count as digits, so "\4a" is the byte 4 followed by the letter a. An escape
// for 10 is stored as 11, and a lone backslash at the end is dropped.
const UnescapeCase kUnescapeCases[] = {
    {"hex_then_space_consumed", "a\\41 b", "aAb"},
    {"quote", "\\\"", "\""},
    {"ten_stored_as_eleven", "\\A", "\x0b"},
    {"lower_case_is_not_a_digit", "\\4a",
     "\x04"
     "a"},
    {"six_digits_keep_space", "\\000041 b", "A b"},
    {"trailing_backslash", "ab\\", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Strings, CssUnescape, testing::ValuesIn(kUnescapeCases),
                         [](const testing::TestParamInfo<UnescapeCase>& info) { return std::string(info.param.name); });

// Numbers are handed out in order of arrival: the generic families hold the low ones, with serif
// at 0 and monospace at 4, and the first added face gets 5.
TEST(CssFontList, GenericFamiliesComeFirstAndFacesAreAddedOnce)
{
    StyleManager fonts;
    EXPECT_EQ(fonts.GetFontNumber("serif"), 0);
    EXPECT_EQ(fonts.GetFontNumber("MONOSPACE"), 4);
    EXPECT_EQ(fonts.GetFontNumber("Arial"), -1);
    const char* text = "Tim, Times";
    // The length limits the name to "Tim" although the text goes on, so a name can be added
    // straight out of a longer font list.
    const int tim = fonts.AddFontFace(text, 3);
    EXPECT_EQ(tim, 5);
    // Names are compared without case, so this finds the existing face; the spelling that was
    // added first is kept, as the next check shows.
    EXPECT_EQ(fonts.AddFontFace("TIM", 3), tim);
    EXPECT_STREQ(fonts.GetFontName(tim), "Tim");
    // The lookup takes no length and compares the whole text, so the list "Tim, Times" matches no
    // face.
    EXPECT_EQ(fonts.GetFontNumber("Tim, Times"), -1);
    // Mapping a generic family changes what its name resolves to: "serif" now gives 5 where it
    // gave 0 before. The face keeps its own name and number.
    fonts.SetGenericFamily("serif", "Tim");
    EXPECT_EQ(fonts.GetFontNumber("serif"), tim);
    EXPECT_STREQ(fonts.GetFontName(tim), "Tim");
    // Constructing a manager is enough to make it the current instance, which is how the parser
    // tests supply their font list.
    EXPECT_EQ(StyleManager::Instance(), &fonts);
}

// Names beyond the thirtieth are dropped while the declaration itself survives, unlike the margin
// shorthand, where too many values discard everything.
TEST(CssFontList, MoreThanThirtyNamesKeepTheFirstThirty)
{
    StyleManager fonts;
    MemoryPool pool;
    ValueMemory memory(&pool);
    std::string style = "font-family: ";
    // Strings are names by themselves: 35 of them stay within the 50 value tokens.
    for (int i = 0; i < 35; ++i)
        style += " \"f" + std::to_string(i) + "\"";
    const CssMemoryScope scope(&memory);
    LinkedList* list = ParseStyleAttribute(style.data(), style.data() + style.size(), nullptr);
    auto* decl = static_cast<CssDecl*>(list->First());
    // Stops the test here if nothing was parsed, since the next line reads through the pointer.
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->GetArrayLength(), 30);
}

// Three inputs share one pool and one scope: a string of 1 MiB, noise, and far too many values.
// The first and last have exact results, while the noise only has to be parsed without a crash.
TEST(CssDeclarationsBadInput, SurvivesHugeAndBrokenValues)
{
    StyleManager fonts;
    MemoryPool pool;
    ValueMemory memory(&pool);
    const CssMemoryScope scope(&memory);
    // The width declaration after the huge string shows that the parser finds the closing quote
    // and carries on from there.
    std::string big = "content: \"" + std::string(1 << 20, 'x') + "\"; width: 1px";
    LinkedList* list = ParseStyleAttribute(big.data(), big.data() + big.size(), nullptr);
    ASSERT_EQ(list->Count(), 2);
    // Measures the stored text itself, so a string cut at some internal limit would fail here even
    // though the count of declarations was right.
    EXPECT_EQ(std::strlen(static_cast<CssDecl*>(list->First())->GetGenArray()[0].Text()), size_t {1} << 20);
    std::string noise;
    // As 37 is odd, its multiples run through all 256 byte values in every 256 steps, zero bytes
    // included.
    for (int i = 0; i < 100000; ++i)
        noise += static_cast<char>((i * 37) & 0xFF);
    // The result is ignored because no particular declarations are expected from noise.
    ParseStyleAttribute(noise.data(), noise.data() + noise.size(), nullptr);
    std::string many = "margin:";
    for (int i = 0; i < 200; ++i)
        many += " 1px";
    list = ParseStyleAttribute(many.data(), many.data() + many.size(), nullptr);
    // With 200 values the declaration must vanish as a whole, not keep its first four.
    EXPECT_EQ(list->Count(), 0);
}

}  // namespace
