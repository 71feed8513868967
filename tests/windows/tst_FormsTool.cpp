// tests/windows/tst_FormsTool.cpp
// tirel-window against a peer that prints each request's bytes: the controls' values, GET and POST submissions, Return, reset and kept values.
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"
#include "tests/windows/WindowsToolFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

// The pages come from the form peer, which prints "REQUEST", "TYPE", "LENGTH" and "BODY"
// lines for every request it reads.
class FormsToolTest : public WindowsToolTest {
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test runs against a peer
    // that did not start. The port is taken after the start and kept as text.
    void SetUp() override
    {
        ASSERT_TRUE(peer.StartFixture("form_peer.py", {pages.path()}));
        port = std::to_string(peer.Port());
    }

    // The tool on page.html, Warn Insecure Form off, then the commands.
    ToolRun RunOnPage(const std::string& html, std::vector<std::string> commands, const char* timeout = "20")
    {
        // The name page.html is part of the contract with PeerLinesAfterPage, which looks for the
        // request of exactly this file.
        WritePage("page.html", html);
        // The preference keeps the question about unencrypted forms from coming up. Tests that
        // want the question call Run themselves. The "wait" ends the load of the page, so that the
        // commands added after it find its controls.
        std::vector<std::string> arguments {"--set", "User Prefs|Warn Insecure Form=0", "open", "@P@/page.html",
                                            "wait"};
        arguments.insert(arguments.end(), commands.begin(), commands.end());
        return Run(arguments, timeout);
    }

    // The peer's lines after the page's own request, once they have come in.
    std::vector<std::string> PeerLinesAfterPage()
    {
        // The peer is another process, and its lines arrive while the event loop runs. Without
        // this pause the last request could still be missing from peer.Lines().
        tirel::test::RunEventLoopFor(300);
        std::vector<std::string> lines;
        bool afterPage = false;
        for (const QString& line : peer.Lines()) {
            const std::string text = line.toStdString();
            // Lines that start with ACCEPT are left out wherever they come, so that the positions
            // in the result depend on the requests alone.
            if (text.rfind("ACCEPT", 0) == 0)
                continue;
            // The line is kept before the flag is set below, which leaves the page's own request
            // out of the result. In the other order it would be the first entry, and tests that
            // look at lines[0] or front() would read the wrong request.
            if (afterPage)
                lines.push_back(text);
            if (text == "REQUEST GET /page.html HTTP/1.1")
                afterPage = true;
        }
        return lines;
    }
};

// Every line of the run, for the message of a failed check.
std::string Dump(const ToolRun& run)
{
    std::string text;
    // Each line is cut to 200 characters, since some tests send tens of thousands and the message
    // would be unreadable.
    for (const std::string& line : run.lines)
        text += line.substr(0, 200) + "\n";
    return text;
}

// One submission: a page, the commands that lead to it, and the same address as seen from both
// ends. The two differ for a fragment, which the tool's line shows and the request line lacks.
struct SubmitCase {
    const char* name;
    // Null stands for the common text form; SubmitTest then picks its action from words in the
    // case's name.
    const char* page;
    std::vector<std::string> commands;
    // The tool's submit line (":P" for the port) and the request line the peer read.
    const char* submit;
    const char* request;
};

const char* const kTextForm =
    "<form action=\"ACTION\"><input name=q value=v><input type=submit name=go value=Go></form>";

// Puts an action into the common form. The search is by case, so it passes over the attribute name
// "action" and finds the capital placeholder, whose 6 letters are replaced: "/s?" gives
// action="/s?". The placeholder must stay in kTextForm, as find would otherwise give npos and
// replace would throw.
std::string WithAction(const char* action)
{
    std::string page = kTextForm;
    page.replace(page.find("ACTION"), 6, action);
    return page;
}

