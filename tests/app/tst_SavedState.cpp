// tests/app/tst_SavedState.cpp
// What runs leave behind: after a kill, with a second program on one folder, without a usable folder, and with bad files.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using tirel::test::ReadFileText;
using tirel::test::Snapshot;
using tirel::test::WriteFileText;

// Starts the program on a home folder prepared by the test, ends it, and compares its standard
// error, its trace and the files it leaves with exact expectations. The folder has to be prepared
// before the start, since the program reads it then, and the results are checked after the run has
// ended. Snapshot gives the mode and content of each entry, so one comparison finds a changed
// byte, a changed permission and an added or removed file. Sequences that differ only in their
// data are parameterized: unusable folders, damaged record files and languages.
const QString LocaleData = QStringLiteral(TIREL_TEST_DATA "/locale/");

class SavedStateTest : public tirel::test::ProgramFixture {
protected:
    // A std::string for building expected messages; calls that take a Qt path use Config()
    // instead.
    std::string UserFile() const { return ConfigPath() + "/tirel.ini"; }
    // The first start's file, as a clean exit leaves it.
    // The hot list's entry list stores its sort order on the first start.
    static constexpr const char* kHotListSort = "\n[HotListWindow]\nsortBy=0\nsortAsc=1\n";
    // Built at each call because the folder's path is part of the content. kHotListSort begins
    // with a newline, which makes the blank line between the two sections.
    std::string CleanUserFile() const
    {
        return "\n[User Prefs]\nTirel Directory=" + ConfigPath() + "\n" + kHotListSort;
    }
};

TEST_F(SavedStateTest, AfterAKillEveryFileIsAsTheLastCleanExitLeftItAndTheNextStartReadsIt)
{
    {
        // The inner block destroys this run before the snapshot is taken, so nothing of it is
        // still alive when the next one starts on the same folder.
        auto first = Run();
        ASSERT_EQ(first->StartAndStop(), 0) << first->StandardError();
    }
    const auto clean = Snapshot(Home());
    {
        auto killed = Run();
        ASSERT_TRUE(killed->Start({"-page=tirel:about"}));
        // SIGKILL cannot be caught, so no exit code of the program runs and nothing is saved; Stop
        // gives -1 because there is no exit status to return.
        EXPECT_EQ(killed->Stop(SIGKILL), -1);
        // Equality with the clean snapshot shows that a running program leaves no half-made state
        // in the folder, whatever moment it is killed at after its start.
        EXPECT_EQ(Snapshot(Home()), clean);
    }
    // A killed write leaves its temporary file; the next lock holder removes it.
    WriteFileText(Config() + "/tirel.ini.Ab12Cd", "[User Prefs]\nHalf");
    WriteFileText(Config() + "/cache4/dcache4.url.x9Y8z7", "half");
    // This name has seven letters after the last dot where the two leftovers above have six
    // characters. Removing everything that begins with "tirel.ini." would fail the check below.
    WriteFileText(Config() + "/tirel.ini.notmine", "kept");
    auto next = Run();
    ASSERT_EQ(next->StartAndStop(), 0) << next->StandardError();
    // The lock of the killed run was freed with it.
    EXPECT_EQ(next->StandardError().find("nothing will be saved"), std::string::npos) << next->StandardError();
    EXPECT_FALSE(QFileInfo::exists(Config() + "/tirel.ini.Ab12Cd"));
    EXPECT_FALSE(QFileInfo::exists(Config() + "/cache4/dcache4.url.x9Y8z7"));
    EXPECT_TRUE(QFileInfo::exists(Config() + "/tirel.ini.notmine"));
    // The half-written text must not find its way into the preferences: the file is again exactly
    // what a clean exit writes.
    EXPECT_EQ(ReadFileText(Config() + "/tirel.ini"), CleanUserFile());
}

