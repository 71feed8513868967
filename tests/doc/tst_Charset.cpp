// tests/doc/tst_Charset.cpp
// Character-set names, the scanners of the first bytes and the converters, fed whole and cut.
#include "doc/charset/CharsetNames.h"
#include "doc/charset/CharsetScanners.h"
#include "doc/charset/DocumentConverter.h"
#include "doc/charset/DocumentConverterFactory.h"
#include "doc/charset/Utf8ToLatin1Converter.h"
#include "core/viewers/ContentType.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// Runs the converter over the pieces (sizes cycling through cuts) and flushes at the end.
std::string ConvertInPieces(InputConverter& converter, std::string_view input, const std::vector<size_t>& cuts)
{
    std::string out;
    char buffer[4096];
    size_t at = 0;
    size_t piece = 0;
    // The position advances by what the converter took, not by what it was offered, so bytes it
    // left are offered again with the next piece. A converter that keeps taking nothing would make
    // this loop endless, as would cuts made only of zeros.
    while (at < input.size()) {
        // With no cuts the whole remainder is one piece. Otherwise the sizes repeat: cuts {3, 10}
        // over a text of ten bytes give pieces of 3 and 7, the second trimmed by the minimum
        // below.
        size_t n = cuts.empty() ? input.size() - at : cuts[piece++ % cuts.size()];
        n = std::min(n, input.size() - at);
        size_t taken = 0;
        const size_t written = converter.Convert(input.data() + at, n, buffer, sizeof buffer, taken);
        out.append(buffer, written);
        EXPECT_LE(taken, n);
        at += taken;
    }
    // Flushing repeats until it returns 0, because a converter may hold more than one buffer can
    // take. Bytes of a sequence cut by the end of the input come out here.
    for (size_t written; (written = converter.Flush(buffer, sizeof buffer)) != 0;)
        out.append(buffer, written);
    return out;
}

// Empty cuts offer all the remaining input in each call. It can still take several calls when the
// output outgrows the buffer of 4096 bytes.
std::string ConvertWhole(InputConverter& converter, std::string_view input)
{
    return ConvertInPieces(converter, input, {});
}

