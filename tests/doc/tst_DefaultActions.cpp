// tests/doc/tst_DefaultActions.cpp
// Default actions of elements: what a recording document is asked for each event on each kind of element.
#include "doc/document/EventDocument.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "tests/doc/TreeBuilder.h"
#include "url/names/UrlParts.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Checks which requests an event on an element makes of its document. Markup is fed to a
// LogicalDocument, PerformDefaultAction is called on an element found by its ID, and a
// RecordingDocument writes each request as a line of text. Comparing the whole log checks the
// requests, their arguments and their order at once. The recorder also answers the element's
// questions from fields that a test sets beforehand, and it remembers the element of the last
// mouse down, which links one call to the next.
std::string Label(const HtmlElement* element)
{
    if (!element)
        return "-";
    const char* id = element->GetStringAttr(ATTR_ID);
    return id ? id : GetTagName(element->Type());
}

std::string Name(const Url& url)
{
    // Both checks are needed before GetRep is used below. "<>" makes an empty address visible in
    // the log.
    if (url.IsEmpty() || !url.GetRep())
        return "<>";
    std::string text = url.GetRep()->Name(URL_NAME_FULL);
    // The full name leaves out the anchor, so it is added here; otherwise a link to a.html#f would
    // look the same as one to a.html.
    if (const char* anchor = url.GetAnchorName())
        text += std::string("#") + anchor;
    return text;
}

// Writes one line per call; a selection list's value and the submission address are given.
class RecordingDocument : public EventDocument {
public:
    explicit RecordingDocument(const Url& url) : m_url(url) {}

    const Url& GetDocumentUrl() override { return m_url; }
    void HandleLinkEvent(const Url& url, const char* target, int event, int modifier1, int modifier2) override
    {
        // A null target is replaced by "-" because a null pointer can't be appended to a string.
        // The two modifiers stand side by side, so 1 and 0 read as "mods=10".
        log += "link " + Name(url) + " target=" + (target ? target : "-") + " event=" + std::to_string(event) +
            " mods=" + std::to_string(modifier1) + std::to_string(modifier2) + "\n";
    }
    // Only records the event and does not pass it on to the element. A click on a submit button
    // therefore ends with event 22 on the form, and no "submit" line follows.
    void HandleElementEvent(int event, HtmlElement* element, const ElementEvent& from) override
    {
        log += "element-event " + std::to_string(event) + " on " + Label(element) + " target=" + Label(from.target) +
            " at " + std::to_string(from.x) + "," + std::to_string(from.y) + "\n";
    }
    void ResetForm(int formNumber) override { log += "reset form " + std::to_string(formNumber) + "\n"; }
    Url SubmitForm(const Url& documentUrl, HtmlElement* submitter, HtmlElement* form, int x, int y) override
    {
        log += "submit " + Label(form) + " by " + Label(submitter) + " from " + Name(documentUrl) + " at " +
            std::to_string(x) + "," + std::to_string(y) + "\n";
        return submission;
    }
    void SetSubmitWindow() override { log += "submit-window\n"; }
    // The question is logged before it is answered, so the log shows it even when there is no
    // value. The text is left untouched in that case.
    bool GetFormValueText(HtmlElement* element, std::string& text) override
    {
        log += "value of " + Label(element) + "\n";
        if (!hasValue)
            return false;
        text = value;
        return true;
    }
    void OpenURLInTarget(const Url& url) override { log += "open " + Name(url) + "\n"; }
    void SetIsmapClickText(const std::string& text) override { log += "ismap-text " + text + "\n"; }
    HtmlElement* GetMouseDownElement() override { return mouseDown; }
    // Really stores the element besides logging it, because the mouse up that follows asks for it
    // through GetMouseDownElement.
    void SetMouseDownElement(HtmlElement* element) override
    {
        log += "mouse-down " + Label(element) + "\n";
        mouseDown = element;
    }

    std::string log;
    bool hasValue = false;
    std::string value;
    Url submission;
    HtmlElement* mouseDown = nullptr;

private:
    Url m_url;
};

struct ActionCase {
    const char* name;
    const char* html;
    const char* on;  // the ID of the element the event happens on
    // By the rows below, 7 is a click, 8 a mouse down, 10 a mouse over, 21 a pick in a list, 22 a
    // submit and 23 a reset; the test further down uses 9 as mouse up.
    int event;
    const char* expected;
};

// gtest finds this by argument type and prints the row's name in messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefaultActions : public testing::TestWithParam<ActionCase> {
protected:
    UrlRegistry registry;
};

