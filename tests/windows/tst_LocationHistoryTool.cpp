// tests/windows/tst_LocationHistoryTool.cpp
// tirel-window against page peers: the location's parts and navigation, the history's moves, the navigator, screen, plug-in and MIME-type objects.
#include "tests/windows/TwoOriginsToolFixture.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowObjectsToolTest;

// Every part of the location in one line, the port after a colon so that it reads ":P".
constexpr const char* kAllParts =
    "[location.protocol, location.host, location.hostname, ':' + location.port, location.pathname, "
    "location.search, location.hash, location.href].join(' ')";

// ---------------------------------------------------------------------------------------
// Location parts

struct PartsCase {
    const char* name;
    const char* address;  // after the peer's base address
    const char* parts;    // kAllParts of the page shown there
};

// TEST_P needs a fixture that carries a parameter and a suite name of its own, so the tests
// without a case table use WindowObjectsToolTest directly.
class LocationPartsTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(LocationPartsTest, ReadsEachPartOfThePagesAddress)
{
    WritePage("page.html", "<title>page</title><p>page");
    // All parts come back from one eval as one string joined by spaces, so an empty part shows up
    // as two spaces in a row. The spacing in the expected texts therefore matters.
    const ToolRun run = Run({"open", std::string("@P@") + GetParam().address, "wait", "eval", kAllParts});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {std::string("string \"") + GetParam().parts + "\""}));
}

// The search runs to the end of the address and takes the fragment with it: "?a=b#top" gives the
// search "?a=b#top" and the hash "#top". With neither part, three spaces stand between the path
// and the full address, as two empty strings lie between them.
const PartsCase kPartsCases[] = {
    {"QueryAndFragment", "/x/page.html?a=b#top",
     "http: 127.0.0.1:P 127.0.0.1 :P /x/page.html ?a=b#top #top http://127.0.0.1:P/x/page.html?a=b#top"},
    {"QueryOnly", "/page.html?q", "http: 127.0.0.1:P 127.0.0.1 :P /page.html ?q  http://127.0.0.1:P/page.html?q"},
    {"FragmentOnly", "/page.html#f", "http: 127.0.0.1:P 127.0.0.1 :P /page.html  #f http://127.0.0.1:P/page.html#f"},
    {"Neither", "/page.html", "http: 127.0.0.1:P 127.0.0.1 :P /page.html   http://127.0.0.1:P/page.html"},
    // The search runs from the first "?", even inside the fragment.
    {"MarkInFragment", "/page.html#a?b",
     "http: 127.0.0.1:P 127.0.0.1 :P /page.html ?b #a?b http://127.0.0.1:P/page.html#a?b"},
};

INSTANTIATE_TEST_SUITE_P(Addresses, LocationPartsTest, ::testing::ValuesIn(kPartsCases), tirel::test::NameField());

TEST_F(WindowObjectsToolTest, AFilePageHasNeitherHostNorPort)
{
    WritePage("page.html", "<title>page</title><p>page");
    const std::string file = pages.filePath("page.html").toStdString();
    const ToolRun run = Run({"open", "file://" + file, "wait", "eval", kAllParts});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> evals = Evals(run);
    // Must stop the test, since evals[0] is used from here on.
    ASSERT_EQ(evals.size(), 1u);
    // The directory differs from run to run, so each occurrence of the path becomes "/F", both in
    // the pathname and in the full address. The loop ends because the replacement does not contain
    // the path again.
    for (size_t at; (at = evals[0].find(file)) != std::string::npos;)
        evals[0].replace(at, file.size(), "/F");
    // A file address names the local host.
    EXPECT_EQ(evals[0], "string \"file: localhost localhost : /F   file://localhost/F\"");
}

// ---------------------------------------------------------------------------------------
// Navigation through the location and the history entries it makes

struct NavigationCase {
    const char* name;
    std::vector<std::string> commands;  // after opening a.html and waiting
    // One result for each eval among the commands, in their order. An assignment gives the
    // assigned value, a call such as reload() gives undefined.
    std::vector<std::string> evals;
    // An empty text leaves the history unchecked.
    const char* history;  // the history line at the end
    // Includes the first load of a.html, so 1 means that the commands caused no request at all.
    int requests;         // requests the peer saw in all
};

class LocationNavigationTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(LocationNavigationTest, LoadsAndKeepsTheHistoryEntries)
{
    std::vector<std::string> arguments {"open", "@P@/a.html", "wait"};
    arguments.insert(arguments.end(), GetParam().commands.begin(), GetParam().commands.end());
    // Added last, so the history line shows the state after the case's final wait.
    arguments.push_back("history");
    const ToolRun run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), GetParam().evals);
    // Tests the first character, which is the closing null for an empty text. The two megabyte
    // cases use this, since their history line would have to hold the whole address.
    if (*GetParam().history) {
        EXPECT_EQ(Matching(run, "1 history"), (std::vector<std::string> {GetParam().history}));
    }
    EXPECT_EQ(static_cast<int>(PeerLines(peer, "REQUEST ").size()), GetParam().requests);
}

// Opening an address through href or window.location adds entry 2, while replace() and reload()
// stay at entry 1. A hash change adds an entry without a request. The number 5 becomes text and
// resolves against /a.html to /5. Doubling "x" until it has 1048576 characters and adding the "#"
// gives the hash length 1048577.
const NavigationCase kNavigationCases[] = {
    {"HrefAddsAnEntry",
     {"eval", "location.href = 'b.html'", "wait", "eval", "document.title"},
     {"string \"b.html\"", "string \"B\""},
     "1 history current=2 min=1 max=2 url=http://127.0.0.1:P/b.html",
     2},
    {"WindowLocationAddsAnEntry",
     {"eval", "window.location = 'c.html'", "wait", "eval", "location.href"},
     {"string \"c.html\"", "string \"http://127.0.0.1:P/c.html\""},
     "1 history current=2 min=1 max=2 url=http://127.0.0.1:P/c.html",
     2},
    {"ReplaceTakesTheEntrysPlace",
     {"eval", "location.replace('b.html')", "wait", "eval", "document.title"},
     {"undefined", "string \"B\""},
     "1 history current=1 min=1 max=1 url=http://127.0.0.1:P/b.html",
     2},
    {"HashOpensTheSamePageAtTheFragment",
     {"eval", "location.hash = 'top'", "wait", "eval", "location.href + ' ' + location.hash"},
     {"string \"top\"", "string \"http://127.0.0.1:P/a.html#top #top\""},
     "1 history current=2 min=1 max=2 url=http://127.0.0.1:P/a.html#top",
     1},
    {"ReloadLoadsAgainInPlace",
     {"eval", "location.reload()", "wait", "eval", "document.title"},
     {"undefined", "string \"A\""},
     "1 history current=1 min=1 max=1 url=http://127.0.0.1:P/a.html",
     2},
    {"NonTextHrefIsMadeText",
     {"eval", "location.href = 5", "wait", "eval", "location.pathname"},
     {"number 5", "string \"/5\""},
     "1 history current=2 min=1 max=2 url=http://127.0.0.1:P/5",
     2},
    {"OtherNamesAreStoredAndLoadNothing",
     {"eval", "location.pathname = '/c.html'; location.search = '?x'; location.pathname", "wait"},
     {"string \"/c.html\""},
     "1 history current=1 min=1 max=1 url=http://127.0.0.1:P/a.html",
     1},
    // The megabyte rides in the fragment: the peer logs each request line whole, and a line of
    // a megabyte would fill its output pipe while the tool runs.
    {"AMegabyteHrefLoadsNothingWrong",
     {"eval", "var h = 'x'; while (h.length < 1048576) h += h; location.href = 'b.html#' + h; 1", "wait", "eval",
      "document.title + ' ' + location.hash.length"},
     {"number 1", "string \"B 1048577\""},
     "",
     2},
    {"AMegabyteHashLoadsThePageOnce",
     {"eval", "var h = 'x'; while (h.length < 1048576) h += h; location.hash = h; 1", "wait", "eval",
      "location.hash.length"},
     {"number 1", "number 1048577"},
     "",
     1},
};

