// tests/windows/tst_WindowObjectsTool.cpp
// tirel-window against two page peers (two origins): dialogs, open, frames and cross-origin rules, document properties, cookies, writing, collections.
#include "tests/windows/TwoOriginsToolFixture.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowObjectsToolTest;

// ---------------------------------------------------------------------------------------
// Dialogs

struct DialogCase {
    const char* name;
    // The text is pasted between the start and end tags of a script element, so it must not hold a
    // closing script tag itself. It runs while the page is being parsed.
    const char* script;
    // These go in front of the commands. With an empty list the tool answers the boxes by its
    // defaults: in the cases below confirm then returns false and prompt returns null.
    std::vector<std::string> options;
    // The box lines exactly as the tool prints them, in order. The leading number is that of the
    // window, 1 here, and a confirm or prompt line ends with the answer that was given.
    std::vector<std::string> lines;
};

class DialogTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<DialogCase> {};

// Loading the page is enough to bring up the boxes, so the commands are just open and wait. Where
// a case passes the result of confirm or prompt on to alert, the second line shows what the script
// got back, while the first shows what the box printed.
TEST_P(DialogTest, PrintsEachBoxOfThePageThatAsked)
{
    WritePage("d.html", std::string("<p>dialogs<script>") + GetParam().script + "</script>");
    std::vector<std::string> arguments = GetParam().options;
    for (const char* word : {"open", "@P@/d.html", "wait"})
        arguments.push_back(word);
    const ToolRun run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> dialogs;
    // The run also prints lines about loading, titles and the like, which are dropped here. The
    // spaces around the words keep the search to the kind field of a line such as: 1 confirm "go?"
    // ok.
    for (const std::string& line : run.lines)
        if (line.find(" alert ") != std::string::npos || line.find(" confirm ") != std::string::npos ||
            line.find(" prompt ") != std::string::npos)
            dialogs.push_back(line);
    // Whole lists are compared, so a box too many fails just as a missing one does. That is how
    // NoArgumentNoBox shows that the bare alert() and the bare confirm() print nothing.
    EXPECT_EQ(dialogs, GetParam().lines);
}

// A prompt answered with an empty text differs from one without an answer: --prompt with "" makes
// the script alert an empty text, while no --prompt makes it alert "null". The two long cases pin
// the cut at 4095 characters on both sides: a default of 5000 is printed as 4095 letters, and an
// answer of 5000 reaches the script with length 4095.
const DialogCase kDialogCases[] = {
    {"ConfirmYes", "alert('x=' + confirm('go?'))", {"--answer", "yes"}, {"1 confirm \"go?\" ok", "1 alert \"x=true\""}},
    {"ConfirmCancel", "alert('x=' + confirm('go?'))", {}, {"1 confirm \"go?\" cancel", "1 alert \"x=false\""}},
    {"ConfirmNo",
     "alert('x=' + confirm('go?'))",
     {"--answer", "no"},
     {"1 confirm \"go?\" cancel", "1 alert \"x=false\""}},
    {"PromptAnswered",
     "alert(prompt('who?', 'me'))",
     {"--prompt", "you"},
     {"1 prompt \"who?\" \"me\" \"you\"", "1 alert \"you\""}},
    {"PromptCancelled", "alert(prompt('who?', 'me'))", {}, {"1 prompt \"who?\" \"me\" cancel", "1 alert \"null\""}},
    {"PromptWithoutDefault",
     "alert(prompt('who?'))",
     {"--prompt", ""},
     {"1 prompt \"who?\" \"\" \"\"", "1 alert \"\""}},
    {"TagsArePlainText", "alert('<b>bold</b> &amp;')", {}, {"1 alert \"<b>bold</b> &amp;\""}},
    {"NumbersAreTexts", "alert(1.5)", {}, {"1 alert \"1.5\""}},
    {"NoArgumentNoBox", "alert(); alert('after ' + confirm())", {}, {"1 alert \"after false\""}},
    {"LongPromptDefaultIsCut",
     "var d = ''; for (var i = 0; i < 5000; i++) d += 'a'; alert(prompt('q', d).length)",
     {"--prompt", "ok"},
     {"1 prompt \"q\" \"" + std::string(4095, 'a') + "\" \"ok\"", "1 alert \"2\""}},
    {"LongPromptAnswerIsCut",
     "alert(prompt('q').length)",
     {"--prompt", std::string(5000, 'b')},
     {"1 prompt \"q\" \"\" \"" + std::string(4095, 'b') + "\"", "1 alert \"4095\""}},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTest, ::testing::ValuesIn(kDialogCases), tirel::test::NameField());