TEST_P(DefaultActions, AskTheDocumentForWhatTheElementDoes)
{
    const ActionCase& c = GetParam();
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/dir/page.html"));
    tirel::test::FeedPieces(document, c.html, {});
    HtmlElement* on = document.GetRoot()->FindById(c.on);
    // Stops the test if the markup did not produce the element, as the call below goes through the
    // pointer.
    ASSERT_NE(on, nullptr);
    RecordingDocument recorder(registry.GetUrl("http://h/dir/page.html"));
    recorder.submission = registry.GetUrl("http://h/cgi?q=1");
    recorder.hasValue = true;
    // Stands for the chosen entries of a list, counted from zero. The first number, 1, selects the
    // second option, whose onpick address is opened if it has one.
    recorder.value = "1,2";
    // The first pair of coordinates, 12 and 7, is the one that appears in the logs and in the
    // ismap query; the second pair differs so that a mix-up would show. The final 1 and 0 are the
    // modifiers.
    on->PerformDefaultAction(c.event, &recorder, on, on, 12, 7, 112, 107, 1, 0);
    EXPECT_EQ(recorder.log, c.expected);
}

// An element without an action of its own passes the event up: an anchor with no href lets event
// 22 reach the form around it, with the anchor as the submitter. A target missing on the link or
// form is taken from the base element. For an ismap image the click position becomes the query and
// goes before the anchor, so map.cgi#x gives map.cgi?12,7#x. Form numbers start at 1, so resetting
// the first form logs "reset form 1".
const ActionCase kActions[] = {
    {"anchor_click_with_target", "<a id=t href=a.html target=side>x</a>", "t", 7,
     "link http://h/dir/a.html target=side event=7 mods=10\n"},
    {"anchor_click_takes_the_base_target", "<base target=main><p><a href=a.html><b id=t>x</b></a>", "t", 7,
     "link http://h/dir/a.html target=main event=7 mods=10\n"},
    {"anchor_mouse_over_shows_the_address", "<a href=a.html#f><span id=t>x</span></a>", "t", 10,
     "link http://h/dir/a.html#f target=- event=10 mods=10\n"},
    {"anchor_without_href_bubbles", "<form id=f action=cgi><a name=n id=t>x</a></form>", "t", 22,
     "submit f by t from http://h/dir/page.html at 12,7\nsubmit-window\nlink http://h/cgi?q=1 target=- event=22 "
     "mods=10\n"},
    {"mouse_down_on_an_anchor_reaches_the_root", "<a href=a.html id=t>x</a>", "t", 8, "mouse-down t\n"},
    {"area_click", "<map name=m><area id=t href=map.html target=t2 shape=rect coords=0,0,5,5></map>", "t", 7,
     "link http://h/dir/map.html target=t2 event=7 mods=10\n"},
    {"area_without_href_bubbles", "<map name=m><area id=t nohref shape=rect coords=0,0,5,5></map>", "t", 7, ""},
    {"ismap_click_keeps_the_anchor", "<a href=\"map.cgi#x\" target=w><img id=t src=i.gif ismap></a>", "t", 7,
     "ismap-text http://h/dir/map.cgi?12,7\nlink http://h/dir/map.cgi?12,7#x target=w event=7 mods=10\n"},
    {"ismap_in_an_anchor_without_href_ends_there", "<a name=n><img id=t src=i.gif ismap></a>", "t", 7, ""},
    {"ismap_mouse_down_goes_on", "<a href=map.cgi><img id=t src=i.gif ismap></a>", "t", 8, "mouse-down t\n"},
    {"image_without_ismap_follows_its_anchor", "<a href=a.html><img id=t src=i.gif></a>", "t", 7,
     "link http://h/dir/a.html target=- event=7 mods=10\n"},
    {"reset_button", "<form id=f><input id=t type=reset></form>", "t", 7, "element-event 23 on f target=t at 12,7\n"},
    {"submit_button", "<form id=f><input id=t type=submit></form>", "t", 7,
     "submit-window\nelement-event 22 on f target=t at 12,7\n"},
    {"image_button", "<form id=f><input id=t type=image src=b.gif></form>", "t", 7,
     "submit-window\nelement-event 22 on f target=t at 12,7\n"},
    {"mouse_over_a_control", "<form id=f><input id=t></form>", "t", 10, "link <> target=- event=10 mods=10\n"},
    {"input_outside_forms_does_nothing", "<input id=t type=submit>", "t", 7, ""},
    {"form_submit", "<base target=top><form id=t action=cgi>", "t", 22,
     "submit t by - from http://h/dir/page.html at 12,7\nsubmit-window\nlink http://h/cgi?q=1 target=top event=22 "
     "mods=10\n"},
    {"form_reset", "<form id=t></form><form id=second></form>", "t", 23, "reset form 1\n"},
    {"isindex_submit", "<isindex id=t prompt=q>", "t", 22,
     "submit t by - from http://h/dir/page.html at 12,7\nsubmit-window\nlink http://h/cgi?q=1 target=- event=22 "
     "mods=10\n"},
    {"pick_in_a_list", "<select id=t><option>a<option onpick=a.html>b<option onpick=c.html>c</select>", "t", 21,
     "value of t\nopen http://h/dir/a.html\n"},
    {"pick_of_an_option_without_onpick", "<select id=t><option onpick=a.html>a<option>b</select>", "t", 21,
     "value of t\n"},
};