INSTANTIATE_TEST_SUITE_P(Location, LocationNavigationTest, ::testing::ValuesIn(kNavigationCases),
                         tirel::test::NameField());

TEST_F(WindowObjectsToolTest, ARequestNeverCarriesTheControlCharactersOfAnHref)
{
    // The backslashes are doubled for C++, so the script itself sees \r\n and builds an href with
    // a real carriage return and line feed in it.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "eval", "location.href = 'b.html\\r\\nX-Evil: 1'; 1", "wait",
                             "eval", "document.title"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> requests = PeerLines(peer, "REQUEST ");
    // Exactly two requests: the page and the href. The test stops here otherwise, because both are
    // indexed below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "REQUEST /a.html");
    // The carriage return, line feed and space arrive as %0D, %0A and %20, so everything after
    // b.html stays inside the path of one request line.
    EXPECT_EQ(requests[1], "REQUEST /b.html%0D%0AX-Evil:%201");
    // X-Evil does occur within the second request line, so this looks for a line that starts with
    // it, as a header split off from the request would.
    EXPECT_TRUE(PeerLines(peer, "X-Evil").empty());
}

// ---------------------------------------------------------------------------------------
// History moves

struct HistoryCase {
    const char* name;
    const char* script;
    const char* history;  // the history line after it
    // Three of these are the loads of a.html, b.html and c.html before the script runs. Only a
    // number above 3 means that the move itself asked the peer.
    int requests;         // requests the peer saw in all
};

class HistoryMoveTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryMoveTest, MovesThroughTheWindowsEntries)
{
    // The three opens leave the window at current=3 of entries 1 to 3, the starting point for each
    // script in the table.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "open", "@P@/b.html", "wait", "open", "@P@/c.html", "wait",
                             "eval", GetParam().script, "wait", "history"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 history"), (std::vector<std::string> {GetParam().history}));
    EXPECT_EQ(static_cast<int>(PeerLines(peer, "REQUEST ").size()), GetParam().requests);
}

// Moves count from entry 3. go(-1.9) is cut to -1 and lands on 2, where rounding would give 1.
// go(-1e300) stops at the first entry, and forward() at the last one stays put. Text is not
// converted, so even '-1' moves nothing. go() loads the current page again, hence the fourth
// request, while the real moves need none. back() called as a method of another object has no
// effect.
const HistoryCase kHistoryCases[] = {
    {"Back", "history.back()", "1 history current=2 min=1 max=3 url=http://127.0.0.1:P/b.html", 3},
    {"GoMinusTwo", "history.go(-2)", "1 history current=1 min=1 max=3 url=http://127.0.0.1:P/a.html", 3},
    {"GoMinusOnePointNine", "history.go(-1.9)", "1 history current=2 min=1 max=3 url=http://127.0.0.1:P/b.html", 3},
    {"ForwardAtTheEnd", "history.forward()", "1 history current=3 min=1 max=3 url=http://127.0.0.1:P/c.html", 3},
    {"GoWithoutArgumentReloads", "history.go()", "1 history current=3 min=1 max=3 url=http://127.0.0.1:P/c.html", 4},
    {"GoWithTextDoesNothing", "history.go('x'); history.go('-1')",
     "1 history current=3 min=1 max=3 url=http://127.0.0.1:P/c.html", 3},
    {"GoOfAHugeNumberClamps", "history.go(-1e300)", "1 history current=1 min=1 max=3 url=http://127.0.0.1:P/a.html", 3},
    {"BorrowedMethodDoesNothing", "var o = {b: history.back}; o.b()",
     "1 history current=3 min=1 max=3 url=http://127.0.0.1:P/c.html", 3},
};

INSTANTIATE_TEST_SUITE_P(History, HistoryMoveTest, ::testing::ValuesIn(kHistoryCases), tirel::test::NameField());

TEST_F(WindowObjectsToolTest, HistoryAnswersCurrentOnly)
{
    // The three typeof results are joined without a space, so "undefined" three times over means
    // that length, next and previous are all missing. Assigning length then simply stores a 4 that
    // reads back. The window has a single entry, so back() and forward() have nowhere to go.
    const ToolRun run =
        Run({"open", "@P@/a.html#f", "wait", "eval", "history.current", "eval",
             "typeof history.length + typeof history.next + typeof history.previous", "eval",
             "history.length = 4; history.length", "eval", "history.back(); history.forward(); 0", "wait", "history"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"string \"http://127.0.0.1:P/a.html#f\"",
                                         "string \"undefinedundefinedundefined\"", "number 4", "number 0"}));
}

