// tests/windows/tst_ScriptsTool.cpp
// tirel-window against a page peer: script evaluation, the event table, bubbling, onload, timers, error boxes and scripting off.
#include "tests/windows/WindowsToolFixture.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

// Runs the tool with a list of commands, then reads its answers from the printed lines. Lines
// begin with the number of a window, so the helpers for values look at window 1; the test with two
// windows picks the lines of window 2 itself.
class ScriptsToolTest : public WindowsToolTest {
protected:
    // The value of the first "1 eval" line after the one with the number (0: the first).
    static std::string Eval(const ToolRun& run, size_t index)
    {
        const std::vector<std::string> lines = Matching(run, "1 eval ");
        // The prefix "1 eval " is 7 characters long, so what is left is the value alone. An index
        // past the last line gives a text that no test expects, instead of reading outside the
        // vector.
        return index < lines.size() ? lines[index].substr(7) : std::string("<missing>");
    }
    static std::vector<double> Numbers(const std::string& value)
    {
        // "string "1,2,3"".
        std::vector<double> out;
        const size_t open = value.find('"');
        // Takes what stands between the first and the last quote, so the value "string "12,34""
        // gives 12 and 34. Empty items are skipped because stod throws on them; an empty list
        // therefore gives no numbers.
        std::stringstream list(value.substr(open + 1, value.rfind('"') - open - 1));
        for (std::string item; std::getline(list, item, ',');)
            if (!item.empty())
                out.push_back(std::stod(item));
        return out;
    }
};

// The click is fired at the B, which has no handler, and bubbles to the P. The answer 2 is what
// these tests expect after a handler returned false, and n at 1 shows that it ran exactly once.
TEST_F(ScriptsToolTest, AHandlerThatAnswersFalseCancelsTheClickOfTheIssuesExample)
{
    WritePage("n.html", "<script>var n = 0</script><p onclick=\"n += 1; return false\"><b id=b>x</b></p>");
    const ToolRun run = Run({"open", "@P@/n.html", "wait", "fire", "click", "b", "eval", "n"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 fired"), (std::vector<std::string> {"1 fired click b 2"}));
    EXPECT_EQ(Matching(run, "1 eval"), (std::vector<std::string> {"1 eval number 1"}));
}

// An expression and the whole text the tool prints for its value: the kind first, then the value
// where the kind has one.
struct ValueCase {
    const char* expression;
    const char* line;
};

class ScriptsToolValueTest : public ScriptsToolTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ScriptsToolValueTest, EvalPrintsTheKindAndTextOfTheValue)
{
    WritePage("v.html", "<p>values");
    const ToolRun run = Run({"open", "@P@/v.html", "wait", "eval", GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), GetParam().line);
}

// The number rows sit at the borders of JavaScript's number formatting: 0.000001 is still written
// out while 1e-7 takes an exponent, and -1e21 is large enough to need one. Quotes inside a string
// or an error message are printed with a backslash before them.
const ValueCase kValueCases[] = {
    {"undefined", "undefined"},
    {"null", "null"},
    {"1 < 2", "boolean true"},
    {"1 > 2", "boolean false"},
    {"1/3", "number 0.3333333333333333"},
    {"-1e21", "number -1e+21"},
    {"0.000001", "number 0.000001"},
    {"1e-7", "number 1e-7"},
    {"12345", "number 12345"},
    {"'a\"b'", "string \"a\\\"b\""},
    {"document", "object HTMLDocument"},
    {"[1]", "object Array"},
    {"noSuchName", "error \"no such variable \\\"noSuchName\\\"\""},
    {"1 +", "error \"parse error\""},
};

INSTANTIATE_TEST_SUITE_P(Values, ScriptsToolValueTest, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                             // Test names may hold only letters, digits and underscores, which
                             // expressions such as "1 < 2" do not keep to, so the name is made
                             // from the text.
                             return tirel::test::LimitName(tirel::test::NameFromText(info.param.expression));
                         });

// One row of the event table through its handler attribute: the inner handler answers
// false; the outer one runs when the event bubbles and was not cancelled.
struct RowCase {
    const char* type;
    bool bubbles;
    // Whether a false answer stops the event on its way outward; it makes a difference only where
    // bubbles is true.
    bool cancelable;
};