// ---------------------------------------------------------------------------------------
// open

TEST_F(WindowObjectsToolTest, OpenMakesAWindowOfTheAskedSizeAndFindsItAgainByName)
{
    // The script opens the second window while o.html is still loading and keeps it in w, which
    // the later evals in window 1 use.
    WritePage(
        "o.html",
        "<title>opener</title><p>o<script>var w = open('b.html', 'n1', 'width=300,height=200,scrollbars=no')</script>");
    // Evals run in the selected window, so the two before "window", "2" belong to the opener and
    // the three after it to the opened window. Calling open with an empty address and the known
    // name must answer the same window and leave b.html in it; the title is therefore read after
    // that call.
    const ToolRun run =
        Run({"open", "@P@/o.html", "wait", "eval", "open('', 'n1') == w", "eval", "w.document.title", "window", "2",
             "eval", "outerWidth + 'x' + outerHeight", "eval", "opener.document.title", "eval", "name"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "2 opened").size(), 1u);
    EXPECT_EQ(Evals(run, "1"), (std::vector<std::string> {"boolean true", "string \"B\""}));
    EXPECT_EQ(Evals(run, "2"), (std::vector<std::string> {"string \"300x200\"", "string \"opener\"", "string \"n1\""}));
}

struct FeatureCase {
    const char* name;
    // Becomes the third argument of open inside single quotes, so it must not contain a single
    // quote.
    const char* features;
    // The expected outer width and height joined by an x, as the eval expression builds it.
    const char* size;
};

class OpenFeatureTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(OpenFeatureTest, SizesThatCannotBeReadOrMadeTakeTheUsualSize)
{
    WritePage("f.html", std::string("<p>f<script>open('b.html', 'x', '") + GetParam().features + "')</script>");
    // The size given by --size is the one a new window falls back to, and its sides differ from
    // those the cases ask for. Each side of the result therefore tells where it came from:
    // width=320 alone gives 320x480, with the height from the fallback.
    const ToolRun run = Run(
        {"--size", "640x480", "open", "@P@/f.html", "wait", "window", "2", "eval", "outerWidth + 'x' + outerHeight"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run, "2"), (std::vector<std::string> {std::string("string \"") + GetParam().size + "\""}));
}

// Width and height are judged apart. In Negative the width of -5 is dropped for 640 while the
// height of 7 is kept, giving 640x7. The upper limit is 10000 inclusive: 10000 is taken as it
// stands and 10001 falls back to the usual size.
const FeatureCase kFeatureCases[] = {
    {"Both", "width=320,height=240", "320x240"},
    {"Spaces", " width = 320 , height = 240 ", "320x240"},
    {"WidthOnly", "width=320", "320x480"},
    {"Malformed", "width=x,,=", "640x480"},
    {"TooLarge", "width=10001,height=20000", "640x480"},
    {"LargestSide", "width=10000,height=100", "10000x100"},
    {"Negative", "width=-5,height=7", "640x7"},
    {"Empty", "", "640x480"},
};

INSTANTIATE_TEST_SUITE_P(Features, OpenFeatureTest, ::testing::ValuesIn(kFeatureCases), tirel::test::NameField());

TEST_F(WindowObjectsToolTest, OpenIntoSelfLoadsHereAndAnEmptyAddressLoadsNothing)
{
    WritePage("s.html", "<title>S</title><p>self");
    // The wait after the first eval gives a load in the fresh window, if there were one, the time
    // to reach the peer before the requests are counted. Opening into _self returns undefined
    // instead of a window, and the title read afterwards shows that c.html replaced s.html in
    // window 1.
    const ToolRun run = Run({"open", "@P@/s.html", "wait", "eval", "typeof open('', 'fresh')", "wait", "eval",
                             "open('c.html', '_self')", "wait", "eval", "document.title", "windows"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run, "1"), (std::vector<std::string> {"string \"object\"", "undefined", "string \"C\""}));
    // The fresh window loaded nothing: the peer saw s.html and c.html only.
    EXPECT_EQ(PeerLines(peer, "REQUEST ").size(), 2u);
}