// GoogleTest accepts only letters, digits and underscores in the names of parameterized cases, so
// "iso-8859-2" becomes "iso_8859_2". Two names that differ only in punctuation would collide.
std::string SafeName(std::string text)
{
    // The cast matters because isalnum is undefined for negative values, which a plain char above
    // 0x7F can have.
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

TEST(CharsetNames, EveryAliasGivesItsCanonicalNameInAnyCase)
{
    // The count is pinned, so a change to the number of aliases in the table has to be matched
    // here. It is an ASSERT, so the loop does not run over a table of another size.
    ASSERT_EQ(CharsetAliasCount(), 96);
    for (int i = 0; i < CharsetAliasCount(); ++i) {
        const char* alias = nullptr;
        const char* canonical = nullptr;
        CharsetAliasAt(i, alias, canonical);
        EXPECT_EQ(GetCanonicalCharset(alias), canonical) << alias;
        std::string upper = alias;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(GetCanonicalCharset(upper.c_str()), canonical) << upper;
    }
    // These spellings are written out by hand because the loop above compares the table only with
    // itself and would accept a wrong canonical name.
    EXPECT_EQ(GetCanonicalCharset("latin1"), "iso-8859-1");
    EXPECT_EQ(GetCanonicalCharset("ISO_8859-1"), "iso-8859-1");
    EXPECT_EQ(GetCanonicalCharset("l1"), "iso-8859-1");
    EXPECT_EQ(GetCanonicalCharset("utf8"), "utf-8");
    EXPECT_EQ(GetCanonicalCharset("x-sjis"), "shift_jis");
    // The capital letter survives here, whereas the aliases in the loop come back in their
    // canonical spelling whatever their case.
    EXPECT_EQ(GetCanonicalCharset("Windows-1252"), "Windows-1252");
}

TEST(CharsetNames, CodePointsBecomeTheirByteOrTheUnknownByte)
{
    EXPECT_EQ(CodePointToLatin1('<'), '<');
    EXPECT_EQ(CodePointToLatin1(0xE9), 0xE9);
    // The euro sign and the trade mark lie above 0xFF but have a byte of their own, 0x80 and 0x99,
    // the places they have in Windows-1252. A code point without a byte gives 0x81.
    EXPECT_EQ(CodePointToLatin1(0x20AC), 128);
    EXPECT_EQ(CodePointToLatin1(0x2122), 153);
    // The ASCII stand-ins of the reference table are not used: a quote stays out of the markup.
    EXPECT_EQ(CodePointToLatin1(0x201C), 0x81);
    // Having a place in Windows-1252 is not enough: this angle quote has one there and still gives
    // the unknown byte.
    EXPECT_EQ(CodePointToLatin1(0x2039), 0x81);
}

// One input with the name expected from each kind of scanner; an empty string means that no name
// is found. The text is a string_view because the UTF-16 cases contain zero bytes, at which a
// plain C string would end.
struct ScanCase {
    const char* name;
    std::string_view text;
    const char* meta;
    const char* css;
    const char* xml;
};

// A refresh meta tag ends the search, so the charset in the tag after it is not found, while a tag
// that opens with an unrelated attribute is merely passed over and the next one counts. The CSS
// rule must be in lower case with its quote before any semicolon. The two byte order mark cases
// are 12 bytes long and give utf-16; the last case has the same mark but only 9 bytes and gives
// nothing.
const ScanCase kScanCases[] = {
    {"meta_equiv_first", "<html><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">"sv, "UTF-8", "",
     ""},
    {"meta_content_first", "<meta content='text/html; Charset=koi8-r' http-equiv='content-type'>"sv, "koi8-r", "", ""},
    {"meta_slash_and_unquoted", "<meta/http-equiv=Content-Type / content=\"text/html;charset=latin2\"/>"sv, "latin2",
     "", ""},
    {"meta_refresh_first_stops",
     "<meta http-equiv=refresh content=\"5; url=x\"><meta http-equiv=\"Content-Type\" "
     "content=\"text/html; charset=utf-8\">"sv,
     "", "", ""},
    {"meta_other_attribute_skips_tag",
     "<meta name=x http-equiv=\"Content-Type\" content=\"text/html; charset=a\"><meta "
     "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"sv,
     "utf-8", "", ""},
    {"meta_without_mark", "<meta content=\"text/html; charset=utf-8\"><p>some text here"sv, "", "", ""},
    {"css_double_quote", "@charset \"utf-8\"; p { }"sv, "", "utf-8", ""},
    {"css_single_quote", "@charset 'iso-8859-2'; p { }"sv, "", "iso-8859-2", ""},
    {"css_semicolon_first", "@charset utf-8; \"x\" p { }"sv, "", "", ""},
    {"css_upper_case_rule", "@CHARSET \"utf-8\"; p { }"sv, "", "", ""},
    {"xml_declaration", "<?xml version=\"1.0\" encoding='koi8-r'?><a/>"sv, "", "", "koi8-r"},
    {"bom_big_endian", "\xfe\xff\0<\0h\0t\0m\0l"sv, "utf-16", "utf-16", "utf-16"},
    {"bom_little_endian", "\xff\xfe<\0h\0t\0m\0l\0"sv, "utf-16", "utf-16", "utf-16"},
    {"nine_bytes_name_nothing", "\xff\xfe<\0h\0t\0m"sv, "", "", ""},
};

class CharsetScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CharsetScan, FindsTheNameOfItsKind)
{
    // Both scanners see every text, so a case also proves that a name meant for one kind is not
    // picked up by the other.
    const ScanCase& c = GetParam();
    EXPECT_EQ(GetMetaCharset(c.text.data(), c.text.size()), c.meta);
    EXPECT_EQ(GetCssCharset(c.text.data(), c.text.size()), c.css);
}