// Commands count the controls from 1 in page order, hidden and file fields included, while options
// count from 0. So "select 2 3,1" marks d and b, which are sent as b and then d, and the pressed
// image adds its point after them although it comes first in the page. A box that is on sends "on"
// when it has no value attribute, but nothing when that value is empty. The keywords "  hello
// w&rld " lose their outer spaces, and the inner run becomes one plus sign: hello+w%26rld.
const SubmitCase kSubmitCases[] = {
    {"typed text with a space and an ampersand",
     "<form action=\"/s\"><input name=q><input type=checkbox name=c value=y checked>"
     "<input type=submit name=go value=Go></form>",
     {"type", "1", "a b&c", "press", "3", "wait"},
     "1 submit GET http://127.0.0.1:P/s?q=a+b%26c&c=y&go=Go",
     "REQUEST GET /s?q=a+b%26c&c=y&go=Go HTTP/1.1"},
    {"action with a query gets an ampersand",
     nullptr,
     {"press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?x=1&q=v&go=Go",
     "REQUEST GET /s?x=1&q=v&go=Go HTTP/1.1"},
    {"action ending in a question mark gets the data directly",
     nullptr,
     {"press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?q=v&go=Go",
     "REQUEST GET /s?q=v&go=Go HTTP/1.1"},
    {"fragment of the action stays after the data",
     nullptr,
     {"press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?q=v&go=Go#part",
     "REQUEST GET /s?q=v&go=Go HTTP/1.1"},
    {"form without named controls sends a bare question mark",
     "<form action=\"/s\"><input type=submit></form>",
     {"press", "1", "wait"},
     "1 submit GET http://127.0.0.1:P/s?",
     "REQUEST GET /s? HTTP/1.1"},
    {"selected options in index order then the image point last",
     "<form action=\"/s\"><input type=image name=go alt=Go><select name=s multiple><option value=a>A"
     "<option value=b>B<option>  C  text <option value=d>D</select></form>",
     {"select", "2", "3,1", "press", "1", "10,20", "wait"},
     "1 submit GET http://127.0.0.1:P/s?s=b&s=d&go.x=10&go.y=20",
     "REQUEST GET /s?s=b&s=d&go.x=10&go.y=20 HTTP/1.1"},
    {"option without value sends its collapsed text",
     "<form action=\"/s\"><select name=s><option>A<option selected>  two   words </select>"
     "<input type=submit></form>",
     {"press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?s=two+words",
     "REQUEST GET /s?s=two+words HTTP/1.1"},
    {"escapes of signs and high bytes",
     "<form action=\"/s\"><input type=hidden name=h value=\"*~\xe9@._-\"><input type=submit></form>",
     {"press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?h=%2A%7E%E9@._-",
     "REQUEST GET /s?h=%2A%7E%E9@._- HTTP/1.1"},
    {"check box without value sends on and one that is off nothing",
     "<form action=\"/s\"><input type=checkbox name=a checked><input type=checkbox name=b value=x>"
     "<input type=checkbox name=e value=\"\" checked><input type=submit></form>",
     {"press", "4", "wait"},
     "1 submit GET http://127.0.0.1:P/s?a=on",
     "REQUEST GET /s?a=on HTTP/1.1"},
    {"file field sends its name with an empty value whatever the page gives",
     "<form action=\"/s\"><input type=file name=f value=\"/etc/passwd\"><input name=q value=v>"
     "<input type=submit></form>",
     {"press", "3", "wait"},
     "1 submit GET http://127.0.0.1:P/s?f=&q=v",
     "REQUEST GET /s?f=&q=v HTTP/1.1"},
    {"radio group keeps one choice",
     "<form action=\"/s\"><input type=radio name=r value=a checked><input type=radio name=r value=b>"
     "<input type=radio name=z value=c checked><input type=submit></form>",
     {"check", "2", "press", "4", "wait"},
     "1 submit GET http://127.0.0.1:P/s?r=b&z=c",
     "REQUEST GET /s?r=b&z=c HTTP/1.1"},
    {"only the pressed submit button is sent and never reset or push buttons",
     "<form action=\"/s\"><input type=submit name=a value=A><input type=submit name=b value=B>"
     "<input type=reset name=r value=R><input type=button name=p value=P></form>",
     {"press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?b=B",
     "REQUEST GET /s?b=B HTTP/1.1"},
    {"text area lines and signs are escaped whole",
     "<form action=\"/s\"><textarea name=t rows=2 cols=10>l1\nl2&=%</textarea><input type=submit></form>",
     {"type", "1", "+", "press", "2", "wait"},
     "1 submit GET http://127.0.0.1:P/s?t=l1%0Al2%26%3D%25%2B",
     "REQUEST GET /s?t=l1%0Al2%26%3D%25%2B HTTP/1.1"},
    {"controls outside the form are not sent",
     "<input name=before value=b><form action=\"/s\"><input name=in value=i><input type=submit></form>"
     "<input name=after value=a>",
     {"press", "3", "wait"},
     "1 submit GET http://127.0.0.1:P/s?in=i",
     "REQUEST GET /s?in=i HTTP/1.1"},
    {"isindex keywords are escaped and joined",
     "<isindex prompt=Find>",
     {"type", "1", "  hello   w&rld ", "enter", "1", "wait"},
     "1 submit GET http://127.0.0.1:P/page.html?hello+w%26rld",
     "REQUEST GET /page.html?hello+w%26rld HTTP/1.1"},
    {"return in the only text field submits with the first submit button",
     "<form action=\"/s\"><input name=q value=v><input type=checkbox name=c checked>"
     "<input type=submit name=a value=A><input type=submit name=b value=B></form>",
     {"enter", "1", "wait"},
     "1 submit GET http://127.0.0.1:P/s?q=v&c=on&a=A",
     "REQUEST GET /s?q=v&c=on&a=A HTTP/1.1"},
};

class SubmitTest : public FormsToolTest, public ::testing::WithParamInterface<SubmitCase> {};

// Checks one submission at both ends: the address that the tool reports and the request line that
// the peer reads.
TEST_P(SubmitTest, ToolAndPeerSeeTheSameAddress)
{
    const SubmitCase& c = GetParam();
    std::string page = c.page ? c.page : "";
    // The three cases without a page are told apart by their names: "query" gives an action with
    // x=1, "question mark" one that ends in "?", and what is left gets the fragment. Rewording
    // such a name changes the form it is tested with.
    if (!c.page) {
        const std::string name = c.name;
        page = WithAction(name.find("query") != std::string::npos               ? "/s?x=1"
                              : name.find("question mark") != std::string::npos ? "/s?"
                                                                                : "/s#part");
    }
    const ToolRun run = RunOnPage(page, c.commands);
    ASSERT_EQ(run.exitCode, 0);
    // The list must hold this one line, so a form that is submitted twice fails as well.
    EXPECT_EQ(Matching(run, "1 submit "), std::vector<std::string> {c.submit});
    const std::vector<std::string> lines = PeerLinesAfterPage();
    // Guards front() below, which must not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.request);
}

// The names here are sentences with spaces, which googletest does not take, so they pass through
// NameFromText first.
INSTANTIATE_TEST_SUITE_P(Cases, SubmitTest, ::testing::ValuesIn(kSubmitCases),
                         [](const auto& info) { return tirel::test::NameFromText(info.param.name); });

TEST_F(FormsToolTest, ControlsAreListedWithTypeNameValueStateAndPlace)
{
    const ToolRun run = RunOnPage("<form action=\"/s\"><input name=q><input type=checkbox name=c value=y checked>"
                                  "<input type=hidden name=h value=hv><input type=password name=p value=pw>"
                                  "<select name=s><option>a<option selected>b</select>"
                                  "<select name=l size=3 multiple><option selected>a<option>b<option selected>c"
                                  "</select><input type=submit name=go value=Go></form>",
                                  {"controls"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> controls = Matching(run, "1 control ");
    ASSERT_EQ(controls.size(), 7u);
    // The heads stop before the place, which depends on the layout. A select shows the index of
    // its chosen option and a list shows several with a comma, "0,2" here. The hidden field has a
    // dash in place of a position.
    const std::vector<std::string> heads {
        "1 control 1 text \"q\" value=\"\" at=",      "1 control 2 checkbox \"c\" value=\"y\" on at=",
        "1 control 3 hidden \"h\" value=\"hv\" at=-", "1 control 4 password \"p\" value=\"pw\" at=",
        "1 control 5 select \"s\" value=\"1\" at=",   "1 control 6 list \"l\" value=\"0,2\" at=",
        "1 control 7 submit \"go\" value=\"Go\" at="};
    for (size_t i = 0; i < heads.size(); ++i)
        EXPECT_EQ(controls[i].substr(0, heads[i].size()), heads[i]) << controls[i];
    // A field has a real size on the view.
    int x = 0, y = 0, w = 0, h = 0;
    // Reads the place that follows the head, as x,y,WxH. It must give four numbers, or the size
    // checks below would look at the zeros set above.
    ASSERT_EQ(std::sscanf(controls[0].c_str() + heads[0].size(), "%d,%d,%dx%d", &x, &y, &w, &h), 4);
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 10);
}

// A file field has no widget and takes no room: its value is empty and no file is read.
TEST_F(FormsToolTest, AFileFieldIsListedWithoutWidgetOrValue)
{
    const ToolRun run = RunOnPage("<form action=\"/s\"><input type=file name=f value=\"/etc/passwd\">"
                                  "<input name=q value=v></form>",
                                  {"controls"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> controls = Matching(run, "1 control ");
    ASSERT_EQ(controls.size(), 2u) << Dump(run);
    const std::string head = "1 control 1 file \"f\" value=\"\" at=";
    ASSERT_EQ(controls[0].substr(0, head.size()), head);
    // The last four characters are the size, so this checks for no width and no height whatever
    // the position is.
    EXPECT_EQ(controls[0].substr(controls[0].size() - 4), ",0x0") << controls[0];
    // rfind with start 0 gives 0 just when the line begins with the text, a prefix test used
    // throughout these tests.
    EXPECT_EQ(controls[1].rfind("1 control 2 text \"q\" value=\"v\" at=", 0), 0u);
}

TEST_F(FormsToolTest, PostSendsTheUrlencodedBodyWithItsTypeAndLength)
{
    const ToolRun run = RunOnPage("<form method=post action=\"/p\"><input name=q><textarea name=t rows=2 cols=8>"
                                  "</textarea><input type=submit name=go value=Go></form>",
                                  {"type", "1", "a b&c", "type", "2", "x=y%", "press", "3", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    // For POST the address carries no data; the values stand in the body line instead.
    EXPECT_EQ(Matching(run, "1 submit "), std::vector<std::string> {"1 submit POST http://127.0.0.1:P/p"});
    EXPECT_EQ(
        Matching(run, "1 body "),
        std::vector<std::string> {"1 body \"q=a+b%26c&t=x%3Dy%25&go=Go\" type=\"application/x-www-form-urlencoded\""});
    // The length is that of the escaped text: q=a+b%26c has 9 characters, t=x%3Dy%25 has 10 and
    // go=Go has 5, which with two ampersands makes 26.
    const std::vector<std::string> expected {"REQUEST POST /p HTTP/1.1", "TYPE application/x-www-form-urlencoded",
                                             "LENGTH 26", "BODY q=a+b%26c&t=x%3Dy%25&go=Go"};
    EXPECT_EQ(PeerLinesAfterPage(), expected);
}

// The counterpart of the submit case where Return in the single text field sends the form: a
// second text field is enough to stop that, even with a submit button there.
TEST_F(FormsToolTest, ReturnWithTwoTextFieldsSubmitsNothing)
{
    const ToolRun run =
        RunOnPage("<form action=\"/s\"><input name=a><input name=b><input type=submit></form>", {"enter", "1", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Matching(run, "1 submit ").empty());
    EXPECT_TRUE(PeerLinesAfterPage().empty());
}

TEST_F(FormsToolTest, AValueOfAnyLengthIsSentWhole)
{
    // 70000 is more than a 16-bit length can hold (65535), so a value cut or wrapped at that size
    // would show in LENGTH.
    const std::string value(70000, 'x');
    const ToolRun run = RunOnPage("<form method=post action=\"/p\"><textarea name=t rows=2 cols=8></textarea>"
                                  "<input type=submit></form>",
                                  {"type", "1", value, "press", "2", "wait"}, "60");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = PeerLinesAfterPage();
    ASSERT_GE(lines.size(), 4u);
    // The two extra characters are "t=". The letter x needs no escape, and the button has no name
    // and sends nothing, so the body is no longer than this.
    EXPECT_EQ(lines[2], "LENGTH " + std::to_string(value.size() + 2));
    EXPECT_EQ(lines[3].rfind("BODY t=xxxx", 0), 0u);
}

// The lines of the tool that show a control's value (the place left out).
std::vector<std::string> Values(const ToolRun& run)
{
    std::vector<std::string> out;
    // The text before " at=" is kept, which makes listings comparable when the layout differs. A
    // value that itself held " at=" would be cut there.
    for (const std::string& line : run.lines)
        if (line.rfind("1 control ", 0) == 0)
            out.push_back(line.substr(0, line.find(" at=")));
    return out;
}

// A TEXTAREA longer than the window's read buffer: the controls after it are there and the
// submission sends its text whole.
class LongTextAreaTest : public FormsToolTest, public testing::WithParamInterface<int> {};

// A long text can do harm in two places: the page after it may be lost when it is read, and the
// body may be cut when it is sent. The first is checked by the controls listed after the text, the
// second by comparing the body in full.
TEST_P(LongTextAreaTest, KeepsTheControlsAfterItAndSendsItsTextWhole)
{
    const int lines = GetParam();
    std::string content;
    std::string sent = "t=";
    // Builds the text and its escaped form side by side. A line is 100 bytes in the page, 99
    // letters and a newline, and 102 in the body, where the newline becomes %0A.
    for (int i = 0; i < lines; ++i) {
        content += std::string(99, 'l') + "\n";
        sent += std::string(99, 'l') + "%0A";
    }
    sent += "&after=a";
    const ToolRun run = RunOnPage("<form method=post action=\"/p\"><textarea name=t rows=2 cols=10>" + content +
                                      "</textarea><input name=after value=a><input type=submit></form><p>end",
                                  {"controls", "press", "3", "wait"}, "180");
    ASSERT_EQ(run.exitCode, 0) << Dump(run);
    const std::vector<std::string> controls = Values(run);
    ASSERT_EQ(controls.size(), 3u) << Dump(run);
    // Each line shows as its 99 letters and "\\x0A".
    EXPECT_EQ(controls[0].size(), std::string("1 control 1 textarea \"t\" value=\"\"").size() + 103u * lines);
    EXPECT_EQ(controls[1], "1 control 2 text \"after\" value=\"a\"");
    EXPECT_EQ(controls[2].rfind("1 control 3 submit ", 0), 0u);
    const std::vector<std::string> peerLines = PeerLinesAfterPage();
    ASSERT_GE(peerLines.size(), 4u);
    EXPECT_EQ(peerLines[0], "REQUEST POST /p HTTP/1.1");
    // For 1024 lines this is 2 for "t=", 1024 times 102 and 8 for "&after=a", together 104458.
    EXPECT_EQ(peerLines[2], "LENGTH " + std::to_string(sent.size()));
    // The LENGTH line holds the body's size; the peer's line also shows the CR LF sent after it.
    const std::string body = "BODY " + sent;
    // Finds how far the two agree. Giving the end of both ranges stops the walk at the shorter
    // one, so a body that arrived cut gives a smaller number and no read past its end.
    const size_t differs = static_cast<size_t>(
        std::mismatch(body.begin(), body.end(), peerLines[3].begin(), peerLines[3].end()).first - body.begin());
    // Agreement up to body.size() means that the expected text is a prefix of the line, which
    // leaves room for what the peer shows after it. The offsets are printed because the texts
    // themselves are too long to compare by eye.
    EXPECT_EQ(differs, body.size()) << "the peer read " << peerLines[3].size() << " bytes of the body line, "
                                    << body.size() << " expected, the first difference at " << differs;
}

// About 100 KB and 1 MB of text.
INSTANTIATE_TEST_SUITE_P(Sizes, LongTextAreaTest, testing::Values(1024, 10486),
                         [](const testing::TestParamInfo<int>& info) {
                             // The parameter counts lines of 100 bytes, so 1024 becomes
                             // "102400_bytes".
                             return std::to_string(info.param * 100) + "_bytes";
                         });

TEST_F(FormsToolTest, ValuesLastOverRelayoutBackAndForwardAndResetsRestoreTheFirstOnes)
{
    WritePage("other.html", "<title>Other</title><p>other");
    // The four "controls" commands are the points of comparison: after the changes and a new
    // window size, after going to another page and back, after the reset button, and after the
    // second form's submission. Before that last one a Y is typed, so that there is a change for
    // the answer from /205/x to undo.
    const ToolRun run =
        RunOnPage("<form action=\"/s\"><input name=q value=first><input type=checkbox name=c><select name=s><option>a"
                  "<option>b</select><input type=reset></form><form action=\"/205/x\"><input type=submit></form>",
                  {"type", "1",    "X",        "check",    "2",    "select",         "3",
                   "1",    "size", "500x300",  "controls", "link", "@P@/other.html", "wait",
                   "back", "wait", "controls", "press",    "4",    "wait",           "controls",
                   "type", "1",    "Y",        "press",    "5",    "wait",           "controls"});
    ASSERT_EQ(run.exitCode, 0);
    // The box's value follows its state: with no value attribute it is listed as "on" while
    // checked and as empty text while off.
    const std::vector<std::string> changed {"1 control 1 text \"q\" value=\"firstX\"",
                                            "1 control 2 checkbox \"c\" value=\"on\" on",
                                            "1 control 3 select \"s\" value=\"1\"", "1 control 4 reset \"\" value=\"\"",
                                            "1 control 5 submit \"\" value=\"\""};
    const std::vector<std::string> first {"1 control 1 text \"q\" value=\"first\"",
                                          "1 control 2 checkbox \"c\" value=\"\" off",
                                          "1 control 3 select \"s\" value=\"0\"", "1 control 4 reset \"\" value=\"\"",
                                          "1 control 5 submit \"\" value=\"\""};
    // Four listings of five controls in the order of the run: twice the changed values, then twice
    // the first ones. One vector comparison also catches a listing that is missing.
    std::vector<std::string> expected = changed;
    expected.insert(expected.end(), changed.begin(), changed.end());
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(Values(run), expected) << Dump(run);
}

// One answer to the question about an unencrypted form, the box line it must produce and whether
// the form may then reach the peer.
struct QuestionCase {
    const char* name;
    const char* answer;
    const char* box;
    bool requested;
};

const QuestionCase kQuestionCases[] = {
    {"ok sends the form", "yes", "1 box 20111 ok", true},
    {"cancel keeps it", "no", "1 box 20111 cancel", false},
};

class InsecureFormTest : public FormsToolTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(InsecureFormTest, PlainHttpAsksFirst)
{
    const QuestionCase& c = GetParam();
    WritePage("page.html", "<form action=\"/s\"><input name=q value=v><input type=submit></form>");
    // Calls Run and not RunOnPage, since the latter switches this very question off. The page is
    // still named page.html, so that PeerLinesAfterPage finds its request.
    const ToolRun run = Run({"--answer", c.answer, "open", "@P@/page.html", "wait", "press", "2", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> boxes = Matching(run, "1 box ");
    ASSERT_EQ(boxes.size(), 1u);
    // Compares as much of the line as the case gives, which leaves out the text of the box.
    EXPECT_EQ(boxes[0].substr(0, std::string(c.box).size()), c.box);
    const std::vector<std::string> lines = PeerLinesAfterPage();
    // After "no" there may be no lines at all, so emptiness is tested before lines[0] is read. The
    // result must equal requested, which makes the same check fail both for a form held back after
    // a yes and for one sent after a no.
    EXPECT_EQ(!lines.empty() && lines[0] == "REQUEST GET /s?q=v HTTP/1.1", c.requested);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsecureFormTest, ::testing::ValuesIn(kQuestionCases),
                         [](const auto& info) { return tirel::test::NameFromText(info.param.name); });

// A mailto: action ends in two boxes: a question first, then a notice that nothing went out. The
// tool still reports the mail it would have made, with the value "v w" encoded as for a normal
// form, q=v+w.
TEST_F(FormsToolTest, AMailFormSaysThatNothingWasSent)
{
    WritePage("page.html",
              "<form action=\"mailto:a@b.example\" method=post><input name=q value=\"v w\">"
              "<input type=submit></form>");
    const ToolRun run = Run({"--answer", "yes", "open", "@P@/page.html", "wait", "press", "2", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(
        Matching(run, "1 mail "),
        (std::vector<std::string> {"1 mail to=\"a@b.example\" subject=\"Form posted from Tirel\" body=\"q=v+w\""}));
    const std::vector<std::string> boxes = Matching(run, "1 box ");
    ASSERT_EQ(boxes.size(), 2u) << Dump(run);
    // Ten characters are compared, which leaves the last digit of the box number open.
    EXPECT_EQ(boxes[0].substr(0, 10), "1 box 2010");
    EXPECT_EQ(boxes[1], "1 box 0 ok \"The form was not sent: Tirel does not send mail.\"");
    EXPECT_TRUE(PeerLinesAfterPage().empty());
}

TEST_F(FormsToolTest, AFormInAFrameSubmitsFromItsFramesPage)
{
    WritePage("left.html", "<form action=\"/s\"><input name=a value=one><input type=submit></form>");
    WritePage("right.html", "<form action=\"/t\" method=post><input name=b value=two><input type=submit></form>");
    WritePage("page.html", "<frameset cols=\"50%,50%\"><frame src=\"left.html\"><frame src=\"right.html\"></frameset>");
    // The part before the dot selects the frame and the part after it the control. 3.1 is the text
    // field of right.html, as the expected body b=twoX shows.
    const ToolRun run = Run({"--set", "User Prefs|Warn Insecure Form=0", "open", "@P@/page.html", "wait", "type", "3.1",
                             "X", "press", "3.2", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 submit "), std::vector<std::string> {"1 submit POST http://127.0.0.1:P/t"});
    const std::vector<std::string> lines = PeerLinesAfterPage();
    ASSERT_GE(lines.size(), 4u);
    // The requests for the two frames' own pages also come after page.html, so the POST is looked
    // for from the end: its REQUEST, TYPE, LENGTH and BODY lines are the last four.
    EXPECT_EQ(lines[lines.size() - 4], "REQUEST POST /t HTTP/1.1");
    EXPECT_EQ(lines.back(), "BODY b=twoX");
}

TEST_F(FormsToolTest, AWmlGoPostsTheVariableItsPostfieldNames)
{
    // Three kinds of postfield: $(v) takes what the input holds, so w1 with a typed Z is sent as
    // w1Z; "lit" goes out as it stands; and $(none), a variable that has not been set, leaves its
    // field out of the body.
    WritePage("card.wml",
              "<?xml version=\"1.0\"?>\n<wml><card id=\"c\"><p><input name=\"v\" value=\"w1\"/>"
              "<anchor>Go<go href=\"/w\" method=\"post\"><postfield name=\"p\" value=\"$(v)\"/>"
              "<postfield name=\"k\" value=\"lit\"/><postfield name=\"n\" value=\"$(none)\"/>"
              "</go></anchor></p></card></wml>");
    // The click is at a fixed point of the view that has to hit the anchor "Go" beside the input.
    // A change to the card's layout can move the anchor away from it. The listing from "controls"
    // gives the positions in the failure message.
    const ToolRun run = Run({"--set", "User Prefs|Warn Insecure Form=0", "open", "@P@/card.wml", "wait", "controls",
                             "type", "1", "Z", "click", "176,14", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 body "),
              std::vector<std::string> {"1 body \"p=w1Z&k=lit\" type=\"application/x-www-form-urlencoded\""})
        << Dump(run);
    tirel::test::RunEventLoopFor(300);
    // Counts the peer's lines directly, because PeerLinesAfterPage waits for a request for
    // page.html and this page is card.wml. The count of 1 also rules out a second post.
    EXPECT_EQ(peer.CountLines("BODY p=w1Z&k=lit"), 1);
}

TEST_F(FormsToolTest, ATextAreaIsAsHighAsItsRows)
{
    const ToolRun run =
        RunOnPage("<textarea rows=3 cols=20></textarea><br><textarea rows=9 cols=20></textarea>", {"controls"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> controls = Matching(run, "1 control ");
    ASSERT_EQ(controls.size(), 2u);
    int heights[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        int x = 0, y = 0, w = 0;
        // The place starts three characters after the position of "at=". Just the height is kept;
        // the other three numbers are read to get to it.
        ASSERT_EQ(
            std::sscanf(controls[static_cast<size_t>(i)].c_str() + controls[static_cast<size_t>(i)].find("at=") + 3,
                        "%d,%d,%dx%d", &x, &y, &w, &heights[i]),
            4);
    }
    // Six more rows are six more lines, not one fixed size.
    EXPECT_GT(heights[1] - heights[0], 6 * 8);
    // An upper limit for the three-row area, so that the difference above cannot be met by two
    // areas that are both far too high.
    EXPECT_LT(heights[0], 100);
}

TEST_F(FormsToolTest, FormFocusWalksControlsAndMovesThroughARadioGroup)
{
    const ToolRun run = RunOnPage(
        "<form action=\"/s\"><input name=q><input type=radio name=r value=a checked><input type=radio name=r value=b>"
        "<input type=radio name=r value=c><input type=checkbox name=k></form>",
        {"formfocus", "next",      "formfocus", "next",      "formfocus", "radio",     "controls",
         "formfocus", "radio",     "formfocus", "radio",     "formfocus", "leave",     "formfocus",
         "prev",      "formfocus", "prev",      "formfocus", "prev",      "formfocus", "prev"});
    ASSERT_EQ(run.exitCode, 0);
    // In the order of the commands: next goes to 1 and 2, radio to 3 and 4 and then round to 2,
    // the first of the group. Leave skips the rest of the group and lands on 5. Prev does not
    // treat the group as one stop and walks back through 4, 3, 2 and 1.
    const std::vector<std::string> expected {"1 formfocus 1", "1 formfocus 2", "1 formfocus 3", "1 formfocus 4",
                                             "1 formfocus 2", "1 formfocus 5", "1 formfocus 4", "1 formfocus 3",
                                             "1 formfocus 2", "1 formfocus 1"};
    EXPECT_EQ(Matching(run, "1 formfocus "), expected) << Dump(run);
    // The radio step checks the button it moves to.
    const std::vector<std::string> values = Values(run);
    // The listing was asked for right after the first radio step, so the check has moved from
    // control 2 to control 3. A radio button that is off shows an empty value, not the one from
    // the page.
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values[1], "1 control 2 radio \"r\" value=\"\" off");
    EXPECT_EQ(values[2], "1 control 3 radio \"r\" value=\"b\" on");
}

TEST_F(FormsToolTest, AnImageButtonsLinkIsItsFormsSubmissionAtThePoint)
{
    const ToolRun run =
        RunOnPage("<form action=\"/s\"><input name=q value=v><input type=image name=go src=\"none.png\" "
                  "alt=Go width=40 height=20></form>",
                  {"controls", "formfocus", "next", "formfocus", "next", "click", "190,20", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> controls = Matching(run, "1 control 2 image ");
    ASSERT_EQ(controls.size(), 1u);
    int x = 0, y = 0, w = 0, h = 0;
    // The image's place comes from the listing, because the width of the text field before it is
    // not fixed. The click at 190,20 has to fall inside the image's 40 by 20 area.
    ASSERT_EQ(std::sscanf(controls[0].c_str() + controls[0].find("at=") + 3, "%d,%d,%dx%d", &x, &y, &w, &h), 4);
    // The point sent is counted from the image's top left corner. With the image at 165,5 the
    // click would give go.x=25 and go.y=15.
    const std::string point = "go.x=" + std::to_string(190 - x) + "&go.y=" + std::to_string(20 - y);
    EXPECT_EQ(Matching(run, "1 formfocus "), (std::vector<std::string> {"1 formfocus 1", "1 formfocus 2"}));
    // The link reported for the click must already be the full submission address, and the submit
    // line below must show the same one.
    EXPECT_EQ(Matching(run, "1 click "),
              std::vector<std::string> {"1 click 190,20 link=http://127.0.0.1:P/s?q=v&" + point});
    EXPECT_EQ(Matching(run, "1 submit "), std::vector<std::string> {"1 submit GET http://127.0.0.1:P/s?q=v&" + point});
    // Looks at the last line, so a request for the image's picture before it does no harm.
    EXPECT_EQ(PeerLinesAfterPage().back(), "REQUEST GET /s?q=v&" + point + " HTTP/1.1");
}

TEST_F(FormsToolTest, BadInputIsSentEscapedAndWholeWithoutACrash)
{
    std::string lines;
    for (int i = 0; i < 600; ++i)
        lines += std::string(99, 'l') + "\n";
    const std::string imageName(5000, 'n');
    // Control 1 stands before the form, and the text typed into it must not be sent. The second
    // FORM tag lies inside the first, and the data is expected at /p, not at /nested. Counting
    // before, the hidden field and the select, the image is control 4, which is pressed at 10,20.
    const ToolRun run =
        RunOnPage("<input name=before value=b><form method=post action=\"/p\"><form action=\"/nested\">"
                  "<input type=hidden name=\"a&#13;&#10;b=\" value=\"c&amp;d%&#200;\"><select name=s><option>o</select>"
                  "<input type=image name=\"" +
                      imageName +
                      "\" alt=I width=20 height=20>"
                      "<textarea name=t rows=2 cols=10>" +
                      lines + "</textarea></form><input name=after value=a>",
                  {"type", "1", "typed", "press", "4", "10,20", "wait"}, "120");
    ASSERT_EQ(run.exitCode, 0) << Dump(run);
    // The character references in the hidden field are resolved before escaping: carriage return
    // and line feed become %0D%0A, the equals sign in the name %3D, and character 200 the single
    // byte %C8. A line break in a name can therefore not break up the body.
    std::string body = "a%0D%0Ab%3D=c%26d%25%C8&s=o&t=";
    for (int i = 0; i < 600; ++i)
        body += std::string(99, 'l') + "%0A";
    // The image's point follows the text area although the image comes before it in the page, and
    // its name of 5000 letters is sent twice in full.
    body += "&" + imageName + ".x=10&" + imageName + ".y=20";
    const std::vector<std::string> peerLines = PeerLinesAfterPage();
    ASSERT_GE(peerLines.size(), 4u);
    EXPECT_EQ(peerLines[0], "REQUEST POST /p HTTP/1.1");
    EXPECT_EQ(peerLines[2], "LENGTH " + std::to_string(body.size()));
    // Compares "BODY " and the first 35 characters, which covers the escaped name and value. The
    // rest is covered by the length alone.
    EXPECT_EQ(peerLines[3].substr(0, 40), "BODY " + body.substr(0, 35));
}

TEST_F(FormsToolTest, ControlsSendNoEventsWhileANewLoadHasNoDataYet)
{
    WritePage("other.html", "<title>Other</title><p>other");
    // There is no "wait" between "open" and the typing, so the type and press commands come while
    // the new load has begun and the old page's form is still in the window.
    const ToolRun run = RunOnPage("<form action=\"/s\"><input name=q><input type=submit></form>",
                                  {"open", "@P@/other.html", "type", "1", "x", "press", "2", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Matching(run, "1 event ").empty()) << Dump(run);
    EXPECT_TRUE(Matching(run, "1 submit ").empty());
    // The new page must still arrive, which shows that the commands in between did not stop the
    // load.
    EXPECT_FALSE(Matching(run, "1 title \"Other\"").empty());
}

}  // namespace