TEST_F(WindowObjectsToolTest, OpenPastTheWindowListsLimitAnswersNull)
{
    // Each pass uses a new name, since a known name would answer the window that already has it.
    // The loop goes on after the first refusal, so n counts the windows made and w ends as the
    // answer of the last pass: 254 successes out of 260, then null.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "eval",
                             "var n = 0, w; for (var i = 0; i < 260; i++) { w = open('', 'x' + i); if (w) n++ } "
                             "n + ' ' + w"},
                            "60");
    ASSERT_EQ(run.exitCode, 0);
    // 255 windows in all: the first and 254 opened.
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"254 null\""}));
}

// ---------------------------------------------------------------------------------------
// Frames and the origin rules

class FramesOriginTest : public WindowObjectsToolTest {
protected:
    // The port of the second peer is pasted into the text of fs.html, so it has to be known before
    // the page is written.
    void SetUp() override
    {
        WindowObjectsToolTest::SetUp();
        // Both frames are on the same host and the port alone sets them apart. The left address is
        // relative and takes the origin of the top page; the right one names the other peer's port
        // and so belongs to another origin.
        WritePage("fs.html",
                  "<html><head><title>FS</title><script>var secret = 7</script></head>"
                  "<frameset cols=\"50%,50%\"><frame name=left src=\"l.html\">"
                  "<frame name=right src=\"http://127.0.0.1:" +
                      otherPort + "/r.html\"></frameset></html>");
        // The variables mine and theirs, like secret in the top page, really exist in their pages.
        // An answer of undefined from another origin therefore means that the read was refused,
        // not that the name was missing.
        WritePage("l.html", "<title>L</title><script>var mine = 1</script><p>left");
        WritePage("r.html", "<title>R</title><script>var theirs = 2</script><p>right");
    }
};

struct OriginCase {
    const char* name;
    int frame;  // the tool's frame whose script asks (0 the top, 2 left, 3 right)
    // Has to be a text that runs as one eval, because the test expects exactly one result line.
    // Statements before the last one are allowed, as in the cases that first write and then read.
    const char* expression;
    // The result with its type in front, as the tool prints it, so number 3 and string "3" are
    // different answers.
    const char* value;
};

class FramesOriginCaseTest : public FramesOriginTest, public ::testing::WithParamInterface<OriginCase> {};

// The frame command picks the frame in which the expression runs, and that frame's page is the
// asking origin. The same names can so be tried from the top, from the frame of the same origin
// and from the other one.
TEST_P(FramesOriginCaseTest, AnswersAsTheAskingScriptsOriginAllows)
{
    const ToolRun run = RunBoth(
        {"open", "@P@/fs.html", "wait", "frame", std::to_string(GetParam().frame), "eval", GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().value}));
}

// Refused reads answer undefined and refused writes pass silently; neither raises a script error,
// or the eval would not give these values. TopSeesOtherFramesAllowedNames adds up "object" for
// location, "function" for focus, 0 for the length of a page without frames, and three times true.
// The comparisons stand in parentheses because + binds more tightly than ==. FrameReadsParent is
// 7, "FS" and 1 joined to "7FS1".
const OriginCase kOriginCases[] = {
    // The top reaches its own frame's page and not the other origin's.
    {"TopCountsFrames", 0, "frames.length + ',' + length", "string \"2,2\""},
    {"TopReadsSameOriginFrame", 0, "frames[0].document.title + frames[0].mine", "string \"L1\""},
    {"FrameByNameIsFrameByIndex", 0, "frames['left'] == frames[0] && left == frames[0]", "boolean true"},
    {"IndexPastTheEnd", 0, "typeof frames[2]", "string \"undefined\""},
    {"TopCannotReadOtherDocument", 0, "typeof frames[1].document", "string \"undefined\""},
    {"TopCannotReadOtherVariable", 0, "typeof frames.right.theirs", "string \"undefined\""},
    {"TopCannotReadOtherHistory", 0, "typeof frames[1].history", "string \"undefined\""},
    {"TopSeesOtherFramesAllowedNames", 0,
     "typeof frames[1].location + typeof frames[1].focus + frames[1].length + (frames[1].parent == window) + "
     "(frames[1].top == top) + (frames[1].self == frames[1])",
     "string \"objectfunction0truetruetrue\""},
    {"TopWritesStoreNothingThere", 0, "frames[1].theirs = 5; typeof frames[1].theirs", "string \"undefined\""},
    {"SelfParentTopAtTheTop", 0, "parent == window && top == self && window.window == self", "boolean true"},
    {"NoOpener", 0, "opener", "null"},
    // The same-origin frame reaches the top.
    {"FrameReadsParent", 2, "parent.secret + parent.document.title + top.frames[0].mine", "string \"7FS1\""},
    {"FrameNameAndTop", 2, "name + (top == parent)", "string \"lefttrue\""},
    {"FrameWritesParent", 2, "parent.given = 3; parent.given", "number 3"},
    // The other origin's frame reaches nothing of the top's but the allowed names.
    {"OtherCannotReadParentDocument", 3, "typeof parent.document", "string \"undefined\""},
    {"OtherCannotReadParentVariable", 3, "typeof parent.secret + typeof top.secret", "string \"undefinedundefined\""},
    {"OtherCannotReadSiblingViaParent", 3, "typeof parent.frames[0].document + typeof parent.frames[0].mine",
     "string \"undefinedundefined\""},
    {"OtherCountsParentFrames", 3, "parent.length + ',' + parent.frames.length", "string \"2,2\""},
    {"OtherReadsItsOwn", 3, "theirs + document.title + name", "string \"2Rright\""},
    {"OtherWriteStoresNothing", 3, "parent.secret = 9; typeof parent.secret", "string \"undefined\""},
};

