// tests/net/tst_ContentSniffing.cpp
// Content types recognised from the first bytes of untyped data, and when the data decides.
#include "StoreFixture.h"

#include "url/loading/ContentSniffing.h"
#include "url/loading/HtmlTokenizerHooks.h"
#include "url/stores/MemoryCacheStore.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using tirel::test::StoreFixture;

// One row of the sniffing table. The name becomes the end of a generated test name, so it must be
// unique and use only letters, digits and underscores.
struct SniffCase {
    const char* name;
    std::string body;
    int type;
};

// Takes ints because a value such as 0x89 does not fit a signed char inside a braced list. The
// bytes are added one at a time, so a zero byte does not end the string.
std::string Bytes(std::initializer_list<int> values, const std::string& tail = "")
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s + tail;
}

// Near misses stand beside bodies that pass. The whole PNG signature gives 27, its first seven
// bytes give 30; the JPEG row of eleven bytes gives 7, its first nine give 30. In <?xmlx?><p> the
// letter after xml rules out type 1, and the later tag then gives 0.
const SniffCase kSniffCases[] = {
    {"empty", "", 30},
    {"doctype", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", 0},
    {"doctype_lower_case_15_bytes", "<!doctype html>", 0},
    {"doctype_after_blank_lines", "\r\n\n\t  <!DOCTYPE html>\n<title>x</title>", 0},
    {"doctype_cut_short", "<!DOCTYPE HTM", 5},
    {"xml_declaration", "<?xml version=\"1.0\"?><doc/>", 1},
    {"xml_declaration_then_line_break", "<?xml\n", 1},
    {"xml_followed_by_a_letter_is_no_xml", "<?xmlfoo bar?> plain words", 5},
    {"xml_without_white_space_then_a_tag", "<?xmlx?><p>", 0},
    {"prose_with_a_paragraph_tag", "Some prose and <p>a paragraph.", 0},
    {"prose_with_a_known_end_tag", "closing only </b> here", 0},
    {"prose_with_an_unknown_end_tag", "closing only </blink> here", 0},
    {"prose_with_only_a_comment", "Plain text <!-- a remark --> and more.", 5},
    {"prose_with_an_unknown_tag", "Plain <blink> text", 5},
    {"tag_name_with_a_colon", "<a:b>x</a:b>", 0},
    {"less_than_before_a_space", "x < y and 3 <4", 5},
    {"tag_never_closed", "words <p class=\"x", 5},
    {"quoted_greater_than", "<a href='x>y'>link", 0},
    {"plain_text", "just some text\nover two lines\n", 5},
    {"control_byte", std::string("text\x01more", 9), 30},
    {"latin1_letter", "caf\xe9", 30},
    {"png", Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}), 27},
    {"png_signature_short", Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a}), 30},
    {"gif89a", Bytes({'G', 'I', 'F', '8', '9', 'a', 1, 0}), 6},
    {"gif87a", Bytes({'G', 'I', 'F', '8', '7', 'a', 0, 0}), 6},
    {"gif88a_is_no_gif", Bytes({'G', 'I', 'F', '8', '8', 'a', 0, 0}), 30},
    {"jpeg_jfif", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}), 7},
    {"jpeg_marker_without_jfif", Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0}), 30},
    {"jpeg_nine_bytes", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I'}), 30},
};

// Serves both TEST_P and TEST_F. The TEST_F bodies must not call GetParam, as they run without a
// row.
class DetectContentTypeTest : public StoreFixture, public ::testing::WithParamInterface<SniffCase> {};

TEST_P(DetectContentTypeTest, GivesTheTypeOfTheBody)
{
    const SniffCase& c = GetParam();
    MemoryCacheStore store(record);
    store.AddData(c.body.data(), c.body.size());
    store.SetFinished();
    UrlDataReader reader(record, nullptr);
    store.AttachReader(&reader);
    EXPECT_EQ(DetectContentType(state, &reader), c.type);
}

INSTANTIATE_TEST_SUITE_P(Bodies, DetectContentTypeTest, ::testing::ValuesIn(kSniffCases),
                         [](const ::testing::TestParamInfo<SniffCase>& info) { return info.param.name; });

