// tests/core/tst_IniFile.cpp
// The ini text format: reading a fixture, writing it back, and the section list operations.
#include "core/prefs/IniFile.h"
#include "core/prefs/IniSectionList.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>

#include <sys/stat.h>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

// Checks the ini reader and writer against fixture files and text built in place, then the list
// operations that combine two sets of sections. The usual path runs from text to an
// IniSectionList, back to a file through Write, and on to a comparison of exact text or a second
// read, so both halves must agree on quoting and line ends. Files the tests write go to a
// QTemporaryDir that lives for one test, while the fixtures under DataDir are only read. The Prune
// and Merge tests at the end work on lists in memory alone.
const std::string DataDir = TIREL_TEST_DATA "/ini/";

// Gives a marker instead of an empty string when the file cannot be opened, so that a missing file
// does not pass for an empty one.
std::string ReadText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

void WriteText(const std::string& path, const std::string& text)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

struct ReadCase {
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nullopt: entry without value
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.section << "|" << c.key;
}

class IniFormatTest : public ::testing::TestWithParam<ReadCase> {
protected:
    // The result of the read is not checked here; a failed read shows up as a missing section in
    // the test.
    void SetUp() override { IniFile().Read((DataDir + "format.ini").c_str(), list); }
    IniSectionList list;
};

TEST_P(IniFormatTest, ReadsValueAsWritten)
{
    const ReadCase& c = GetParam();
    IniSection* section = list.FindSection(c.section);
    ASSERT_NE(section, nullptr) << c.section;
    IniEntry* entry = section->FindEntry(c.key);
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->OptionalValue(), c.value) << c.key;
}

INSTANTIATE_TEST_SUITE_P(Format, IniFormatTest,
                         ::testing::Values(
                             // Header names lose blanks inside the brackets; a later header that
                             // differs in case continues the section, and a repeated key keeps its place.
                             ReadCase {"Spaced Name", "Max Connections Server", "16"},
                             ReadCase {"SPACED NAME", "max connections server", "16"},
                             ReadCase {"Spaced Name", "Continued", "yes"},
                             ReadCase {"Spaced Name", "#hash", "an ordinary key"},
                             ReadCase {"Spaced Name", "Quoted", "  two before, one after "},
                             ReadCase {"Spaced Name", "Inner", "say \"hi\" there"},
                             ReadCase {"Spaced Name", "Single", "\""}, ReadCase {"Spaced Name", "Both", ""},
                             ReadCase {"Spaced Name", "Doubled", "\"quoted\""},
                             ReadCase {"Spaced Name", "NoValue", std::nullopt}, ReadCase {"Spaced Name", "Empty", ""},
                             ReadCase {"Spaced Name", "Blank", ""}, ReadCase {"Spaced Name", "Equals", "a=b=c"},
                             ReadCase {"Spaced Name", "Indented Key", "indented value"},
                             // A line far beyond any fixed buffer is read whole.
                             ReadCase {"Spaced Name", "Long", std::string(300, 'x') + "=tail"},
                             ReadCase {"Unclosed", "Key", "in unclosed"}, ReadCase {"Tab\tName", "Key", "tab kept"}),
                         [](const auto& info) {
                             return JoinName({NameFromText(info.param.section), NameFromText(info.param.key)});
                         });

TEST(IniFileTest, DropsKeysBeforeFirstHeaderAndComments)
{
    IniSectionList list;
    IniFile().Read((DataDir + "format.ini").c_str(), list);
    // Spaced Name, Unclosed and the name with a tab; the SPACED NAME header adds no section of its
    // own.
    ASSERT_EQ(list.Sections().size(), 3u);
    EXPECT_EQ(list.Sections()[0]->Name(), "Spaced Name");
    // 14 is the number of different keys the Format cases look up in this section, with the two
    // spellings of Max Connections Server counted once.
    EXPECT_EQ(list.Sections()[0]->CountEntries(), 14);
    EXPECT_EQ(list.Sections()[0]->FindEntry("Orphan"), nullptr);
    EXPECT_EQ(list.Sections()[0]->FindEntry("; a comment line"), nullptr);
    // No part of the long line became a key of its own.
    EXPECT_EQ(list.Sections()[0]->FindEntry("tail"), nullptr);
}