INSTANTIATE_TEST_SUITE_P(Origins, FramesOriginCaseTest, ::testing::ValuesIn(kOriginCases), tirel::test::NameField());

TEST_F(FramesOriginTest, AFramesWindowStoredInItsParentOutlivesTheFramesPage)
{
    // Frame 2 stores its own window in the top page and then leaves l.html for c.html, and the top
    // looks through the stored value after that. The variable mine went with l.html, so it reads
    // as undefined, while the title C and the equality with frames[0] show that the stored value
    // follows the frame and not the page it once held.
    const ToolRun run =
        RunBoth({"open", "@P@/fs.html", "wait", "frame", "2", "eval", "parent.keep = window; typeof parent.keep",
                 "eval", "location = 'c.html'", "wait", "frame", "0", "eval",
                 "keep.document.title + ' ' + typeof keep.mine + ' ' + "
                 "(keep == frames[0])"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> evals = Evals(run);
    // The third result is read by index below, so the count has to stop the test first.
    ASSERT_EQ(evals.size(), 3u);
    // The parent holds the frame itself: it shows the frame's new page.
    EXPECT_EQ(evals[2], "string \"C undefined true\"");
}

TEST_F(FramesOriginTest, AnotherOriginNavigatesTheTopButNeverToAScriptAddress)
{
    // Frame 3 holds the page of the other origin. It first gives the top a script address, which
    // must not run and must leave the frames in place, as the second step still needs
    // parent.frames[0]. That step gives the left frame an ordinary address, and frame 2 is then
    // asked for its title.
    const ToolRun run =
        RunBoth({"open", "@P@/fs.html", "wait", "frame", "3", "eval", "parent.location = 'javascript:alert(1)'", "wait",
                 "eval", "parent.frames[0].location = 'c.html'", "wait", "frame", "2", "eval", "document.title"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Matching(run, "1 alert").empty());
    // The relative text resolves against the asking page: c.html of the other origin.
    EXPECT_EQ(PeerLines(other, "REQUEST /c.html").size(), 1u);
    // The last eval is the title; the ones before it are the results of the two assignments.
    EXPECT_EQ(Evals(run).back(), "string \"C\"");
}

TEST_F(FramesOriginTest, OpenIntoAnotherOriginsFrameIsRefused)
{
    // The two opens into the right frame come first and answer undefined; the same call into the
    // left frame then succeeds, which shows that the origin of the target decides and not the call
    // as such. The waits before the checks let a load or an alert that was started by mistake show
    // up.
    const ToolRun run = RunBoth({"open", "@P@/fs.html", "wait", "eval", "typeof open('c.html', 'right')", "eval",
                                 "typeof open('javascript:alert(2)', 'right')", "wait", "eval",
                                 "typeof open('c.html', 'left')", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"string \"undefined\"", "string \"undefined\"", "string \"object\""}));
    EXPECT_TRUE(Matching(run, "1 alert").empty());
    // c.html resolves against the opening page, so the request for the left frame goes to the
    // first peer and the other one sees none.
    EXPECT_EQ(PeerLines(peer, "REQUEST /c.html").size(), 1u);
    EXPECT_TRUE(PeerLines(other, "REQUEST /c.html").empty());
}

TEST_F(WindowObjectsToolTest, AnOpenerOfAnotherOriginIsOnlyAWindow)
{
    WritePage("o2.html",
              "<title>O2</title><script>var mine = 1; open('http://127.0.0.1:" + otherPort +
                  "/b.html', 'far')</script>");
    // Both directions are tried. Window 2 sees its opener as an object whose document and
    // variables read as undefined. Window 1 gets hold of the far window again by its name, with an
    // empty address so that nothing is loaded, and cannot read its document either.
    const ToolRun run = RunBoth({"open", "@P@/o2.html", "wait", "window", "2", "eval",
                                 "typeof opener + typeof opener.document + typeof opener.mine", "window", "1", "eval",
                                 "typeof open('', 'far').document"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run, "2"), (std::vector<std::string> {"string \"objectundefinedundefined\""}));
    EXPECT_EQ(Evals(run, "1"), (std::vector<std::string> {"string \"undefined\""}));
}

// ---------------------------------------------------------------------------------------
// The document

TEST_F(WindowObjectsToolTest, CookiesGoBothWaysAndRefusedOnesAreNotStored)
{
    WritePage("k.html", "<p>cookies");
    // The companion file supplies header lines that the peer adds to the answer for k.html, so the
    // first cookie comes from the server and not from a script.
    WritePage("k.html.headers", "Set-Cookie: fromHeader=1; path=/\n");
    // The third eval tries three cookies that must be refused: one with a value of 5000
    // characters, one with a control character, and one for the domain .0.1, which is just the
    // tail of a numeric address. The list read afterwards must equal the one before. The doubled
    // backslash leaves the escape for the script to resolve. Loading b.html at the end shows which
    // cookies are sent back.
    const ToolRun run = Run({"open", "@P@/k.html", "wait", "eval", "document.cookie", "eval",
                             "document.cookie = 'fromScript=2; path=/'; document.cookie", "eval",
                             "var big = 'big='; for (var i = 0; i < 5000; i++) big += 'x'; document.cookie = big; "
                             "document.cookie = 'ctl=a\\x01b'; document.cookie = 'wide=1; domain=.0.1'; "
                             "document.cookie",
                             "open", "@P@/b.html", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"string \"fromHeader=1\"", "string \"fromHeader=1; fromScript=2\"",
                                         "string \"fromHeader=1; fromScript=2\""}));
    EXPECT_EQ(PeerLines(peer, "COOKIE /b.html"),
              (std::vector<std::string> {"COOKIE /b.html fromHeader=1; fromScript=2"}));
}

TEST_F(WindowObjectsToolTest, FilePagesHaveNoCookies)
{
    WritePage("local.html", "<p>local");
    // The assignment raises no error and the eval goes on to read the cookies, which stay empty
    // for a page loaded from a file address.
    const ToolRun run = Run({"open", "file://" + pages.filePath(QStringLiteral("local.html")).toStdString(), "wait",
                             "eval", "document.cookie = 'a=1'; document.cookie"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"\""}));
}

