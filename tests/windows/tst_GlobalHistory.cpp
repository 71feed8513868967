// tests/windows/tst_GlobalHistory.cpp
// The global history: adding visits, its size limit, the history file's bytes, reading it back, and damaged files.
#include "windows/history/GlobalHistory.h"

#include "core/files/StdioFile.h"
#include "tests/support/TestNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The address or the title may be null. A visit with a null address is ignored by the history,
// while one with a null title is kept and listed with "-".
struct Visit {
    const char* address;
    const char* title;
    long time;
};

// The list newest first, one "TITLE|ADDRESS|TIME" per entry ("-" for no title).
std::vector<std::string> Listed(GlobalHistory& history)
{
    std::vector<std::string> out;
    // First and Next move a position kept inside the history, and GetTitle and GetTime answer for
    // the entry at that position. Both must be read before Next is called, and the history can't
    // be passed as const.
    for (const char* address = history.First(); address; address = history.Next()) {
        const char* title = history.GetTitle();
        out.push_back(std::string(title ? title : "-") + "|" + address + "|" + std::to_string(history.GetTime()));
    }
    return out;
}

// The visits are added in the order given, and listed is what Listed must answer afterwards,
// newest first.
struct AddCase {
    const char* name;
    int maximum;
    std::vector<Visit> visits;
    std::vector<std::string> listed;
};

class GlobalHistoryAddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(GlobalHistoryAddTest, VisitsAreKeptNewestFirstOncePerAddress)
{
    GlobalHistory history(GetParam().maximum);
    // The times rise with the order of the calls in each case, so the newest visit is also the
    // last one added.
    for (const Visit& visit : GetParam().visits)
        history.Add(visit.address, visit.title, visit.time);
    EXPECT_EQ(Listed(history), GetParam().listed);
}

// In the repeated address case, a is visited at 1 and 3 with b between, so one entry for a
// remains, in front, with title A2 and time 3. With a maximum of 3, the fourth visit pushes out a,
// the oldest. A maximum of 0 or below keeps nothing. Blanks are trimmed before the title is
// judged, so one of blanks alone counts as none.
const AddCase kAddCases[] = {
    {"newest_first", 10, {{"http://a/", "A", 1}, {"http://b/", "B", 2}}, {"B|http://b/|2", "A|http://a/|1"}},
    {"same_address_again_moves_to_the_front_with_the_new_title",
     10,
     {{"http://a/", "A", 1}, {"http://b/", "B", 2}, {"http://a/", "A2", 3}},
     {"A2|http://a/|3", "B|http://b/|2"}},
    {"a_fourth_drops_the_oldest_of_three",
     3,
     {{"http://a/", "A", 1}, {"http://b/", "B", 2}, {"http://c/", "C", 3}, {"http://d/", "D", 4}},
     {"D|http://d/|4", "C|http://c/|3", "B|http://b/|2"}},
    {"maximum_0_keeps_nothing", 0, {{"http://a/", "A", 1}}, {}},
    {"negative_maximum_keeps_nothing", -5, {{"http://a/", "A", 1}}, {}},
    {"no_address_is_no_visit", 10, {{nullptr, "A", 1}}, {}},
    {"title_and_address_trimmed", 10, {{"  http://a/ \n", "\t A title \r\n", 1}}, {"A title|http://a/|1"}},
    {"blank_title_is_none",
     10,
     {{"http://a/", "   ", 1}, {"http://b/", nullptr, 2}},
     {"-|http://b/|2", "-|http://a/|1"}},
};

INSTANTIATE_TEST_SUITE_P(Visits, GlobalHistoryAddTest, ::testing::ValuesIn(kAddCases), tirel::test::NameField());

