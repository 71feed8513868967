// tests/doc/tst_AttrValues.cpp
// Attribute values by attribute, and the text helpers under them: references, colours, UTF-8.
#include "core/memory/MemoryPool.h"
#include "doc/attr/AttrContext.h"
#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrValue.h"
#include "doc/attr/AttrValueFormat.h"
#include "doc/attr/FontNumberSource.h"
#include "doc/attr/PluginParameterList.h"
#include "doc/attr/ValueMemory.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/ColorParser.h"
#include "doc/text/TextConversion.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Converts attribute values as markup or a script would set them and compares the stored result in
// text form. The table rows pass through one fixture, which looks up the codes, converts in a
// context, formats the value and then releases it. Values from markup live in the fixture's pool,
// while texts and other objects made for a script own their memory. The later tests call the
// helpers beneath the conversion directly: references, colours, UTF-8, white space, refresh texts,
// media lists and font faces. Helpers that rewrite text in place are given a writable copy.
constexpr const char* kNoValue = nullptr;

// The expected text shows the kind of value as well: numbers stand bare, texts in quotes,
// addresses in angle brackets, coordinates in parentheses, and "none" means that nothing was
// stored.
struct ValueCase {
    const char* name;
    const char* tag;
    const char* attribute;
    const char* value;  // null: the attribute has no '='
    bool script;
    const char* expected;
};

// Values are converted for a document at "http://h/dir/page.html" (its base too).
class AttrValues : public testing::TestWithParam<ValueCase> {
protected:
    // Takes one attribute from its names to the formatted text of its stored value. Without a base
    // both addresses in the context stay null, so there is nothing to resolve a relative address
    // against.
    std::string Convert(const char* tag, const char* name, const char* value, bool script, bool withBase = true)
    {
        AttrContext context;
        context.elementType = GetTagCode(tag, static_cast<int>(std::strlen(tag)));
        context.baseUrl = withBase ? &m_base : nullptr;
        context.documentUrl = withBase ? &m_base : nullptr;
        // Null memory makes the conversion allocate values the caller owns. With the pool, the
        // memory goes when the fixture does.
        context.memory = script ? nullptr : &m_memory;
        TokenAttribute attribute;
        attribute.name = name;
        attribute.nameLength = static_cast<int32_t>(std::strlen(name));
        attribute.code = GetAttrCode(name, attribute.nameLength);
        // A missing value stays null, which is not the same as an empty one: BORDER without a
        // value gives 1, while an empty ALIGN stores nothing.
        if (value) {
            attribute.value = value;
            attribute.valueLength = static_cast<int32_t>(std::strlen(value));
        }
        AttrValue stored = ConvertAttrValue(context, attribute, script, false);
        // The types from ATTR_TYPE_STRING upwards hold a pointer, those below it a plain number,
        // so only the former can be owned. This check relies on the order of the type constants.
        EXPECT_EQ(stored.owned, script && stored.type >= ATTR_TYPE_STRING);
        // The text has to be made before the release, which may free what the value points to.
        const std::string text = FormatAttrValue(attribute.code, stored);
        ReleaseAttrValue(stored);
        return text;
    }

    // The order of these members matters: m_base is made by the registry and m_memory refers to
    // the pool, so each has to come after what it uses. Destruction runs the other way round.
    UrlRegistry m_registry;
    Url m_base = m_registry.GetUrl("http://h/dir/page.html");
    MemoryPool m_pool;
    ValueMemory m_memory {&m_pool};
};

TEST_P(AttrValues, StoresTheConvertedValue)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(Convert(c.tag, c.attribute, c.value, c.script), c.expected);
}

