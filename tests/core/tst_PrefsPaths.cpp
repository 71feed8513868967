// tests/core/tst_PrefsPaths.cpp
// The configuration directory, the paths derived from it, the help folder and the button set.
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"

#include "tests/core/PrefsFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using tirel::test::PrefsFixture;

// Returns the full st_mode, type bits included, so callers mask with 0777 to compare permissions.
// A path that stat cannot reach gives 0, which is neither a directory nor 0700, so a missing
// folder fails the expectation.
mode_t Mode(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class PrefsPathsTest : public PrefsFixture {
protected:
    void WriteUser(const std::string& text) { WriteHomeFile("tirel.ini", text.c_str()); }
};

TEST_F(PrefsPathsTest, EmptyFilesMakePrivateConfigurationDirectoryInHome)
{
    Prefs& p = Start();
    const std::string config = HomePath(".tirel");
    EXPECT_STREQ(p.GetUserDirectory(), config.c_str());
    EXPECT_TRUE(S_ISDIR(Mode(config)));
    EXPECT_EQ(Mode(config) & 0777, 0700u);
    EXPECT_EQ(std::string(p.GetCacheDirectory()), config + "/cache4");
    EXPECT_EQ(std::string(p.GetWindowsStorageFile()), config + "/tirel.win");
    EXPECT_EQ(std::string(p.GetDirectoryFile()), config + "/tirel.dir");
    EXPECT_EQ(std::string(p.GetGlobalHistoryFile()), config + "/global.dat");
    EXPECT_EQ(std::string(p.GetButtonDataFile()), config + "/button.dat");
    EXPECT_EQ(std::string(p.GetViewerFile()), config + "/viewers.dat");
    // Reading wrote nothing.
    EXPECT_FALSE(p.Store().HasChanges());
}

TEST_F(PrefsPathsTest, NestedDirectoryIsMadeFolderByFolderWithMode0700)
{
    const std::string config = HomePath("a/b/c");
    // The blanks around the value must not become part of the path.
    WriteUser("[User Prefs]\nTirel Directory=  " + config + "  \n");
    Prefs& p = Start();
    EXPECT_STREQ(p.GetUserDirectory(), config.c_str());
    // The parents are checked as well as the last folder: a and a/b have to be as private as
    // a/b/c.
    for (const char* folder : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(Mode(HomePath(folder)) & 0777, 0700u) << folder;
}

TEST_F(PrefsPathsTest, DirectoryThatCannotBeMadeFallsBackToHome)
{
    // A regular file in the path makes mkdir fail with ENOTDIR for every user, root included, so
    // the test does not depend on permissions.
    WriteHomeFile("plain-file", "x");
    WriteUser("[User Prefs]\nTirel Directory=" + HomePath("plain-file/sub/deeper") + "\n");
    Prefs& p = Start();
    EXPECT_EQ(std::string(p.GetUserDirectory()), HomePath(".tirel"));
    // Nothing was left behind by the failed attempt.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(HomePath("plain-file/sub"))));
}

TEST_F(PrefsPathsTest, TrailingSlashGivesNoDoubledSlash)
{
    // The slash is already part of config, so the names are appended bare: conf/ gives
    // conf/cache4, not conf//cache4.
    const std::string config = HomePath("conf") + "/";
    WriteUser("[User Prefs]\nTirel Directory=" + config + "\nHelp Directory=\n");
    Prefs& p = Start();
    EXPECT_EQ(std::string(p.GetCacheDirectory()), config + "cache4");
    EXPECT_EQ(std::string(p.GetWindowsStorageFile()), config + "tirel.win");
    // The derived help folder is expected only where the system-wide one is absent; a machine that
    // has it skips this check.
    if (!QFileInfo(QStringLiteral("/usr/share/tirel/help")).isDir()) {
        EXPECT_EQ(std::string(p.GetHelpDirectory()), config + "help");
    }
}

TEST_F(PrefsPathsTest, CacheDirectoryThatCannotBeMadeGivesCache4InConfiguration)
{
    WriteHomeFile("plain-file", "x");
    WriteUser("[User Prefs]\nCache Directory4=" + HomePath("plain-file/cache") + "\n");
    Prefs& p = Start();
    EXPECT_EQ(std::string(p.GetCacheDirectory()), HomePath(".tirel") + "/cache4");

    // A blank inside the value stays, unlike blanks at its ends, and the missing folder is made
    // with mode 0700.
    WriteUser("[User Prefs]\nCache Directory4=" + HomePath("my cache") + "\n");
    Prefs& again = Start();
    EXPECT_EQ(std::string(again.GetCacheDirectory()), HomePath("my cache"));
    EXPECT_EQ(Mode(HomePath("my cache")) & 0777, 0700u);
}

TEST_F(PrefsPathsTest, EmptyHelpDirectoryKeepsTheDerivedOne)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HomePath(".tirel/help"))));
    WriteUser("[User Prefs]\nHelp Directory=\n");
    Prefs& p = Start();
    EXPECT_EQ(std::string(p.GetHelpDirectory()), HomePath(".tirel/help"));

    WriteUser("[User Prefs]\nHelp Directory=" + HomePath("elsewhere") + "\n");
    Prefs& again = Start();
    EXPECT_EQ(std::string(again.GetHelpDirectory()), HomePath("elsewhere"));
    // A help folder is only read: naming one does not create it.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(HomePath("elsewhere"))));
}

