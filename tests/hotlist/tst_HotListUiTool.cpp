// tests/hotlist/tst_HotListUiTool.cpp
// tirel-ui hotlist: the dump of an empty home, steps on the views and dialogs, and the save at its end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-ui/tirel-ui");

class HotListUiToolTest : public ::testing::Test {
protected:
    // The tool's standard output, its lines of Qt's own warnings left out.
    std::string Run(const QStringList& steps, int expectedExit = 0)
    {
        QStringList arguments = {"--home",  home.path(),          "--global", home.filePath("none"),
                                 "--fixed", home.filePath("none")};
        for (const QString& step : steps)
            arguments << "--do" << step;
        arguments << "hotlist";
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(Tool, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), expectedExit) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }
    QByteArray Saved() const
    {
        QFile file(home.filePath(".tirel/tirel.adr"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home;
};

TEST_F(HotListUiToolTest, AnEmptyHomeShowsTheRootsTheBarAndTheHeadersAndSavesAtTheEnd)
{
    const std::string out = Run({});
    const std::string file = home.filePath(".tirel/tirel.adr").toStdString();
    const std::string expected = "pref HotListWindow|sortAsc=1\n"
                                 "pref HotListWindow|sortBy=0\n";
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    for (const std::string& line :
         {std::string(" modified=0 readonly=0 active=11000 current=- file=\"") + file + "\"\n",
          std::string("  tree \"hot list dir view\" \"\" geom="),
          std::string("    row - \"Bookmarks\" id=11000 open=1"),
          std::string("    row - \"Internet Explorer Favorites\" id=11001\n"),
          std::string("    row - \"Netscape bookmarks\" id=11002\n"),
          std::string("    row - \"KDE bookmarks\" id=11003\n"), std::string("  bar splitter \"\" geom="),
          std::string("    button - \"\" tip=\"Move to parent folder\"\n"),
          std::string("    button - \"\" tip=\"Add current page\"\n"), std::string("    button - \"New\" tip=\"\"\n"),
          std::string("  list \"hot list entry view\" \"\" sort=0 mode=0 geom="),
          std::string("    header - \"Title\" icon=up\n    header - \"Last visited\"\n")})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
    EXPECT_EQ(out.find("row -", out.find("  list ")), std::string::npos) << "no entry rows";
    EXPECT_EQ(Saved(), "Tirel Hotlist version 2.0\n\n");
}

TEST_F(HotListUiToolTest, DroppedAddressesAPropertyEditAndADoubleClickPrintTheirEffects)
{
    const std::string out = Run({"show", "drop list none uri http://one.example/ http://two.example/",
                                 "press list 11004 middle", "focus @name", "key Ctrl+A", "type First", "click OK",
                                 "dblclick list 11005", "drag list 11005 0 9", "delete 11004"});
    for (const std::string& line :
         {std::string("drop accepted\n"), std::string("opened dialog - \"Item properties\"\n"),
          std::string("    edit name \"&Name\" enabled=1 value=\"http://one.example/\"\n"), std::string("accept 1\n"),
          std::string("signal newUrl(\"http://two.example/\")\n"), std::string("drag 2\n"),
          std::string("format 1 \"application/tirel-node\"\n"),
          std::string("data \"application/tirel-path\" \"11000/11005\\x00\"\n")})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
    const QByteArray saved = Saved();
    EXPECT_FALSE(saved.contains("NAME=First"));
    EXPECT_TRUE(saved.contains("\tNAME=http://two.example/\n\tURL=http://two.example/\n"));
}

TEST_F(HotListUiToolTest, AMissingTargetEndsTheRunWithOne)
{
    const std::string out = Run({"click list 99999"}, 1);
    EXPECT_NE(out.find("no list 99999\n"), std::string::npos) << out;
}

}  // namespace