// Some numbers are encoded. A colour has red in the low byte and a set mark on top: "#abc" gives
// 0x020C0B0A, and "#1234" is filled up with zeros to 12 34 00. A percentage is stored negative,
// 50% as -50, so a plain negative length has to become 0. A FONT size with a sign counts from 3,
// so "+2" is 5, and the result is held between 1 and 7. The same attribute may be a number, a
// keyword or a text depending on the element, as TYPE and VALUE show.
const ValueCase kValueCases[] = {
    // Colours.
    {"bgcolor_short_hex", "TD", "BGCOLOR", "#abc", false, "0x020C0B0A"},
    {"bgcolor_digits_without_hash", "TD", "BGCOLOR", "ff0000", false, "0x020000FF"},
    {"bgcolor_name", "TD", "BGCOLOR", "Navy", false, "0x02800000"},
    {"bgcolor_not_a_colour", "TD", "BGCOLOR", "zz", false, "-1"},
    {"bgcolor_of_body_is_text", "BODY", "BGCOLOR", "#abc", false, "\"#abc\""},
    {"color_four_digits_padded", "FONT", "COLOR", "#1234", false, "0x02003412"},
    // Lengths.
    {"width_percent", "TD", "WIDTH", "50%", false, "-50"},
    {"width_negative_is_zero", "TD", "WIDTH", "-5", false, "0"},
    {"width_not_a_number", "TD", "WIDTH", "abc", false, "none"},
    {"border_without_value", "TABLE", "BORDER", kNoValue, false, "1"},
    {"border_word", "TABLE", "BORDER", "thick", false, "1"},
    {"colspan_zero", "TD", "COLSPAN", "0", false, "1"},
    {"hspace_capped", "IMG", "HSPACE", "300", false, "253"},
    {"length_with_reference", "IMG", "HEIGHT", "&#49;0", false, "10"},
    {"script_percent_anywhere", "TD", "WIDTH", "5%0", true, "-5"},
    {"markup_percent_last_only", "TD", "WIDTH", "5%0", false, "5"},
    {"script_marginwidth_zero", "FRAME", "MARGINWIDTH", "0", true, "1"},
    {"markup_marginwidth_zero", "FRAME", "MARGINWIDTH", "0", false, "0"},
    // Keywords.
    {"type_letter_on_ol", "OL", "TYPE", "A", false, "103"},
    {"type_lower_roman", "OL", "TYPE", "i", false, "100"},
    {"type_radio_on_input", "INPUT", "TYPE", "radio", false, "3"},
    {"type_unknown_on_input", "INPUT", "TYPE", "foo", false, "1"},
    {"type_single_byte_on_input", "INPUT", "TYPE", "a", false, "1"},
    {"type_square_on_ul", "UL", "TYPE", "SQUARE", false, "98"},
    {"type_n_from_script", "OL", "TYPE", "n", true, "99"},
    {"type_unknown_byte_from_script", "OL", "TYPE", "q", true, "0"},
    {"type_of_style_is_text", "STYLE", "TYPE", "text/css", false, "\"text/css\""},
    {"align_center_on_hr", "HR", "ALIGN", "center", false, "67"},
    {"align_default_on_img", "IMG", "ALIGN", "foo", false, "69"},
    {"align_absmiddle_on_img", "IMG", "ALIGN", "absmiddle", false, "84"},
    {"align_justify_on_p", "P", "ALIGN", "justify", false, "64"},
    {"align_unknown_on_p", "P", "ALIGN", "foo", false, "65"},
    {"align_middle_on_td", "TD", "ALIGN", "middle", false, "67"},
    {"align_middle_on_table", "TABLE", "ALIGN", "middle", false, "0"},
    {"align_empty", "P", "ALIGN", "", false, "none"},
    {"valign_baseline", "TD", "VALIGN", "baseline", false, "80"},
    {"clear_all", "BR", "CLEAR", "all", false, "3"},
    {"shape_polygon", "AREA", "SHAPE", "polygon", false, "3"},
    {"shape_default", "AREA", "SHAPE", "default", false, "0"},
    {"shape_unknown", "AREA", "SHAPE", "rect", false, "1"},
    {"method_post", "FORM", "METHOD", "POST", false, "1"},
    {"scrolling_unknown", "FRAME", "SCROLLING", "auto", false, "2"},
    {"preload_without_value", "EMBED", "PRELOAD", kNoValue, false, "1"},
    {"preload_silent", "EMBED", "PRELOAD", "silent", false, "2"},
    {"loop_infinite", "BGSOUND", "LOOP", "infinite", false, "255"},
    {"loop_without_value", "BGSOUND", "LOOP", kNoValue, false, "255"},
    {"loop_too_big", "BGSOUND", "LOOP", "300", false, "255"},
    {"loop_number", "BGSOUND", "LOOP", "3", false, "3"},
    {"size_relative_on_font", "FONT", "SIZE", "+2", false, "5"},
    {"size_clamped_on_font", "FONT", "SIZE", "-9", false, "1"},
    {"size_absolute_on_font", "FONT", "SIZE", "9", false, "7"},
    {"size_elsewhere", "INPUT", "SIZE", "40", false, "40"},
    {"img_start_both", "IMG", "START", "FILEOPEN,MOUSEOVER", false, "2"},
    {"img_start_fileopen_alone", "IMG", "START", "fileopen", false, "0"},
    {"img_start_mouseover", "IMG", "START", " mouseover ", false, "1"},
    {"ol_start", "OL", "START", "7", false, "7"},
    {"start_elsewhere", "P", "START", "7", false, "none"},
    {"media_list", "LINK", "MEDIA", "screen, print", false, "3"},
    {"media_unknown", "LINK", "MEDIA", "tv", false, "8"},
    // Flags.
    {"checked", "INPUT", "CHECKED", kNoValue, false, "true"},
    {"nowrap_on_table_ignored", "TABLE", "NOWRAP", kNoValue, false, "none"},
    {"nowrap_on_td", "TD", "NOWRAP", kNoValue, false, "true"},
    {"hidden_false", "EMBED", "HIDDEN", "FALSE", false, "false"},
    {"hidden_other", "EMBED", "HIDDEN", "yes", false, "true"},
    {"frameborder_one", "FRAME", "FRAMEBORDER", "1", false, "true"},
    {"frameborder_other", "FRAME", "FRAMEBORDER", "yes", false, "false"},
    // Texts.
    {"name_with_references", "A", "NAME", "a&amp;b &lt;", false, "\"a&b <\""},
    {"alt_collapsed", "IMG", "ALT", "a \n  b", false, "\"a b \""},
    {"alt_without_runs", "IMG", "ALT", "ab", false, "\"ab\""},
    {"title_flattened", "A", "TITLE", "  one\r\ntwo\tthree  ", false, "\"one two three\""},
    {"shortcut_three_bytes", "A", "SHORTCUT", "abcdef", false, "\"abc\""},
    {"handler_plain_text", "A", "ONCLICK", "f(&amp;)", false, "\"f(&amp;)\""},
    {"param_value_flattened", "PARAM", "VALUE", " a\nb ", false, "\"ab\""},
    {"value_on_li_is_number", "LI", "VALUE", "4", false, "4"},
    {"rows_on_frameset_is_text", "FRAMESET", "ROWS", "50%,*", false, "\"50%,*\""},
    {"rows_on_textarea", "TEXTAREA", "ROWS", "4", false, "4"},
    {"id_without_value", "P", "ID", kNoValue, false, "none"},
    {"unknown_attribute", "P", "FOO", "x", false, "none"},
    {"style_not_stored_yet", "P", "STYLE", "color:red", false, "none"},
    {"empty_value_from_script", "A", "NAME", "", true, "none"},
    {"name_from_script", "A", "NAME", "n", true, "\"n\""},
    // Coordinates.
    {"coords", "AREA", "COORDS", "1, 2,-3 ,+4", false, "(1,2,0,4)"},
    {"coords_without_digits", "AREA", "COORDS", "a,b", false, "(0)"},
    // Addresses.
    {"href_relative", "A", "HREF", "other.html", false, "<http://h/dir/other.html>"},
    {"href_fragment_only", "A", "HREF", "#top", false, "<http://h/dir/page.html#top>"},
    {"href_empty_is_the_document", "A", "HREF", "", false, "<http://h/dir/page.html>"},
    {"href_trimmed", "A", "HREF", "  a\nb.html ", false, "<http://h/dir/ab.html>"},
    {"href_strict_references", "A", "HREF", "x?a=1&copy=2&amp;b", false, "<http://h/dir/x?a=1&copy=2&b>"},
    {"href_reference_with_semicolon", "A", "HREF", "x?&copy;", false, "<http://h/dir/x?\xa9>"},
    {"href_script_kept", "A", "HREF", "javascript:a('#x')", false, "<javascript:a('#x')>"},
    {"src_icon_on_img", "IMG", "SRC", "internal-directory", false, "<tirel:int_dir.gif>"},
    {"src_file_icon", "IMG", "SRC", "internal-binary", false, "<tirel:int_file.gif>"},
    {"icon_name_needs_all_of_it", "IMG", "SRC", "internal-dir", false, "<http://h/dir/internal-dir>"},
    {"icon_only_for_img", "A", "HREF", "internal-directory", false, "<http://h/dir/internal-directory>"},
    {"password_masked", "A", "HREF", "http://u:secret@x/", false, "<http://u:*****@x/>"},
    {"action_resolved_to_text", "FORM", "ACTION", " cgi?a&amp;b ", false, "\"http://h/dir/cgi?a&b\""},
    {"onpick_from_script_ignored", "A", "ONPICK", "x.html", true, "none"},
    {"href_from_script", "A", "HREF", "x.html", true, "<http://h/dir/x.html>"},
};

