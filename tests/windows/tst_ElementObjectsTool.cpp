// tests/windows/tst_ElementObjectsTool.cpp
// tirel-window against a page peer: element objects (attribute properties, Node, Element and HTMLElement methods, images) and form objects (values, clicks, options, the password question).
#include "tests/windows/TwoOriginsToolFixture.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowObjectsToolTest;

// Drives the tirel-window tool over small pages from a local peer and compares what a script reads
// with fixed text. A table pairs a script expression with the value its eval line must show, and a
// parameterised test writes the page, opens it, waits for the load, evaluates the expression and
// compares the list of eval lines. Each table entry is a run of its own, so a write in one case
// does not reach the next. The single tests run longer command lists, where later evals build on
// the state that earlier ones left, and also check the peer's request lines, the question boxes
// and the alerts.
struct ExpressionCase {
    const char* name;
    const char* expression;
    const char* value;  // the eval line's value
};

// ---------------------------------------------------------------------------------------
// Attribute properties by element type and value type

constexpr const char* kElementsPage =
    "<title>E</title><body>"
    "<div id=d title=\"T\" align=center onclick=\"return 1\">x<span id=s>y</span></div>"
    "<p id=p>para</p>"
    "<img id=i src=\"pic.png\" border=2 ismap alt=\"A\"><img id=j>"
    "<a id=l href=\"/x/y.html?q#f\">link</a><a id=n name=n>no href</a>"
    "<table><tr><td id=c nowrap colspan=2>c</td></tr></table>"
    "<form name=f action=/s><input id=t name=t type=checkbox value=v checked></form>"
    "<div id=box style=\"position: relative; left: 30px\"><div id=pos>in</div></div>"
    "</body>";

class AttributePropertyTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<ExpressionCase> {};

// Checks what an element's properties read as: the case depends on the element type and on whether
// the attribute is there. On kElementsPage the first image i carries its attributes and the
// second, j, is bare, so a pair of cases can show the present and the absent form of the same
// property.
TEST_P(AttributePropertyTest, AnswersByElementAndValueType)
{
    WritePage("e.html", kElementsPage);
    // The $ helper and the case's expression go out as one eval, so the helper must stand before
    // it in the same script. A case of several statements gives the value of its last one.
    const ToolRun run =
        Run({"open", "@P@/e.html", "wait", "eval",
             std::string("function $(x) { return document.getElementById(x) } ") + GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    // Comparing the whole list also checks that the run gave exactly one eval line; a script that
    // printed none would fail here and not pass unseen.
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().value}));
}

// The text shows type and value together, so border=2 must come back as "number 2" and not as
// "string "2"". The typeof cases turn a missing property into readable text: SRC and Title both
// miss, which gives "undefinedundefined". In NoHrefNoPathname the anchor n has a name but no href,
// so its pathname is undefined while its href is empty text, and the sum ends in a space.
// Addresses are expected with P in the place of the port.
const ExpressionCase kAttributeCases[] = {
    {"TextIsAString", "$('d').title", "string \"T\""},
    {"IdIsAString", "$('d').id", "string \"d\""},
    {"AlignIsItsKeyword", "$('d').align", "string \"center\""},
    {"AbsentTextIsEmpty", "$('p').title", "string \"\""},
    {"NumberIsANumber", "$('i').border", "number 2"},
    {"AbsentNumberIsItsEmptyValue", "typeof $('j').border", "string \"number\""},
    {"FlagIsABoolean", "$('i').ismap", "boolean true"},
    {"AbsentFlagIsFalse", "$('j').ismap", "boolean false"},
    {"UrlIsItsText", "$('i').src", "string \"http://127.0.0.1:P/pic.png\""},
    {"LinkHrefKeepsTheFragment", "$('l').href", "string \"http://127.0.0.1:P/x/y.html?q#f\""},
    {"LinkPathname", "$('l').pathname", "string \"/x/y.html\""},
    {"LinkHost", "$('l').host", "string \"127.0.0.1\""},
    {"NoHrefNoPathname", "typeof $('n').pathname + ' ' + $('n').href", "string \"undefined \""},
    {"CellFlag", "$('c').nowrap", "boolean true"},
    {"CellNumber", "$('c').colspan", "number 2"},
    {"InputTypeIsItsKeyword", "$('t').type", "string \"checkbox\""},
    {"UpperCaseIsNoAttribute", "typeof $('i').SRC + typeof $('d').Title", "string \"undefinedundefined\""},
    {"HandlerIsItsFunction", "typeof $('d').onclick", "string \"function\""},
    {"TagNameIsNotAnswered", "typeof $('d').tagName", "string \"undefined\""},
    {"ImageHasNoSpace", "$('i').hspace + $('i').vspace", "number 0"},
    {"StyleIsAStyleObject", "$('d').style", "object CSSStyleDeclaration"},
    {"ClassByElementType", "$('l') + '' == $('l').href && $('i').toString() === null", "boolean true"},
};