class ScriptsToolRowTest : public ScriptsToolTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ScriptsToolRowTest, AFalseAnswerStopsBubblingOnlyForCancelableRows)
{
    const std::string type = GetParam().type;
    // For click this makes a DIV with onclick "outer = 1" around a P with onclick "inner = 1;
    // return false", so the two variables tell which handlers ran.
    WritePage("row.html",
              "<script>var outer = 0, inner = 0</script><div on" + type + "=\"outer = 1\"><p id=p on" + type +
                  "=\"inner = 1; return false\">x</p></div>");
    const ToolRun run = Run({"open", "@P@/row.html", "wait", "fire", type, "p", "eval", "inner", "eval", "outer"});
    ASSERT_EQ(run.exitCode, 0);
    // The answer is the last handler's: the outer one's value (3) when it ran.
    const bool outerRuns = GetParam().bubbles && !GetParam().cancelable;
    // For click the inner false ends the event: answer 2, outer stays 0. For mousemove it is
    // ignored and the outer handler runs: answer 3, outer 1. For load nothing bubbles, so the
    // answer is 2 again.
    EXPECT_EQ(Matching(run, "1 fired"),
              (std::vector<std::string> {"1 fired " + type + " p " + (outerRuns ? "3" : "2")}));
    EXPECT_EQ(Eval(run, 0), "number 1");
    EXPECT_EQ(Eval(run, 1), outerRuns ? "number 1" : "number 0");
}

// Three rows, mousemove, error and change, bubble and cannot be cancelled, so these are the ones
// where the outer handler is expected to run.
const RowCase kRowCases[] = {
    {"click", true, true},      {"mousedown", true, true}, {"mouseup", true, true},  {"mouseover", true, true},
    {"mousemove", true, false}, {"mouseout", true, true},  {"keypress", true, true}, {"keydown", true, true},
    {"keyup", true, true},      {"load", false, false},    {"error", true, false},   {"change", true, false},
    {"submit", true, true},     {"focus", false, false},   {"blur", false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ScriptsToolRowTest, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.type); });