// The row's name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Attributes, AttrValues, testing::ValuesIn(kValueCases),
                         [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// This runs once without a parameter although the fixture is a parameterised one, so GetParam()
// must not be called here or in Convert.
TEST_F(AttrValues, ResolvesAsItStandsWithoutABase)
{
    EXPECT_EQ(Convert("A", "HREF", "http://x/y", false, false), "<http://x/y>");
    // An ACTION is stored as text, and without a base it stays as written.
    EXPECT_EQ(Convert("FORM", "ACTION", "cgi", false, false), "\"cgi\"");
}

TEST_F(AttrValues, UsemapResolvesAgainstTheDocumentNotTheBase)
{
    // The base is on another host than the document, so the host in the result tells which of the
    // two was used.
    const Url other = m_registry.GetUrl("http://other/base/");
    AttrContext context;
    context.elementType = HE_IMG;
    context.baseUrl = &other;
    context.documentUrl = &m_base;
    context.memory = &m_memory;
    TokenAttribute attribute;
    attribute.code = ATTR_USEMAP;
    attribute.value = "#map";
    attribute.valueLength = 4;
    AttrValue value = ConvertAttrValue(context, attribute);
    EXPECT_EQ(FormatAttrValue(ATTR_USEMAP, value), "<http://h/dir/page.html#map>");
    ReleaseAttrValue(value);
    // The same context now resolves SRC against the base, which shows that the choice depends on
    // the attribute code.
    attribute.code = ATTR_SRC;
    attribute.value = "i.gif";
    attribute.valueLength = 5;
    value = ConvertAttrValue(context, attribute);
    EXPECT_EQ(FormatAttrValue(ATTR_SRC, value), "<http://other/base/i.gif>");
    ReleaseAttrValue(value);
}

TEST_F(AttrValues, KeepsAMegabyteValueWhole)
{
    // 1 << 20 is 1048576 bytes, far beyond what a 16-bit length can hold, so a value cut on the
    // way would show up as a shorter string.
    const std::string big(1 << 20, 'v');
    AttrContext context;
    context.elementType = HE_P;
    context.memory = &m_memory;
    TokenAttribute attribute;
    attribute.code = ATTR_ID;
    attribute.value = big.data();
    attribute.valueLength = static_cast<int32_t>(big.size());
    AttrValue value = ConvertAttrValue(context, attribute);
    ASSERT_EQ(value.type, ATTR_TYPE_STRING);
    // Measuring with strlen also proves that the stored copy is terminated, since the length is
    // not passed along with it.
    EXPECT_EQ(std::strlen(value.Pointer<const char>()), big.size());
}

TEST_F(AttrValues, ConvertsTheNamedValueOfAnAttributeWithoutCode)
{
    AttrContext context;
    context.memory = &m_memory;
    TokenAttribute attribute;
    // With this code the name is kept along with the value, so name and nameLength have to be set,
    // unlike in the tests above that give a code alone.
    attribute.code = 216;
    attribute.name = "data-x";
    attribute.nameLength = 6;
    attribute.value = "caf\xc3\xa9";
    attribute.valueLength = 5;
    const AttrValue value = ConvertAttrValue(context, attribute);
    ASSERT_EQ(value.type, ATTR_TYPE_STRING);
    const char* text = value.Pointer<const char>();
    EXPECT_STREQ(text, "data-x");
    // Name and value share one block, each with its own NUL. "data-x" takes 6 bytes and a NUL, so
    // the value starts at 7. The two UTF-8 bytes C3 A9 have become the single byte E9.
    EXPECT_STREQ(text + 7, "caf\xe9");
}

TEST(PluginParameters, NamesAppletParametersForJava)
{
    TokenAttribute attributes[5];
    const char* names[] = {"code", "CodeBase", "width", "x-extra"};
    const char* values[] = {"Main", "classes/", "100", nullptr};
    for (int i = 0; i < 4; ++i) {
        attributes[i].name = names[i];
        attributes[i].nameLength = static_cast<int32_t>(std::strlen(names[i]));
        attributes[i].code = GetAttrCode(names[i], attributes[i].nameLength);
        attributes[i].value = values[i];
        // The last attribute has no value; its length is 0 and it appears in the list as an empty
        // text.
        attributes[i].valueLength = values[i] ? static_cast<int32_t>(std::strlen(values[i])) : 0;
    }
    MemoryPool pool;
    ValueMemory memory(&pool);
    // For an applet, code and codebase get the prefix "java_" with the case of the name kept, and
    // ".class" is added to "Main". Other names, such as width, pass unchanged.
    PluginParameterList* list = PluginParameterList::Make(HE_APPLET, 4, attributes, &memory);
    // The list is wrapped by hand and marked as not owned, because its memory belongs to the pool.
    AttrValue value {ATTR_TYPE_PLUGIN_PARAMETERS, reinterpret_cast<uintptr_t>(list), false};
    EXPECT_EQ(FormatAttrValue(1, value),
              "{java_code=\"Main.class\" java_CodeBase=\"classes/\" width=\"100\" x-extra=\"\"}");
    // WIDTH can be rewritten in place with any 20-byte number.
    std::strcpy(list->values[2], "12345678901234567890");
    // Null memory gives the copy its own storage, to be freed with Destroy. 8 becomes its count:
    // the four parameters are copied and the slots after them are null, ready to be filled.
    PluginParameterList* copy = PluginParameterList::Copy(*list, 8, nullptr);
    EXPECT_EQ(copy->count, 8);
    EXPECT_STREQ(copy->values[2], "12345678901234567890");
    EXPECT_EQ(copy->names[5], nullptr);
    // Writes 20 characters and a NUL again, so the copy has to keep the spare room for the width
    // and not just the length of its present text.
    std::strcpy(copy->values[2], "09876543210987654321");
    // Only the copy is destroyed; the two lists made with memory go with the pool.
    PluginParameterList::Destroy(copy);

    // For an EMBED both names and values stay as written. A count of 1 takes just the first
    // attribute.
    PluginParameterList* embed = PluginParameterList::Make(HE_EMBED, 1, attributes, &memory);
    EXPECT_STREQ(embed->names[0], "code");
    EXPECT_STREQ(embed->values[0], "Main");
}

struct ReferenceCase {
    const char* name;
    const char* text;
    // In strict mode "&copy" without its semicolon stays as text, while "&LT" and "&GT" are still
    // replaced. Addresses are read this way, so "x?a=1&copy=2" keeps its parameter.
    bool strict;
    const char* expected;
};

class CharacterReferences : public testing::TestWithParam<ReferenceCase> {};

TEST_P(CharacterReferences, ReplacesInPlace)
{
    const ReferenceCase& c = GetParam();
    std::string text = c.text;
    // The replaced text is never longer than the reference, so it fits in the same buffer. The
    // returned length marks the new end, and the test reads no further.
    const int length = ReplaceCharacterEntities(text.data(), static_cast<int>(text.size()), c.strict);
    EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), c.expected);
}