// googletest wants parameter names that are unique within the suite and made of letters, digits or
// underscores, so keep the name field of a new entry to that form.
INSTANTIATE_TEST_SUITE_P(Attributes, AttributePropertyTest, ::testing::ValuesIn(kAttributeCases),
                         tirel::test::NameField());

// ---------------------------------------------------------------------------------------
// Node, Element and HTMLElement methods

class ElementMethodTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<ExpressionCase> {};

// Several cases write to the page before they read it back. That works without cleaning up because
// the page is written and opened anew for each parameter.
TEST_P(ElementMethodTest, AnswersForTheElement)
{
    WritePage("e.html", kElementsPage);
    const ToolRun run =
        Run({"open", "@P@/e.html", "wait", "eval",
             std::string("function $(x) { return document.getElementById(x) } ") + GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().value}));
}

// contains() looks one level down: s is a child of d, so d contains it, but it is a grandchild of
// body, so body does not. A handler assignment leaves the attribute alone: onclick reads 4 while
// getAttribute gives null, whose typeof is "object", hence "4object". The tag counts "2 1 0" are
// the two images under body, the one span in d and no image in d. In BorrowedMethodDoesNothing the
// method is called on a plain object in place of an element and gives undefined.
const ExpressionCase kMethodCases[] = {
    {"ContainsADirectChild", "$('d').contains($('s'))", "boolean true"},
    {"ContainsNoGrandchild", "document.body.contains($('s'))", "boolean false"},
    {"ContainsNotItself", "$('d').contains($('d'))", "boolean false"},
    {"ContainsNoOtherValue", "$('d').contains(5) || $('d').contains({}) || $('d').contains()", "boolean false"},
    {"ToStringOfALink", "$('l').toString()", "string \"http://127.0.0.1:P/x/y.html?q#f\""},
    {"ToStringOfAnImage", "$('i').toString()", "null"},
    {"ToStringOfOthers", "$('p').toString()", "string \"\""},
    {"ToStringWithoutHref", "$('n').toString()", "undefined"},
    {"ParentNode", "$('s').parentNode == $('d') && $('p').parentNode == document.body", "boolean true"},
    {"NoParentAboveTheTop", "typeof document.body.parentNode", "string \"undefined\""},
    {"DocumentOfAnElement", "$('p').document == document", "boolean true"},
    {"GetAttributeWithoutCase", "$('d').getAttribute('TITLE') + $('d').getAttribute('Align')", "string \"Tcenter\""},
    {"GetAttributeAbsent", "$('d').getAttribute('href')", "null"},
    {"GetAttributeFlag", "$('i').getAttribute('ismap')", "string \"true\""},
    {"SetAttributeWrites", "$('d').setAttribute('title', 'U'); $('d').title + $('d').getAttribute('title')",
     "string \"UU\""},
    {"AssignmentParsesTheText", "$('i').border = '7'; $('i').border", "number 7"},
    {"AssignmentOfANumberIsMadeText", "$('d').title = 5; $('d').getAttribute('title')", "string \"5\""},
    {"HandlerAssignmentIsAPlainProperty", "$('p').onclick = 4; $('p').onclick + typeof $('p').getAttribute('onclick')",
     "string \"4object\""},
    {"ElementsByTagNameOfTheSubtree",
     "document.body.getElementsByTagName('img').length + ' ' + $('d').getElementsByTagName('span').length + ' ' + "
     "$('d').getElementsByTagName('img').length",
     "string \"2 1 0\""},
    {"BorrowedMethodDoesNothing", "var o = {c: $('d').contains}; o.c($('s'))", "undefined"},
    {"OffsetsOfABox", "$('p').offsetTop > $('d').offsetTop && typeof $('p').offsetLeft == 'number'", "boolean true"},
    {"OffsetsFromAPositionedParent",
     "$('pos').offsetParent == $('box') && $('pos').offsetLeft + ' ' + $('pos').offsetTop", "string \"0 0\""},
    {"OffsetParentOfAnUnpositionedElementIsNotItsParent", "$('s').offsetParent != $('d')", "boolean true"},
};