TEST_F(SavedStateTest, SecondProgramOnOneFolderReadsButSavesNothing)
{
    WriteFileText(Home() + "/seed.ini", "");
    QDir().mkpath(Config());
    WriteFileText(Config() + "/tirel.ini", "\n[User Prefs]\nHome URL=tirel:cache\n");
    auto first = Run();
    ASSERT_TRUE(first->Start());
    // Taken once the first program is up, so its own start-up files are included and any later
    // difference comes from the second one.
    const auto before = Snapshot(Home());

    auto second = Run();
    // Being unable to save because the folder is in use is not an error for the exit status, which
    // stays 0.
    ASSERT_EQ(second->StartAndStop({"-page=tirel:history"}), 0);
    EXPECT_EQ(second->StandardError(), "tirel: another tirel is using " + ConfigPath() + "; nothing will be saved\n");
    // It read the shared preferences and ran as usual.
    EXPECT_TRUE(second->TraceHas("page tirel:history"));
    EXPECT_TRUE(second->TraceHas("exit 0"));
    EXPECT_EQ(Snapshot(Home()), before);
    // Its private cache folder is gone with it.
    EXPECT_TRUE(QDir(second->Temporary()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
    EXPECT_TRUE(QDir(second->Work()).isEmpty());

    EXPECT_EQ(first->Stop(), 0) << first->StandardError();
    // The seeded file has no "Tirel Directory=" line, so finding one proves that the first program
    // could still save after the second had come and gone.
    EXPECT_NE(ReadFileText(Config() + "/tirel.ini").find("Tirel Directory="), std::string::npos);
}

// One way in which the configuration folder cannot be used. The preparation is a function because
// the home folder's path is not known when the table of cases is built.
struct UnusableFolderCase {
    const char* name;
    // Prepares the home folder; returns the home to run with.
    std::function<QString(const QString& home)> prepare;
    std::string message;  // after "tirel: ", with HOME for the home folder
};

class UnusableFolderTest : public tirel::test::ProgramFixture,
                           public ::testing::WithParamInterface<UnusableFolderCase> {};

TEST_P(UnusableFolderTest, RunsSavingNothingAndSaysWhy)
{
    const QString home = GetParam().prepare(Home());
    // The snapshot follows the preparation, so the files a case makes count as the starting state.
    // It covers the fixture's own home folder and not the returned one, which does not exist in
    // the missing_home case.
    const auto before = Snapshot(root.path() + "/home");
    auto run = Run(home);
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    std::string message = GetParam().message;
    const std::string homePath = QFile::encodeName(home).toStdString();
    // Every message must contain HOME, since replace throws when find gives npos. The search is
    // case-sensitive: in "the home folder HOME does not exist" it passes over the lower-case word
    // and replaces the second one.
    message.replace(message.find("HOME"), 4, homePath);
    EXPECT_EQ(run->StandardError(), "tirel: " + message + "; nothing will be saved\n");
    EXPECT_EQ(Snapshot(root.path() + "/home"), before);
    // No bare names in the working directory, and the private cache folder is gone.
    EXPECT_TRUE(QDir(run->Work()).isEmpty());
    EXPECT_TRUE(QDir(run->Temporary()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
    // Gives the owner write access back, because entries cannot be removed from a folder that is
    // not writable and the cleanup would leave them behind.
    QFile::setPermissions(Config(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableFolderTest,
    ::testing::Values(UnusableFolderCase {"missing_home", [](const QString& home) { return home + "/never"; },
                                          "the home folder HOME does not exist"},
                      UnusableFolderCase {"folder_is_a_file",
                                          [](const QString& home) {
                                              // A plain file takes the place of the folder, so
                                              // making the folder fails with the system's "File
                                              // exists".
                                              WriteFileText(home + "/.tirel", "");
                                              return home;
                                          },
                                          "cannot make HOME/.tirel: File exists"},
                      UnusableFolderCase {"folder_not_writable",
                                          [](const QString& home) {
                                              QDir().mkpath(home + "/.tirel");
                                              WriteFileText(home + "/.tirel/tirel.ini", "\n[User Prefs]\nScale=150\n");
                                              // Reading and entering the folder stay possible, so
                                              // only creating files in it fails, with "Permission
                                              // denied".
                                              QFile::setPermissions(home + "/.tirel",
                                                                    QFile::ReadOwner | QFile::ExeOwner);
                                              return home;
                                          },
                                          "cannot write in HOME/.tirel: Permission denied"}),
    [](const ::testing::TestParamInfo<UnusableFolderCase>& info) { return std::string(info.param.name); });

TEST_F(SavedStateTest, DamagedPreferencesAreCopiedAndRewrittenWithoutTheBadLines)
{
    QDir().mkpath(Config());
    // The value of Bad holds a zero byte. The escape ends before the letter b, which is not an
    // octal digit.
    const char raw[] = "\n[User Prefs]\nScale=150\nBad=a\0b\nHome URL=tirel:cache\n";
    // The explicit length keeps the text after the zero byte, where a string made from the pointer
    // alone would stop at "Bad=a". The 1 taken off is the literal's own terminator.
    const std::string damaged(raw, sizeof raw - 1);
    WriteFileText(Config() + "/tirel.ini", damaged);
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    EXPECT_EQ(run->StandardError(),
              "tirel: " + UserFile() + " is damaged; what could be read is used and a copy is kept as " + UserFile() +
                  ".bad\n");
    // The home page comes from the line after the damaged one, so reading must go on past the bad
    // line.
    EXPECT_TRUE(run->TraceHas("page tirel:cache"));
    // The copy must hold the original bytes, zero byte included, and be private to the owner.
    EXPECT_EQ(Snapshot(Home()).at(".tirel/tirel.ini.bad"), "0600 " + damaged);
    EXPECT_EQ(ReadFileText(Config() + "/tirel.ini"),
              "\n[User Prefs]\nScale=150\nHome URL=tirel:cache\nTirel Directory=" + ConfigPath() + "\n" + kHotListSort);
}

// A record file read at start and cut inside a record: what comes before the cut is used, a
// private copy is kept, and the next good write at exit replaces the file. (The cookie file
// is read at the first use of cookies; the URL tests cover its damage.)
struct DamagedRecordCase {
    // A case's name, used as the test's suffix, and its file, whose path is relative so that it
    // serves both for writing the file and for finding its copy in the snapshot.
    const char* name;
    const char* file;  // in the configuration folder
};

class DamagedRecordFileTest : public SavedStateTest, public ::testing::WithParamInterface<DamagedRecordCase> {};

TEST_P(DamagedRecordFileTest, IsReportedCopiedAndRewritten)
{
    // Making cache4 also makes the folder above it, which both cases need. The length 18 below is
    // 15 escaped bytes plus the three letters of "cut", and is needed because the text begins with
    // a zero byte. The literal is split since the c would otherwise be read as another hex digit
    // of the last escape.
    QDir().mkpath(Config() + "/cache4");
    // A header of the program's own files, then a record whose length runs past the end.
    const std::string damaged("\x00\x00\x10\x00\x00\x00\x20\x00\x00\x01\x00\x02\x02\x00\x40"
                              "cut",
                              18);
    const QString path = Config() + "/" + GetParam().file;
    WriteFileText(path, damaged);
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    const std::string shown = path.toStdString();
    EXPECT_EQ(run->StandardError(),
              "tirel: " + shown + " is damaged; what could be read is used and a copy is kept as " + shown + ".bad\n");
    EXPECT_EQ(Snapshot(Home()).at(".tirel/" + std::string(GetParam().file) + ".bad"), "0600 " + damaged);
    // Only a difference is checked, not the new content: the damaged bytes must have been replaced
    // at exit.
    EXPECT_NE(ReadFileText(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedRecordFileTest,
                         ::testing::Values(DamagedRecordCase {"visited_links", "vlink4.dat"},
                                           DamagedRecordCase {"cache_index", "cache4/dcache4.url"}),
                         [](const ::testing::TestParamInfo<DamagedRecordCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SavedStateTest, CrOnlyPreferencesKeepTheirKeys)
{
    QDir().mkpath(Config());
    // Each line ends in a bare CR. A reader that knew only LF would see a single line and lose
    // both keys; the file is written back with LF, and the empty standard error shows that this
    // does not count as damage.
    WriteFileText(Config() + "/tirel.ini", "\r[User Prefs]\rScale=150\rHome URL=tirel:cache\r");
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    EXPECT_EQ(run->StandardError(), "");
    EXPECT_TRUE(run->TraceHas("page tirel:cache"));
    EXPECT_EQ(ReadFileText(Config() + "/tirel.ini"),
              "\n[User Prefs]\nScale=150\nHome URL=tirel:cache\nTirel Directory=" + ConfigPath() + "\n" + kHotListSort);
}

TEST_F(SavedStateTest, LinkedPreferencesAreWrittenAtTheirTarget)
{
    QDir().mkpath(Config());
    WriteFileText(Home() + "/shared.ini", "\n[User Prefs]\nScale=150\n");
    ASSERT_TRUE(QFile::link(Home() + "/shared.ini", Config() + "/tirel.ini"));
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    // Renaming a new file over the link would turn it into a plain file and leave shared.ini as it
    // was, so the write has to go to the link's target.
    EXPECT_TRUE(QFileInfo(Config() + "/tirel.ini").isSymLink());
    EXPECT_EQ(ReadFileText(Home() + "/shared.ini"),
              "\n[User Prefs]\nScale=150\nTirel Directory=" + ConfigPath() + "\n" + kHotListSort);
}

TEST_F(SavedStateTest, ReadOnlyPreferencesAreKeptAndTheExitStatusIsOne)
{
    QDir().mkpath(Config());
    WriteFileText(Config() + "/tirel.ini", "\n[User Prefs]\nScale=150\n");
    // Only the file is read-only; its folder stays writable, so replacing the file by a rename
    // would succeed. The test holds the program to respecting the file's own mode.
    QFile::setPermissions(Config() + "/tirel.ini", QFile::ReadOwner);
    auto run = Run();
    // A failed save at exit shows in the status, unlike a folder that was found unusable at start,
    // where the status stays 0.
    ASSERT_EQ(run->StartAndStop(), 1) << run->StandardError();
    EXPECT_EQ(run->StandardError(), "tirel: cannot write " + UserFile() + ": Permission denied\n");
    EXPECT_TRUE(run->TraceHas("exit 1"));
    EXPECT_EQ(Snapshot(Home()).at(".tirel/tirel.ini"), "0400 \n[User Prefs]\nScale=150\n");
}

// One value of LANG and what must come of it. A null lang means the test sets no LANG, and a case
// with a file must have a lang, because the copy is named after it.
struct LanguageCase {
    const char* name;
    const char* lang;
    const char* file;         // copied into the user's locale folder as LANG.qm, or null
    const char* translation;  // the trace's translation line after "translation ", with CONFIG for the folder
    const char* language;
    const char* error;
};

class LanguageTest : public tirel::test::ProgramFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, InstallsTheTranslationThatLangNames)
{
    const LanguageCase& c = GetParam();
    if (c.file) {
        QDir().mkpath(Config() + "/locale");
        // QFile::copy does not overwrite, which is no hindrance here because each test copies one
        // file into a locale folder it has just made.
        ASSERT_TRUE(QFile::copy(LocaleData + c.file, Config() + "/locale/" + c.lang + ".qm"));
    }
    // The environment is changed between making the run and starting it, since a process receives
    // its environment at its start.
    auto run = Run();
    if (c.lang)
        run->Environment().insert("LANG", c.lang);
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    std::string translation = c.translation;
    // Only the first CONFIG is replaced, and a text without it, such as "none", is used as it
    // stands. With the folder /h/.tirel, "CONFIG/locale/de.qm" becomes "/h/.tirel/locale/de.qm".
    if (size_t at = translation.find("CONFIG"); at != std::string::npos)
        translation.replace(at, 6, ConfigPath());
    EXPECT_TRUE(run->TraceHas("translation " + translation)) << run->TraceText();
    // The language follows the translation that was loaded, not LANG alone: with LANG=de and a
    // file that does not load, it is "en".
    EXPECT_TRUE(run->TraceHas(std::string("language ") + c.language)) << run->TraceText();
    std::string error = c.error;
    if (size_t at = error.find("CONFIG"); at != std::string::npos)
        error.replace(at, 6, ConfigPath());
    EXPECT_EQ(run->StandardError(), error);
}

INSTANTIATE_TEST_SUITE_P(
    Lang, LanguageTest,
    ::testing::Values(LanguageCase {"user_folder", "de_DE", "de.qm", "CONFIG/locale/de_DE.qm", "de", ""},
                      LanguageCase {"no_file", "xx_YY", nullptr, "none", "en", ""},
                      LanguageCase {"unset", nullptr, nullptr, "none", "en", ""},
                      LanguageCase {"file_that_does_not_load", "de", "broken.qm", "none", "en",
                                    "tirel: cannot load the translation CONFIG/locale/de.qm\n"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