// Results are single bytes as in Windows-1252: the euro sign gives 0x80 and the trade mark 0x99.
// 0x81 stands in for a character without a byte of its own, such as the snowman, and also for
// zero, missing digits and numbers beyond Unicode. The 26-digit number checks that the value does
// not wrap round to a valid character. Soft hyphens and joiners vanish, which shifts the text
// after them left.
const ReferenceCase kReferences[] = {
    {"amp_with_semicolon", "&amp;", false, "&"},
    {"amp_without_semicolon", "&amp", false, "&"},
    {"copy_without_semicolon_strict", "&copy", true, "&copy"},
    {"copy_with_semicolon_strict", "&copy;", true, "\xa9"},
    {"upper_case_names_strict", "&LT&GT&QUOT", true, "<>\""},
    {"em_dash", "&#8212;", false, "-"},
    {"euro", "&#8364;", false, "\x80"},
    {"snowman", "&#9731;", false, "\x81"},
    {"soft_hyphen_dropped", "a&shy;b", false, "ab"},
    {"dropped_then_reference", "&#8205;&amp;", false, "&"},
    {"zero", "&#0;", false, "\x81"},
    {"no_digits", "&#;x", false, "\x81x"},
    {"hex", "&#x41;&#X6a;", false, "Aj"},
    {"hex_marker_without_digits", "&#xg", false, "\x81xg"},
    {"huge_number", "&#99999999999999999999999999;", false, "\x81"},
    {"above_unicode", "&#x110000;", false, "\x81"},
    {"trade_mark", "&trade;", false, "\x99"},
    {"unknown_name", "&foo; &", false, "&foo; &"},
    {"name_too_long", "&thetasymx;", false, "&thetasymx;"},
    {"case_matters", "&Amp;", false, "&Amp;"},
    // Text between references moves left as each reference shrinks.
    {"no_reference", "plain text; no ampersand", false, "plain text; no ampersand"},
    {"runs_between_references", "ab&lt;cd&gt;&gt;ef&amp", false, "ab<cd>>ef&"},
    {"unknown_then_known", "x&zz;y&lt;z", false, "x&zz;y<z"},
    {"reference_at_both_ends", "&lt;middle&gt;", false, "<middle>"},
    {"bare_ampersands_around_a_reference", "& &amp; &", false, "& & &"},
};