// The name field becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scanners, CharsetScan, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(CharsetScanners, SpanHelpers)
{
    const std::string text = "abc=Def";
    const char* end = text.data() + text.size();
    EXPECT_EQ(FindCharInSpan('a', text.data(), end), text.data());
    // For a single character, the end of the span means that it was not found.
    EXPECT_EQ(FindCharInSpan('z', text.data(), end), end);
    // A string search returns the position after the match: "c=" starts at offset 2, so the result
    // is offset 4.
    EXPECT_EQ(FindStringInSpan("c=", text.data(), end), text.data() + 4);
    // The exact search respects case, so "def" does not match "Def", and a miss gives null rather
    // than the end.
    EXPECT_EQ(FindStringInSpan("def", text.data(), end), nullptr);
    // Here the end is a hit: "Def" is the last thing in the span, so the position after it is the
    // end. It must not be read as a miss, as it would be for FindCharInSpan.
    EXPECT_EQ(FindStringNoCase("def", text.data(), end), end);
    const std::string decl = "  =  'a b' rest";
    // The parser takes this pointer by reference and moves it past the value, so each part below
    // sets it to its own text first.
    const char* p = decl.data();
    size_t length = 0;
    const char* value = ParseDeclValue(p, decl.data() + decl.size(), length);
    EXPECT_EQ(std::string(value, length), "a b");
    // The pointer has passed the closing quote and stands on the blank before "rest".
    EXPECT_EQ(*p, ' ');
    const std::string bare = "=utf-8\"x";
    p = bare.data();
    value = ParseDeclValue(p, bare.data() + bare.size(), length);
    EXPECT_EQ(std::string(value, length), "utf-8");
    // An unquoted value ends at a quote, which is not part of the value but is stepped over, so
    // the pointer stands on the character after it.
    EXPECT_EQ(*p, 'x');
    const std::string none = " x";
    p = none.data();
    ParseDeclValue(p, none.data() + none.size(), length);
    // Without an equals sign there is no value. The length still held 5 from the call before, so
    // the zero shows that the parser sets it in this case too.
    EXPECT_EQ(length, 0u);
}

// UTF-8 input and the single-byte text expected from it, where 0x81 stands for whatever has no
// byte.
struct Utf8Case {
    const char* name;
    std::string_view input;
    std::string_view output;
};

// A well-formed sequence without a byte gives one 0x81 however long it is: F0 9F 98 80 gives one.
// A good start that is cut short also gives one, and the byte that cut it is read afresh, so E2 82
// '<' gives 0x81 and '<'. Where the second byte cannot follow the lead, each byte counts alone: E0
// 80 AF gives three. Some literals are split because a hex escape would swallow a following digit
// or letter from a to f.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "a<b>"sv, "a<b>"sv},
    {"two_bytes", "\xc3\xa9"sv, "\xe9"sv},
    {"two_bytes_above_latin1", "\xc4\x80"sv, "\x81"sv},
    {"euro_and_trade_mark", "\xe2\x82\xac\xe2\x84\xa2"sv, "\x80\x99"sv},
    {"three_bytes", "\xe3\x81\x82x"sv, "\x81x"sv},
    {"four_bytes_one_unknown", "\xf0\x9f\x98\x80x"sv, "\x81x"sv},
    {"lead_then_ascii_reads_it_afresh", "\xc3</p>"sv, "\x81</p>"sv},
    {"three_lead_cut_by_ascii", "\xe2\x82<"sv, "\x81<"sv},
    {"stray_continuation", "\x80\xbf"sv, "\x81\x81"sv},
    {"overlong_two_bytes", "\xc0\xaf"sv, "\x81\x81"sv},
    {"overlong_three_bytes", "\xe0\x80\xaf"sv, "\x81\x81\x81"sv},
    {"surrogate", "\xed\xa0\x80"sv, "\x81\x81\x81"sv},
    {"above_unicode", "\xf4\x90\x80\x80"sv, "\x81\x81\x81\x81"sv},
    {"invalid_bytes", "\xfe\xff"sv, "\x81\x81"sv},
    {"cut_at_the_end", "a\xe2\x82"sv, "a\x81"sv},
    // ASCII is copied in runs: sequences before, inside and after runs longer than a word.
    {"long_ascii_runs_around_sequences", "abcdefghijk\xc3\xa9lmnopqrstuvw\xe2\x82\xacxyz0123456789\xc3"sv,
     "abcdefghijk\xe9lmnopqrstuvw\x80xyz0123456789\x81"sv},
    {"sequence_at_each_word_offset",
     "1234567\xc3\xa9"
     "123456\xc3\xa9"
     "12345\xc3\xa9\x80"
     "abcdefgh"sv,
     "1234567\xe9"
     "123456\xe9"
     "12345\xe9\x81"
     "abcdefgh"sv},
};