TEST_F(DetectContentTypeTest, WithoutAReaderNothingFits)
{
    EXPECT_EQ(DetectContentType(state, nullptr), 30);
}

// A tokenizer that calls every markup a known tag, to show that an installed one is used.
class EveryTagKnown : public HtmlTokenizerHooks {
public:
    // Hands out one token for the whole buffer: moving position to the end makes the next call
    // return -1, which lets a caller's loop stop. Input starting with < gives 257, other input
    // 128.
    int GetNextToken(const char*& position, const char* end) override
    {
        if (position >= end)
            return -1;
        const bool tag = *position == '<';
        position = end;
        return tag ? 257 : 128;
    }
};

TEST_F(DetectContentTypeTest, UsesTheInstalledTokenizer)
{
    const std::string body = "<blink>";
    MemoryCacheStore store(record);
    store.AddData(body.data(), body.size());
    UrlDataReader reader(record, nullptr);
    store.AttachReader(&reader);
    EXPECT_EQ(DetectContentType(state, &reader), 5);
    EveryTagKnown tokenizer;
    HtmlTokenizerHooks::Install(&tokenizer);
    UrlDataReader again(record, nullptr);
    store.AttachReader(&again);
    EXPECT_EQ(DetectContentType(state, &again), 0);
    // The hook is global and the tokenizer is a local object, so it has to come out before the
    // test ends. EXPECT rather than ASSERT above lets a mismatch still reach this line.
    HtmlTokenizerHooks::Install(nullptr);
}

TEST_F(DetectContentTypeTest, AnyBytesAtAllAreTakenWithoutReadingPastThem)
{
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::string body(1 + random() % 700, '\0');
        const char alphabet[] = "<>/!-?=\"' \nabpPxX\x89\xff\x00";
        // The literal spells out a zero byte at its end and the language adds another. The minus
        // one drops just the added one, leaving 20 characters to draw from, zero included.
        for (char& ch : body)
            ch = alphabet[random() % (sizeof alphabet - 1)];
        MemoryCacheStore store(record);
        store.AddData(body.data(), body.size());
        UrlDataReader reader(record, nullptr);
        store.AttachReader(&reader);
        const int type = DetectContentType(state, &reader);
        EXPECT_TRUE(type == 0 || type == 1 || type == 5 || type == 6 || type == 7 || type == 27 || type == 30);
    }
}

TEST_F(DetectContentTypeTest, ShortDataWaitsWhileLoadingAndIsSniffedWhenTheLoadEnds)
{
    struct Case {
        size_t size;
        int status;
        bool sniffed;
    };
    // While loading, 512 bytes are the least that is sniffed: 511 waits. Once the load has ended
    // the size no longer matters, as the rows with 100 and 0 show.
    constexpr Case cases[] = {
        {100, URL_LOADING, false}, {511, URL_LOADING, false}, {512, URL_LOADING, true},
        {100, URL_LOADED, true},   {0, URL_LOADED, true},
    };
    for (const Case& c : cases) {
        state->SetCurrentStore(std::make_unique<MemoryCacheStore>(record));
        const std::string body = std::string("GIF89a") + std::string(c.size > 6 ? c.size - 6 : 0, '\x01');
        state->GetCurrentStore()->AddData(body.data(), c.size ? body.size() : 0);
        // The cases share one state, so type and MIME text are put back first; otherwise the GIF
        // found by one case could pass for the result of the next.
        state->SetContentType(31);
        state->SetMimeTypeText(nullptr);
        record->SetLoadStatus(c.status);
        SniffContentType(state);
        const int expected = c.sniffed ? (c.size ? 6 : 30) : 31;
        EXPECT_EQ(state->GetContentType(), expected) << c.size << " " << c.status;
        if (expected == 6) {
            EXPECT_STREQ(state->GetMimeType(), "image/gif");
        }
    }
    // A load with a known type is left alone.
    state->SetContentType(0);
    // The empty store and the ended load of the last case are still in place. Starting from 31
    // they gave 30; starting from 0, the type stays 0.
    SniffContentType(state);
    EXPECT_EQ(state->GetContentType(), 0);
}

}  // namespace