INSTANTIATE_TEST_SUITE_P(Texts, CharacterReferences, testing::ValuesIn(kReferences),
                         [](const testing::TestParamInfo<ReferenceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CharacterReferencesSpan, TreatsANulAsAByteOfText)
{
    // The length has to be given, or the string would end at the embedded NUL. The 7 bytes are
    // 'a', NUL, the four of "&lt;" and 'b', and 4 remain.
    std::string text("a\0&lt;b", 7);
    const int length = ReplaceCharacterEntities(text.data(), 7, false);
    EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), std::string("a\0<b", 4));
}

struct ColourCase {
    const char* name;
    const char* text;
    // Decides how three digits are widened: 'a' becomes 0xAA for CSS but 0x0A for an attribute.
    bool css;
    // -1 means that the text is no colour. A valid colour carries kColorSetMark, so even black
    // differs from 0.
    int32_t expected;
};

class Colours : public testing::TestWithParam<ColourCase> {};

TEST_P(Colours, ParsesToAPackedColour)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(ParseColor(c.text, static_cast<int>(std::strlen(c.text)), c.css), c.expected);
}

// Missing digits are filled with zeros, so "#12345" is read as 12 34 50, and digits after the
// sixth are ignored. Fewer than three are refused. After '#' only digits count: "#red" fails at
// the 'r' and is not looked up as a name.
const ColourCase kColours[] = {
    {"short_hex", "#abc", false, 0x0A | 0x0B << 8 | 0x0C << 16 | kColorSetMark},
    {"short_hex_css", "#abc", true, 0xAA | 0xBB << 8 | 0xCC << 16 | kColorSetMark},
    {"name_any_case", "WHITE", false, 0xFFFFFF | kColorSetMark},
    {"digits_without_hash", "ff0000", false, 0xFF | kColorSetMark},
    {"hash_then_blank", "# 00ff00", false, 0xFF00 | kColorSetMark},
    {"name_after_hash_is_digits", "#red", false, -1},
    {"five_digits", "#12345", false, 0x12 | 0x34 << 8 | 0x50 << 16 | kColorSetMark},
    {"seven_digits_read_six", "#1234567", false, 0x12 | 0x34 << 8 | 0x56 << 16 | kColorSetMark},
    {"two_digits", "#12", false, -1},
    {"bad_digit", "#12345g", false, -1},
    {"empty", "", false, -1},
};