TEST_F(WindowObjectsToolTest, ReferrerIsTheLinkingPageAndEmptyAfterATypedAddress)
{
    // The two commands differ in what they pass on: open acts like an address typed by the user
    // and gives no referrer, while link leaves from the current page and names it. The port reads
    // as P in the results, since it changes from run to run.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "eval", "document.referrer", "link", "@P@/b.html", "wait",
                             "eval", "document.referrer + ' ' + document.URL + ' ' + document.domain"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"string \"\"",
                                         "string \"http://127.0.0.1:P/a.html http://127.0.0.1:P/b.html 127.0.0.1\""}));
}

class LastModifiedTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<const char*> {};

// The time is given in GMT and has to come out unchanged, so a conversion through local time would
// show up as a shifted hour in the zones other than UTC. b.html comes without the header and must
// answer undefined, not the time of the page before it.
TEST_P(LastModifiedTest, IsTheHeadersTimeInGmtUnderEveryZone)
{
    WritePage("m.html", "<p>dated");
    WritePage("m.html.headers", "Last-Modified: Tue, 15 Nov 1994 08:12:31 GMT\n");
    // Starting from the system environment keeps the variables the tool needs to run; a fresh
    // environment would hold TZ and nothing else.
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(GetParam()));
    const ToolRun run = Run({"open", "@P@/m.html", "wait", "eval", "document.lastModified", "open", "@P@/b.html",
                             "wait", "eval", "typeof document.lastModified"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"string \"Tue, 15 Nov 1994 08:12:31 GMT\"", "string \"undefined\""}));
}

INSTANTIATE_TEST_SUITE_P(Zones, LastModifiedTest, ::testing::Values("UTC", "CET-1", "EST5EDT"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names, so the hyphen in CET-1 has to be turned into something else.
                             return tirel::test::NameFromText(info.param);
                         });