TEST(IniFileTest, WritesSectionsInOrderAndReadsBackTheSameModel)
{
    QTemporaryDir dir;
    IniSectionList list;
    IniFile().Read((DataDir + "format.ini").c_str(), list);
    std::string path = dir.filePath("out.ini").toStdString();
    ASSERT_TRUE(IniFile().Write(path.c_str(), list));
    // The output is compared with a second fixture and not with the input, since comments and keys
    // above the first header are not in the model and cannot come back.
    EXPECT_EQ(ReadText(path), ReadText(DataDir + "format.written.ini"));

    IniSectionList again;
    IniFile().Read(path.c_str(), again);
    // Writing the model read from the written file must give the same text again, so repeated
    // loading and saving does not drift.
    ASSERT_TRUE(IniFile().Write(dir.filePath("again.ini").toStdString().c_str(), again));
    EXPECT_EQ(ReadText(dir.filePath("again.ini").toStdString()), ReadText(path));
}

TEST(IniFileTest, WritesEmptySectionAsHeaderAlone)
{
    QTemporaryDir dir;
    IniSectionList list;
    list.SetValue("First", "Key", "v");
    list.AddSection("Second");
    std::string path = dir.filePath("two.ini").toStdString();
    ASSERT_TRUE(IniFile().Write(path.c_str(), list));
    // The blank line stands before each header, the first included, and not after the section.
    EXPECT_EQ(ReadText(path), "\n[First]\nKey=v\n\n[Second]\n");
}

// Every key of the list as "Section|Key=Value" lines ("Section|Key" for a key without value).
std::string DumpList(const IniSectionList& list)
{
    std::string dump;
    for (const auto& section : list.Sections()) {
        for (const auto& entry : section->Entries()) {
            dump += section->Name() + "|" + entry->Key();
            // Value() is null for a key without value but not for an empty one, so the dump keeps
            // the two apart: S|B against S|B=.
            if (entry->Value())
                dump += std::string("=") + entry->Value();
            dump += "\n";
        }
    }
    return dump;
}

struct LineEndCase {
    const char* name;
    std::string text;
    const char* keys;  // DumpList of what is read
    bool damaged;
};

class IniLineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(IniLineEndTest, ReadsLinesAndSkipsOnesThatCannotBeWrittenBack)
{
    const LineEndCase& c = GetParam();
    IniSectionList list;
    EXPECT_EQ(IniFile::ReadText(c.text, list), c.damaged ? IniFile::ReadDamaged : IniFile::ReadWhole);
    EXPECT_EQ(DumpList(list), c.keys);

    // What was read can always be written back, so one bad line never blocks a commit.
    QTemporaryDir dir;
    std::string path = dir.filePath("back.ini").toStdString();
    ASSERT_TRUE(IniFile().Write(path.c_str(), list));
    IniSectionList back;
    // This read must be whole even where the first was damaged, as the bad lines never entered the
    // list.
    EXPECT_EQ(IniFile().Read(path.c_str(), back), IniFile::ReadWhole);
    EXPECT_EQ(DumpList(back), c.keys);
}

// The length is given because a plain C string would end at the NUL and give an empty string.
const std::string kNul("\0", 1);

