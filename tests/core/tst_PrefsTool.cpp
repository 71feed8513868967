// tests/core/tst_PrefsTool.cpp
// The tirel-prefs developer tool run as a program over fixture files.
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-prefs/tirel-prefs");
const QString DataDir = QStringLiteral(TIREL_TEST_DATA "/prefs/");

// GoogleTest builds a new fixture object for each test, so each one starts with its own home
// folder. Runs inside one test share it, which lets a later run read what an earlier one
// committed.
class PrefsToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QFile fixed(home.filePath("fixed"));
        ASSERT_TRUE(fixed.open(QIODevice::WriteOnly));
        // QFile's destructor flushes and closes the file when SetUp returns, before a run reads
        // it.
        fixed.write("[Net]\nLocked=admin\n");
    }

    // Runs the tool over the home folder, the proxy fixture as global file and
    // the fixed file; returns its standard output.
    std::string Run(QStringList arguments, int expectedExit = 0)
    {
        arguments =
            QStringList {"--home", home.path(), "--global", DataDir + "proxy.ini", "--fixed", home.filePath("fixed")} +
            arguments;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Proxy variables set on the developer's machine are kept from the tool, so that the
        // answers rest on the files given.
        for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "gopher_proxy", "wais_proxy"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.start(Tool, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), expectedExit) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    std::string UserFile() const
    {
        QFile file(home.filePath(".tirel/tirel.ini"));
        // The marker tells an absent file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    QTemporaryDir home;
};

TEST_F(PrefsToolTest, SetsGetsAndRefusesFixedKeysWithoutWriting)
{
    // The refused set changes nothing but still leaves exit status 0. Each get echoes the key as
    // typed, net|mine included, and an absent key prints without an equals sign.
    EXPECT_EQ(Run({"--set", "Net|Locked=mine", "--set", "Net|Mine=yes", "--get", "Net|Locked", "--get", "net|mine",
                   "--get", "Proxy|Use HTTP", "--get", "Net|Absent"}),
              "refused Net|Locked\n"
              "Net|Locked=admin\n"
              "net|mine=yes\n"
              "Proxy|Use HTTP=1\n"
              "Net|Absent\n");
    // Without --commit even the accepted Net|Mine is not written.
    EXPECT_EQ(UserFile(), "<missing>");
}

TEST_F(PrefsToolTest, CommitWritesUserFile)
{
    Run({"--set", "Net|Mine=yes", "--commit"});
    EXPECT_NE(UserFile().find("\n[Net]\nMine=yes\n"), std::string::npos);
    EXPECT_EQ(Run({"--get", "Net|Mine"}), "Net|Mine=yes\n");
}

TEST_F(PrefsToolTest, AnswersProxyDecisions)
{
    EXPECT_EQ(Run({"--proxy-for", "http://www.example.com/", "--proxy-for", "http://www.example.com:443/x",
                   "--proxy-for", "https://secure.example.org/", "--proxy-for", "http://intranet/"}),
              "direct\nproxy proxy.example.com:3128\ndirect\ndirect\n");
    // Changes apply before the decisions.
    EXPECT_EQ(Run({"--set", "Proxy|Use HTTPS=1", "--proxy-for", "https://secure.example.org/"}),
              "proxy secure.example.com:8443\n");
}

TEST_F(PrefsToolTest, DumpOfEmptyFilesMatchesGoldenFile)
{
    // Run would pass the proxy fixture and the fixed file; here both options name files that do
    // not exist, so the dump shows the defaults.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "gopher_proxy", "wais_proxy"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(Tool,
                  {"--home", home.path(), "--global", home.filePath("no-global"), "--fixed", home.filePath("no-fixed"),
                   "--dump"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);
    QByteArray dump = process.readAllStandardOutput();
    // The temporary folder has a new name on each run, so it becomes $HOME before the comparison.
    dump.replace(QFile::encodeName(home.path()), "$HOME");

    const QString golden = DataDir + "defaults.dump";
    // TIREL_UPDATE_GOLDEN=1 rewrites the expected file; review the diff like code.
    if (tirel::test::UpdateGoldenFiles()) {
        // The file closes at the end of this block, so the comparison below reads the rewritten
        // text.
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump);
    }
    QFile expected(golden);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump.toStdString(), expected.readAll().toStdString());
    // Reading empty files writes nothing.
    EXPECT_EQ(UserFile(), "<missing>");
}

TEST_F(PrefsToolTest, RejectsMalformedArguments)
{
    // A key without a bar and one with nothing before the bar both have to end the tool with exit
    // status 2.
    Run({"--set", "NoBar=1"}, 2);
    Run({"--get", "|Key"}, 2);
}

}  // namespace