INSTANTIATE_TEST_SUITE_P(Methods, ElementMethodTest, ::testing::ValuesIn(kMethodCases), tirel::test::NameField());

// Follows one image through three evals in the same page, so the variable i of the first eval is
// still there for the later ones. The waits between them let a started image load end before the
// next change.
TEST_F(WindowObjectsToolTest, ImageSrcRequestsTheNewImageAndUpperCaseSrcIsPlain)
{
    WritePage("i.html", "<title>I</title><img id=i src=\"one.gif\">");
    const ToolRun run =
        Run({"open", "@P@/i.html", "wait", "eval", "var i = document.getElementById('i'); i.SRC = 'plain.gif'; i.SRC",
             "wait", "eval", "i.src = 'two.gif'; i.src", "wait", "eval",
             "i.src = 'javascript:alert(1)'; i.getAttribute('src')", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    // SRC reads back just as it was written, since it is a plain property. The lower-case src is
    // resolved against the page, so two.gif becomes a full address. getAttribute gives the
    // javascript: text unchanged.
    EXPECT_EQ(Evals(run),
              (std::vector<std::string> {"string \"plain.gif\"", "string \"http://127.0.0.1:P/two.gif\"",
                                         "string \"javascript:alert(1)\""}));
    // The exact list shows what was not fetched: there is no request for plain.gif, and none
    // follows the javascript: address.
    EXPECT_EQ(PeerLines(peer, "REQUEST "),
              (std::vector<std::string> {"REQUEST /i.html", "REQUEST /one.gif", "REQUEST /two.gif"}));
    // The script in the javascript: address must not have run either, which an alert line would
    // show.
    EXPECT_TRUE(Matching(run, "1 alert").empty());
}

TEST_F(WindowObjectsToolTest, AnElementOfAPageThatWentAnswersNothing)
{
    WritePage("g.html", "<title>G</title><p id=p title=t>x");
    // The element of window 1 is handed to window 2 as the property kept. Window 2 reads its title
    // while the page is still there, then window 1 opens another page and window 2 reads the same
    // element again. The "window" command sets which window the commands after it go to, so its
    // place in the list matters. The first two evals end in 1 to give a plain number, where the
    // second would otherwise give the element itself.
    const ToolRun run = Run({"open",
                             "@P@/g.html",
                             "wait",
                             "eval",
                             "var kept = document.getElementById('p'); var w = open('c.html', 'other'); 1",
                             "wait",
                             "eval",
                             "w.kept = kept; 1",
                             "window",
                             "2",
                             "eval",
                             "kept.title",
                             "window",
                             "1",
                             "open",
                             "@P@/b.html",
                             "wait",
                             "window",
                             "2",
                             "eval",
                             "typeof kept.title + typeof kept.parentNode"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run, "1"), (std::vector<std::string> {"number 1", "number 1"}));
    // The two lines stand for before and after the change of page: first the real title "t", then
    // undefined for both the title and the parent node, without an exception that would leave the
    // second line out.
    EXPECT_EQ(Evals(run, "2"), (std::vector<std::string> {"string \"t\"", "string \"undefinedundefined\""}));
}

// ---------------------------------------------------------------------------------------
// Form objects (the controls' widgets)

constexpr const char* kFormPage =
    "<title>F</title><body>"
    "<form name=f action=/s><input name=q value=one><select name=s><option>a<option selected>b</select>"
    "<input type=checkbox name=c value=cv><input type=radio name=r value=1><input type=radio name=r value=2 checked>"
    "<select name=m multiple><option>x<option>y<option>z</select>"
    "<input type=password name=pw value=secret><input type=file name=up value=/etc/passwd>"
    "<textarea name=ta>area</textarea><input type=hidden name=h value=hv>"
    "<div style=\"display: none\"><input name=gone value=g></div></form>"
    "<form name=g><input name=x></form>"
    "</body>";

class FormValueTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<ExpressionCase> {};

// Each case starts from the page's first values, with f as a short name for the form. Cases that
// write a value read it again in the same eval.
TEST_P(FormValueTest, ReadsAndWritesTheControls)
{
    WritePage("f.html", kFormPage);
    const ToolRun run = Run({"--answer", "yes", "open", "@P@/f.html", "wait", "eval",
                             std::string("var f = document.f; ") + GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().value}));
}

// An index that names no option clears the selection: 'x', -3 and 1e300 each read back as -1. The
// text 'no' written to selected deselects too, although JavaScript's own conversion takes a
// non-empty text as true. The length 11 counts the controls of form f: q, s, c, two named r, m,
// pw, up, ta, h and gone, so the file, hidden and undisplayed ones are included. TextAreaReadWhole
// doubles one letter until it passes 10000, which gives 16384 characters to read back.
const ExpressionCase kFormCases[] = {
    {"TextValue", "f.q.value", "string \"one\""},
    {"TextValueWritten", "f.q.value = 'two'; f.q.value + ' ' + f.q.getAttribute('value')", "string \"two two\""},
    {"SelectedIndex", "f.q.value = 'two'; f.s.selectedIndex", "number 1"},
    {"SelectedIndexWritten", "f.s.selectedIndex = 0; f.s.selectedIndex + ' ' + f.s.options[0].selected",
     "string \"0 true\""},
    {"SelectedIndexOfNoNumberSelectsNothing", "f.s.selectedIndex = 'x'; f.s.selectedIndex", "number -1"},
    {"SelectedIndexNegativeSelectsNothing", "f.s.selectedIndex = -3; f.s.selectedIndex", "number -1"},
    {"SelectedIndexHugeSelectsNothing", "f.s.selectedIndex = 1e300; f.s.selectedIndex", "number -1"},
    {"MultipleWithNoneSelected", "f.m.selectedIndex", "number -1"},
    {"OptionSelectedWritten", "f.m.options[2].selected = true; f.m.selectedIndex + ' ' + f.m.options.selectedIndex",
     "string \"2 2\""},
    {"OptionSelectedWrittenFalse", "f.s.options[1].selected = 'no'; f.s.selectedIndex", "number -1"},
    {"Options", "f.s.options.length + ' ' + f.s.length + ' ' + f.s.options[1].text + ' ' + f.s.options[0].selected",
     "string \"2 2 b false\""},
    {"OptionPastTheEnd", "typeof f.s.options[2] + typeof f.s[9]", "string \"undefinedundefined\""},
    {"SelectType", "f.s.type + ' ' + f.m.type", "string \"select-one select-multiple\""},
    {"CheckboxClickToggles",
     "var a = f.c.checked; f.c.click(); var b = f.c.checked; f.c.click(); a + ' ' + b + ' ' + f.c.checked",
     "string \"false true false\""},
    {"RadioClickChecks", "f.r[0].click(); f.r[0].checked", "boolean true"},
    {"CheckedWritten", "f.c.checked = true; f.c.checked + ' ' + f.c.value", "string \"true cv\""},
    {"LikeNamedControlsAreAGroup", "f.r.length + ' ' + f.r[1].value + ' ' + f.r",
     "string \"2 2 [object ElementArray]\""},
    {"ElementsAndLength", "f.elements.length == f.length && f.length == 11 && f.elements[0] == f.q && f[1] == f.s",
     "boolean true"},
    {"ControlsShareTheirFormsNames", "f.q.form == f && f.q.elements == f.elements && f.q.s == f.s", "boolean true"},
    {"SelectForm", "f.s.form == f", "boolean true"},
    {"FileValueIsEmpty", "f.up.value = '/etc/shadow'; f.up.value", "string \"\""},
    {"TextAreaValue", "f.ta.value", "string \"area\""},
    {"TextAreaReadWhole", "var t = 'x'; while (t.length < 10000) t += t; f.ta.value = t; f.ta.value.length == t.length",
     "boolean true"},
    {"HiddenValue", "f.h.value", "string \"hv\""},
    {"ControlWithoutBoxGivesNothing", "f.gone.focus(); f.gone.value = 'n'; f.gone.value", "string \"\""},
    {"OtherForm", "document.g.x.form == document.g && document.g.length", "number 1"},
};

INSTANTIATE_TEST_SUITE_P(Forms, FormValueTest, ::testing::ValuesIn(kFormCases), tirel::test::NameField());

// A script's write reads back beside the other controls' first values.
TEST_F(WindowObjectsToolTest, AWrittenValueReadsBackBesideTheFirstValues)
{
    WritePage("f.html", kFormPage);
    // One field is written and six values are read in one eval. Besides "two" they must be the
    // page's own: option index 1, the box off, the second radio button on, -1 for the list with
    // nothing selected, and the text "area".
    const ToolRun run = Run({"open", "@P@/f.html", "wait", "eval",
                             "var f = document.f; f.q.value = 'two'; [f.q.value, f.s.selectedIndex, f.c.checked, "
                             "f.r[1].checked, f.m.selectedIndex, f.ta.value].join(' ')"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"two 1 false true -1 area\""}));
}