class Utf8Conversion : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Conversion, SameResultWholeAndCutAfterEveryByte)
{
    const Utf8Case& c = GetParam();
    Utf8ToLatin1Converter whole;
    EXPECT_EQ(ConvertWhole(whole, c.input), c.output);
    // Each run gets a new converter, since a converter carries an unfinished sequence from one
    // call to the next.
    Utf8ToLatin1Converter bytes;
    EXPECT_EQ(ConvertInPieces(bytes, c.input, {1}), c.output);
    // Cutting at each inner position splits sequences after their first, second and third byte.
    // The second size is larger than what is left and is trimmed to it.
    for (size_t cut = 1; cut < c.input.size(); ++cut) {
        Utf8ToLatin1Converter two;
        EXPECT_EQ(ConvertInPieces(two, c.input, {cut, c.input.size()}), c.output) << "cut " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Conversion, ::testing::ValuesIn(kUtf8Cases),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf8Conversion, OutputRoomLimitsWhatIsTaken)
{
    Utf8ToLatin1Converter converter;
    const std::string_view input = "\xc3\xa9\xc3\xa9xyz"sv;
    char out[2];
    size_t taken = 0;
    EXPECT_EQ(converter.Convert(input.data(), input.size(), out, sizeof out, taken), 2u);
    // Two output bytes use up four input bytes, because each sequence is two bytes long. "xyz" is
    // not taken and stays with the caller.
    EXPECT_EQ(taken, 4u);
    EXPECT_EQ(std::string(out, 2), "\xe9\xe9");
    // A run of ASCII stops where the room ends, and the rest comes with the next call.
    Utf8ToLatin1Converter ascii;
    const std::string_view text = "0123456789abcdefghij\xc3\xa9"sv;
    char room[13];
    EXPECT_EQ(ascii.Convert(text.data(), text.size(), room, sizeof room, taken), 13u);
    EXPECT_EQ(taken, 13u);
    EXPECT_EQ(std::string(room, 13), "0123456789abc");
    // Of the 22 input bytes 9 are left: seven letters and one sequence of two bytes, which make 8
    // bytes of output.
    EXPECT_EQ(ascii.Convert(text.data() + 13, text.size() - 13, room, sizeof room, taken), 8u);
    EXPECT_EQ(taken, text.size() - 13);
    EXPECT_EQ(std::string(room, 8), "defghij\xe9");
}

// A character set with input in it and the expected bytes, which follow the same mapping as
// CodePointToLatin1. In iso-8859-15 the byte 0xA4 is the euro sign and so gives 0x80. The utf-16
// case is little-endian, and its byte order mark leaves no output. The two bytes 82 A0 of
// shift_jis are one character and give one 0x81.
struct IconvCase {
    const char* charset;
    std::string_view input;
    std::string_view output;
};

// One fixture per character set of the alias table that iconv converts.
const IconvCase kIconvCases[] = {
    {"iso-8859-2", "\xa1\xa3\xe9"sv, "\x81\x81\xe9"sv},
    {"iso-8859-3", "\xa1\xe9"sv, "\x81\xe9"sv},
    {"iso-8859-4", "\xc0\xe9"sv, "\x81\xe9"sv},
    {"iso-8859-5", "\xb6\x41"sv, "\x81\x41"sv},
    {"iso-8859-6", "\xc7\x41"sv, "\x81\x41"sv},
    {"iso-8859-7", "\xe1\x41"sv, "\x81\x41"sv},
    {"iso-8859-8", "\xe0\x41"sv, "\x81\x41"sv},
    {"iso-8859-9", "\xd0\xe9"sv, "\x81\xe9"sv},
    {"iso-8859-10", "\xa1\xe9"sv, "\x81\xe9"sv},
    {"iso-8859-11", "\xa1\x41"sv, "\x81\x41"sv},
    {"iso-8859-13", "\xc0\xe9"sv, "\x81\xe9"sv},
    {"iso-8859-14", "\xa1\xe9"sv, "\x81\xe9"sv},
    {"iso-8859-15", "\xa4\xe9"sv, "\x80\xe9"sv},
    {"koi8-r", "\xf6\x41"sv, "\x81\x41"sv},
    {"windows-1256", "\xc7\x80\xe9"sv, "\x81\x80\xe9"sv},
    {"utf-16", "\xff\xfe\xe9\x00\xac\x20\x16\x04\x41\x00"sv, "\xe9\x80\x81\x41"sv},
    {"shift_jis", "\x82\xa0\x41"sv, "\x81\x41"sv},
    {"windows-1252", "\x80\x93x\x81"sv, "\x80\x81x\x81"sv},
};

class IconvConversion : public ::testing::TestWithParam<IconvCase> {};

TEST_P(IconvConversion, SameResultWholeAndInBytes)
{
    const IconvCase& c = GetParam();
    std::string used;
    std::unique_ptr<InputConverter> whole = CreateConverterFor(c.charset, &used);
    // The second argument receives the name actually used. The table lists canonical names, so it
    // must equal the name asked for.
    EXPECT_EQ(used, c.charset);
    EXPECT_EQ(ConvertWhole(*whole, c.input), c.output);
    std::unique_ptr<InputConverter> bytes = CreateConverterFor(c.charset);
    // Single bytes split the UTF-16 units and the shift_jis pair, so the converter has to keep the
    // first half until the next call.
    EXPECT_EQ(ConvertInPieces(*bytes, c.input, {1}), c.output);
}

INSTANTIATE_TEST_SUITE_P(Iconv, IconvConversion, ::testing::ValuesIn(kIconvCases),
                         [](const ::testing::TestParamInfo<IconvCase>& info) { return SafeName(info.param.charset); });

TEST(CharsetConverters, UnusableNamesPassTheBytesUnchanged)
{
    // The text would show a conversion: read as UTF-8, its last two bytes would become one and the
    // stray ones before the tag would become 0x81.
    const std::string_view text = "\xe9\x80<p>\xc3\xa9"sv;
    const std::string longName(65, 'a');
    // Even an empty or malformed name must yield a converter, since the result is used without a
    // null check. Bytes above 0x7F pass unchanged under us-ascii too.
    for (const char* name : {"iso-8859-1", "us-ascii", "no-such-set", "utf\xc3\xa9", longName.c_str(), "", "a b"}) {
        std::unique_ptr<InputConverter> converter = CreateConverterFor(name);
        EXPECT_EQ(ConvertWhole(*converter, text), text) << name;
    }
}

TEST(CharsetConverters, ABadSequenceInIconvGivesOneUnknownBytePerByte)
{
    // 0xA0 is not defined in shift_jis as a lead; a cut lead at the end is unknown too.
    std::unique_ptr<InputConverter> converter = CreateConverterFor("x-sjis");
    // The literals are split so that the letter b is not read as part of the hex escape. The final
    // 0x82 could still be completed by another byte, so it is known to be cut only when the data
    // ends.
    EXPECT_EQ(ConvertWhole(*converter,
                           "a\xa0"
                           "b\x82"sv),
              "a\x81"
              "b\x81"sv);
}

TEST(DocumentConverters, TheChoiceDoesNotDependOnTheCuts)
{
    std::string page = "<html><head><title>t</title>";
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>";
    // The filler makes the page longer than the first kilobyte, so the text after the choice is
    // converted as well as the part held before it.
    page += std::string(2000, 'x') + "\xc3\xa9\xe2\x82\xac</body>";
    std::string expected = page;
    // The last 12 bytes are the two sequences, five bytes together, and the seven of the closing
    // tag. The five become two.
    expected.replace(expected.size() - 12, 5, "\xe9\x80");
    // The fixed seed makes the cuts the same on each run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<size_t> cuts;
        for (int i = 0; i < 30; ++i)
            cuts.push_back(std::uniform_int_distribution<size_t>(1, 300)(random));
        // No charset is passed, so the name has to come from the meta tag, even when the first
        // pieces end in the middle of it.
        std::unique_ptr<DocumentConverter> converter = CreateCharsetConverter(ContentHtml, "text/html", nullptr);
        EXPECT_EQ(ConvertInPieces(*converter, page, cuts), expected);
        EXPECT_EQ(converter->Charset(), "utf-8");
    }
}

