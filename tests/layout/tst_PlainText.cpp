// tests/layout/tst_PlainText.cpp
// The plain-text writer: fixture pages against their text, saving over a file, failed writes and their reasons.
#include "core/memory/MemoryManager.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/output/PlainTextWriter.h"
#include "tests/layout/StyleTestDocument.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GoldenFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tirel::test::StyleTestDocument;

// A case is a pair of files here: name.html is the input and name.txt holds the bytes expected for
// it.
const fs::path kFolder = TIREL_TEST_DATA "/text";

// The bytes written for a page.
std::string TextOf(StyleTestDocument& page, const std::string& html)
{
    LogicalDocument& document = page.Parse(html);
    // std::tmpfile opens a binary stream for writing and reading, so CR LF pairs come back as
    // written, and the file vanishes when it is closed.
    std::FILE* file = std::tmpfile();
    std::string error;
    // EXPECT, since ASSERT needs a function returning void; after a failure the bytes written so
    // far are still read and returned.
    EXPECT_TRUE(WriteDocumentText(document, page.Info(), file, nullptr, &error)) << error;
    // A stream that was written to must be repositioned before it is read, and reading has to
    // start at the first byte.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    // Appending by count rather than as a C string keeps NUL bytes, which the fixture test looks
    // for.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

class PlainTextCase : public testing::TestWithParam<std::string> {};

TEST_P(PlainTextCase, MatchesItsText)
{
    StyleTestDocument page;
    const std::string html = tirel::test::ReadWholeFile(kFolder / (GetParam() + ".html"));
    const std::string text = TextOf(page, html);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // Every line ends in CR LF and holds at most 80 columns.
    for (size_t at = 0; at < text.size();) {
        // For "ab\r\ncd\r\n", the first pass finds end 2 and goes on at 4, the second finds end 6
        // and stops at 8, the size.
        const size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << at;
        EXPECT_LE(end - at, 80u);
        // The search stops only at a full CR LF pair, so a lone CR or LF would still be inside the
        // line.
        EXPECT_EQ(text.substr(at, end - at).find_first_of("\r\n"), std::string::npos);
        at = end + 2;
    }
    const fs::path expected = kFolder / (GetParam() + ".txt");
    // Updating comes after the format checks: a line without CR LF has already ended the test, so
    // such text never replaces the expected file.
    if (tirel::test::UpdateGoldenFiles()) {
        std::ofstream(expected, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, tirel::test::ReadWholeFile(expected));
}

// The case name becomes the test name, and GoogleTest accepts only letters, digits and underscores
// there, so fixture file names must keep to these.
INSTANTIATE_TEST_SUITE_P(Pages, PlainTextCase, testing::ValuesIn(tirel::test::FixtureCaseNames(kFolder, ".html")),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PlainText, AnEmptyPageWritesNothing)
{
    StyleTestDocument page;
    EXPECT_EQ(TextOf(page, ""), "");
}

// A table over many text pages: each page's paint starts at the row the page before began
// with and stops below the page; no row may be lost or written twice.
TEST(PlainText, ALongTableWritesEveryRowOnceInOrderWithItsCellsApart)
{
    std::string html = "<p>before</p><table border=1>";
    const int rows = 400;
    for (int i = 0; i < rows; ++i)
        html +=
            "<tr><td>row " + std::to_string(i) + "</td><td>second cell</td><td>" + std::to_string(i * 7) + "</td></tr>";
    html += "</table><p>after</p>";
    StyleTestDocument page;
    const std::string text = TextOf(page, html);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        // Blank lines are dropped and indents cut, so row i ends up at index i + 1, after
        // "before".
        if (line.find_first_not_of(' ') != std::string::npos)
            lines.push_back(line.substr(line.find_first_not_of(' ')));
        at = end + 2;
    }
    // 400 rows plus "before" and "after" make 402; a row lost, doubled or broken over two lines
    // changes the count.
    ASSERT_EQ(lines.size(), static_cast<size_t>(rows) + 2);
    EXPECT_EQ(lines.front(), "before");
    EXPECT_EQ(lines.back(), "after");
    for (int i = 0; i < rows; ++i) {
        const std::string& line = lines[static_cast<size_t>(i) + 1];
        // The closing blank keeps "row 1 " from matching the line of row 10.
        const std::string first = "row " + std::to_string(i) + " ";
        ASSERT_EQ(line.compare(0, first.size(), first), 0) << line;
        // One blank at least between the cells, whatever the widths round to.
        const size_t second = line.find(" second cell ");
        ASSERT_NE(second, std::string::npos) << line;
        // " second cell " is 13 characters long, so what remains is the third cell with any
        // padding before it; for row 3 that is "21".
        const std::string rest = line.substr(second + 13);
        EXPECT_EQ(rest.substr(rest.find_first_not_of(' ')), std::to_string(i * 7)) << line;
    }
}

TEST(PlainText, SavingReplacesTheFileAndLeavesNoTemporaryFile)
{
    StyleTestDocument page;
    LogicalDocument& document = page.Parse("<p>some text");
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("page.txt")).toStdString();
    // The unnamed stream closes at the end of this statement, so the old contents are on disk
    // before the save starts.
    std::ofstream(path) << "old contents\n";
    std::string error;
    ASSERT_TRUE(SaveDocumentAsText(document, page.Info(), path, nullptr, &error)) << error;
    const std::string saved = tirel::test::ReadWholeFile(path);
    EXPECT_NE(saved, "old contents\n");
    EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"page.txt"});
}

struct FailureCase {
    const char* name;
    const char* target;  // in the temporary folder; a folder named "folder" exists there
    const char* reason;
};

// The first target's parent folders don't exist; the second names the folder the test makes.
const FailureCase kFailureCases[] = {
    {"missing_folder", "no/such/page.txt", "No such file or directory"},
    {"target_is_a_folder", "folder", "Is a directory"},
};

class SaveFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailure, IsReportedWithItsReasonAndKeepsTheFolderClean)
{
    StyleTestDocument page;
    LogicalDocument& document = page.Parse("<p>text");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    std::string error;
    // The reason must come back through the string alone, with nothing printed to stderr during
    // the call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveDocumentAsText(document, page.Info(),
                                    QFile::encodeName(dir.filePath(GetParam().target)).toStdString(), nullptr, &error));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(error, GetParam().reason);
    // QDir::Files leaves folders out, so "folder" doesn't count and the list is empty in both
    // cases.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveFailure, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(PlainText, AFullDiskIsAFailedWrite)
{
    StyleTestDocument page;
    LogicalDocument& document = page.Parse("<p>some text");
    // On Linux this device opens normally, but writes to it fail with ENOSPC.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::string error;
    // So short a text can wait in the stream's buffer until a flush, yet the failure has to be
    // reported by this call, before the fclose below.
    EXPECT_FALSE(WriteDocumentText(document, page.Info(), full, nullptr, &error));
    EXPECT_EQ(error, "No space left on device");
    std::fclose(full);
}

}  // namespace