// One answer to the password question and what follows from it. The expression reads the value
// twice, so values holds two results, and boxes tells how often the question came up for those two
// reads.
struct PasswordCase {
    const char* name;
    const char* answer;
    const char* values;
    size_t boxes;
};

class PasswordTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<PasswordCase> {};

// Shows that a yes is remembered and a no is not: after "yes" the second read gives the password
// without another question, after "no" both reads ask and both give undefined.
TEST_P(PasswordTest, AsksBeforeAScriptReadsAPassword)
{
    WritePage("f.html", kFormPage);
    const ToolRun run = Run({"--answer", GetParam().answer, "open", "@P@/f.html", "wait", "eval",
                             "document.f.pw.value + ' ' + document.f.pw.value"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().values}));
    // The number with its trailing space picks out the password question alone, so a box of
    // another kind would not change the count.
    const std::vector<std::string> boxes = Matching(run, "1 box 21430 ");
    EXPECT_EQ(boxes.size(), GetParam().boxes);
}

const PasswordCase kPasswordCases[] = {
    {"YesAsksOnce", "yes", "string \"secret secret\"", 1},
    {"NoAsksAgain", "no", "string \"undefined undefined\"", 2},
};

INSTANTIATE_TEST_SUITE_P(Passwords, PasswordTest, ::testing::ValuesIn(kPasswordCases), tirel::test::NameField());

