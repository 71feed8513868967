// tests/ssl/tst_SslTool.cpp
// tirel-ssl's answers to the documented examples and its refusal of bad usage with status 2.
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

namespace {

// Runs the command-line tool through ssltest::Tool and compares its exit status and, where a text
// is given, its whole output. The table holds one run per row, good and refused, and two separate
// tests look at the suite list and at digests taken part way through a file. Refused usage is
// expected to end with status 2, while an alert found in the data is a normal answer with status
// 0.
struct ToolCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* output;  // null: not compared
};

class ToolRun : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolRun, AnswersAndStatus)
{
    const ToolCase& c = GetParam();
    // Starts at a value no row expects, so a run that never reports a status fails.
    int status = -1;
    const std::string output = ssltest::Tool(c.args, &status);
    EXPECT_EQ(status, c.status);
    // Refusals are judged by status alone, which leaves the wording of their messages free.
    if (c.output) {
        EXPECT_EQ(output, c.output);
    }
}

// The ids list claims five bytes, which is two whole ids and one byte over, hence the alert after
// item 1. Alert 336 goes out as its low byte, 80 or hex 50. The protected record has length hex
// 19, 25 bytes: five of text and 20 of SHA-1 MAC. Unprotecting it twice fails the second time
// because the MAC covers the sequence number, which has moved from 0 to 1; the third argument then
// gets no line.
INSTANTIATE_TEST_SUITE_P(
    Tool, ToolRun,
    ::testing::Values(
        ToolCase {"alert set", {"alert", "set", "3", "47"}, 0, "alert 511 47\n"},
        ToolCase {"alert decode", {"alert", "decode", "07c8"}, 0, "alert 511 80\n"},
        ToolCase {"alert check", {"alert", "check", "ssl3", "511", "80"}, 0, "alert 2 47 send=0\n"},
        ToolCase {"alert encode", {"alert", "encode", "2", "336"}, 0, "alert-bytes 0250\n"},
        ToolCase {"decode ids by bytes",
                  {"decode", "ids", "00050004000a00", "1"},
                  0,
                  "item 0 0004\nitem 1 000a\ndecoded finished=1 rest=0\nalert 2 50\n"},
        ToolCase {"suite row 10", {"suites"}, 0, nullptr},
        ToolCase {"odd hex", {"decode", "vector8", "012"}, 2, nullptr},
        ToolCase {"unknown decoder", {"decode", "vector9", "00"}, 2, nullptr},
        ToolCase {"unknown cipher", {"cipher", "rc5", "encrypt", "-", "-", "0", "/dev/null"}, 2, nullptr},
        ToolCase {"missing file", {"digest", "md5", "/nonexistent/file"}, 2, nullptr},
        ToolCase {"unknown command", {"frobnicate"}, 2, nullptr},
        ToolCase {"wrong key length", {"cipher", "rc4", "encrypt", "00", "-", "0", "/dev/null"}, 2, nullptr},
        ToolCase {"bad mode", {"cipher", "null", "encrypt", "-", "-", "3", "/dev/null"}, 2, nullptr},
        ToolCase {"suite of the wrong family", {"keys", "ssl2", "9", "--master", "00"}, 2, nullptr},
        ToolCase {"null cipher", {"cipher", "null", "encrypt", "-", "-", "2", "/dev/null"}, 0, "cipher 0 -\n"},
        ToolCase {"bad set", {"--set", "nobar", "suites"}, 2, nullptr},
        ToolCase {"record protect example",
                  {"record", "protect", "--version", "3.1", "--suite", "0002", "--mac",
                   "000102030405060708090a0b0c0d0e0f10111213", "68656c6c6f"},
                  0,
                  "record 0 1 170301001968656c6c6fb93da3fdf9dd3bb5ad401cc1e6ec33858a033768\n"},
        ToolCase {"record unprotect runs on and stops at an alert",
                  {"record", "unprotect", "--version", "3.1", "--suite", "0002", "--mac",
                   "000102030405060708090a0b0c0d0e0f10111213", "--seq", "0",
                   "170301001968656c6c6fb93da3fdf9dd3bb5ad401cc1e6ec33858a033768",
                   "170301001968656c6c6fb93da3fdf9dd3bb5ad401cc1e6ec33858a033768", "-"},
                  0,
                  "plain 0 23 68656c6c6f\nalert 1 2 20\n"},
        ToolCase {"record odd hex",
                  {"record", "protect", "--version", "3.1", "--suite", "0002", "--mac", "0", "00"},
                  2,
                  nullptr},
        ToolCase {"record unknown suite",
                  {"record", "protect", "--version", "3.1", "--suite", "0001", "--mac", "00", "00"},
                  2,
                  nullptr},
        ToolCase {
            "record missing value", {"record", "protect", "--version", "3.1", "--suite", "0002", "--mac"}, 2, nullptr},
        ToolCase {"record kind under TLS",
                  {"record", "protect", "--version", "3.1", "--kind", "010080", "--mac", "00", "00"},
                  2,
                  nullptr}),
    tirel::test::NameField());

TEST(ToolRun, SuitesListTheSixteenDescriptors)
{
    const std::string output = ssltest::Tool({"suites"});
    // The whole line is compared, with the key length in bytes: 16 for 128 bits.
    EXPECT_NE(output.find("suite 9 0005 000005 kx=1 key=16 limit=0 export=0 level=3 \"128 bit C4 (RSA/SHA)\" \"RSA\" "
                          "\"C4\" \"SHA\"\n"),
              std::string::npos);
    EXPECT_NE(output.find("suite 15 ffff 010080 "), std::string::npos);
    // Numbering starts at 0, so 15 is the last of sixteen and 16 must be absent.
    EXPECT_EQ(output.find("suite 16 "), std::string::npos);
}

TEST(ToolRun, DigestCutsAreSnapshots)
{
    ssltest::ScratchFolder folder;
    const std::string path = folder.Write("abc", {'a', 'b', 'c', 'd', 'e', 'f'});
    // The first line is the MD5 of "abc", the second that of all six letters. Printing at the cut
    // must therefore leave the running digest able to go on.
    EXPECT_EQ(ssltest::Tool({"digest", "md5", path, "3"}),
              "digest md5 3 900150983cd24fb0d6963f7d28e17f72\ndigest md5 6 e80b5017098950fc58aad83c8c14978e\n");
    // With no digest the bytes are still counted, and a dash stands for the missing value.
    EXPECT_EQ(ssltest::Tool({"digest", "none", path}), "digest none 6 -\n");
}

}  // namespace
