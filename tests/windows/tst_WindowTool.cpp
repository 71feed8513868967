// tests/windows/tst_WindowTool.cpp
// tirel-window against a scripted python3 HTTP peer: what a window shows, asks and requests for each road.
#include "tests/net/PeerProcess.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::PeerProcess;

struct ToolRun {
    // Stays -1 when the tool did not start, did not finish in time or crashed, so it never equals
    // a code that the tool returned by itself.
    int exitCode = -1;
    // Standard output without its empty lines and with the peer's port replaced by P.
    std::vector<std::string> lines;
};

// The peer runs only in tests that call StartPeer. Tests about usage, local files or schemes that
// cannot load call Run alone, and port stays empty for them.
class WindowToolTest : public ::testing::Test {
protected:
    // Starts the peer with the script lines (answers in the order of the requests).
    void StartPeer(const std::vector<std::string>& script)
    {
        // One answer takes one line of the file. The ASSERT macros below return from the function
        // when they fail, which is why it has to return void.
        const QString path = home.filePath("script");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const std::string& line : script)
            file.write((line + "\n").c_str());
        // Closing writes out what is still buffered, so the file is complete before the peer is
        // started with it.
        file.close();
        ASSERT_TRUE(peer.StartFixture("http_peer.py", {path}));
        port = std::to_string(peer.Port());
    }

    // "http://127.0.0.1:P" with the peer's port.
    std::string Base() const { return "http://127.0.0.1:" + port; }

    // Runs the tool with a private home and no system files; the peer's port reads "P" in
    // the lines.
    ToolRun Run(const std::vector<std::string>& arguments)
    {
        // These options come before the arguments of the test, which may add options of their own
        // and then the commands. The two paths inside the home name files that are not created
        // here, so settings of the machine cannot change a result.
        QStringList all {
            "--home",    home.path(), "--global", home.filePath("no-global"), "--fixed", home.filePath("no-fixed"),
            "--timeout", "20"};
        for (const std::string& argument : arguments)
            all << QString::fromStdString(argument);
        QProcess process;
        process.start(QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-window/tirel-window"), all);
        ToolRun run;
        // The tool's own limit of 20 seconds is shorter than the 60 here, so a wait that hangs
        // normally ends inside the tool. If the tool still runs after that, the function returns
        // with exit code -1 and the QProcess destructor kills it. The peer is a process of its own
        // and can answer while this call blocks.
        if (!process.waitForStarted(5000) || !process.waitForFinished(60000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            std::string text = line.toStdString();
            if (text.empty())
                continue;
            for (size_t at; !port.empty() && (at = text.find(":" + port)) != std::string::npos;)
                text.replace(at, port.size() + 1, ":P");
            run.lines.push_back(text);
        }
        return run;
    }

    // The peer's log is read on the loop: it is given a moment to arrive.
    int Requests()
    {
        tirel::test::RunEventLoopFor(300);
        // Counts from the start of the peer and not from the last call, so a test with two runs
        // sees the sum.
        return peer.CountLines("REQUEST ");
    }

    // Compares just the start of a line, so callers can leave out the end of a long text or of a
    // line whose tail does not matter.
    static bool HasLine(const ToolRun& run, const std::string& prefix)
    {
        for (const std::string& line : run.lines)
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // Holds the peer's script, the tool's home and the files a test makes, and is deleted with the
    // fixture. Two runs in one test share it.
    QTemporaryDir home;
    PeerProcess peer;
    std::string port;
};

// The backslashes are doubled so that the file gets the escapes and not real line ends, which
// would split the answer over several script lines. Content-Length counts the bytes after the peer
// has resolved them: 13 for the paragraph and 1 for the line end make 14.
const std::string kPageA =
    "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 14\\r\\n\\r\\n<p>page a</p>\\n";
const std::string kPageB =
    "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 14\\r\\n\\r\\n<p>page b</p>\\n";
// The title takes 20 bytes, the anchor 17 and the line end 1; the five dots fill up to the 43
// announced.
const std::string kTitled = "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: "
                            "43\\r\\n\\r\\n<title>Start</title><a name=\"x\">x</a>\\n.....";

TEST_F(WindowToolTest, BackToTheFirstOfTwoPagesShowsItAgainWithoutARequest)
{
    StartPeer({kPageA, kPageB});
    // The script has two answers for three page loads. Going back must show page a from what is
    // stored, with the same lines as a load and with back and forward swapped.
    const ToolRun run =
        Run({"open", Base() + "/a.html", "wait", "open", Base() + "/b.html", "wait", "back", "wait", "history"});
    EXPECT_EQ(run.exitCode, 0);
    // The full output is compared, so a change in the order of the lines fails too. The pages have
    // no title element, which is why the title lines show the address while the entries have an
    // empty title.
    const std::vector<std::string> expected = {
        "1 opened",
        "1 loading",
        "1 security 0",
        "1 title \"http://127.0.0.1:P/a.html\"",
        "1 done back=0 forward=0",
        "1 idle",
        "1 loading",
        "1 security 0",
        "1 title \"http://127.0.0.1:P/b.html\"",
        "1 done back=1 forward=0",
        "1 idle",
        "1 loading",
        "1 security 0",
        "1 title \"http://127.0.0.1:P/a.html\"",
        "1 done back=0 forward=1",
        "1 idle",
        "1 history current=1 min=1 max=2 url=http://127.0.0.1:P/a.html",
        "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/a.html \"\" current",
        "1 entry 2 doc=2 kind=6 own http://127.0.0.1:P/b.html \"\"",
    };
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(Requests(), 2);
}

TEST_F(WindowToolTest, FragmentsStoredCopiesAndHistoryMovesRequestNothing)
{
    StartPeer({kTitled});
    // The two fragment links add entries 2 and 3 that share document 1. The moves by -5 and
    // 99999999999 lie far outside the list and must neither fail nor leave it. Opening the same
    // address again adds entry 4 with a document of its own, yet the peer is still asked just
    // once.
    const ToolRun run = Run({"open",
                             Base() + "/t.html",
                             "wait",
                             "link",
                             "#x",
                             "wait",
                             "link",
                             "t.html#y",
                             "wait",
                             "back",
                             "wait",
                             "go",
                             "-5",
                             "wait",
                             "go",
                             "99999999999",
                             "wait",
                             "open",
                             Base() + "/t.html",
                             "wait",
                             "history"});
    EXPECT_EQ(run.exitCode, 0);
    // The history command comes last and prints one line for the list and one for each of the four
    // entries.
    const std::vector<std::string> tail(run.lines.end() - 5, run.lines.end());
    const std::vector<std::string> expected = {
        "1 history current=4 min=1 max=4 url=http://127.0.0.1:P/t.html",
        "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/t.html \"Start\"",
        "1 entry 2 doc=1 kind=6 shared http://127.0.0.1:P/t.html#x \"Start\"",
        "1 entry 3 doc=1 kind=6 shared http://127.0.0.1:P/t.html#y \"Start\"",
        "1 entry 4 doc=2 kind=6 own http://127.0.0.1:P/t.html \"Start\" current",
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(Requests(), 1);
}

struct AnswerCase {
    // Used as the test name without change, so it may hold just letters, digits and underscores.
    const char* name;
    std::string answer;                 // the peer's script line
    std::vector<std::string> extra;     // options before the commands
    std::vector<std::string> expected;  // lines that must appear, in order
    std::vector<std::string> absent;    // prefixes that must not appear
};

class WindowToolAnswerTest : public WindowToolTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(WindowToolAnswerTest, TheAnswerDecidesWhatTheWindowShows)
{
    const AnswerCase& c = GetParam();
    StartPeer({c.answer});
    std::vector<std::string> arguments = c.extra;
    // The empty word marks the place of the address. It cannot stand in the table, because the
    // port is known only once the peer runs.
    for (const char* word : {"open", "", "wait", "history"})
        arguments.push_back(*word ? word : Base() + "/page");
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    // The position is kept between the expected lines, so each search goes on from the last match
    // and the order is checked, while other lines may stand between. Once a line is not found, the
    // position stays at the end and the later ones are reported as well; the first message is the
    // one to look at.
    size_t at = 0;
    for (const std::string& line : c.expected) {
        while (at < run.lines.size() && run.lines[at] != line)
            ++at;
        EXPECT_LT(at, run.lines.size()) << "missing in order: " << line;
    }
    for (const std::string& prefix : c.absent)
        EXPECT_FALSE(HasLine(run, prefix)) << prefix;
    EXPECT_EQ(Requests(), 1);
}

// An empty history prints as current=0 min=1 max=0 url=-, which is what answers without content
// and the boxed 404 must leave behind. The same 404 answer appears twice: with strategy 2 its body
// becomes a page with an entry, with strategy 1 it does not.
const AnswerCase kAnswerCases[] = {
    {"no_content_adds_nothing",
     "HTTP/1.1 204 No Content\\r\\n\\r\\n",
     {},
     {"1 idle", "1 history current=0 min=1 max=0 url=-"},
     {"1 box", "1 entry", "1 title"}},
    {"reset_content_adds_nothing",
     "HTTP/1.1 205 Reset Content\\r\\nContent-Length: 0\\r\\n\\r\\n",
     {},
     {"1 idle", "1 history current=0 min=1 max=0 url=-"},
     {"1 box", "1 entry", "1 title"}},
    {"not_found_shown_under_strategy_2",
     "HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!",
     {"--set", "Performance|HTTP Error Strategy=2"},
     {"1 title \"http://127.0.0.1:P/page\"", "1 idle",
      "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/page \"\" current"},
     {"1 box"}},
    {"not_found_boxed_under_strategy_1",
     "HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!",
     {"--set", "Performance|HTTP Error Strategy=1"},
     {"1 idle", "1 history current=0 min=1 max=0 url=-"},
     {"1 entry", "1 title"}},
    {"zip_archive_asks",
     "HTTP/1.1 200 OK\\r\\nContent-Type: application/zip\\r\\nContent-Length: 4\\r\\n\\r\\nPK\\x03\\x04",
     {},
     {"1 ask http://127.0.0.1:P/page", "1 idle"},
     {"1 entry", "1 box"}},
    {"plain_text_is_shown",
     "HTTP/1.1 200 OK\\r\\nContent-Type: text/plain\\r\\nContent-Length: 6\\r\\n\\r\\nhello\\n",
     {},
     {"1 idle", "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/page \"\" current"},
     {"1 ask", "1 box"}},
};

INSTANTIATE_TEST_SUITE_P(Responses, WindowToolAnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(WindowToolTest, ANotFoundBoxNamesItsTextId)
{
    StartPeer({"HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!"});
    const ToolRun run = Run({"--set", "Performance|HTTP Error Strategy=1", "open", Base() + "/gone", "wait"});
    // The prefix stops after the address, so the rest of the message may change without failing
    // the test.
    EXPECT_TRUE(HasLine(run, "1 box 33041 ok \"http://127.0.0.1:P/gone")) << run.lines.size();
}

TEST_F(WindowToolTest, OfflineQuestionNoLeavesTheWindowIdleAndYesLoads)
{
    StartPeer({kPageA});
    // The peer has a single answer and both runs use it, so the first run must not take it: zero
    // requests after "no", one in total after "yes".
    const ToolRun no =
        Run({"--set", "User Prefs|Offline Mode=1", "--answer", "no", "open", Base() + "/a.html", "wait", "history"});
    EXPECT_EQ(no.exitCode, 0);
    // The tool prints line ends and quotes inside the text as escapes, hence the doubled
    // backslashes. The two spaces after "are" belong to the compared text.
    EXPECT_TRUE(HasLine(no,
                        "1 box 32871 no \"You are  currently running in offline mode and Tirel could not "
                        "locate:\\n\\n\\\"http://127.0.0.1:P/a.html\\\"\\n\\nDo you want to switch to online mode?\""));
    EXPECT_TRUE(HasLine(no, "1 history current=0 min=1 max=0 url=-"));
    EXPECT_EQ(Requests(), 0);

    const ToolRun yes =
        Run({"--set", "User Prefs|Offline Mode=1", "--answer", "yes", "open", Base() + "/a.html", "wait", "history"});
    EXPECT_EQ(yes.exitCode, 0);
    EXPECT_TRUE(HasLine(yes, "1 box 32871 yes"));
    EXPECT_TRUE(HasLine(yes, "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/a.html \"\" current"));
    EXPECT_EQ(Requests(), 1);
}

TEST_F(WindowToolTest, NetworkPagesCannotOpenLocalFilesOrInternalPages)
{
    StartPeer({kPageA});
    // The link command follows an address from the page being shown, which is what the refusal
    // depends on; a file address given to open is shown, as the test for local files has it. The
    // history must still hold page a alone.
    const ToolRun run = Run({"open", Base() + "/a.html", "wait", "link", "file:///etc/passwd", "wait", "link",
                             "tirel:cache", "wait", "history"});
    EXPECT_TRUE(HasLine(run, "1 box 33067 ok \"file://localhost/etc/passwd") || HasLine(run, "1 box 33067 ok"));
    EXPECT_TRUE(HasLine(run, "1 box 32832 ok"));
    EXPECT_TRUE(HasLine(run, "1 history current=1 min=1 max=1 url=http://127.0.0.1:P/a.html"));
}

TEST_F(WindowToolTest, ARedirectsTargetBecomesCurrent)
{
    // The peer answers in order, so the redirect goes to the first request and page b to the
    // second. Two requests leave one entry, under the new address.
    StartPeer({"HTTP/1.1 302 Found\\r\\nLocation: /new.html\\r\\nContent-Length: 0\\r\\n\\r\\n", kPageB});
    const ToolRun run = Run({"open", Base() + "/old.html", "wait", "history"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Requests(), 2);
    EXPECT_TRUE(HasLine(run, "1 history current=1 min=1 max=1 url=http://127.0.0.1:P/new.html"));
    EXPECT_TRUE(HasLine(run, "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/new.html"));
}

TEST_F(WindowToolTest, ALocalFileIsShownWithItsTitleAndKeptInTheHistory)
{
    const QString page = home.filePath("local.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<title>Local page</title><p>text</p>\n");
    file.close();
    const std::string address = "file://localhost" + page.toStdString();
    // The directory is opened as a second page so that back has to bring the file up again. Its
    // title must be there after the return, both in the window and in entry 1.
    const ToolRun run = Run({"open", address, "wait", "open", "file://localhost" + home.path().toStdString() + "/",
                             "wait", "back", "wait", "history"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run, "1 title \"Local page\""));
    EXPECT_TRUE(HasLine(run, "1 history current=1 min=1 max=2 url=" + address));
    EXPECT_TRUE(HasLine(run, "1 entry 1 doc=1 kind=6 own " + address + " \"Local page\" current"));
}

struct SchemeCase {
    const char* name;
    std::string address;
    // A prefix of the box line; some cases leave the text open and check just the number and the
    // button.
    std::string box;
};

class WindowToolSchemeTest : public WindowToolTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(WindowToolSchemeTest, SchemesThatCannotLoadSayWhy)
{
    const SchemeCase& c = GetParam();
    const ToolRun run = Run({"open", c.address, "wait", "history"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run, c.box)) << c.address;
    EXPECT_TRUE(HasLine(run, "1 history current=0 min=1 max=0 url=-"));
}

const SchemeCase kSchemeCases[] = {
    {"gopher_without_proxy", "gopher://127.0.0.1/", "1 box 20076 ok \"gopher://127.0.0.1/"},
    {"wais_without_proxy", "wais://127.0.0.1/db", "1 box 20076 ok"},
    {"unknown_scheme", "nosuchscheme:thing", "1 box 20003 ok \"nosuchscheme:thing"},
    {"telnet_without_program", "telnet://127.0.0.1:2323/", "1 box 20048 ok"},
    {"tn3270_without_program", "tn3270://127.0.0.1/", "1 box 20121 ok"},
};

INSTANTIATE_TEST_SUITE_P(Schemes, WindowToolSchemeTest, ::testing::ValuesIn(kSchemeCases),
                         [](const ::testing::TestParamInfo<SchemeCase>& info) { return info.param.name; });

TEST_F(WindowToolTest, TelnetStartsTheProgramWithTheHostAndPortAsOneArgument)
{
    const QString record = home.filePath("telnet-args");
    const QString program = home.filePath("fake-telnet");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The program writes its arguments to a temporary file and then renames it, so once the record
    // exists it is complete. Each argument gets a line of its own, which makes a split or joined
    // argument visible.
    script.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"arg $a\"; done > '" + record.toStdString() + ".tmp'\nmv '" +
                  record.toStdString() + ".tmp' '" + record.toStdString() + "'\n")
                     .c_str());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The percent sign stands for the host and port, which arrive as one argument after -x.
    const std::string app = "Adv User Prefs|Telnet App=" + program.toStdString() + " -x %";
    const ToolRun run = Run({"--set", app, "open", "telnet://127.0.0.1:2323/", "wait"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(HasLine(run, "1 box"));
    // The tool may have exited before the started program has written its record, so the test
    // waits for the file.
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return QFile::exists(record); }, 10000));
    QFile answer(record);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(answer.readAll().toStdString(), "arg -x\narg 127.0.0.1:2323\n");

    // A host that could pass for an option counts as none.
    const ToolRun refused = Run({"--set", app, "open", "telnet://-oProxyCommand=x/", "wait"});
    EXPECT_TRUE(HasLine(refused, "1 box 20049 ok"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

class WindowToolUsageTest : public WindowToolTest, public ::testing::WithParamInterface<UsageCase> {};

// Usage errors end with 2 and print nothing on standard output. Run puts its own valid options in
// front, so the case no_command means options without a command, not an empty command line.
TEST_P(WindowToolUsageTest, BadUsageExitsTwo)
{
    const ToolRun run = Run(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
}

// Cases about options end with a valid wait, so that the option is the one thing wrong. For
// instance 800 lacks a height, and NoBar=1 lacks the bar between section and key.
const UsageCase kUsageCases[] = {
    {"no_command", {}},
    {"unknown_command", {"jump"}},
    {"unknown_option", {"--colour", "red", "wait"}},
    {"open_without_text", {"open"}},
    {"go_without_number", {"go", "back"}},
    {"bad_answer", {"--answer", "maybe", "wait"}},
    {"bad_size", {"--size", "800", "wait"}},
    {"bad_setting", {"--set", "NoBar=1", "wait"}},
    {"png_without_file", {"wait", "png"}},
    {"flink_without_address", {"flink", "2"}},
    {"flink_without_frame_number", {"flink", "left", "a.html"}},
    {"focus_without_direction", {"focus", "up"}},
    {"pause_without_number", {"pause", "soon"}},
};

INSTANTIATE_TEST_SUITE_P(Usage, WindowToolUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// A page of forty paragraphs: two A4 sheets in the preview.
std::string LongPage()
{
    std::string body = "<title>Long</title>";
    for (int i = 0; i < 40; ++i)
        body += "<p>paragraph " + std::to_string(i) + "</p>";
    // The body has no escapes, so its size here is also the number of bytes the peer sends.
    return "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: " + std::to_string(body.size()) +
        "\\r\\n\\r\\n" + body;
}

TEST_F(WindowToolTest, ThePreviewShowsSheetsOnADarkDeskAndGoesOffAgain)
{
    StartPeer({LongPage()});
    const QString picture = home.filePath("preview.png");
    // The picture has to be taken while the preview is on. The second "preview off" checks that
    // leaving twice is reported and not treated as an error. The window size is fixed because the
    // test reads pixels at set positions.
    const ToolRun run = Run({"--size", "800x600", "open", Base() + "/long.html", "wait", "preview", "on", "png",
                             picture.toStdString(), "preview", "off", "preview", "off"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run, "1 preview on pages=2")) << testing::PrintToString(run.lines);
    EXPECT_TRUE(HasLine(run, "1 preview off"));
    EXPECT_TRUE(HasLine(run, "1 preview already off"));
    QImage image(picture);
    ASSERT_FALSE(image.isNull());
    // The desk around the sheets is dark grey, the first sheet white from (10, 10) on, and the
    // page's text dark on it inside the margins.
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0x64, 0x64, 0x64));
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::white));
    bool ink = false;
    // Searches an area inside the first sheet for one dark pixel and stops at the first, so the
    // test does not depend on the exact place or shape of the letters.
    for (int y = 110; y < 300 && !ink; ++y)
        for (int x = 110; x < 400 && !ink; ++x)
            ink = image.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(ink);
}

TEST_F(WindowToolTest, OpeningAnotherPageLeavesThePreview)
{
    StartPeer({kPageA, kPageB});
    // Loading b.html already ends the preview, so the explicit "off" finds nothing left to do.
    const ToolRun run = Run(
        {"open", Base() + "/a.html", "wait", "preview", "on", "open", Base() + "/b.html", "wait", "preview", "off"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run, "1 preview on pages=1"));
    EXPECT_TRUE(HasLine(run, "1 preview already off"));
}

TEST_F(WindowToolTest, NoPageToPreviewIsRefused)
{
    const ToolRun run = Run({"preview", "on"});
    // A refusal is a normal result and exits with 0, unlike the usage errors with 2.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run, "1 preview refused"));
}

TEST_F(WindowToolTest, ThePreviewShowsThePageBackgroundOnlyWhenBackgroundsPrint)
{
    const std::string page = "<body style=background:#00ff00><p>green</p></body>";
    const std::string answer =
        "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: " + std::to_string(page.size()) +
        "\\r\\n\\r\\n" + page;
    // One answer for each of the two runs below.
    StartPeer({answer, answer});
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        const QString picture = home.filePath(on ? "on.png" : "off.png");
        const ToolRun run = Run({"--set", std::string("Printer|Print Background=") + (on ? "1" : "0"), "open",
                                 Base() + "/green.html", "wait", "preview", "on", "png", picture.toStdString()});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(HasLine(run, "1 preview on pages=1")) << testing::PrintToString(run.lines);
        const QImage image(picture);
        ASSERT_FALSE(image.isNull());
        // Inside the printable area, below the text.
        EXPECT_EQ(image.pixelColor(300, 400), on ? QColor(0, 255, 0) : QColor(Qt::white));
    }
}

}  // namespace