TEST_F(WindowObjectsToolTest, SubmitAndClickRunNoHandlers)
{
    // The onsubmit handler returns false, which would stop a submission if it ran. A request that
    // arrives is therefore a second sign, beside the missing alert, that it did not run. After the
    // first submission history.back() returns to the form, and the script does not write q again,
    // so the second q=two comes from the value kept for the page.
    WritePage("h.html",
              "<title>H</title><form name=f action=/s onsubmit=\"alert('onsubmit'); return false\">"
              "<input name=q value=one><input type=submit name=go value=Go onclick=\"alert('onclick')\"></form>");
    // "yes" passes the question before a form goes out without encryption.
    const ToolRun run =
        Run({"--answer", "yes", "open", "@P@/h.html", "wait", "eval", "document.f.q.value = 'two'; document.f.submit()",
             "wait", "eval", "document.title", "eval", "history.back(); 1", "wait", "eval", "document.f.go.click()",
             "wait", "eval", "document.title"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Matching(run, "1 alert").empty());
    // The first eval line is that of submit(), a call that gives no value.
    EXPECT_EQ(Evals(run).front(), "undefined");
    // The script's value goes out with the form, by submit() and by the button's click.
    EXPECT_EQ(PeerLines(peer, "REQUEST /s"), (std::vector<std::string> {"REQUEST /s?q=two", "REQUEST /s?q=two"}));
}

}  // namespace