// ---------------------------------------------------------------------------------------
// Another origin

TEST_F(WindowObjectsToolTest, AnotherOriginsLocationCanOnlyBeSet)
{
    // The same host with another port counts as another origin. The script keeps the new window in
    // w, through which the later evals reach across.
    WritePage("opener.html",
              "<title>O</title><script>var w = open('" + std::string("http://127.0.0.1:") + otherPort +
                  "/b.html', 'other')</script>");
    const ToolRun run = RunBoth({"open", "@P@/opener.html", "wait", "eval",
                                 "[w.location.href, w.location.hash, w.location.host, '' + w.history, "
                                 "'' + w.navigator].join(',')",
                                 "eval", "w.location.toString()", "eval", "w.location.href = 'javascript:alert(1)'",
                                 "wait", "eval", "w.location.replace('c.html'); 1", "wait", "window", "2", "eval",
                                 "document.title + ' ' + location.href", "history"});
    ASSERT_EQ(run.exitCode, 0);
    // Joining turns an undefined element into nothing, so the three location parts leave only
    // their commas. The history and navigator are made text first and therefore show as
    // "undefined". Setting href still gives back the assigned value, even though the script
    // address has no effect.
    EXPECT_EQ(Evals(run, "1"),
              (std::vector<std::string> {"string \",,,undefined,undefined\"", "undefined",
                                         "string \"javascript:alert(1)\"", "number 1"}));
    // The relative address is resolved against the other page; the replaced entry is gone.
    EXPECT_EQ(Evals(run, "2"), (std::vector<std::string> {"string \"C http://127.0.0.1:Q/c.html\""}));
    // One entry only: neither the script address nor the replace() added any to the second window.
    EXPECT_EQ(Matching(run, "2 history"),
              (std::vector<std::string> {"2 history current=1 min=1 max=1 url=http://127.0.0.1:Q/c.html"}));
    // Both windows are checked, because the script in the address could have run in the page that
    // set it or in the page it was set on.
    EXPECT_TRUE(Matching(run, "1 alert").empty());
    EXPECT_TRUE(Matching(run, "2 alert").empty());
}

// ---------------------------------------------------------------------------------------
// Navigator, screen, MIME types and plug-ins

struct NavigatorCase {
    const char* name;
    // Each becomes one --set argument pair. The number of them also selects the expected result in
    // the test below.
    std::vector<std::string> settings;
    const char* appName;
};

class NavigatorIdentityTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<NavigatorCase> {};

TEST_P(NavigatorIdentityTest, NamesFollowTheUserAgentIdentity)
{
    std::vector<std::string> arguments;
    // The pairs go in front of "open", so the identity is in place before the page's scripts can
    // read the navigator.
    for (const std::string& setting : GetParam().settings)
        arguments.insert(arguments.end(), {"--set", setting});
    // appVersion must be the piece of userAgent from behind the first "/" up to and including the
    // first ")". From a text like "A/1.0 (B) C" that is "1.0 (B)".
    arguments.insert(
        arguments.end(),
        {"open", "@P@/a.html", "wait", "eval", "navigator.appName", "eval",
         "var u = navigator.userAgent; navigator.appVersion == u.substring(u.indexOf('/') + 1, u.indexOf(')') + 1)",
         "eval", "navigator.userAgent == window.navigator.userAgent && navigator.userAgent.length > 0", "eval",
         "[navigator.appCodeName, navigator.platform, navigator.language, navigator.javaEnabled(), "
         "navigator.taintEnabled(), typeof navigator.other].join(' ')"});
    const ToolRun run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0);
    // More than one setting is taken to mean the OwnNamed row, with its code name Moz2 and Java
    // switched off. A new row with two or more settings would be held to that same result, so the
    // condition has to change along with the table.
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {
                  std::string("string \"") + GetParam().appName + "\"", "boolean true", "boolean true",
                  GetParam().settings.size() > 1 ? "string \"Moz2 Linux en false false undefined\""
                                                 : "string \"Mozilla Linux en true false undefined\""}));
}

