// tests/doc/tst_CssStyleSheet.cpp
// Style sheets of the css fixtures, whole and in pieces, against their expected dumps, and
// sheets built to break the parser.
#include "doc/style/StyleManager.h"
#include "doc/dumps/StyleSheetDump.h"
#include "tests/doc/DataCases.h"
#include "tests/support/GoldenFiles.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Parses whole style sheets, compares their dumps with stored texts and checks that cutting the
// input into pieces changes nothing. SheetCases finds the fixtures by scanning the css folder, so
// a new .css file becomes a test without a change here, and its expected dump is the .txt file of
// the same stem. The remaining tests build hostile sheets in memory: deep nesting, very long
// selectors and strings, and noise.
std::vector<std::string> SheetCases()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TIREL_TEST_DATA "/css")) {
        if (entry.path().extension() == ".css")
            names.push_back(entry.path().stem().string());
    }
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same on
    // each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that cannot
// be opened reads as an empty string and shows up as a mismatch.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SheetFixture : public testing::TestWithParam<std::string> {
protected:
    std::string Dump(const std::string& text, const std::vector<size_t>& pieces)
    {
        // A fresh font list per parse, so font numbers do not depend on earlier feeds.
        StyleManager fonts;
        return DumpStyleElementSheet(m_address, text, "", false, pieces);
    }

    UrlRegistry m_registry;
    Url m_address = m_registry.GetUrl("http://h/dir/sheet.html");
};

TEST_P(SheetFixture, ParsesToTheExpectedRulesWholeAndInPieces)
{
    const fs::path folder = TIREL_TEST_DATA "/css";
    const std::string input = ReadAll(folder / (GetParam() + ".css"));
    const fs::path expectedPath = folder / (GetParam() + ".txt");
    const std::string whole = Dump(input, {});
    // In update mode the new dump replaces the stored one. The stream is a temporary that closes
    // at the end of its statement, so the comparison below already reads the new text.
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(expectedPath, std::ios::binary) << whole;
    EXPECT_EQ(whole, ReadAll(expectedPath)) << "whole";
    // Pieces are compared with the whole parse and not with the file, so a fault in joining pieces
    // is told apart from a changed result.
    EXPECT_EQ(Dump(input, tirel::test::EvenPieces(input.size(), 1)), whole) << "1-byte pieces";
    for (unsigned seed = 1; seed <= 4; ++seed)
        EXPECT_EQ(Dump(input, tirel::test::RandomPieces(input.size(), seed, 16)), whole) << "seed " << seed;
}

// The file stem is used as the test name unchanged, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, SheetFixture, testing::ValuesIn(SheetCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

class SheetBadInput : public testing::Test {
protected:
    std::string Dump(const std::string& text, const std::vector<size_t>& pieces = {})
    {
        return DumpStyleElementSheet(m_address, text, "", false, pieces);
    }

    UrlRegistry m_registry;
    Url m_address = m_registry.GetUrl("http://h/sheet.html");
    // One font list serves all parses of a test here, unlike in SheetFixture.
    StyleManager m_fonts;
};

TEST_F(SheetBadInput, DeepBracesDoNotWrapTheDepth)
{
    // Inside a skipped block, 65536 more opening braces than closing ones would bring a
    // 16-bit depth back to where skipping ends.
    std::string text = "@media tv " + std::string(100000, '{');
    // Closing 34464 of the 100000 braces leaves exactly 65536 open, which a 16-bit counter would
    // see as 0. The h1 rule must still count as inside the skipped block.
    text += std::string(100000 - 65536, '}');
    text += "h1 { color: red }";
    EXPECT_EQ(Dump(text), "");
    std::string balanced = std::string(100000, '{') + std::string(100000, '}') + "h1 { color: red }";
    EXPECT_EQ(Dump(balanced), "rule h1 spec=1 media=4095\n  color long 0x020000FF\n");
}

TEST_F(SheetBadInput, LongSelectorsStringsAndNoise)
{
    std::string steps;
    for (int i = 0; i < 100000; ++i)
        steps += "div ";
    steps += "p { color: red }";
    const std::string dump = Dump(steps);
    EXPECT_EQ(dump.rfind("rule div div", 0), 0u);
    // The selector has 100001 elements. The specificity must stop at 65535; wrapped to 16 bits it
    // would be 34465.
    EXPECT_NE(dump.find("spec=65535"), std::string::npos);
    const std::string big = "p { content: \"" + std::string(1 << 20, 'x') + "\" }";
    // The expected size is that of the dump with an empty string plus the 1048576 characters,
    // which proves that none is lost without spelling them out.
    EXPECT_EQ(Dump(big).size(),
              std::string("rule p spec=1 media=4095\n  content array 2050:\"\"\n").size() + (1 << 20));
    EXPECT_EQ(Dump(big, tirel::test::RandomPieces(big.size(), 7, 40000)), Dump(big));
    std::string noise;
    // The shifted term varies the pattern: without it the bytes would repeat every 256 steps, with
    // it they repeat every 2048.
    for (int i = 0; i < 200000; ++i)
        noise += static_cast<char>((i * 131 + (i >> 3)) & 0xFF);
    Dump(noise);
    Dump(noise, tirel::test::RandomPieces(noise.size(), 3, 500));
    // The zero byte is added as a string of its own because a literal would end at it. The sheet
    // then stops inside an open comment.
    Dump(std::string("p { content: \"abc") + std::string(1, '\0') + "\xff\" } /* open");
}

}  // namespace