// Line ends are judged for the text as a whole: a lone CR ends a line only where there is no LF.
// So in inner_cr, A=1\rInjected=2 is one line with a stray CR and is dropped whole, and Injected
// never becomes a key. A damaged header takes its keys with it until the next header:
// nul_in_header loses A but keeps T|B=2. In the mixed case the first line is [S]\rA=1, which is
// dropped as damaged, so B=2 has no section and nothing is read.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, IniLineEndTest,
    ::testing::Values(LineEndCase {"lf", "[S]\nA=1\nB=2\n", "S|A=1\nS|B=2\n", false},
                      LineEndCase {"cr_lf", "[S]\r\nA=1\r\nB=2\r\n", "S|A=1\nS|B=2\n", false},
                      LineEndCase {"cr_only", "\r[S]\rA=1\rB=2\r", "S|A=1\nS|B=2\n", false},
                      LineEndCase {"cr_only_without_last_end", "[S]\rA=1\rB", "S|A=1\nS|B\n", false},
                      LineEndCase {"no_last_line_end", "[S]\nA=1", "S|A=1\n", false},
                      LineEndCase {"doubled_cr_before_lf", "[S]\r\r\nA=1\r\r\n", "S|A=1\n", false},
                      LineEndCase {"nul_in_value", "[S]\nA=1" + kNul + "x\nB=2\n", "S|B=2\n", true},
                      LineEndCase {"nul_in_header", "[S" + kNul + "]\nA=1\n[T]\nB=2\n", "T|B=2\n", true},
                      LineEndCase {"nul_in_comment", ";" + kNul + "\n[S]\nA=1\n", "S|A=1\n", true},
                      LineEndCase {"inner_cr", "[S]\nA=1\rInjected=2\nB=2\n", "S|B=2\n", true},
                      LineEndCase {"cr_and_lf_mixed_is_an_lf_file", "[S]\rA=1\nB=2\n", "", true},
                      LineEndCase {"nul_in_cr_only_file", "[S]\rA=" + kNul + "\rB=2\r", "S|B=2\n", true}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

TEST(IniFileTest, ReadsAnOversizedFileOnlyUpToTheLimitInWholeLines)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("big.ini").toStdString();
    std::string text = "[S]\nFirst=1\n";
    const std::string filler = "Filler=" + std::string(1000, 'f') + "\n";
    // Stops with the text at most 5 bytes short of the limit, so no more than Cut=t of the next
    // line can lie below it. A reader that kept the cut piece would give a Cut key with a broken
    // value.
    while (text.size() < static_cast<size_t>(IniFile::kMaxFileSize) - 5)
        text += filler;
    text += "Cut=this line crosses the limit\nAfter=2\n";
    WriteText(path, text);
    IniSectionList list;
    EXPECT_EQ(IniFile().Read(path.c_str(), list), IniFile::ReadDamaged);
    EXPECT_STREQ(list.GetValue("S", "First"), "1");
    EXPECT_EQ(list.GetValue("S", "Cut"), nullptr);
    EXPECT_EQ(list.GetValue("S", "After"), nullptr);

    // A file of exactly the limit is whole.
    text.resize(static_cast<size_t>(IniFile::kMaxFileSize));
    // The cut can fall inside a line; turning the last byte into a line end completes that line
    // without changing the size.
    text.back() = '\n';
    WriteText(path, text);
    IniSectionList whole;
    EXPECT_EQ(IniFile().Read(path.c_str(), whole), IniFile::ReadWhole);
}

// A missing file, a folder and a null path give the same result, and none of them adds anything to
// the list, which is shared by the three reads.
TEST(IniFileTest, MissingFileOrFolderIsNotRead)
{
    QTemporaryDir dir;
    IniSectionList list;
    EXPECT_EQ(IniFile().Read(dir.filePath("none.ini").toStdString().c_str(), list), IniFile::NotRead);
    EXPECT_EQ(IniFile().Read(dir.path().toStdString().c_str(), list), IniFile::NotRead);
    EXPECT_EQ(IniFile().Read(nullptr, list), IniFile::NotRead);
    EXPECT_TRUE(list.IsEmpty());
}

struct LineCase {
    const char* value;  // null: no value
    const char* line;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << (c.value ? c.value : "<no value>");
}