class GlobalHistoryFileTest : public ::testing::Test {
protected:
    // Nothing creates the file until WriteBytes or Save runs, which the missing file test relies
    // on.
    std::string Path() const { return folder.filePath("historyrc").toStdString(); }
    void WriteBytes(const std::string& bytes) const
    {
        // Binary mode passes CR, LF and NUL bytes on unchanged. The stream closes at the end of
        // the method, so the bytes are in the file before a test reads it.
        std::ofstream out(Path(), std::ios::binary);
        out << bytes;
    }
    std::string ReadBytes() const
    {
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A failure to open or to close gives false, so a test goes on to the file's bytes only after
    // both succeeded.
    bool Save(const GlobalHistory& history) const
    {
        StdioFile file;
        if (file.Open(Path().c_str(), StdioFile::Write, 0, 0) != 0)
            return false;
        history.Write(file);
        return file.Close();
    }
    QTemporaryDir folder;
};

TEST_F(GlobalHistoryFileTest, TheFileHoldsThreeLinesPerEntryOldestFirstAndIsPrivate)
{
    GlobalHistory history(10);
    history.Add("http://a/", "First", 100);
    history.Add("http://b/x?y", nullptr, 200);
    // Line ends and other control bytes inside a title or address would break the lines.
    history.Add("http://c/\r\nz", "Two\nlines\x01", 300);
    ASSERT_TRUE(Save(history));
    // Each control byte becomes one blank: CR LF in the address gives two, and the \x01 leaves one
    // at the title's end. A null title still takes an empty line, because the reader counts three
    // lines per entry.
    EXPECT_EQ(ReadBytes(),
              "First\nhttp://a/\n100\n"
              "\nhttp://b/x?y\n200\n"
              "Two lines \nhttp://c/  z\n300\n");
    struct stat info {};
    ASSERT_EQ(::stat(Path().c_str(), &info), 0);
    // The mask leaves only the permission bits: read and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(GlobalHistoryFileTest, ReadingTheFileBackRestoresTheList)
{
    GlobalHistory written(10);
    written.Add("http://a/", "A", 1);
    written.Add("http://b/", nullptr, 2);
    written.Add("http://c/", "C", 3);
    ASSERT_TRUE(Save(written));
    GlobalHistory read(10);
    const GlobalHistory::ReadResult result = read.Read(Path().c_str());
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(result.entries, 3);
    // The file runs oldest first and the list newest first, so reading has to turn the order
    // round. The empty title line of b must come back as no title, not as an empty one.
    EXPECT_EQ(Listed(read), Listed(written));
}

struct DamageCase {
    const char* name;
    std::string bytes;
    int maximum;
    bool damaged;
    std::vector<std::string> listed;
};

class GlobalHistoryDamageTest : public GlobalHistoryFileTest, public ::testing::WithParamInterface<DamageCase> {};

// Damage doesn't make the read fail as a whole: the file still counts as opened, and the complete
// entries before the bad one stay in the list.
TEST_P(GlobalHistoryDamageTest, TheEntriesBeforeTheDamageAreKept)
{
    const DamageCase& c = GetParam();
    WriteBytes(c.bytes);
    GlobalHistory history(c.maximum);
    const GlobalHistory::ReadResult result = history.Read(Path().c_str());
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.damaged, c.damaged);
    EXPECT_EQ(Listed(history), c.listed);
}

// This has to stand before kDamageCases, which is built from it when the program starts; objects
// in one source file are initialised in the order they are defined.
const std::string kTwo = "A\nhttp://a/\n1\nB\nhttp://b/\n2\n";
// An entry, then bytes of an executable with NULs in its line.
constexpr char kBinary[] = "A\nhttp://a/\n1\n\x7f"
                           "ELF\x02\x01\x01\0\0\0garbage\nhttp://b/\n2\n";

// A last line without its line end counts as cut, so the time "12" is refused because digits may
// be missing. Reading stops at the first bad entry: the good entries after "yesterday" are not
// picked up. The length given for kBinary keeps its inner NULs and leaves out only the final one.
// A line may have 4096 bytes, and 4097 is damage.
const DamageCase kDamageCases[] = {
    {"empty_file", "", 10, false, {}},
    {"whole", kTwo, 10, false, {"B|http://b/|2", "A|http://a/|1"}},
    {"crlf_lines", "A\r\nhttp://a/\r\n1\r\n", 10, false, {"A|http://a/|1"}},
    {"cut_inside_an_entry", kTwo + "C\nhttp://c/", 10, true, {"B|http://b/|2", "A|http://a/|1"}},
    {"cut_inside_the_time", kTwo + "C\nhttp://c/\n12", 10, true, {"B|http://b/|2", "A|http://a/|1"}},
    {"time_not_a_number", "A\nhttp://a/\n1\nB\nhttp://b/\nyesterday\n" + kTwo, 10, true, {"A|http://a/|1"}},
    {"binary_bytes", std::string(kBinary, sizeof kBinary - 1), 10, true, {"A|http://a/|1"}},
    {"line_over_4096_bytes",
     "A\nhttp://a/\n1\n" + std::string(4097, 't') + "\nhttp://b/\n2\n",
     10,
     true,
     {"A|http://a/|1"}},
    {"line_of_4096_bytes_is_read",
     std::string(4096, 't') + "\nhttp://a/\n1\n",
     10,
     false,
     {std::string(4096, 't') + "|http://a/|1"}},
    {"more_than_the_maximum_keeps_the_newest",
     kTwo + "C\nhttp://c/\n3\n",
     2,
     false,
     {"C|http://c/|3", "B|http://b/|2"}},
};

INSTANTIATE_TEST_SUITE_P(Files, GlobalHistoryDamageTest, ::testing::ValuesIn(kDamageCases), tirel::test::NameField());

TEST_F(GlobalHistoryFileTest, AMissingFileIsNoDamage)
{
    GlobalHistory history(10);
    const GlobalHistory::ReadResult result = history.Read(Path().c_str());
    // The opened flag is what tells a missing file from an empty one, since both give no entries
    // and no damage.
    EXPECT_FALSE(result.opened);
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(history.Count(), 0);
}

}  // namespace