TEST_F(WindowObjectsToolTest, WriteWhileParsingGoesIntoThePage)
{
    WritePage("w.html", "<p>a<script>document.write('<b id=w>written</b>', '<i id=v>', 'two</i>')</script><p>z");
    const ToolRun run = Run({"open", "@P@/w.html", "wait", "eval",
                             "Object.prototype.toString.call(document.getElementById('w')) + ' ' + "
                             "document.getElementsByTagName('i').length"});
    // B elements have the plain interface (whose toString answers "").
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"[object HTMLElement] 1\""}));
}

TEST_F(WindowObjectsToolTest, OpenReplaceWriteCloseMakesANewPageAndOpenLoadsAgain)
{
    WritePage("r.html", "<title>old</title><p id=old>old");
    // Called without arguments, document.open() loads the address again, so the title is still
    // "old". With 'replace' it starts an empty page that the writes fill and close() completes.
    // The last result joins the title "new" with true, because the element with the id old is
    // gone.
    const ToolRun run =
        Run({"open", "@P@/r.html", "wait", "eval", "document.open()", "wait", "eval", "document.title", "eval",
             "document.open('text/html', 'replace'); document.write('<title>new</title><p id=n>new'); "
             "document.close()",
             "wait", "eval", "document.title + (document.getElementById('old') == null)"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"undefined", "string \"old\"", "undefined", "string \"newtrue\""}));
    // open() loaded the page's address again (from the cache: the peer is asked once).
    EXPECT_EQ(Matching(run, "1 loading").size(), 2u);
}

TEST_F(WindowObjectsToolTest, TextWrittenFromATimerAfterLoadIsKept)
{
    WritePage("t.html",
              "<body onload=\"go()\"><p>t<script>function go() { setTimeout(function () { var s = ''; "
              "for (var i = 0; i < 2000; i++) "
              "s += '<p>row of written text ' + i; document.write(s); document.close() }, 10) }</script>");
    // The page itself holds one paragraph. A count of 2000 and not 2001 means that a write after
    // the load replaces the old page and that all the written rows were kept. The until command is
    // needed because the timer fires after wait may have returned.
    const ToolRun run = Run({"open", "@P@/t.html", "wait", "until", "document.getElementsByTagName('p').length == 2000",
                             "eval", "document.getElementsByTagName('p').length"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"number 2000"}));
}

// A suite of its own, so that its run of many seconds under the sanitizers has its own time
// budget in ctest.
class LargeWriteTest : public WindowObjectsToolTest {};

TEST_F(LargeWriteTest, AMegabyteWrittenFromATimerAfterLoadIsKeptWhole)
{
    // 40,000 paragraphs of 28 bytes: 1.1 MB in one write, then a marked last paragraph in a
    // second write of the same run (the run's first write used to end it with the old page).
    // The timer starts at onload, so the writes come after the page is complete.
    WritePage("m.html",
              "<body onload=\"go()\"><p>t<script>function go() { setTimeout(function () { "
              "document.write(new Array(40001).join('<p>row of written text, kept')); "
              "document.write('<p id=last>end'); document.close() }, 10) }</script>");
    // Joining 40001 empty array items puts the text between them 40000 times, and the second write
    // adds one paragraph, hence 40001 in all; the old paragraph is gone. Waiting for the element
    // with the id last covers both writes, since it comes from the second.
    const ToolRun run = Run({"open", "@P@/m.html", "wait", "until", "document.getElementById('last') != null", "eval",
                             "document.getElementsByTagName('p').length + ' ' + "
                             "document.getElementById('last').id"},
                            "240");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"40001 last\""}));
}

TEST_F(WindowObjectsToolTest, TextWrittenFromATimerWhileThePageStillLoadsIsKept)
{
    // About 40 KB served slowly (50 KB/s): the timer writes long before the page ends.
    std::string page = "<p id=first>t<script>setTimeout(function () { document.write('<p id=w>written') }, 10)"
                       "</script>";
    for (int i = 0; i < 900; ++i)
        page += "<p>filler paragraph " + std::to_string(i) + " of the slow page</p>";
    WritePage("slowpage.html", page + "<p id=end>end");
    // The slow part of the address makes the peer hold back the page, so the timer fires during
    // parsing. The three checks stand for the written text, the part of the page before it and the
    // part after it. A write at this stage joins the page, whereas after the load it would replace
    // it.
    const ToolRun run = Run({"open", "@P@/slow/slowpage.html", "wait", "eval",
                             "(document.getElementById('w') != null) + ' ' + (document.getElementById('first') != "
                             "null) + ' ' + (document.getElementById('end') != null)"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"true true true\""}));
}