TEST(DocumentConverters, ChosenFromResponseScannerOrDefault)
{
    // The type, MIME type and charset go to the factory function, with a null charset where the
    // response names none; the last field is the name that must be chosen.
    struct Case {
        int type;
        const char* mime;
        const char* charset;
        std::string_view text;
        const char* chosen;
    };
    // A charset from the response wins over the meta tag, except in the ContentXml case, which
    // stays at iso-8859-1 and leaves its bytes alone. A CSS rule in plain text is ignored. When
    // nothing is found the MIME type decides: text/xml gives us-ascii, application/xml gives utf-8
    // and the others iso-8859-1.
    const Case cases[] = {
        {ContentHtml, "text/html", "utf-8", "<meta http-equiv=content-type content='text/html; charset=koi8-r'>"sv,
         "utf-8"},
        {ContentHtml, "text/html", nullptr, "<meta http-equiv=content-type content='text/html; charset=koi8-r'>"sv,
         "koi8-r"},
        {ContentHtml, "text/html", nullptr, "<p>short"sv, "iso-8859-1"},
        {ContentCss, "text/css", nullptr, "@charset \"utf-8\"; a{}"sv, "utf-8"},
        {ContentText, "text/plain", nullptr, "@charset \"utf-8\"; a{}"sv, "iso-8859-1"},
        {ContentHtml, "text/xml", nullptr, "<p>"sv, "us-ascii"},
        {ContentHtml, "application/xml", nullptr, "<p>"sv, "utf-8"},
        {ContentXml, "text/xml", "utf-8", "<a>\xc3\xa9</a>"sv, "iso-8859-1"},
        {ContentHtml, "text/html", nullptr, ""sv, "iso-8859-1"},
        {ContentHtml, "text/html", nullptr, "\xfe\xff"sv, "iso-8859-1"},
        {ContentHtml, "text/html", nullptr, "x"sv, "iso-8859-1"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DocumentConverter> converter = CreateCharsetConverter(c.type, c.mime, c.charset);
        // The conversion has to come before the name is read, because a short text is held
        // undecided until the flush at its end.
        const std::string out = ConvertWhole(*converter, c.text);
        EXPECT_EQ(converter->Charset(), c.chosen) << c.text;
        // Under iso-8859-1 the bytes pass through unchanged, so the input itself is the expected
        // output.
        if (converter->Charset() == "iso-8859-1") {
            EXPECT_EQ(out, c.text);
        }
    }
}

TEST(DocumentConverters, HoldsAtMostTheFirstKilobyte)
{
    std::unique_ptr<DocumentConverter> converter = CreateCharsetConverter(ContentHtml, "text/html", nullptr);
    const std::string data(1000, 'a');
    char out[4096];
    size_t taken = 0;
    // The bytes are taken but nothing is written, as 1000 is still below a kilobyte. A caller must
    // not treat an output of zero as the end or as a lack of progress.
    EXPECT_EQ(converter->Convert(data.data(), data.size(), out, sizeof out, taken), 0u);
    EXPECT_EQ(taken, 1000u);
    EXPECT_FALSE(converter->IsChosen());
    // The second thousand passes the limit, so the choice is made and the held bytes come out
    // together with the new ones: 2000 written for 1000 taken.
    EXPECT_EQ(converter->Convert(data.data(), data.size(), out, sizeof out, taken), 2000u);
    EXPECT_EQ(taken, 1000u);
    EXPECT_TRUE(converter->IsChosen());
    EXPECT_EQ(converter->Flush(out, sizeof out), 0u);
}

}  // namespace