TEST_F(ScriptsToolTest, AnInnerElementWithoutHandlerIsTheTargetOfItsParentsHandler)
{
    // The handler stands on the DIV and the click goes to the SPAN, so currentTarget equals this
    // but target does not. The members are joined into one string to be read with a single eval.
    WritePage("bubble.html",
              "<div onclick=\"seen = [event.type, event.currentTarget == this, event.target == this, "
              "event.clientX, event.screenY, event.shiftKey, event.button, typeof event.metaKey, "
              "typeof event.srcElement].join()\"><span id=s>x</span></div>");
    // The 7 and 9 after the id are the point of the event and come back as clientX and screenY.
    const ToolRun run = Run({"open", "@P@/bubble.html", "wait", "fire", "click", "s", "7", "9", "eval", "seen"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 fired"), (std::vector<std::string> {"1 fired click s 3"}));
    EXPECT_EQ(Eval(run, 0), "string \"click,true,false,7,9,false,0,undefined,undefined\"");
}

TEST_F(ScriptsToolTest, ClassNamesFollowTheElementType)
{
    // One handler on the DIV serves all seven elements: each click bubbles up to it and adds the
    // class name of its target to the list, so the order of the names is the order of the clicks.
    WritePage(
        "classes.html",
        "<div onclick=\"names.push(Object.prototype.toString.call(event.target))\"><script>var names = []</script>"
        "<span id=a>a</span><fieldset id=b>b</fieldset><p id=c>c</p><h3 id=d>d</h3>"
        "<table><tr><td id=e>e</td></tr></table><font id=f>f</font><em id=g>g</em></div>");
    const ToolRun run = Run({"open",  "@P@/classes.html",
                             "wait",  "fire",
                             "click", "a",
                             "fire",  "click",
                             "b",     "fire",
                             "click", "c",
                             "fire",  "click",
                             "d",     "fire",
                             "click", "e",
                             "fire",  "click",
                             "f",     "fire",
                             "click", "g",
                             "eval",  "names.join(' ')"});
    ASSERT_EQ(run.exitCode, 0);
    // SPAN and EM have no class of their own and answer with the general HTMLElement.
    EXPECT_EQ(Eval(run, 0),
              "string \"[object HTMLElement] [object HTMLFieldSetElement] [object "
              "HTMLParagraphElement] [object HTMLHeadingElement] [object HTMLTableCellElement] "
              "[object HTMLFontElement] [object HTMLElement]\"");
}

TEST_F(ScriptsToolTest, BodyOnloadRunsAsAWindowHandlerWithoutAnEventObject)
{
    // The handler is written before the script that declares loads, yet it counts from 0 to 1,
    // because onload runs after the script has. The tests read loads after the wait, so a second
    // run would show as 2.
    WritePage("load.html", "<body onload=\"loads += 1; kind = typeof event\"><script>var loads = 0</script><p>x");
    const ToolRun run =
        Run({"open", "@P@/load.html", "wait", "eval", "loads", "eval", "kind", "eval", "typeof onload"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "number 1");
    EXPECT_EQ(Eval(run, 1), "string \"undefined\"");
    EXPECT_EQ(Eval(run, 2), "string \"function\"");
}

TEST_F(ScriptsToolTest, TimerIdsCountFromZeroAndTimeoutsOfOneDueTimeKeepTheirOrder)
{
    // Two of the timeouts take text and one a function, and the first three share the delay of 30,
    // so only the order of the calls can decide which runs first. The third is cleared before it
    // is due.
    WritePage("timers.html",
              "<script>var order = [];"
              "var ids = [setTimeout(\"order.push('a')\", 30), setTimeout(function () { order.push('b') }, 30),"
              " setTimeout(\"order.push('c')\", 30), setTimeout('1', 10000)];"
              "clearTimeout(ids[3] + 0.5); clearTimeout(ids[2]);</script><p>x");
    // Once two entries are there, the pause gives a third one time to appear, so a timeout that
    // was not really cleared would show up as "a,b,c".
    const ToolRun run = Run({"open", "@P@/timers.html", "wait", "eval", "ids.join()", "until", "order.length == 2",
                             "pause", "100", "eval", "order.join()"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "string \"0,1,2,3\"");
    EXPECT_EQ(Eval(run, 1), "string \"a,b\"");
}

TEST_F(ScriptsToolTest, ANegativeDelayWaitsASecondAndZeroRunsAtOnce)
{
    WritePage("negative.html",
              "<script>var late = 0, soon = 0; setTimeout('late = 1', -5); "
              "setTimeout('soon = 1', 0)</script><p>x");
    // The look at 400 separates the two delays: the zero one has run by then, the negative one has
    // not. The until that follows shows that the negative one is late and not dropped.
    const ToolRun run =
        Run({"open", "@P@/negative.html", "pause", "400", "eval", "soon", "eval", "late", "until", "late == 1"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "number 1");
    EXPECT_EQ(Eval(run, 1), "number 0");
    EXPECT_EQ(Matching(run, "1 until").size(), 1u);
}

TEST_F(ScriptsToolTest, AnIntervalKeepsItsPhaseAndClearingItselfStopsItAfterThatRun)
{
    // The function clears its own interval during the fourth run. The pause of 500 afterwards is
    // longer than three periods, so runs that should not come any more would make the list longer
    // than four.
    WritePage("interval.html",
              "<script>var runs = []; var start = new Date().getTime(); var iv = setInterval(function () {"
              " runs.push(new Date().getTime() - start); if (runs.length == 4) clearInterval(iv); }, 150);"
              "</script><p>x");
    const ToolRun run =
        Run({"open", "@P@/interval.html", "until", "runs.length >= 4", "pause", "500", "eval", "runs.join()"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<double> runs = Numbers(Eval(run, 0));
    ASSERT_EQ(runs.size(), 4u);
    // Each run comes one period after the due time of the one before, not after its end.
    for (size_t i = 0; i < runs.size(); ++i) {
        // Run 2, for example, is due at 300 and accepted from 295 up to 420. Lateness that added
        // up would fail: 40 more at each run puts the fourth at 760, past its limit of 720.
        EXPECT_GE(runs[i], 150.0 * static_cast<double>(i + 1) - 5) << i;
        EXPECT_LT(runs[i], 150.0 * static_cast<double>(i + 1) + 120) << i;
    }
}

TEST_F(ScriptsToolTest, AHandlerOfManySlicesLetsAnotherPagesTimerIn)
{
    WritePage("ticks.html",
              "<script>var ticks = []; setInterval(function () { ticks.push(new Date().getTime()) }, "
              "20)</script><p>ticks");
    WritePage("long.html",
              "<p id=l onclick=\"t0 = new Date().getTime(); for (var i = 0; i < 300000; i++) {} "
              "t1 = new Date().getTime()\">long");
    // The second page opens in a window of its own and its values are read there; then the tool
    // goes back to window 1 for the ticks recorded meanwhile.
    const ToolRun run = Run({"open", "@P@/ticks.html", "wait", "new", "open", "@P@/long.html", "wait", "fire", "click",
                             "l", "eval", "t0 + ',' + t1", "window", "1", "eval", "ticks.join()"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> times = Matching(run, "2 eval ");
    ASSERT_EQ(times.size(), 1u);
    const std::vector<double> span = Numbers(times[0].substr(7));
    ASSERT_EQ(span.size(), 2u);
    const std::vector<double> ticks = Numbers(Eval(run, 0));
    int inside = 0;
    // Both pages take their times from the same clock, so a tick strictly between the start and
    // end of the long handler must have run while that handler was not finished.
    for (double tick : ticks)
        inside += tick > span[0] && tick < span[1] ? 1 : 0;
    // Ticks come every 20, so a handler that ended sooner could pass without having let any of
    // them in; the length is checked first to keep the test meaningful.
    EXPECT_GT(span[1] - span[0], 100) << "the handler should need several slices";
    EXPECT_GT(inside, 0);
}

TEST_F(ScriptsToolTest, KeyEventsReachTheElementUnderThePointer)
{
    WritePage("keys.html",
              "<p id=k onkeydown=\"key = event.which + ',' + event.type + ',' + typeof event.keyCode\" "
              "onkeyup=\"return false\">k");
    // The command names no element. Without a mouse event before it there is no element to receive
    // the key, and the answer is "none".
    const ToolRun before = Run({"open", "@P@/keys.html", "wait", "fire-key", "keydown", "65"});
    ASSERT_EQ(before.exitCode, 0);
    EXPECT_EQ(Matching(before, "1 fired-key"), (std::vector<std::string> {"1 fired-key keydown 65 none"}));
    // The mouseover makes k the element for the keys that follow. The code given to the command
    // arrives as event.which, while keyCode is not provided. The keyup handler returns false and
    // so answers 2, the keydown handler returns nothing and answers 3.
    const ToolRun run = Run({"open", "@P@/keys.html", "wait", "fire", "mouseover", "k", "fire-key", "keydown", "65",
                             "fire-key", "keyup", "66", "eval", "key"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 fired-key"),
              (std::vector<std::string> {"1 fired-key keydown 65 3", "1 fired-key keyup 66 2"}));
    EXPECT_EQ(Eval(run, 0), "string \"65,keydown,undefined\"");
}

TEST_F(ScriptsToolTest, WithScriptingOffNothingRunsAndClicksKeepTheirDefaultAction)
{
    // With scripting on, the handler's false would keep the link from being followed. Here neither
    // it nor the eval runs, so the click leads on to the page titled B.
    WritePage("off.html", "<script>var n = 0</script><a id=a href=\"b.html\" onclick=\"return false\">b</a>");
    const ToolRun run = Run(
        {"--set", "Extensions|Scripting=0", "open", "@P@/off.html", "wait", "eval", "1", "fire", "click", "a", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "none");
    EXPECT_EQ(Matching(run, "1 fired"), (std::vector<std::string> {"1 fired click a none"}));
    EXPECT_FALSE(Matching(run, "1 title \"B\"").empty());
}

TEST_F(ScriptsToolTest, EveryScriptErrorIsPrintedAndTheBoxShowsOnlyWithThePreference)
{
    WritePage("err.html",
              "<script>var ticks = 0; setInterval('ticks++', 20)</script>"
              "<p id=e onclick=\"throw 'bad'\">e</p><p id=q onclick=\"if (\">q</p>");
    const ToolRun quiet = Run({"open", "@P@/err.html", "wait", "fire", "click", "e", "pause", "100"});
    ASSERT_EQ(quiet.exitCode, 0);
    // The broken handler of q is reported although q is never clicked, and it comes before the
    // error thrown by e.
    EXPECT_EQ(Matching(quiet, "1 error"),
              (std::vector<std::string> {"1 error \"parse error\" \"http://127.0.0.1:P/err.html\"",
                                         "1 error \"bad\" \"http://127.0.0.1:P/err.html\""}));
    EXPECT_EQ(Matching(quiet, "1 fired"), (std::vector<std::string> {"1 fired click e 6"}));

    // With the preference on, each of the two errors brings a box that is answered with "go". The
    // ticks show that the page's scripts continue after that.
    const ToolRun go = Run({"--set", "User Prefs|JavaScript Errors=1", "open", "@P@/err.html", "wait", "fire", "click",
                            "e", "pause", "100", "eval", "ticks > 0"});
    ASSERT_EQ(go.exitCode, 0);
    EXPECT_EQ(Matching(go, "1 error-box"), (std::vector<std::string> {"1 error-box go", "1 error-box go"}));
    EXPECT_EQ(Eval(go, 0), "boolean true");
}

TEST_F(ScriptsToolTest, StoppingThePagesScriptsEndsItsTimersAndKeepsDefaultActions)
{
    // The last statement of the script uses a name that does not exist and so raises the error
    // whose box is answered with "stop". The interval has been set up by then and has to end with
    // the rest.
    WritePage("stop.html",
              "<script>var ticks = 0; setInterval('ticks++', 20); x.y</script>"
              "<a id=a href=\"b.html\" onclick=\"return false\">b</a>");
    const ToolRun run = Run({"--stop-scripts", "--set", "User Prefs|JavaScript Errors=1", "open", "@P@/stop.html",
                             "wait", "pause", "100", "eval", "ticks", "fire", "click", "a", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    // One box and no more: after the stop the page's handler does not run, so the click gives
    // "none" and the link is followed as if there were no onclick.
    EXPECT_EQ(Matching(run, "1 error-box"), (std::vector<std::string> {"1 error-box stop"}));
    EXPECT_EQ(Eval(run, 0), "none");
    EXPECT_EQ(Matching(run, "1 fired"), (std::vector<std::string> {"1 fired click a none"}));
    EXPECT_FALSE(Matching(run, "1 title \"B\"").empty());
}

TEST_F(ScriptsToolTest, APageThatGoesWhileItsHandlerRunsTakesItsTasksAlong)
{
    // The handler's write replaces the page: its timer that keeps the element, and the
    // handler's own run, end without touching the old tree.
    WritePage("gone.html",
              "<p id=w onclick=\"var kept = this; setTimeout(function () { kept.style.left = 1 }, 10);"
              " keptEvent = event; document.write('<title>New</title><p>new')\">w</p>");
    // The pause of 200 goes well past the 10 of the timer that kept the element, so the timer has
    // its chance to run against the replaced page before the values are read.
    const ToolRun run = Run({"open", "@P@/gone.html", "wait", "fire", "click", "w", "pause", "200", "eval",
                             "typeof keptEvent", "eval", "document"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 fired"), (std::vector<std::string> {"1 fired click w 4"}));
    // keptEvent was a variable of the old page. The new page has its own set of names, and the
    // eval after it shows that this page can be scripted.
    EXPECT_EQ(Eval(run, 0), "string \"undefined\"");
    EXPECT_EQ(Eval(run, 1), "object HTMLDocument");
}

TEST_F(ScriptsToolTest, AnEventObjectKeptAfterItsHandlerAnswersNothing)
{
    // The type is read twice, once inside the handler and later through the kept object, so a
    // difference can come only from the handler having ended.
    WritePage("kept.html", "<p id=p onclick=\"kept = event; inside = event.type\">p</p>");
    const ToolRun run = Run({"open", "@P@/kept.html", "wait", "fire", "click", "p", "eval", "inside", "eval",
                             "typeof kept", "eval", "kept.type", "eval", "event.type"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "string \"click\"");
    EXPECT_EQ(Eval(run, 1), "string \"object\"");
    // The object itself still exists, but its members answer undefined. The bare name event, used
    // outside a handler, gives undefined as well and not an error.
    EXPECT_EQ(Eval(run, 2), "undefined");
    EXPECT_EQ(Eval(run, 3), "undefined");
}

TEST_F(ScriptsToolTest, TheStyleObjectIsOnePerElement)
{
    // A new object for each access would make the comparison false. The kept one is also read
    // after the handler is over, where zIndex still has an answer.
    WritePage("style.html", "<p id=p onclick=\"s = this.style; same = this.style == s\">p</p>");
    const ToolRun run = Run({"open", "@P@/style.html", "wait", "fire", "click", "p", "eval", "String(s)", "eval",
                             "same", "eval", "s.zIndex"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "string \"[object CSSStyleDeclaration]\"");
    EXPECT_EQ(Eval(run, 1), "boolean true");
    EXPECT_EQ(Eval(run, 2), "string \"auto\"");
}

TEST_F(ScriptsToolTest, AFrameIsChosenForScriptsByItsNumber)
{
    // The two frames declare a variable of the same name with different values, so the answer
    // tells which page the eval ran in.
    WritePage("set.html", "<frameset cols=\"50%,50%\"><frame src=\"f1.html\"><frame src=\"f2.html\"></frameset>");
    WritePage("f1.html", "<script>var name = 'one'</script><p>1");
    WritePage("f2.html", "<script>var name = 'two'</script><p>2");
    // The frames of this page answer to the numbers 2 and 3 in document order, and 0 leads back to
    // the top page.
    const ToolRun run = Run({"open", "@P@/set.html", "wait", "frames", "frame", "2", "eval", "name", "frame", "3",
                             "eval", "name", "frame", "0", "eval", "name"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "string \"one\"");
    EXPECT_EQ(Eval(run, 1), "string \"two\"");
    // The top page's name is its window's: none.
    EXPECT_EQ(Eval(run, 2), "string \"\"");
}

TEST_F(ScriptsToolTest, AHandlerCompilesItsFirst4096BytesAndOneThatDoesNotCompileKeepsTheDefaultAction)
{
    // Cut at 4096 bytes the first handler is whole; read to its end it would not compile.
    const std::string longHandler = "n = 1;" + std::string(4096 - 6, ' ') + "if (";
    // "n = 1;" has 6 characters and the blanks fill it up to 4096, so the unfinished "if (" begins
    // at the first byte that is no longer read. The link's handler has the same fault within its
    // first bytes.
    WritePage("handlers.html",
              "<script>var n = 0</script><p id=p onclick=\"" + longHandler +
                  "\">p</p><a id=a href=\"b.html\" onclick=\"if (\">b</a>");
    const ToolRun run =
        Run({"open", "@P@/handlers.html", "wait", "fire", "click", "p", "eval", "n", "fire", "click", "a", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Eval(run, 0), "number 1");
    // A single error, that of the link's handler. If the long handler were read to its end there
    // would be a second one, and n would stay 0.
    EXPECT_EQ(Matching(run, "1 error"),
              (std::vector<std::string> {"1 error \"parse error\" \"http://127.0.0.1:P/handlers.html\""}));
    EXPECT_EQ(Matching(run, "1 fired click a"), (std::vector<std::string> {"1 fired click a 4"}));
    EXPECT_FALSE(Matching(run, "1 title \"B\"").empty());
}

TEST_F(ScriptsToolTest, AScriptThatNeverEndsLeavesTheWindowFreeForANewAddress)
{
    // The endless loop is started from a timeout, so the page itself can finish loading and the
    // wait after open comes back.
    WritePage("forever.html", "<script>setTimeout('while (true) {}', 0)</script><p>forever");
    // The pause lets the loop get going before the next address is opened. The sum at the end
    // shows that scripts work in the new page and are not held up by the old loop.
    const ToolRun run =
        Run({"open", "@P@/forever.html", "wait", "pause", "300", "open", "@P@/b.html", "wait", "eval", "1 + 1"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(Matching(run, "1 title \"B\"").empty());
    EXPECT_EQ(Eval(run, 0), "number 2");
}

// A command line the tool must refuse, with a name for the test.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

class ScriptsToolUsageTest : public ScriptsToolTest, public ::testing::WithParamInterface<UsageCase> {};

// No page is written or opened: the arguments alone must lead to the exit code 2, which sets a
// wrong command line apart from the 0 of a finished run.
TEST_P(ScriptsToolUsageTest, ExitsWithTwo)
{
    EXPECT_EQ(Run(GetParam().arguments).exitCode, 2);
}

// The rows break one rule each: a type outside the event table, a missing id or text, an x without
// its y, a type that is not a key event, and a key code or frame number that is not a number.
const UsageCase kUsageCases[] = {
    {"unknown_type", {"fire", "dblclick", "x"}},
    {"fire_without_id", {"fire", "click"}},
    {"fire_with_x_only", {"fire", "click", "b", "3"}},
    {"eval_without_text", {"eval"}},
    {"until_without_text", {"until"}},
    {"key_type", {"fire-key", "click", "65"}},
    {"key_code", {"fire-key", "keydown", "A"}},
    {"frame_number", {"frame", "x"}},
};

INSTANTIATE_TEST_SUITE_P(Usage, ScriptsToolUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
