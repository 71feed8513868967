// tests/hotlist/tst_HotListUiTool.cpp
// tirel-ui hotlist: the dump of an empty home, steps on the views and dialogs, and the save at its end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <string>
#include <vector>

namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-ui/tirel-ui");

class HotListUiToolTest : public ::testing::Test {
protected:
    // The tool's standard output, its lines of Qt's own warnings left out.
    std::string Run(const QStringList& steps, int expectedExit = 0, const QStringList& command = {"hotlist"})
    {
        QStringList arguments = {"--home",  home.path(),          "--global", home.filePath("none"),
                                 "--fixed", home.filePath("none")};
        for (const QString& step : steps)
            arguments << "--do" << step;
        arguments << command;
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

// A bar folder of two bookmarks and a folder, as the file keeps it.
constexpr const char* kBarFile = "Tirel Hotlist version 2.0\n\n"
                                 "#FOLDER\n\tNAME=Bar\n\tLINKBAR FOLDER=YES\n\n"
                                 "#URL\n\tNAME=First bookmark\n\tURL=http://first.example/\n\n"
                                 "#URL\n\tNAME=Second\n\tURL=http://second.example/\n\n"
                                 "#FOLDER\n\tNAME=Sub folder\n\n-\n\n-\n\n";

TEST_F(HotListUiToolTest, TheBookmarkBarMovesAButtonAsksWhereADropGoesAndRemovesAnItem)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(".tirel"));
    QFile file(home.filePath(".tirel/tirel.adr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kBarFile);
    file.close();
    const std::string out = Run(
        {"press link 11005 middle", "move 250,10", "release", "drop link 11007 uri http://into.example/",
         "click To &Folder", "drop bar uri http://end.example/", "menu folder 11007", "rclick link 11006", "choose 2"},
        0, {"linkbar", "--width", "400"});
    for (const std::string& line :
         {std::string("bar - \"Bookmark bar\" rows=1 tile=0 center=0 geom="),
          std::string("  button - \"First bookmark\" id=11005 folder=0 shown=1 tip=\"\" textw="),
          std::string("  button - \"Sub folder\" id=11007 folder=1 shown=1"),
          // The middle button drags First bookmark onto Sub folder.
          std::string("signal moveButtonActivated(11004,11005,11007)\n"),
          std::string("opened dialog - \"Drop destination\"\n"),
          std::string("    button - \"To &Folder\" enabled=1 default=1\n"), std::string("drop accepted\n"),
          std::string("menu folder \"\"\n  item - \"http://into.example/\""),
          std::string("  item - \"Toolb&ar\" id=- enabled=1\n"),
          std::string("      item - \"&Shorten text in center\" id=- enabled=1 checked=0\n"),
          std::string("signal removeItemActivated(11006)\n")})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
    const QByteArray saved = Saved();
    // Into the folder by the question's answer; onto the bar at its end.
    const qsizetype sub = saved.indexOf("NAME=Sub folder");
    ASSERT_GE(sub, 0) << saved.toStdString();
    EXPECT_GT(saved.indexOf("URL=http://into.example/"), sub);
    EXPECT_TRUE(saved.contains("URL=http://end.example/")) << saved.toStdString();
}

TEST_F(HotListUiToolTest, TheContextMenusViewEntriesFloatTheWindowAndKeepItOnTop)
{
    const std::string out = Run({"show", "rclick tree", "choose 10845", "pause 300", "rclick tree", "choose 10070",
                                 "pause 300", "rclick tree"});
    // The marks of each menu shown, in order: docked at first, then floating, then on top.
    const auto marks = [&](size_t from) {
        const auto mark = [&](const std::string& entry) {
            const size_t at = out.find(entry, from);
            return at == std::string::npos ? '?' : out.at(out.find("checked=", at) + 8);
        };
        return std::string {mark("\"&Docked\" id=10844"), mark("\"&Floating\" id=10845"),
                            mark("\"&Always on top\" id=10070")};
    };
    const size_t first = out.find("do rclick tree");
    const size_t second = out.find("do rclick tree", first + 1);
    const size_t third = out.find("do rclick tree", second + 1);
    ASSERT_NE(third, std::string::npos) << out;
    EXPECT_EQ(marks(first), "100");
    EXPECT_EQ(marks(second), "010");
    EXPECT_EQ(marks(third), "011");
}

TEST_F(HotListUiToolTest, AddCurrentNeedsADocumentWindowAndAddAllTwo)
{
    QFile page(home.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<title>Page</title><p>page");
    page.close();
    const QString address = QUrl::fromLocalFile(home.filePath("page.html")).toString();
    const std::string out =
        Run({"show", "rclick tree", "open " + address, "rclick tree", "open " + address, "rclick tree"});
    // Add current and Add all, enabled or not, in each context menu in turn.
    std::vector<std::string> states;
    for (size_t at = out.find("do rclick tree"); at != std::string::npos; at = out.find("do rclick tree", at + 1)) {
        const auto enabled = [&](const std::string& entry) {
            const size_t found = out.find(entry, at);
            return found == std::string::npos ? '?' : out.at(out.find("enabled=", found) + 8);
        };
        states.push_back(std::string {enabled("id=14001"), enabled("id=14007")});
    }
    EXPECT_EQ(states, (std::vector<std::string> {"00", "10", "11"})) << out;
}

}  // namespace