INSTANTIATE_TEST_SUITE_P(Texts, Colours, testing::ValuesIn(kColours),
                         [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(ColourHelpers, HexDigits)
{
    // Two digits give 15 * 16 + 15. One bad digit spoils the whole number, but a length of 0 reads
    // nothing and gives 0, not the error value.
    EXPECT_EQ(ParseHexDigits("fF", 2), 255);
    EXPECT_EQ(ParseHexDigits("1g", 2), -1);
    EXPECT_EQ(ParseHexDigits("zz", 0), 0);
}

struct Utf8Case {
    const char* name;
    std::string text;
    std::string expected;
};

class Utf8ToLatin1 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToLatin1, ConvertsInPlace)
{
    const Utf8Case& c = GetParam();
    // The added NUL lies outside the length passed on, so it is not converted as part of the text.
    std::string text = c.text + '\0';
    const int length = ConvertUtf8ToLatin1(text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), c.expected);
    // The conversion has to move the end mark too: "caf" with C3 A9 shrinks from 5 bytes to 4, and
    // byte 4 held A9 before.
    EXPECT_EQ(text[static_cast<size_t>(length)], '\0');
}

// A character above 255 becomes one 0x81 however many bytes it took, so F0 9F 98 80 gives a single
// byte. A sequence cut off by the end is dropped, while stray bytes that form no sequence are
// copied as they are.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "abc", "abc"},
    {"two_bytes", "caf\xc3\xa9", "caf\xe9"},
    {"three_bytes_above_255", "\xe2\x82\xac!", "\x81!"},
    {"four_bytes_one_character", "a\xf0\x9f\x98\x80z", "a\x81z"},
    {"cut_sequence_dropped", "ab\xe2\x82", "ab"},
    {"lone_continuation_copied", "\x80x", "\x80x"},
    {"lead_without_continuation", "\xc3x", "\xc3x"},
};

INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToLatin1, testing::ValuesIn(kUtf8Cases),
                         [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(TextHelpers, CollapsesWhiteSpaceWithinTheLimit)
{
    char target[16];
    // The four white space characters shrink to one blank, and because the text got shorter a
    // blank is added at the end: 'a', blank, 'b', blank makes 4. Text without such a run, as in
    // the next call, gets none.
    EXPECT_EQ(CollapseWhitespace("a \t\n b", 6, target, 6), 4);
    EXPECT_STREQ(target, "a b ");
    EXPECT_EQ(CollapseWhitespace("ab", 2, target, 2), 2);
    EXPECT_STREQ(target, "ab");
    // The limit does not count the NUL: three characters are written and a fourth byte ends them,
    // so a target needs room for one more than its limit.
    EXPECT_EQ(CollapseWhitespace("abcdef", 6, target, 3), 3);
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(CollapseWhitespace("", 0, target, 5), 0);
    EXPECT_STREQ(target, "");
}

TEST(TextHelpers, TrimsAndTreatsLineBreaks)
{
    char text[] = "  a\r\nb\tc  ";
    int length = static_cast<int>(std::strlen(text));
    // Works in place and updates length through its argument, from 10 to 4. The line break
    // disappears without a blank, which joins 'a' and 'b', but the tab inside stays.
    TrimAndRemoveLineBreaks(text, length);
    EXPECT_STREQ(text, "ab\tc");
    EXPECT_EQ(length, 4);
    char flat[] = "\t a\r\nb\tc \n";
    length = static_cast<int>(std::strlen(flat));
    // This variant puts a blank where the other removes: CR LF counts as one break and the tab
    // becomes a blank too.
    TrimAndFlattenLineBreaks(flat, length);
    EXPECT_STREQ(flat, "a b c");
    // Control characters count as blank, and so does an empty text. 0xA0 does not, which needs an
    // unsigned comparison: as a signed char it is negative and would fall below the blank.
    EXPECT_TRUE(IsBlankText(" \t\x01", 3));
    EXPECT_TRUE(IsBlankText("", 0));
    EXPECT_FALSE(IsBlankText(" \xa0", 2));
}

TEST(TextHelpers, ReadsMetaRefresh)
{
    const char* url = nullptr;
    int length = 0;
    int seconds = 0;
    const std::string content = "5; URL= http://x/y  ";
    // The address comes back as a pointer and a length, without the blanks around it, so it has to
    // be read with that length.
    ParseMetaRefresh(content.data(), static_cast<int>(content.size()), url, length, seconds);
    EXPECT_EQ(seconds, 5);
    EXPECT_EQ(std::string(url, static_cast<size_t>(length)), "http://x/y");
    ParseMetaRefresh("10", 2, url, length, seconds);
    EXPECT_EQ(seconds, 10);
    // A text without an address sets the pointer back to null, so the one found by the call before
    // is not used again.
    EXPECT_EQ(url, nullptr);
    ParseMetaRefresh("1;x=y", 5, url, length, seconds);
    EXPECT_EQ(url, nullptr);
    ParseMetaRefresh("70000;url=a", 11, url, length, seconds);
    // Only the low 16 bits of the seconds are kept: 70000 becomes 4464.
    EXPECT_EQ(seconds, 70000 & 0xFFFF);
}

TEST(TextHelpers, MediaAndByteValues)
{
    // Each medium is a bit and a list joins them in any order and case; screen and print together
    // make 3.
    EXPECT_EQ(ParseMediaAttr("Print,SCREEN", 12), 3);
    EXPECT_EQ(ParseMediaAttr("all", 3), 0xFFF);
    EXPECT_EQ(ParseMediaAttr("", 0), 0);
    const std::string tooLong(4096, 'a');
    // 0 shows that the long text was refused and not read, because an unknown name gives 8, as the
    // LINK row for "tv" shows.
    EXPECT_EQ(ParseMediaAttr(tooLong.data(), 4096), 0);
    // 255 is the answer for a missing or negative number, while 0 is a valid value of its own.
    // LOOP relies on this for "infinite".
    EXPECT_EQ(ParseByteValue(nullptr, 0), 255);
    EXPECT_EQ(ParseByteValue("-1", 2), 255);
    EXPECT_EQ(ParseByteValue("0", 1), 0);
}

// Knows a single face and counts the questions, so a test can see how far down a list the search
// went.
class CountingFonts : public FontNumberSource {
public:
    int GetFontNumber(const char* face, int length) override
    {
        ++calls;
        // The face is a piece of a longer list, so it has to be compared by its length and not up
        // to a NUL.
        return std::string(face, static_cast<size_t>(length)) == "Courier" ? 4 : -1;
    }
    int calls = 0;
};

TEST(TextHelpers, FaceListAsksTheFontSourceInOrder)
{
    // A missing source gives -1, the same answer as an unknown face.
    EXPECT_EQ(GetFontNumberFromFaceList(nullptr, "Courier", 7), -1) << "no source";
    CountingFonts fonts;
    // The blanks around each name are cut off before asking. "Unknown" gets -1, "Courier" gets 4
    // and ends the search, so "Times" is not asked for and two calls are counted.
    EXPECT_EQ(GetFontNumberFromFaceList(&fonts, " Unknown , Courier, Times", 25), 4);
    EXPECT_EQ(fonts.calls, 2);
    EXPECT_EQ(GetFontNumberFromFaceList(&fonts, "", 0), -1);
}

}  // namespace