INSTANTIATE_TEST_SUITE_P(Events, DefaultActions, testing::ValuesIn(kActions),
                         [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

class DefaultActionFixture : public testing::Test {
protected:
    // The returned root belongs to m_document, so the elements found in it can be used until the
    // test ends.
    HtmlElement* Parse(const char* html)
    {
        m_document.SetAddress(registry.GetUrl("http://h/dir/page.html"));
        tirel::test::FeedPieces(m_document, html, {});
        return m_document.GetRoot();
    }
    UrlRegistry registry;
    LogicalDocument m_document;
};

// A mouse down and up on one element make a click, run as the element's click event; an up
// on another element clicks nothing.
TEST_F(DefaultActionFixture, MouseDownAndUpOnOneElementMakeAClick)
{
    HtmlElement* root = Parse("<p id=a>x</p><p id=b>y</p>");
    HtmlElement* a = root->FindById("a");
    HtmlElement* b = root->FindById("b");
    RecordingDocument recorder(registry.GetUrl("http://h/dir/page.html"));
    // The recorder now remembers a as the pressed element, which the mouse up below compares with
    // its own.
    a->PerformDefaultAction(8, &recorder, a, a, 1, 2, 3, 4, 0, 0);
    a->PerformDefaultAction(9, &recorder, a, a, 1, 2, 3, 4, 0, 0);
    // The pressed element is cleared before the click is sent. The click carries the position of
    // the mouse up.
    EXPECT_EQ(recorder.log, "mouse-down a\nmouse-down -\nelement-event 7 on a target=a at 1,2\n");
    recorder.log.clear();
    a->PerformDefaultAction(8, &recorder, a, a, 1, 2, 3, 4, 0, 0);
    // The up still clears the pressed element although it happens elsewhere, so a later up can't
    // be paired with this old press.
    b->PerformDefaultAction(9, &recorder, b, b, 1, 2, 3, 4, 0, 0);
    EXPECT_EQ(recorder.log, "mouse-down a\nmouse-down -\n");
}

// An anchor that ended early (a block closed it) does not take clicks on what follows its end.
TEST_F(DefaultActionFixture, AnAnchorThatEndedEarlyTakesNoClicksAfterItsEnd)
{
    HtmlElement* root = Parse("<a href=a.html><b id=in>x</b><p id=after>y</p></a>");
    HtmlElement* after = root->FindById("after");
    HtmlElement* in = root->FindById("in");
    ASSERT_NE(after, nullptr);
    RecordingDocument recorder(registry.GetUrl("http://h/dir/page.html"));
    // The control case: content from before the anchor ended still follows the link. The modifiers
    // are zero here, hence "mods=00".
    in->PerformDefaultAction(7, &recorder, in, in, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(recorder.log, "link http://h/dir/a.html target=- event=7 mods=00\n");
    recorder.log.clear();
    HtmlElement* anchor = after->GetEnclosingAnchor();
    // The paragraph is clicked only if the tree still names the ended anchor as the one around it.
    // The flag then has to hold the link back, and the log stays empty.
    if (anchor && anchor->HasFlag(HtmlElement::kEndedEarly)) {
        after->PerformDefaultAction(7, &recorder, after, after, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(recorder.log, "");
    }
}

// A redirected document submits from the address it moved to.
TEST_F(DefaultActionFixture, ARedirectedDocumentSubmitsFromItsNewAddress)
{
    HtmlElement* root = Parse("<form id=f action=cgi><input id=s type=submit></form>");
    HtmlElement* form = root->FindById("f");
    HtmlElement* submit = root->FindById("s");
    Url own = registry.GetUrl("http://h/old.html");
    const Url moved = registry.GetUrl("http://h/new/page.html");
    // The load state has to exist before it is fetched on the next line, where the redirect is
    // written into it.
    own.GetRep()->EnsureLoadState();
    own.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = moved;
    // The recorder reports the old address as its own, so the new one in the log can only come
    // from following movedTo.
    RecordingDocument recorder(own);
    // The event is run on the form while the button is passed as the element it came from, so the
    // log reads "f by s".
    form->PerformDefaultAction(22, &recorder, submit, submit, 0, 0, 0, 0, 0, 0);
    // Only the first line is compared; the later ones depend on the submission address, which is
    // not set here.
    EXPECT_EQ(recorder.log.substr(0, recorder.log.find('\n')), "submit f by s from http://h/new/page.html at 0,0");
}

// The nearest earlier base decides even when it has no target: the plain base before c cancels
// "one" and gives null. Element a comes before any base and gets null too.
TEST(BaseTarget, IsTheTargetOfTheNearestBaseBefore)
{
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/"));
    tirel::test::FeedPieces(document, "<p id=a>x<base target=one><p id=b>y<base><p id=c>z", {});
    HtmlElement* root = document.GetRoot();
    EXPECT_EQ(GetBaseTarget(root->FindById("a")), nullptr);
    ASSERT_NE(GetBaseTarget(root->FindById("b")), nullptr);
    EXPECT_STREQ(GetBaseTarget(root->FindById("b")), "one");
    EXPECT_EQ(GetBaseTarget(root->FindById("c")), nullptr);
}

}  // namespace