class IniWriteLineTest : public ::testing::TestWithParam<LineCase> {};

// Write puts quotes around a value that starts or ends with a blank, or that already has an outer
// pair of quotes. Reading takes one pair off, so the value comes back unchanged: "q" is written as
// ""q"". A quote inside the text needs no such care.
TEST_P(IniWriteLineTest, ChoosesLineForm)
{
    QTemporaryDir dir;
    IniSectionList list;
    list.SetValue("S", "K", GetParam().value);
    std::string path = dir.filePath("line.ini").toStdString();
    ASSERT_TRUE(IniFile().Write(path.c_str(), list));
    EXPECT_EQ(ReadText(path), std::string("\n[S]\n") + GetParam().line);

    IniSectionList back;
    IniFile().Read(path.c_str(), back);
    // GetValue gives null both for a key without value and for a missing key, so it is the file
    // text above that proves the key was written.
    const char* read = back.GetValue("S", "K");
    if (GetParam().value)
        EXPECT_STREQ(read, GetParam().value);
    else
        EXPECT_EQ(read, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, IniWriteLineTest,
                         ::testing::Values(LineCase {nullptr, "K\n"}, LineCase {"", "K=\n"},
                                           LineCase {"plain text", "K=plain text\n"},
                                           LineCase {" lead", "K=\" lead\"\n"}, LineCase {"trail\t", "K=\"trail\t\"\n"},
                                           LineCase {"\"q\"", "K=\"\"q\"\"\n"}, LineCase {"in\"side", "K=in\"side\n"}),
                         [](const auto& info) { return NameFromText(info.param.value); });

TEST(IniFileTest, RefusesLineBreaksAndKeepsOldFile)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("user.ini").toStdString();
    WriteText(path, "\n[S]\nK=old\n");
    // Written as it stands, the first value would read back as K=a and a second key, Injected.
    // Write refuses the whole list and does not leave out just the bad entry.
    for (const char* bad : {"a\nInjected=1", "a\rb"}) {
        IniSectionList list;
        list.SetValue("S", "K", bad);
        EXPECT_FALSE(IniFile().Write(path.c_str(), list)) << bad;
        EXPECT_EQ(ReadText(path), "\n[S]\nK=old\n");
    }
    IniSectionList badSection;
    // Section names are checked as well: this one would turn into two headers.
    badSection.SetValue("S]\n[T", "K", "v");
    EXPECT_FALSE(IniFile().Write(path.c_str(), badSection));
    EXPECT_EQ(ReadText(path), "\n[S]\nK=old\n");
}

TEST(IniFileTest, FailedWriteKeepsOldFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    // A folder in the file's place cannot be replaced by a rename.
    ASSERT_TRUE(QDir(dir.path()).mkpath("taken/inside"));
    IniSectionList list;
    list.SetValue("S", "K", "v");
    EXPECT_FALSE(IniFile().Write(dir.filePath("taken").toStdString().c_str(), list));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken/inside")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(IniFile().Write(dir.filePath("missing/user.ini").toStdString().c_str(), list));
}