// Answers a fixed language code for the "Language" context.
class LanguageTranslator : public QTranslator {
public:
    // Keeps the pointer, not a copy, so the text must outlive the translator; a string literal
    // does.
    explicit LanguageTranslator(const char* code) : m_code(code) {}
    // A QTranslator with nothing loaded calls itself empty, and installTranslator returns false
    // for an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "Language") == 0 && qstrcmp(source, "en") == 0)
            return QString::fromLatin1(m_code);
        // A null string means no translation, so Qt goes on to other translators and finally to
        // the source text.
        return QString();
    }

private:
    const char* m_code;
};

TEST_F(PrefsPathsTest, HelpDirectoryFollowsLanguageAndItsShorterForm)
{
    LanguageTranslator translator("de_AT");
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Needed after each change of translator, so that GetLanguageCode answers from the present one
    // and not from an earlier result.
    Prefs::ForgetLanguageCode();
    // The code is cut to four characters: de_AT becomes de_A, and the help folders below are named
    // to match.
    EXPECT_STREQ(Prefs::GetLanguageCode(), "de_A");

    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HomePath("help/de"))));
    WriteUser("[User Prefs]\nHelp Directory=" + HomePath("help") + "\n");
    Prefs& p = Start();
    EXPECT_EQ(std::string(p.GetHelpDirectory()), HomePath("help/de"));

    // Until now only help/de existed, so the shorter form was used; with both folders there, the
    // longer code wins.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HomePath("help/de_A"))));
    Prefs& again = Start();
    EXPECT_EQ(std::string(again.GetHelpDirectory()), HomePath("help/de_A"));

    QCoreApplication::removeTranslator(&translator);
    Prefs::ForgetLanguageCode();
    EXPECT_STREQ(Prefs::GetLanguageCode(), "en");
}

class RecordingServices : public PrefsServices {
public:
    void SetCacheDirectory(const char* directory) override { cacheDirectories.emplace_back(directory); }
    std::vector<std::string> cacheDirectories;
};

TEST_F(PrefsPathsTest, SetUserDirectoryWritesKeyAndMovesDerivedPaths)
{
    Prefs& p = Start();
    RecordingServices services;
    // Installed after Start, so the record holds only the setter's own call: one entry, the new
    // cache path.
    PrefsServices::Install(&services);
    const std::string config = HomePath("moved");
    EXPECT_EQ(p.SetUserDirectory(config.c_str()), 1);
    EXPECT_STREQ(p.GetUserDirectory(), config.c_str());
    EXPECT_EQ(std::string(p.GetWindowsStorageFile()), config + "/tirel.win");
    EXPECT_EQ(services.cacheDirectories, std::vector<std::string> {config + "/cache4"});
    p.SetGlobalHistoryFile((config + "/historyrc ").c_str());
    EXPECT_EQ(std::string(p.GetGlobalHistoryFile()), config + "/historyrc");

    // The only change since start-up is the configuration directory.
    ASSERT_TRUE(p.Commit());
    // The whole file is compared: the derived paths and the history file set above must not appear
    // in it.
    EXPECT_EQ(UserFileText(), "\n[User Prefs]\nTirel Directory=" + config + "\n");
}

TEST_F(PrefsPathsTest, FixedConfigurationDirectoryRefusesSetter)
{
    const std::string fixedConfig = HomePath("admin");
    WriteHomeFile("tirel.fixed", ("[User Prefs]\nTirel Directory=" + fixedConfig + "\n").c_str());
    // The second argument names the fixed file. Its value wins, and the setter reports refusal
    // with 0, where an accepted change gives 1.
    Prefs& p = Start(nullptr, "tirel.fixed");
    EXPECT_STREQ(p.GetUserDirectory(), fixedConfig.c_str());
    EXPECT_EQ(p.SetUserDirectory(HomePath("mine").c_str()), 0);
    EXPECT_STREQ(p.GetUserDirectory(), fixedConfig.c_str());
}

TEST_F(PrefsPathsTest, ButtonSetGivesImagePaths)
{
    WriteUser("[User Prefs]\nButton Directory=" + Path(DataDir) + "\nButton Set=buttons.ini\n");
    Prefs& p = Start();
    EXPECT_EQ(p.GetButtonImagePath("Buttons", "Back").toStdString(), Path(DataDir) + "back.png");
    // Section and key match without regard to case, and the image may lie in a subfolder of the
    // button directory.
    EXPECT_EQ(p.GetButtonImagePath("buttons", "FORWARD").toStdString(), Path(DataDir) + "arrows/forward.png");
    EXPECT_TRUE(p.GetButtonImagePath("Buttons", "Missing").isNull());
    EXPECT_TRUE(p.GetButtonImagePath("Other", "Back").isNull());

    WriteUser("[User Prefs]\nButton Directory=\n");
    Prefs& none = Start();
    // An empty value gives a null pointer, not an empty string, and the image lookup has to cope
    // with that.
    EXPECT_EQ(none.GetButtonDirectory(), nullptr);
    EXPECT_TRUE(none.GetButtonImagePath("Buttons", "Back").isNull());
}

TEST_F(PrefsPathsTest, PluginPathIsAlwaysTerminated)
{
    Prefs& p = Start();
    char buffer[64];
    // The result counts the characters written without the closing NUL: /usr/lib/tirel/plugins has
    // 22.
    EXPECT_EQ(p.GetPluginPath(buffer, sizeof buffer), 22);
    EXPECT_STREQ(buffer, "/usr/lib/tirel/plugins");
    char small[5];
    // Five bytes hold four characters and the NUL, so the path is cut to /usr; the result is the
    // cut length 4, not the 22 of the full path.
    EXPECT_EQ(p.GetPluginPath(small, sizeof small), 4);
    EXPECT_STREQ(small, "/usr");
}

}  // namespace
