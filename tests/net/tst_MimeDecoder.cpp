// tests/net/tst_MimeDecoder.cpp
// The MIME decoder: data-file cases fed whole and in pieces, limits on outside data, part numbers.
#include "MimeFixture.h"
#include "core/viewers/ContentType.h"
#include "tests/support/DataCases.h"
#include "tests/support/GoldenFiles.h"
#include "url/mime/MimeHeader.h"
#include "url/mime/MimeHeaderText.h"

#include <gtest/gtest.h>

#include <iostream>

using tirel::test::DataCase;
using tirel::test::DecodedMessage;

namespace {

// Feeds messages, header texts and parameter strings to the MIME code and compares what comes out.
// The data-file and limit cases go through the fixture's Decode once whole and again in pieces,
// and both results must be equal, which tests the state the decoder keeps between calls. Other
// tests build a MimeDecoder over a part store by hand, give it data, finish it and look the part
// up in the store by its address. Part numbers come from a counter that decoders share, so the
// test that numbers parts across messages sets it first.
std::vector<DataCase> MimeCases()
{
    return tirel::test::ReadDataFolder(TIREL_TEST_DATA "/mime");
}

// The piece sizes every case is fed in besides whole: one byte at a time, and random
// pieces of up to 2, 3, 7, 16, 64 and 300 bytes from fixed seeds.
std::vector<std::pair<std::string, std::vector<size_t>>> Cuts(size_t total)
{
    std::vector<std::pair<std::string, std::vector<size_t>>> cuts;
    cuts.emplace_back("bytes", tirel::test::EvenPieces(total, 1));
    unsigned seed = 1;
    // The seed runs on across sizes instead of starting again, so no two of the 18 random cuts
    // share one: size 2 gets seeds 1 to 3, size 3 gets 4 to 6, and size 300 gets 16 to 18. The
    // name, such as "random7_seed8", is enough to repeat a failing cut.
    for (size_t maxSize : {2, 3, 7, 16, 64, 300})
        for (int round = 0; round < 3; ++round, ++seed)
            cuts.emplace_back("random" + std::to_string(maxSize) + "_seed" + std::to_string(seed),
                              tirel::test::RandomPieces(total, seed, maxSize));
    return cuts;
}

class MimeDataTest : public tirel::test::MimeFixture, public ::testing::WithParamInterface<DataCase> {};

// The whole decode is checked against the data file, and the cut decodes only against the whole
// one. A wrong expectation therefore fails once, while a fault in carrying state over a cut fails
// under the name of that cut.
TEST_P(MimeDataTest, DecodesTheSameWhereverTheInputIsCut)
{
    const DataCase& c = GetParam();
    const DecodedMessage whole = Decode(c.input);
    // The update switch prints the block to paste into the data file and does not rewrite it. The
    // comparison below still runs, so an outdated case fails in that run too.
    if (tirel::test::UpdateGoldenFiles())
        std::cout << "#expected for " << c.file << ":" << c.line << "\n" << whole.dump << "#end\n";
    // The dump ends with a line feed that the block text does not have, so one is added here.
    EXPECT_EQ(whole.dump, c.Block("expected") + "\n");
    const std::string sought = c.Block("page-has");
    // A case without text in this block makes no demand on the page; the cuts below still compare
    // the whole page.
    if (!sought.empty()) {
        EXPECT_NE(whole.page.find(tirel::test::UnescapeData(sought)), std::string::npos) << whole.page;
    }
    for (const auto& [name, pieces] : Cuts(c.input.size())) {
        const DecodedMessage cut = Decode(c.input, pieces);
        EXPECT_EQ(cut.dump, whole.dump) << "cut " << name;
        EXPECT_EQ(cut.page, whole.page) << "cut " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MimeDataTest, ::testing::ValuesIn(MimeCases()),
                         [](const ::testing::TestParamInfo<DataCase>& info) {
                             return tirel::test::DataCaseName(info.param);
                         });

// Outside data that would make the decoder hold without bound is cut, with the warning.
struct LimitCase {
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* name;
    std::string message;
    // What the dump must hold, and must not.
    std::string has;
    // When empty, the absence check is skipped; searching for an empty string would always succeed
    // and fail the case.
    std::string lacks;
};

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

// Each message goes over one limit and must still finish with the warning flag set. The expected
// texts lie close to the cut where its exact place matters, as with the external address.
std::vector<LimitCase> LimitCases()
{
    const std::string longSubject = "Subject: " + Repeat('s', 70 * 1024) + "\r\n";
    std::string folded = "Subject: start\r\n";
    // Each continuation is 66 bytes with its space and line end, so no single line is long, but
    // 2000 of them make 132000 bytes, well over 64K for the one header they form.
    for (int i = 0; i < 2000; ++i)
        folded += " " + Repeat('f', 63) + "\r\n";
    std::string block;
    // Each filler line is 61452 bytes and stays under the 64K line limit, so only the block limit
    // can act. Twenty of them make 1229040 bytes, past the 1048576 of 1M, which puts the late
    // subject beyond the cut.
    for (int i = 0; i < 20; ++i)
        block += "X-Filler: " + Repeat('x', 60 * 1024) + "\r\n";
    block += "Subject: late\r\n";
    return {
        {"header_line_over_64k", longSubject + "\r\nbody", "flags=headers,finished,warning",
         "subject \"" + Repeat('s', 70 * 1024)},
        {"continuations_over_64k", folded + "\r\nbody", "flags=headers,finished,warning", ""},
        {"header_block_over_1m", block + "\r\nbody", "flags=headers,finished,warning", "subject \"late\""},
        {"external_address_over_4096",
         "Content-Type: message/external-body; access-type=anon-ftp; site=host; name=" + Repeat('n', 5000) +
             "\r\n\r\nContent-Type: text/plain\r\n\r\n",
         "address ftp://host/" + Repeat('n', 4096 - 1 - 11), "address ftp://host/" + Repeat('n', 4096 - 11)},
    };
}

class MimeLimitTest : public tirel::test::MimeFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MimeLimitTest, CutsOversizedInputAndGoesOn)
{
    const LimitCase& c = GetParam();
    const DecodedMessage whole = Decode(c.message);
    // Only the start of the dump is printed on failure, since these dumps can run to more than
    // 100K.
    EXPECT_NE(whole.dump.find(c.has), std::string::npos) << whole.dump.substr(0, 400);
    if (!c.lacks.empty()) {
        EXPECT_EQ(whole.dump.find(c.lacks), std::string::npos);
    }
    // Two copies of a text cut at 64K take 128K, which leaves 12K for the rest of the dump. This
    // is also what catches uncut continuations, whose case names no forbidden text: their 2000
    // pieces of 64 characters, shown twice, would take 256000 bytes.
    EXPECT_LE(whole.dump.size(), 140u * 1024);  // the subject is shown as a header and as the subject
    EXPECT_EQ(Decode(c.message, tirel::test::RandomPieces(c.message.size(), 7, 4096)).dump, whole.dump);
}

INSTANTIATE_TEST_SUITE_P(Limits, MimeLimitTest, ::testing::ValuesIn(LimitCases()),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

using MimeDecoderTest = tirel::test::MimeFixture;

// A part named like an HTML file: its name never makes it markup in the page. Only a part
// declared text/html is shown as HTML; the others keep their declared type.
struct NamedPartCase {
    // Used as the test's name, so the same rule holds as for the limit cases.
    const char* name;
    const char* headers;  // of the second part
    const char* type;     // the part's type after its headers
    const char* shown;    // what the page holds of it
};

constexpr NamedPartCase kNamedPartCases[] = {
    {"octet_stream_named_html", "Content-Type: application/octet-stream; name=\"x.html\"\r\n",
     "application/octet-stream", "<LI><A href=\"attachment:/2/x.html\">attachment:/2/x.html</A>\r\n"},
    {"octet_stream_with_html_file_name",
     "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"x.htm\"\r\n",
     "application/octet-stream", "<LI><A href=\"attachment:/2/x.htm\">attachment:/2/x.htm</A>\r\n"},
    {"plain_text_named_html", "Content-Type: text/plain; name=\"x.html\"\r\n", "text/plain",
     "<PRE>&lt;script&gt;alert(1)&lt;/script&gt;</PRE>"},
    {"undeclared_named_html", "Content-Disposition: inline; filename=\"x.html\"\r\n", "text/plain",
     "<PRE>&lt;script&gt;alert(1)&lt;/script&gt;</PRE>"},
    {"declared_html", "Content-Type: text/html; name=\"x.html\"\r\n", "text/html", "<script>alert(1)</script>"},
};

class MimeNamedPartTest : public tirel::test::MimeFixture, public ::testing::WithParamInterface<NamedPartCase> {};

// Puts the case's headers on the second part of a two-part message whose body is a script element.
// The page must then show a link, the escaped text or, for declared HTML alone, the element
// itself.
TEST_P(MimeNamedPartTest, ANameNeverMakesAPartMarkup)
{
    const NamedPartCase& c = GetParam();
    const std::string message = std::string("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n") +
        "Content-Type: text/plain\r\n\r\nsee below\r\n--b\r\n" + c.headers +
        "\r\n<script>alert(1)</script>\r\n--b--\r\n";
    const DecodedMessage out = Decode(message);
    // The child pointers belong to the tree under out.decoder, so out has to stay alive while they
    // are used.
    const MimeDecoder* first = out.decoder->FirstChild();
    ASSERT_NE(first, nullptr);
    const MimeDecoder* part = first->Next();
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->GetMimeType(), c.type);
    EXPECT_NE(out.page.find(c.shown), std::string::npos) << out.page;
    // The string_view makes this a comparison of characters; two plain pointers would be compared
    // by address. Declared HTML leaves here because its script element is expected in the page.
    if (std::string_view(c.type) == "text/html")
        return;
    EXPECT_EQ(out.page.find("<script>"), std::string::npos) << out.page;
    // Opened by its address, the part is not a page either.
    EXPECT_NE(part->GetPartUrl().GetRep()->GetContentType(), ContentHtml);
}

INSTANTIATE_TEST_SUITE_P(Names, MimeNamedPartTest, ::testing::ValuesIn(kNamedPartCases),
                         [](const ::testing::TestParamInfo<NamedPartCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MimeDecoderTest, NumbersAttachmentsAcrossMessages)
{
    // The counter is static and other tests in the same process may have moved it, so the numbers
    // 1 and 2 below hold only after this call.
    MimeDecoder::SetNextPartNumber(1);
    MimeMemoryPartStore store;
    const std::string message = "Content-Type: text/plain\r\n\r\nfirst";
    MimeDecoder first(&store, "attachment", MimeDecoder::k8Bit);
    first.ProcessData(message.data(), message.size());
    first.Finish();
    MimeDecoder second(&store, "attachment", MimeDecoder::k8Bit);
    second.ProcessData(message.data(), message.size());
    second.Finish();
    EXPECT_STREQ(first.GetPartUrl().Name(URL_NAME_FULL), "attachment:/1/attachment.txt");
    EXPECT_STREQ(second.GetPartUrl().Name(URL_NAME_FULL), "attachment:/2/attachment.txt");
    // Both messages have the same body, so this shows that the second address finds its data in
    // the shared store, not which message the data came from.
    EXPECT_EQ(*store.Find(second.GetPartUrl()), "first");
}

// The user count is separate from Url handles: the local handle still refers to the record at the
// end, yet the count drops to 0 once the decoder is gone.
TEST_F(MimeDecoderTest, HoldsOneUserOfEachPartUntilItGoes)
{
    MimeMemoryPartStore store;
    auto decoder = std::make_unique<MimeDecoder>(&store, "attachment", MimeDecoder::k8Bit);
    const std::string message = "Content-Type: text/plain\r\n\r\nx";
    decoder->ProcessData(message.data(), message.size());
    decoder->Finish();
    const Url part = decoder->GetPartUrl();
    EXPECT_EQ(part.GetRep()->GetUsers(), 1);
    EXPECT_EQ(part.GetRep()->GetLoadStatus(false), URL_LOADED);
    decoder.reset();
    EXPECT_EQ(part.GetRep()->GetUsers(), 0);
}

TEST_F(MimeDecoderTest, LeavesTheUsersOfAnExternalAddressAlone)
{
    MimeMemoryPartStore store;
    const Url external = registry->GetUrl("http://example.test/f.txt");
    // Starting from one user makes an unmatched release by the decoder visible as 0, and an
    // unmatched claim as 2.
    external.GetRep()->IncUsed();
    {
        MimeDecoder decoder(&store, "attachment", MimeDecoder::k8Bit);
        const std::string message =
            "Content-Type: message/external-body; access-type=uri; name=\"http://example.test/f.txt\"\r\n\r\n"
            "Content-Type: text/plain\r\n\r\n";
        decoder.ProcessData(message.data(), message.size());
        decoder.Finish();
        EXPECT_TRUE(decoder.IsResolved());
        // The part's address is the very record the registry gave out above, so the counts checked
        // below are those the decoder could have touched.
        EXPECT_EQ(decoder.GetPartUrl().GetRep(), external.GetRep());
    }
    EXPECT_EQ(external.GetRep()->GetUsers(), 1);
    // No load state means that decoding the reference did not start a load of the address.
    EXPECT_EQ(external.GetRep()->GetLoadState(), nullptr);
}

TEST_F(MimeDecoderTest, TakesItsHeaderBlockFromTheConstructor)
{
    MimeMemoryPartStore store;
    // The block has neither a final line end nor a blank line, yet the headers must be complete as
    // soon as the constructor returns. The size passed below leaves out the terminating zero.
    const char headers[] = "Content-Type: text/html\r\nSubject: hi";
    MimeDecoder decoder(&store, "attachment", MimeDecoder::k8Bit, headers, sizeof headers - 1);
    EXPECT_TRUE(decoder.HeadersComplete());
    EXPECT_EQ(decoder.GetKind(), MimeDecoder::kTextHtml);
    EXPECT_STREQ(decoder.GetSubject(), "hi");
    // With the headers already given, the first bytes fed are body and must reach the store
    // unchanged.
    decoder.ProcessData("<p>x", 4);
    decoder.Finish();
    EXPECT_EQ(*store.Find(decoder.GetPartUrl()), "<p>x");
}

// Opens 200 multiparts inside each other and closes none. The decoder has to give the warning and
// still write the page through to its closing tag.
TEST_F(MimeDecoderTest, KeepsDeeplyNestedPartsUndecoded)
{
    std::string message;
    // Every level has its own boundary, b0 to b199, so a boundary line can belong to one level
    // only. The headers of the next level follow directly as the first part of the one before.
    for (int i = 0; i < 200; ++i)
        message += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\r\n\r\n--b" + std::to_string(i) +
            "\r\n";
    message += "Content-Type: text/plain\r\n\r\ndeep\r\n";
    const DecodedMessage decoded = Decode(message);
    EXPECT_NE(decoded.dump.find("warning"), std::string::npos);
    EXPECT_NE(decoded.page.find("</HTML>"), std::string::npos);
}

TEST_F(MimeDecoderTest, ReadsAFileInBlocks)
{
    MimeMemoryPartStore store;
    const std::string path = std::string(TIREL_TEST_DATA) + "/mime-pages/text-only.mime";
    // Binary mode keeps the line ends as they are in the file on platforms that would otherwise
    // translate them.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    MimeDecoder decoder(&store, "attachment", MimeDecoder::k8Bit);
    // ProcessFile also finishes the decoder, as the check below shows without a call to Finish;
    // closing the file is left to the caller.
    EXPECT_TRUE(decoder.ProcessFile(file));
    std::fclose(file);
    EXPECT_TRUE(decoder.IsFinished());
    ASSERT_NE(store.Find(decoder.GetPartUrl()), nullptr);
    EXPECT_FALSE(store.Find(decoder.GetPartUrl())->empty());
}

// Header texts and parameters, as the header parsers use them.
struct HeaderTextCase {
    const char* name;
    const char* source;
    // Whether quotes, comments in parentheses and addresses in angle brackets are respected while
    // decoding, as the rows with true show.
    bool structured;
    const char* decoded;
};

constexpr HeaderTextCase kHeaderTexts[] = {
    {"q_word", "=?ISO-8859-1?Q?caf=E9_au_lait?=", false, "caf\xe9 au lait"},
    {"b_word", "=?utf-8?B?QUJD?=", false, "ABC"},
    {"adjacent_words_join", "=?a?Q?x?= =?a?Q?y?=", false, "xy"},
    {"word_then_text_keeps_space", "=?a?Q?x?= y", false, "x y"},
    {"form_z_stays", "=?a?Z?x?=", false, "=?a?Z?x?="},
    {"missing_end_stays", "=?a?Q?x", false, "=?a?Q?x"},
    {"empty_charset_stays",
     "=?"
     "?Q?x?=",
     false,
     "=?"
     "?Q?x?="},
    {"empty_text_stays",
     "=?a?Q?"
     "?=",
     false,
     "=?a?Q?"
     "?="},
    {"quoted_then_word", "\"x\" =?ISO-8859-1?Q?caf=E9_au_lait?=", true, "\"x\" caf\xe9 au lait"},
    {"backslash_crlf_in_quotes", "\"a\\\r\n b\"", true, "\"a\r\nb\""},
    {"backslash_escape_in_quotes", "\"a\\\"b\"", true, "\"a\"b\""},
    {"word_in_comment", "x (=?a?Q?c=41?=) y", true, "x (cA) y"},
    {"unbalanced_comment_stays", "x (a (b) =?a?Q?c?=", true, "x (a (b) =?a?Q?c?="},
    {"route_address_stays", "<=?a?Q?x?=@y>", true, "<=?a?Q?x?=@y>"},
    {"high_bytes_stay", "caf\xe9", false, "caf\xe9"},
    {"b_padding_in_third_place", "=?a?B?QU=D?=", false, "A"},
    {"b_padding_too_early", "=?a?B?Q===?=", false, ""},
};

class HeaderTextTest : public ::testing::TestWithParam<HeaderTextCase> {};

TEST_P(HeaderTextTest, DecodesAsMailHeadersAre)
{
    const HeaderTextCase& c = GetParam();
    EXPECT_EQ(DecodeHeaderText(c.source, c.structured, true), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(Texts, HeaderTextTest, ::testing::ValuesIn(kHeaderTexts),
                         [](const ::testing::TestParamInfo<HeaderTextCase>& info) {
                             return std::string(info.param.name);
                         });

// Beyond the semicolons, the text has a blank that separates "x=(c d)" from "flag", blanks around
// an equals sign, a name without a value and a quote that never closes, whose value runs to the
// end.
TEST(MimeParameterTest, SplitsNamesAndValuesOutsideQuotesAndParentheses)
{
    const std::string text = "text/plain; name=\"a; b.txt\" ; x=(c d) flag;charset = latin1; open=\"abc";
    // The position is carried from call to call, so it must start at 0 and be left alone in the
    // loop.
    size_t at = 0;
    MimeParameter p;
    std::vector<std::string> got;
    while (NextMimeParameter(text, at, p))
        got.push_back(std::string(p.name) + (p.hasValue ? "=" + DecodeMimeParameterValue(p) : ""));
    EXPECT_EQ(
        got,
        (std::vector<std::string> {"text/plain", "name=a; b.txt", "x=(c d)", "flag", "charset=latin1", "open=abc"}));
}

}  // namespace