TEST(IniFileTest, ReplacesFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("user.ini").toStdString();
    WriteText(path, "old");
    // 0640 differs from the 0600 that a new file gets, so the check below can tell kept
    // permissions from default ones.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    IniSectionList list;
    list.SetValue("S", "K", "v");
    ASSERT_TRUE(IniFile().Write(path.c_str(), list));
    EXPECT_EQ(ReadText(path), "\n[S]\nK=v\n");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A new file is private to the user.
    std::string fresh = dir.filePath("fresh.ini").toStdString();
    ASSERT_TRUE(IniFile().Write(fresh.c_str(), list));
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(IniFileTest, MissingFileLeavesListUnchanged)
{
    IniSectionList list;
    list.SetValue("S", "K", "v");
    // Read does not clear the list first, so a failed read costs nothing that was already there.
    IniFile().Read((DataDir + "no-such-file.ini").c_str(), list);
    EXPECT_STREQ(list.GetValue("S", "K"), "v");
    EXPECT_EQ(list.Sections().size(), 1u);
}

// Section list operations used by the store's commit.

struct PruneCase {
    const char* mine;   // value in this list
    const char* other;  // value in the other list
    // True: an entry goes only if both values are the same. False: a matching key is enough.
    bool equalOnly;
    bool removed;
};

void PrintTo(const PruneCase& c, std::ostream* os)
{
    *os << (c.mine ? c.mine : "<none>") << " against " << (c.other ? c.other : "<none>")
        << (c.equalOnly ? " equal only" : " any value");
}

class IniPruneTest : public ::testing::TestWithParam<PruneCase> {};

TEST_P(IniPruneTest, RemovesEntriesAgainstOtherList)
{
    const PruneCase& c = GetParam();
    IniSectionList list;
    list.SetValue("Sec", "Key", c.mine);
    // Keeps Sec from becoming empty. Prune deletes a section that it empties, and FindSection
    // below would then give a null pointer that is used at once.
    list.SetValue("Sec", "Kept", "1");
    IniSectionList other;
    // The upper case shows that section names and keys match ignoring case, while the cases with a
    // and A show that values do not.
    other.SetValue("SEC", "KEY", c.other);
    list.Prune(other, c.equalOnly);
    EXPECT_EQ(list.FindSection("Sec")->FindEntry("Key") == nullptr, c.removed);
    EXPECT_STREQ(list.GetValue("Sec", "Kept"), "1");
}

INSTANTIATE_TEST_SUITE_P(Prune, IniPruneTest,
                         ::testing::Values(PruneCase {"a", "a", true, true}, PruneCase {"a", "b", true, false},
                                           PruneCase {"a", "A", true, false}, PruneCase {nullptr, nullptr, true, true},
                                           PruneCase {"a", nullptr, true, false}, PruneCase {"a", "b", false, true},
                                           PruneCase {"a", "A", false, true}),
                         [](const auto& info) {
                             return JoinName({NameFromText(info.param.mine), "against", NameFromText(info.param.other),
                                              info.param.equalOnly ? "equal_only" : "any_value"});
                         });

TEST(IniSectionListTest, PruneDeletesEmptiedSectionsOnly)
{
    IniSectionList list;
    list.SetValue("Gone", "K", "v");
    // Empty before the call, so Prune takes nothing from it and must leave it; only sections
    // emptied by the call itself are deleted.
    list.AddSection("Empty Alone");
    IniSectionList other;
    other.SetValue("gone", "k", "v");
    list.Prune(other, true);
    EXPECT_EQ(list.FindSection("Gone"), nullptr);
    EXPECT_NE(list.FindSection("Empty Alone"), nullptr);
}

TEST(IniSectionListTest, MergeMovesChangedKeyToEndAndAppendsNewSections)
{
    IniSectionList list;
    list.SetValue("S", "x", "old");
    list.SetValue("S", "y", "1");
    IniSectionList changes;
    changes.SetValue("s", "X", "new");
    changes.SetValue("New", "k", "v");
    // Merge leaves its argument empty. A changed key gives up its old place and is added at the
    // end in its new spelling: x, y merged with X=new becomes y, X. The section name s finds S, so
    // no second section appears.
    list.Merge(changes);
    EXPECT_TRUE(changes.IsEmpty());
    IniSection* section = list.FindSection("S");
    ASSERT_EQ(section->CountEntries(), 2);
    EXPECT_EQ(section->Entries()[0]->Key(), "y");
    EXPECT_EQ(section->Entries()[1]->Key(), "X");
    EXPECT_STREQ(section->Entries()[1]->Value(), "new");
    ASSERT_EQ(list.Sections().size(), 2u);
    EXPECT_EQ(list.Sections()[1]->Name(), "New");
}

}  // namespace