#include "comm/decoders/ContentDecoder.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <zlib.h>

namespace {

// A document's reader with the installed factory: the converter holds a short document's
// bytes until the data ends and hands them over when the reader flushes it.
TEST(DocumentConverters, AReaderFlushesTheHeldBytesAtTheEndOfTheData)
{
    UrlRegistry registry;
    Url url = registry.GetUrl("http://example.test/page.html");
    UrlRecord* record = url.GetRep();
    record->SetMimeType("text/html");
    record->SetContentType(ContentHtml);
    UrlLoadState* state = record->GetLoadState();
    // The state is used through a plain pointer from here on, so the test stops at once if there
    // is none.
    ASSERT_NE(state, nullptr);
    // The page is far below a kilobyte and ends with a complete sequence and a lone lead byte, so
    // both the held text and the cut sequence depend on the flush.
    const std::string page = "<meta http-equiv=content-type content='text/html; charset=utf-8'><p>\xc3\xa9\xc3";
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData(page.data(), page.size());
    store->SetFinished();
    state->SetCurrentStore(std::move(store));
    DocumentConverterFactory factory;
    // The installed pointer refers to a local object, so it has to be taken out again before the
    // test returns. It is set before the reader is created.
    CharsetConverterFactory::Install(&factory);
    std::unique_ptr<UrlDataReader> reader(state->CreateDataReader(nullptr, true));
    std::string out;
    // The limit on the rounds turns a reader that keeps announcing more data into a failed
    // comparison instead of a hang.
    for (int round = 0; round < 100; ++round) {
        bool more = false;
        const size_t fill = reader->ReadData(more);
        // The buffer may be null when nothing was read; the empty string then stands in for it
        // with a length of zero.
        out.append(reader->GetBuffer() ? reader->GetBuffer() : "", fill);
        reader->ConsumeData(fill);
        if (!more)
            break;
    }
    CharsetConverterFactory::Install(nullptr);
    // The last three bytes, C3 A9 C3, become E9 for the complete sequence and 81 for the cut one.
    EXPECT_EQ(out, page.substr(0, page.size() - 3) + "\xe9\x81");
    // The reader was made by the load state, so it goes before the state is deleted.
    reader.reset();
    record->DeleteLoadState();
}

std::string Gzip(const std::string& text)
{
    z_stream z {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The stream must fit in one call: the spare kilobyte covers the header and text that hardly
    // shrinks. With too little room deflate would not return Z_STREAM_END.
    std::string out(text.size() + 1024, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A gzip body is converted after decoding like a plain one, however much the first
// kilobyte's hold makes the converter hand over at once.
TEST(DocumentConverters, AReaderConvertsDecodedData)
{
    UrlRegistry registry;
    Url url = registry.GetUrl("http://example.test/zipped.html");
    UrlRecord* record = url.GetRep();
    record->SetMimeType("text/html");
    record->SetContentType(ContentHtml);
    UrlLoadState* state = record->GetLoadState();
    ASSERT_NE(state, nullptr);
    std::string page = "<meta http-equiv=content-type content='text/html; charset=utf-8'>";
    std::string expected = page;
    // Each round adds two bytes to the page and one to the expected text, so 80000 bytes must
    // become 40000. Such repetition compresses very well, so a small input expands to a lot at
    // once.
    for (int i = 0; i < 40000; ++i) {
        page += "\xc3\xa9";
        expected += "\xe9";
    }
    page += "\xe2\x82\xac";
    expected += "\x80";
    const std::string zipped = Gzip(page);
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData(zipped.data(), zipped.size());
    store->SetFinished();
    state->SetCurrentStore(std::move(store));
    record->SetLoadStatus(URL_LOADED);
    DocumentConverterFactory factory;
    CharsetConverterFactory::Install(&factory);
    std::unique_ptr<UrlDataReader> reader(state->CreateDataReader(nullptr, true));
    // The decoders are attached before the first read, so the converter gets the unpacked text and
    // not the gzip bytes.
    ContentDecoder::CreateChain(reader->GetDecoders(), "gzip");
    std::string out;
    for (int round = 0; round < 1000; ++round) {
        bool more = false;
        const size_t fill = reader->ReadData(more);
        // Half of what came is taken, as a document leaves a cut tag.
        const size_t taken = more ? fill / 2 : fill;
        // Only the consumed half is kept, and the rest must come again with the next read. When a
        // single byte arrives and more is to come, half of it is zero and nothing is consumed in
        // that round.
        out.append(reader->GetBuffer() ? reader->GetBuffer() : "", taken);
        reader->ConsumeData(taken);
        if (!more && fill == taken)
            break;
    }
    CharsetConverterFactory::Install(nullptr);
    EXPECT_EQ(out.size(), expected.size());
    // Comparing inside EXPECT_TRUE keeps two texts of some 40000 bytes out of the failure message;
    // the size check above gives the first hint.
    EXPECT_TRUE(out == expected);
    reader.reset();
    record->DeleteLoadState();
}

}  // namespace
