// tests/net/tst_FtpReply.cpp
// FTP control texts: replies found in pieces, kept reply text, PASV answers, commands, and block-mode data.
#include "comm/ftp/FtpBlockDecoder.h"
#include "comm/ftp/FtpReply.h"
#include "tests/net/NetDataCases.h"
#include "tests/support/TestNames.h"
#include "url/names/UrlEscape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirel::test {
namespace {

// Every complete reply as "CODE|text", in order, for the bytes fed in the given pieces.
std::string Replies(const std::vector<std::string>& pieces)
{
    FtpReply buffer;
    std::string out;
    for (const std::string& piece : pieces) {
        buffer.Append(piece.data(), piece.size());
        // One piece can complete several replies, so the buffer is emptied before the next piece
        // is added. For "150 go\n226 done\n" fed whole, the loop runs twice and stops when the
        // code is 0, which means no complete reply is held.
        while (const int code = buffer.ParseReplyCode()) {
            out += std::to_string(code) + "|" + EscapeNetData(std::string(buffer.Reply())) + "\n";
            // The reply stays at the front until it is dropped. Without this call the same reply
            // would be found again and the loop would not end. Its text has already been copied
            // into out.
            buffer.DropReply();
        }
    }
    return out;
}

// input holds real control characters. In expected, "\\r\\n" is the visible escaped form made by
// EscapeNetData, and the real "\n" is the separator that Replies puts after each reply.
struct ReplyCase {
    const char* name;
    const char* input;
    const char* expected;
};

// A reply opened by "250-" ends only at a line that has the same code followed by a blank. So "200
// b" inside it is plain text, and "2201 b" does not end a 220 reply. Lines before a reply that do
// not start with a code are dropped, as is "000 zero", since 0 is the value for no reply.
constexpr ReplyCase kReplyCases[] = {
    {"one_line", "220 ready\r\n", "220|220 ready\\r\\n\n"},
    {"multi_line_greeting", "220-first\r\n220-second\r\n220 last\r\n",
     "220|220-first\\r\\n220-second\\r\\n220 last\\r\\n\n"},
    {"inner_lines_without_code", "230-hello\r\n  text\r\n230- more\r\n230 done\r\n331 next\r\n",
     "230|230-hello\\r\\n  text\\r\\n230- more\\r\\n230 done\\r\\n\n331|331 next\\r\\n\n"},
    {"other_code_inside", "250-a\r\n200 b\r\n250 c\r\n", "250|250-a\\r\\n200 b\\r\\n250 c\\r\\n\n"},
    {"first_line_not_a_reply", "hello\r\n\r\n000 zero\r\n226 ok\r\n", "226|226 ok\\r\\n\n"},
    {"bare_line_feeds", "150 go\n226 done\n", "150|150 go\\n\n226|226 done\\n\n"},
    {"incomplete_waits", "220-first\r\n220 la", ""},
    {"longer_number_is_no_end", "220-a\r\n2201 b\r\n220 c\r\n", "220|220-a\\r\\n2201 b\\r\\n220 c\\r\\n\n"},
};

class FtpReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(FtpReplies, WholeAndInPieces)
{
    const ReplyCase& c = GetParam();
    EXPECT_EQ(Replies({c.input}), c.expected);
    // Where the bytes are cut must not matter, even inside a code or between CR and LF. Each seed
    // gives a different division of the same input.
    for (unsigned seed = 1; seed <= 10; ++seed)
        EXPECT_EQ(Replies(RandomNetPieces(c.input, seed, seed)), c.expected) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Replies, FtpReplies, ::testing::ValuesIn(kReplyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(FtpReplyText, MultiLineRepliesKeepTheirLinesBeforeTheLast)
{
    EXPECT_EQ(FtpReply::KeptText("250 one line\r\n", 250), "");
    // "250-" is taken off the lines that have it, a line without it keeps its leading blanks, and
    // the closing "250 done" is left out. A single-line reply therefore keeps nothing.
    EXPECT_EQ(FtpReply::KeptText("250-Welcome\r\n  to <b>\r\n250-x\r\n250 done\r\n", 250),
              "Welcome\r\n  to <b>\r\nx\r\n");
}

TEST(FtpReplyText, AReplyThatNeverEndsIsOverlong)
{
    FtpReply buffer;
    const std::string line = "220-" + std::string(1000, 'x') + "\r\n";
    // Each round adds 1006 bytes: "220-", 1000 times x, and CR LF. No line has "220 " at its
    // start, so the code stays 0 and only the size limit can end the loop.
    while (!buffer.Overlong()) {
        buffer.Append(line.data(), line.size());
        ASSERT_EQ(buffer.ParseReplyCode(), 0);
    }
    EXPECT_GT(buffer.Held(), FtpReply::kMaxReply);
}

// port is compared only when ok is true, so the refused cases just carry 0.
struct PasvCase {
    const char* name;
    const char* reply;
    bool ok;
    uint16_t port;
};

// The last two numbers are the high and low byte of the port: 200,10 gives 200 * 256 + 10 = 51210,
// and 4,1 gives 1025. Six numbers from 0 to 255 are needed, the parentheses are not, and port 0 is
// refused.
constexpr PasvCase kPasvCases[] = {
    {"usual", "227 Entering Passive Mode (127,0,0,1,200,10).\r\n", true, 200 * 256 + 10},
    {"no_parentheses", "227 =10,0,0,9,0,21\r\n", true, 21},
    {"other_address", "227 ok (192,168,7,7,4,1)\r\n", true, 1025},
    {"address_above_255", "227 ok (256,0,0,1,4,1)\r\n", false, 0},
    {"port_above_255", "227 ok (127,0,0,1,4,300)\r\n", false, 0},
    {"port_zero", "227 ok (127,0,0,1,0,0)\r\n", false, 0},
    {"five_numbers", "227 ok (127,0,1,4,1)\r\n", false, 0},
    {"no_numbers", "227 passive\r\n", false, 0},
    {"empty_number", "227 ok (127,,0,1,4,1)\r\n", false, 0},
};

class FtpPasv : public ::testing::TestWithParam<PasvCase> {};

TEST_P(FtpPasv, Parsed)
{
    const PasvCase& c = GetParam();
    uint8_t address[4] = {};
    uint16_t port = 0;
    EXPECT_EQ(ParsePasvReply(c.reply, address, &port), c.ok);
    if (c.ok) {
        EXPECT_EQ(port, c.port);
    }
}

INSTANTIATE_TEST_SUITE_P(Pasv, FtpPasv, ::testing::ValuesIn(kPasvCases),
                         [](const ::testing::TestParamInfo<PasvCase>& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    const char* argument;
    bool ok;
    const char* expected;
};

// The argument is unescaped before it is checked. "%0D%0A" would otherwise end the RETR line and
// make the rest a command of its own. An empty argument gives the bare verb without a blank, and a
// "%" without two digits stays as it is.
constexpr CommandCase kCommandCases[] = {
    {"plain", "pub", true, "RETR pub\\r\\n"},
    {"escaped_blank", "a%20b", true, "RETR a b\\r\\n"},
    {"either_case", "%2f%2F", true, "RETR //\\r\\n"},
    {"empty", "", true, "RETR\\r\\n"},
    {"lone_percent", "100%", true, "RETR 100%\\r\\n"},
    {"crlf_adds_a_command", "f%0D%0ADELE%20x", false, ""},
    {"line_feed", "f%0a", false, ""},
    {"nul", "f%00", false, ""},
};

class FtpCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FtpCommands, Composed)
{
    const CommandCase& c = GetParam();
    // The marker text shows that a refused command leaves the output string untouched.
    std::string out = "unchanged";
    EXPECT_EQ(ComposeFtpCommand(&out, "RETR", c.argument, true), c.ok);
    EXPECT_EQ(c.ok ? EscapeNetData(out) : out, c.ok ? c.expected : "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Commands, FtpCommands, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FtpCommandsRaw, RawTextsWithLineBreaksAreRefusedToo)
{
    std::string out;
    // With the last argument false the text is not unescaped. Real line breaks are still refused,
    // while the three characters "%0D" are ordinary text and go out as written.
    EXPECT_FALSE(ComposeFtpCommand(&out, "USER", "a\r\nPASS b", false));
    EXPECT_TRUE(ComposeFtpCommand(&out, "USER", "a%0D", false));
    EXPECT_EQ(out, "USER a%0D\r\n");
}

TEST(FtpUnescape, PairsOfEitherCaseAndOtherCharactersAsZero)
{
    char text[] = "%41%6a%zz%4";
    // sizeof counts the terminating NUL, so one is taken off: 11 characters go in and length comes
    // back as 5.
    size_t length = sizeof text - 1;
    UnescapeInPlace(text, &length);
    // "%41" and "%6a" become "A" and "j", "%zz" becomes a zero byte, and the cut-off "%4" is kept.
    // The explicit length 5 is needed because the expected text contains a NUL.
    EXPECT_EQ(std::string(text, length), std::string("Aj\0%4", 5));
    EXPECT_EQ(HexPairValue('f', 'F'), 255);
}

// Puts the three-byte header in front of the data: the descriptor, then the length with its high
// byte first. For 4464 bytes the length bytes are 0x11 and 0x70. The data must stay below 65536
// bytes to fit the two bytes.
std::string Block(uint8_t descriptor, const std::string& data)
{
    std::string out;
    out += static_cast<char>(descriptor);
    out += static_cast<char>(data.size() >> 8);
    out += static_cast<char>(data.size() & 0xFF);
    return out + data;
}

TEST(FtpBlocks, MarkersAreSkippedAndTheEndOfFileBlockEndsTheData)
{
    // This comes to 4464 bytes, which fits one block and needs both length bytes.
    const std::string big(70000 % 65536, 'b');
    // The marker text must not reach the output, and the empty block adds nothing. The end-of-file
    // block still delivers its own data, "end", and what follows it is ignored.
    const std::string stream = Block(0, "hello ") + Block(FtpBlockDecoder::kRestartMarker, "MARK1") + Block(0, big) +
        Block(0, "") + Block(FtpBlockDecoder::kEndOfFile, "end") + "ignored after the end";
    const std::string expected = "hello " + big + "end";
    for (unsigned seed = 0; seed <= 10; ++seed) {
        FtpBlockDecoder decoder;
        std::string out;
        // Seed 0 feeds the stream whole. The others cut it at varying places, so headers, marker
        // text and data can each be split between two calls.
        const auto pieces = seed ? RandomNetPieces(stream, seed, seed * 7) : std::vector<std::string> {stream};
        for (const std::string& piece : pieces)
            decoder.Decode(piece.data(), piece.size(), &out);
        EXPECT_TRUE(decoder.EndSeen()) << seed;
        EXPECT_FALSE(decoder.InsideBlock()) << seed;
        EXPECT_EQ(decoder.RestartMarkers(), 1) << seed;
        EXPECT_EQ(out, expected) << seed;
    }
}

TEST(FtpBlocks, AHeaderLongerThanItsDataLeavesTheBlockOpen)
{
    // A header that announces 100 bytes, followed by only 10 before the close.
    FtpBlockDecoder decoder;
    std::string out;
    // The first 13 bytes are the complete header, which announces 100, and 10 bytes of data. Those
    // 10 are delivered at once, without waiting for the rest.
    const std::string cut = Block(0, std::string(100, 'x')).substr(0, 3 + 10);
    decoder.Decode(cut.data(), cut.size(), &out);
    EXPECT_EQ(out, std::string(10, 'x'));
    EXPECT_TRUE(decoder.InsideBlock());
    EXPECT_FALSE(decoder.EndSeen());
    // Two bytes of a header are a begun block too.
    FtpBlockDecoder halfHeader;
    halfHeader.Decode(cut.data(), 2, &out);
    EXPECT_TRUE(halfHeader.InsideBlock());
}

}  // namespace
}  // namespace tirel::test