// Without a setting the name is the same as for ID 2. In the last row the AppName setting takes
// the place of "Tirel", the name that ID 1 gives by itself.
const NavigatorCase kNavigatorCases[] = {
    {"Default", {}, "Netscape"},
    {"Own", {"User Agent|Spoof UserAgent ID=1"}, "Tirel"},
    {"Second", {"User Agent|Spoof UserAgent ID=2"}, "Netscape"},
    {"Third", {"User Agent|Spoof UserAgent ID=3"}, "Microsoft Internet Explorer"},
    {"OwnNamed",
     {"User Agent|Spoof UserAgent ID=1", "Special|JavaScript Tirel AppName=Mine", "Special|JavaScript AppCodeName=Moz2",
      "Java|Enabled=0"},
     "Mine"},
};

INSTANTIATE_TEST_SUITE_P(Identities, NavigatorIdentityTest, ::testing::ValuesIn(kNavigatorCases),
                         tirel::test::NameField());

TEST_F(WindowObjectsToolTest, MimeTypesAnswerByTypeAndIndexAndPluginsByName)
{
    // An entry found by its type must be the same object as the one found by index. Misses differ
    // by the kind of key: an unknown type gives null, an index past the end gives undefined. The
    // plug-in list is empty here, so its first element is undefined and the MIME type's
    // enabledPlugin is null.
    const ToolRun run =
        Run({"open",
             "@P@/a.html",
             "wait",
             "eval",
             "navigator.mimeTypes.length > 0",
             "eval",
             "var m = navigator.mimeTypes; var t = m[0].type; m[t] == m[0] && m[t].type == t",
             "eval",
             "navigator.mimeTypes['no/such-type']",
             "eval",
             "typeof navigator.mimeTypes[100000]",
             "eval",
             "navigator.mimeTypes[0].enabledPlugin",
             "eval",
             "typeof navigator.mimeTypes[0].suffixes",
             "eval",
             "typeof navigator.plugins['no such plug-in']",
             "eval",
             "navigator.plugins.length",
             "eval",
             "typeof navigator.plugins[0]",
             "eval",
             "navigator.plugins == window.navigator.plugins && navigator.mimeTypes == navigator.mimeTypes",
             "eval",
             "navigator.mimeTypes + ' ' + navigator.plugins"});
    ASSERT_EQ(run.exitCode, 0);
    // The results stand in the order of the evals above. Where typeof is used the answer is a
    // string such as "undefined", not the value undefined itself.
    EXPECT_EQ(
        Evals(run),
        (std::vector<std::string> {"boolean true", "boolean true", "null", "string \"undefined\"", "null",
                                   "string \"string\"", "string \"undefined\"", "number 0", "string \"undefined\"",
                                   "boolean true", "string \"[object MimeTypeArray] [object PluginArray]\""}));
}

// The offscreen platform has one screen of 800 x 800 pixels.
TEST_F(WindowObjectsToolTest, ScreenGivesThePrimaryScreensNumbers)
{
    // Only the size is compared with fixed numbers. The available area and the colour depth are
    // checked by how they relate to other values, so the test does not depend on the platform's
    // exact figures.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "eval",
                             "[screen.width, screen.height, screen.availWidth <= screen.width, "
                             "screen.availHeight <= screen.height, screen.colorDepth == screen.pixelDepth, "
                             "screen.colorDepth > 0, typeof screen.other].join(' ')",
                             "eval", "screen.width = 3; screen.width"});
    ASSERT_EQ(run.exitCode, 0);
    // Both results are indexed below, so a missing one has to end the test here.
    ASSERT_EQ(Evals(run).size(), 2u);
    EXPECT_EQ(Evals(run)[0], "string \"800 800 true true true true undefined\"");
    // An assignment from a script is kept and read back instead of the real width, as with
    // history.length.
    EXPECT_EQ(Evals(run)[1], "number 3");
}

}  // namespace