TEST_F(WindowObjectsToolTest, WritingIntoAClosedWindowFailsAsAScriptErrorAndLeavesThisPageWhole)
{
    WritePage("opener.html", "<p id=mine>mine");
    WritePage("side.html", "<p>side");
    // The side window's document is kept by the script past the window's end, then written
    // to at once and from a timer.
    const ToolRun run = Run({"open",
                             "@P@/opener.html",
                             "wait",
                             "eval",
                             "var w = window.open('side.html', 'side'); 'opened'",
                             "wait",
                             "eval",
                             "var d = w.document; typeof d.write",
                             "window",
                             "2",
                             "close",
                             "window",
                             "1",
                             "eval",
                             "d.write('<p>late'); 'written'",
                             "eval",
                             "setTimeout(function () { document.title = 'timer'; d.write('<p>later') }, 10); 'set'",
                             "until",
                             "document.title == 'timer'",
                             "eval",
                             "document.getElementsByTagName('p').length + ' ' + document.getElementById('mine').id"});
    ASSERT_EQ(run.exitCode, 0);
    // The results are opened, the type of d.write, the late write, the setting of the timer, and
    // the final count, so indexes 1, 2 and 4 below need all five.
    ASSERT_EQ(Evals(run).size(), 5u);
    EXPECT_EQ(Evals(run)[1], "string \"function\"");
    // Tests that the result starts with the word error without pinning the message, which is
    // printed if the check fails.
    EXPECT_EQ(Evals(run)[2].rfind("error ", 0), 0u) << Evals(run)[2];
    EXPECT_EQ(Evals(run)[4], "string \"1 mine\"");
    EXPECT_EQ(Matching(run, "2 closed").size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Collections, over one page

struct CollectionCase {
    const char* name;
    const char* expression;
    const char* value;
};

class CollectionTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<CollectionCase> {
protected:
    // Names and ids are kept different on purpose, so that a case can tell by which of them a
    // member was found: form f1 has the id form1, link l1 has the id link1, and the DIV has an id
    // and no name. The first A has no HREF and the AREA has one, which separates links from
    // anchors.
    void SetUp() override
    {
        WindowObjectsToolTest::SetUp();
        WritePage("col.html",
                  "<title>C</title><body>"
                  "<form name=f1 id=form1><input name=q></form>"
                  "<form name=f2><select name=s><option id=o1>one</select></form>"
                  "<img name=i1 src=x.png><img id=i2 src=y.png>"
                  "<a name=top1>anchor</a><a href=b.html name=l1 id=link1>link</a><a href=c.html>second</a>"
                  "<map name=m><area href=a.html></map>"
                  "<applet code=x name=ap></applet><object name=ob></object>"
                  "<div id=d1>div</div><iframe name=if1 src=b.html></iframe>"
                  "</body>");
    }
};

TEST_P(CollectionTest, AnswersAsItsKindAndNameRulesSay)
{
    // The start of the case name chooses the identity: names beginning with All run with ID 3,
    // under which document.all exists, and the others with ID 2. A new case about document.all
    // therefore has to be named accordingly. NoAllWithoutIdentity3 does not begin with All and so
    // runs with 2.
    const ToolRun run = Run(
        {"--set",
         "User Agent|Spoof UserAgent ID=" + std::string(std::string(GetParam().name).rfind("All", 0) == 0 ? "3" : "2"),
         "open", "@P@/col.html", "wait", "eval", GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().value}));
}

// The counts follow from the page in SetUp. Links are the two A elements with an HREF and the
// AREA, so 3; TagsByName adds 2 IMG and 3 A elements, so 5. Members that do not exist, whether by
// negative, huge or unknown index, read as undefined. The DIV d1 is reached by its id through
// document.forms, but from document and window only under ID 3 is window.d1 found.
const CollectionCase kCollectionCases[] = {
    {"FormsCount", "document.forms.length", "number 2"},
    {"FormsIndex", "document.forms[1] == document.forms.f2", "boolean true"},
    {"FormsByName", "document.forms.f1 == document.forms[0]", "boolean true"},
    {"FormsById", "document.forms['form1'] == document.forms[0]", "boolean true"},
    {"FormsIdOfAnyType", "Object.prototype.toString.call(document.forms.d1)", "string \"[object HTMLDIVElement]\""},
    {"ImagesCount", "document.images.length", "number 2"},
    {"ImagesCalledByName", "document.images('i1') == document.images[0]", "boolean true"},
    {"ImagesItem", "document.images.item(1) == document.images[1]", "boolean true"},
    {"ImagesNamedItem", "document.images.namedItem('i2') == document.images[1]", "boolean true"},
    {"LinksCount", "document.links.length", "number 3"},
    {"LinksByName", "document.links.l1 == document.links[0]", "boolean true"},
    // Anchors are the A elements with a NAME.
    {"AnchorsCount", "document.anchors.length", "number 2"},
    {"AnchorsByNameOnly", "typeof document.anchors.link1 + typeof document.anchors.top1", "string \"undefinedobject\""},
    // The parser makes an APPLET an OBJECT: one member, found by the OBJECT's name.
    {"AppletsCount", "document.applets.length + ' ' + (document.applets[0] == document.applets.ob)",
     "string \"1 true\""},
    {"IndexPastTheEnd", "typeof document.forms[2]", "string \"undefined\""},
    {"IndexNegative", "typeof document.forms[-1] + typeof document.forms.item(-1)", "string \"undefinedundefined\""},
    {"IndexHuge", "typeof document.images[4294967294] + typeof document.images.item(1e300)",
     "string \"undefinedundefined\""},
    {"NamedElementsOfTheDocument",
     "(document.f1 == document.forms[0]) + typeof document.i1 + typeof document.if1 + "
     "typeof document.d1",
     "string \"trueobjectobjectundefined\""},
    {"NamedElementsOfTheWindow", "(f2 == document.forms[1]) + typeof window.d1", "string \"trueundefined\""},
    {"TagsByName", "document.getElementsByTagName('IMG').length + document.getElementsByTagName('a').length",
     "number 5"},
    {"TagsUnknown", "document.getElementsByTagName('nosuch').length", "number 0"},
    {"TagsItem", "document.getElementsByTagName('form').item(1) == document.forms[1]", "boolean true"},
    {"TagsNamed", "document.getElementsByTagName('a').l1 == document.links[0]", "boolean true"},
    {"ById",
     "Object.prototype.toString.call(document.getElementById('d1')) + ' ' + typeof document.getElementById('none')",
     "string \"[object HTMLDIVElement] undefined\""},
    {"ByName", "Object.prototype.toString.call(document.getElementByName('q'))",
     "string \"[object HTMLInputElement]\""},
    {"NoAllWithoutIdentity3", "typeof document.all", "string \"undefined\""},
    {"AllCount", "document.all.length > 15", "boolean true"},
    {"AllByNameOrId",
     "(document.all.f1 == document.forms[0]) + ' ' + (document.all.d1 == document.getElementById('d1'))",
     "string \"true true\""},
    {"AllTags", "document.all.tags('option').length", "number 1"},
    {"AllWindowId", "window.d1 == document.getElementById('d1')", "boolean true"},
    {"BodyAndTitle", "Object.prototype.toString.call(document.body) + ' ' + document.title",
     "string \"[object HTMLBodyElement] C\""},
    {"TitleWritesShadow", "document.title = 'T2'; document.title", "string \"T2\""},
    {"ImageObject",
     "var i = new Image(); Object.prototype.toString.call(i) + ' ' + (Image.prototype == Image.prototype) + "
     "typeof Image(1, 2)",
     "string \"[object HTMLImageElement] trueobject\""},
    {"EventConstants", "Event.MOUSEMOVE + ',' + Event.MOUSEUP + ',' + typeof Event.CLICK", "string \"0,1,undefined\""},
    {"WindowNotAnswered", "typeof closed + typeof menubar", "string \"undefinedundefined\""},
    {"WindowStatus", "status = 'st'; defaultStatus = 'df'; status + defaultStatus", "string \"stdf\""},
    {"ScrollAndMove",
     "scrollTo(0, 0); moveBy(0, 0); moveTo(1, 2); resizeTo(3, 4); focus(); blur(); "
     "pageXOffset + pageYOffset",
     "number 0"},
    {"SubObjects",
     "typeof history + typeof navigator + typeof screen + typeof tirel + typeof location + "
     "typeof document",
     "string \"objectobjectobjectobjectobjectobject\""},
};

INSTANTIATE_TEST_SUITE_P(Collections, CollectionTest, ::testing::ValuesIn(kCollectionCases), tirel::test::NameField());

}  // namespace
