// tests/layout/tst_FormControlDrawing.cpp
// What a form control without widget shows on paged and text devices, read from its element.
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/FormControlDrawing.h"
#include "tests/layout/StyleTestDocument.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = FormControlDrawing::Shown::Kind;

// A control's markup and what is to be read from it. The flag is set for a checked box, and the
// selection marks are filled for a list alone, where they run parallel to the lines; a drop down
// gives just the one line it shows.
struct ShownCase {
    const char* name;
    const char* html;
    Kind kind;
    bool on;
    std::vector<std::string> lines;
    std::vector<bool> selected;
};

// Some expectations need a second look. The six bytes of "secret" give six stars. An empty option
// standing ahead of "x" is passed over when nothing is selected. In the text area, a carriage
// return with its line feed ends one line, not two.
const ShownCase kShownCases[] = {
    {"text field shows its value", "<input name=q value=\"a b\">", Kind::Field, false, {"a b"}, {}},
    {"password shows one star per byte", "<input type=password value=secret>", Kind::Field, false, {"******"}, {}},
    {"file field never shows the page's value",
     "<input type=file value=\"/etc/passwd\">",
     Kind::Field,
     false,
     {""},
     {}},
    {"hidden input shows nothing", "<input type=hidden value=h>", Kind::None, false, {}, {}},
    {"checked box is on", "<input type=checkbox checked>", Kind::CheckBox, true, {}, {}},
    {"radio without checked is off", "<input type=radio name=r>", Kind::Radio, false, {}, {}},
    {"submit without value says submit", "<input type=submit>", Kind::Button, false, {"Submit"}, {}},
    {"reset with value shows it", "<input type=reset value=Clear>", Kind::Button, false, {"Clear"}, {}},
    {"drop down shows the selected option",
     "<select><option>a<optgroup><option selected>b</optgroup><option>c</select>",
     Kind::DropDown,
     false,
     {"b"},
     {}},
    {"drop down without selection shows the first option",
     "<select><option><option>x<option>y</select>",
     Kind::DropDown,
     false,
     {"x"},
     {}},
    {"list shows every option with its selection",
     "<select size=3 multiple><option selected>r<option>g<option selected>b</select>",
     Kind::List,
     false,
     {"r", "g", "b"},
     {true, false, true}},
    {"text area shows its lines with references replaced",
     "<textarea rows=2 cols=5>one\r\ntwo &amp;\nthree</textarea>",
     Kind::TextArea,
     false,
     {"one", "two &", "three"},
     {}},
    {"keygen shows the size it preselects", "<keygen name=k>", Kind::DropDown, false, {"2048"}, {}},
};

class ShownControl : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownControl, IsReadFromTheElement)
{
    const ShownCase& c = GetParam();
    tirel::test::StyleTestDocument page;
    LogicalDocument& document = page.Parse(std::string("<form>") + c.html + "</form>");
    const HtmlElement* control = nullptr;
    // The parser puts elements around the control, so the tree is walked in document order up to
    // the first element of the four control types. The loop stops there, and options inside a
    // select are never reached.
    for (HtmlElement* e = document.GetRoot(); e && !control; e = e->NextInTree()) {
        const int type = e->Type();
        if (type == HE_INPUT || type == HE_SELECT || type == HE_TEXTAREA || type == HE_KEYGEN)
            control = e;
    }
    ASSERT_NE(control, nullptr);
    // The element alone is enough: no layout has run and no widget exists at this point.
    const FormControlDrawing::Shown shown = FormControlDrawing::Read(control);
    EXPECT_EQ(shown.kind, c.kind);
    EXPECT_EQ(shown.on, c.on);
    EXPECT_EQ(shown.lines, c.lines);
    EXPECT_EQ(shown.selected, c.selected);
}

// These case names contain blanks, which gtest does not accept in test names, so the naming goes
// through the shared helper instead of the plain string.
INSTANTIATE_TEST_SUITE_P(Cases, ShownControl, testing::ValuesIn(kShownCases), tirel::test::NameField());

}  // namespace
