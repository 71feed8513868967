// tests/hotlist/tst_HotListTool.cpp
// The tirel-hotlist developer tool run as a program over fixture files.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <sys/stat.h>

namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-hotlist/tirel-hotlist");
const QString DataDir = QStringLiteral(TIREL_TEST_DATA "/");

class HotListToolTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    std::string Run(const QStringList& commands, int expectedExit = 0)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        process.start(
            Tool,
            QStringList {"--home", home.path(), "--global", home.filePath("none"), "--fixed", home.filePath("none")} +
                commands);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), expectedExit) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }
    QByteArray Contents(const QString& name) const
    {
        QFile file(home.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir home;
};

const char kNewsDump[] = "root 11000 \"Bookmarks\"\n"
                         "  folder 11004 \"News\" order=0 created=0 visited=0 open=1 desc=\"d\"\n"
                         "    bookmark 11005 \"A\" url=\"http://a/\" order=0 created=0 visited=0\n"
                         "  bookmark 11006 \"B\" url=\"http://b/\" order=1 created=0 visited=0\n"
                         "root 11001 \"Internet Explorer Favorites\"\n"
                         "root 11002 \"Netscape bookmarks\"\n"
                         "root 11003 \"KDE bookmarks\"\n";

TEST_F(HotListToolTest, ReadsDumpsAndWritesTheShortFileByteForByte)
{
    EXPECT_EQ(Run({"read", DataDir + "news.adr", "dump", "write", "out.adr"}),
              std::string("read ok active=- linkbar=-\n") + kNewsDump + "written out.adr 230\n");
    QFile news(DataDir + "news.adr");
    ASSERT_TRUE(news.open(QIODevice::ReadOnly));
    EXPECT_EQ(Contents("out.adr"), news.readAll());
}

TEST_F(HotListToolTest, LoadsThePreferencesFile)
{
    QFile::copy(DataDir + "news.adr", home.filePath("mine.adr"));
    EXPECT_EQ(
        Run({"--set", "User Prefs|Hot List File=" + home.filePath("mine.adr"), "load", "find", "11000/11004/11005"}),
        "file " + home.filePath("mine.adr").toStdString() + "\nread ok active=- linkbar=-\nfound 11005\n");
    EXPECT_EQ(Run({"load"}, 1),
              "file " + home.filePath(".tirel/tirel.adr").toStdString() + "\ncannot open " +
                  home.filePath(".tirel/tirel.adr").toStdString() + ": No such file or directory\n");
    // The change stayed in memory.
    EXPECT_FALSE(QFile::exists(home.filePath(".tirel/tirel.ini")));
}

TEST_F(HotListToolTest, ChangesRolesAndTextsAndWritesThem)
{
    EXPECT_EQ(Run({"read",        DataDir + "news.adr",
                   "set",         "11000/11006",
                   "name",        "caf\\u00e9 \\\\ \"q\"",
                   "set",         "11000/11006",
                   "desc",        "one\\ntwo",
                   "set",         "11000/11004",
                   "nick",        "n",
                   "role",        "11000/11004",
                   "active",      "role",
                   "11000/11004", "linkbar",
                   "role",        "11000/11004",
                   "closed",      "write",
                   "r.adr",       "read",
                   "r.adr",       "dump"}),
              "read ok active=- linkbar=-\nwritten r.adr 311\nread ok active=11007 linkbar=11007\n"
              "root 11000 \"Bookmarks\"\n"
              "  folder 11004 \"News\" order=0 created=0 visited=0 desc=\"d\" nick=\"n\"\n"
              "    bookmark 11005 \"A\" url=\"http://a/\" order=0 created=0 visited=0\n"
              "  bookmark 11006 \"caf\\u00e9 \\\\ \\\"q\\\"\" url=\"http://b/\" order=1 created=0 visited=0 "
              "desc=\"one\\ntwo\"\n"
              "  folder 11007 \"News\" order=2 created=0 visited=0 active=1 linkbar=1 desc=\"d\" nick=\"n\"\n"
              "    bookmark 11008 \"A\" url=\"http://a/\" order=0 created=0 visited=0\n"
              "  bookmark 11009 \"caf\\u00e9 \\\\ \\\"q\\\"\" url=\"http://b/\" order=3 created=0 visited=0 "
              "desc=\"one\\ntwo\"\n"
              "root 11001 \"Internet Explorer Favorites\"\n"
              "root 11002 \"Netscape bookmarks\"\n"
              "root 11003 \"KDE bookmarks\"\n");
    EXPECT_TRUE(Contents("r.adr").contains("\tNAME=caf\xE9 \\ \"q\"\n"));
}

TEST_F(HotListToolTest, MovesSortsListsClonesAndDeletes)
{
    EXPECT_EQ(Run({"read",        DataDir + "news.adr",
                   "move",        "11000",
                   "11006",       "11004",
                   "move",        "11000",
                   "11006",       "11006",
                   "sort",        "11000",
                   "0",           "sort",
                   "11000",       "1",
                   "sort",        "11000",
                   "2",           "urls",
                   "11000",       "clone",
                   "11000/11004", "11001",
                   "find",        "11001/11007/11008",
                   "delete",      "11000/11004",
                   "urls",        "11000"}),
              "read ok active=- linkbar=-\nmove ok\nmove failed\nsorted 11004 11006\nsorted 11006 11004\n"
              "sorted 11006 11004\nurl http://b/\nurl http://a/\nurls 2\nclone 11007\nfound 11008\n"
              "deleted 2\nurl http://b/\nurls 1\n");
}

TEST_F(HotListToolTest, PastesImportsAndWritesPayloads)
{
    Write("p.adr", "Tirel Hotlist version 2.0\n#URL\nNAME=P\nURL=http://p/\n");
    Write("ns.html",
          "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<H1>H</H1>\n<DL>\n<DT><A HREF=\"http://n/\">N</A>\n"
          "</DL>\n");
    QDir(home.path()).mkpath("fav/Sub");
    Write("fav/Sub/s.url", "URL=http://s/\n");
    QDir(home.path()).mkpath("kde");
    Write("kde/k.desktop", "URL=http://k/\n");
    EXPECT_EQ(Run({"read",     DataDir + "news.adr",
                   "paste",    "p.adr",
                   "11000",    "11004",
                   "import",   "netscape",
                   "ns.html",  "11002",
                   "import",   "ie",
                   "fav",      "11001",
                   "import",   "kde",
                   "kde",      "11003",
                   "urls",     "11000",
                   "urls",     "11002",
                   "urls",     "11001",
                   "urls",     "11003",
                   "payload",  "11000/11004",
                   "pl.adr",   "paste",
                   "news.adr", "11000",
                   "-1"},
                  1),
              "read ok active=- linkbar=-\npaste ok\nimport ok\nimport ok\nimport ok\n"
              "url http://p/\nurl http://a/\nurl http://b/\nurls 3\nurl http://n/\nurls 1\nurl http://s/\nurls 1\n"
              "url http://k/\nurls 1\npayload 170\ncannot open news.adr: No such file or directory\n");
    EXPECT_EQ(Contents("pl.adr").left(36), "Tirel Hotlist version 2.0\n\n#FOLDER\n\t");
    Write("bad.adr", "Tirel Hotlist version 3\n");
    EXPECT_EQ(Run({"read", "bad.adr", "paste", "bad.adr", "11000", "-1", "import", "netscape", "bad.adr", "11002",
                   "import", "ie", "nothing", "11001"},
                  1),
              "read refused\npaste refused\nimport refused\ncannot open nothing: No such file or directory\n");
}

TEST_F(HotListToolTest, ReportsStopsMissingItemsAndFailedWrites)
{
    QByteArray deep = "Tirel Hotlist version 2.0\n";
    for (int i = 0; i < 300; ++i)
        deep += "#FOLDER\n";
    Write("deep.adr", deep);
    Write("old.adr", "old");
    ::chmod(QFile::encodeName(home.filePath("old.adr")).constData(), 0444);
    EXPECT_EQ(
        Run({"read", "deep.adr", "find", "11000/1", "urls", "11000/1", "write", "old.adr", "dump"}, 1).substr(0, 122),
        "read stopped at line 258\nnone\nno item 11000/1\ncannot write old.adr: Permission denied\n"
        "root 11000 \"Bookmarks\"\n  folder 1100");
    EXPECT_EQ(Contents("old.adr"), "old");
}

TEST_F(HotListToolTest, RefusesBadUsage)
{
    for (const QStringList& commands :
         {QStringList {}, QStringList {"frobnicate"}, QStringList {"read"}, QStringList {"move", "11000", "x", "1"},
          QStringList {"set", "11000", "colour", "x"}, QStringList {"set", "11000", "name", "bad\\q"},
          QStringList {"role", "11000", "up"}, QStringList {"import", "opera", "x", "11000"},
          QStringList {"dump", "paste", "a", "b"}})
        EXPECT_EQ(Run(commands, 2), "") << commands.join(' ').toStdString();
}

}  // namespace
