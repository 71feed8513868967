// tests/doc/tst_HtmlTree.cpp
// Parse trees of the tree fixtures, whole and in pieces, against their expected dumps.
#include "tests/doc/DataCases.h"
#include "tests/doc/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Directory order is unspecified, so the names are sorted to keep the order of the tests stable.
// They also serve as test names, so a fixture's file name may hold only letters, digits and
// underscores.
std::vector<std::string> TreeCases()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TIREL_TEST_DATA "/tree")) {
        if (entry.path().extension() == ".html")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps line ends as they are, so offsets and dumps match byte for byte. A file that
// cannot be opened reads as empty.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TreeFixture : public testing::TestWithParam<std::string> {
protected:
    UrlRegistry m_registry;
};

TEST_P(TreeFixture, ParsesToTheExpectedTreeWholeAndInPieces)
{
    const fs::path folder = TIREL_TEST_DATA "/tree";
    const std::string input = ReadAll(folder / (GetParam() + ".html"));
    const fs::path expectedPath = folder / (GetParam() + ".txt");
    const std::string whole = tirel::test::ParseAndDump(m_registry, input, {});
    // With the variable set to 1 the dump is written first, and the temporary stream closes at the
    // end of its statement. The check below then compares the dump with itself.
    const char* update = std::getenv("TIREL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(expectedPath, std::ios::binary) << whole;
    }
    EXPECT_EQ(whole, ReadAll(expectedPath)) << "whole";
    // Pieces are compared with the whole parse, not with the file, so they stay a real check
    // during an update too.
    EXPECT_EQ(tirel::test::ParseAndDump(m_registry, input, tirel::test::EvenPieces(input.size(), 1)), whole)
        << "1-byte pieces";
    for (unsigned seed = 1; seed <= 3; ++seed) {
        EXPECT_EQ(tirel::test::ParseAndDump(m_registry, input, tirel::test::RandomPieces(input.size(), seed, 16)),
                  whole)
            << "random pieces, seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TreeFixture, testing::ValuesIn(TreeCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
