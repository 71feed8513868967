// tests/doc/tst_FormControls.cpp
// Form controls measured on a fixed-metric device and made through a recording factory, from saved values; KEYGEN sizes; area outlines.
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/ElementDevice.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "tests/doc/TreeBuilder.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every size says what was measured: radio 13x14, check box 15x16, text area 10 per column
// and 20 per row, field 7 per character and 21 high, button 8 per label byte + 10 and 25
// high, text 6 per byte.
class FixedDevice : public ElementDevice {
public:
    // Leaves a trace in the same log as the drawing calls, so a test that reads the log would see
    // a font change mixed in with the shapes.
    void SetFormFont() override { log += "form-font\n"; }
    int GetRadioWidth() override { return 13; }
    int GetRadioHeight() override { return 14; }
    int GetCheckboxWidth() override { return 15; }
    int GetCheckboxHeight() override { return 16; }
    int GetTextAreaWidth(int columns, int) override { return 10 * columns; }
    int GetTextAreaHeight(int, int rows) override { return 20 * rows; }
    int GetFieldWidth(int characters) override { return 7 * characters; }
    int GetFieldHeight(int) override { return 21; }
    // Works from the byte count of the label it is given: "Go" gives 8*2+10 = 26 and "Reset" gives
    // 8*5+10 = 50, so an expected width also tells which label was measured.
    int GetButtonWidth(const char* label) override { return 8 * static_cast<int>(std::string(label).size()) + 10; }
    int GetButtonHeight(const char*) override { return 25; }
    int GetStringWidth(const char*, int length) override { return 6 * length; }
    int MeasureText(const char*, int length) override { return 6 * length; }
    void DrawRect(int x, int y, int width, int height) override
    {
        log += "rect " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
            std::to_string(height) + "\n";
    }
    // The offset is added to the centre, coords[0] and coords[1], but not to the radius,
    // coords[2]. A centre of 5,5 with offset 100,200 is logged as 105,205.
    void DrawAreaCircle(int dx, int dy, const int* coords, int mode, int*) override
    {
        log += "circle " + std::to_string(coords[0] + dx) + "," + std::to_string(coords[1] + dy) + " r" +
            std::to_string(coords[2]) + " mode " + std::to_string(mode) + "\n";
    }
    // Unlike the circle, the offset is logged separately and the coordinates are left out, so a
    // test can check the number of points and the offset passed on but not the corners.
    void DrawAreaPolygon(int dx, int dy, const int*, int points, int mode, int*) override
    {
        log += "polygon " + std::to_string(points) + " at " + std::to_string(dx) + "," + std::to_string(dy) + " mode " +
            std::to_string(mode) + "\n";
    }
    std::string log;
};

class RecordedObject : public FormObject {};

// Writes one line per object made and per option.
class RecordingFactory : public FormObjectFactory {
public:
    // Being the installed factory lasts exactly as long as this object. The destructor installs
    // null again, which a test that expects no factory relies on, and it keeps later code from
    // calling a destroyed recorder.
    RecordingFactory() { Install(this); }
    ~RecordingFactory() override { Install(nullptr); }

    // The logged serial shows where the state came from: the expected logs have 0 when no saved
    // values are passed and 7, the serial of SavedValues, when they are.
    FormObject* CreateCheckable(ElementDevice*, int type, unsigned serial, bool checked, const char* name,
                                const char* value, HtmlElement*) override
    {
        log += "checkable type=" + std::to_string(type) + " serial=" + std::to_string(serial) +
            " checked=" + std::to_string(checked) + " name=" + Text(name) + " value=" + Text(value) + "\n";
        return Made();
    }
    FormObject* CreateInput(ElementDevice*, int type, int size, int maxLength, const char* text, int width, int height,
                            HtmlElement*, int) override
    {
        log += "input type=" + std::to_string(type) + " size=" + std::to_string(size) +
            " max=" + std::to_string(maxLength) + " text=" + Text(text) + " " + std::to_string(width) + "x" +
            std::to_string(height) + "\n";
        return Made();
    }
    FormObject* CreateTextArea(ElementDevice*, int columns, int rows, const char* text, int width, int height,
                               HtmlElement*, int) override
    {
        log += "textarea " + std::to_string(columns) + "x" + std::to_string(rows) + " text=" + Text(text) + " " +
            std::to_string(width) + "x" + std::to_string(height) + "\n";
        return Made();
    }
    FormObject* CreateSelection(ElementDevice*, bool multiple, int rows, HtmlElement*, int) override
    {
        log += "selection multiple=" + std::to_string(multiple) + " rows=" + std::to_string(rows) + "\n";
        return Made();
    }
    // Writes nothing, so in the log the options follow directly on the "selection" line.
    void BeginOptions(FormObject*) override {}
    void AddOption(FormObject*, const char* text, bool selected) override
    {
        // Both markers are two characters wide, so the texts line up. A selected "bb" becomes `
        // option * "bb"` and an unselected "a" becomes `  option   "a"`.
        log += std::string("  option ") + (selected ? "* " : "  ") + Text(text) + "\n";
    }
    void UpdateWidth(FormObject*) override { log += "  update-width\n"; }

    std::string log;

private:
    // Keeps null and empty apart: a null text is written as a bare dash, an empty one as a pair of
    // quotes.
    static std::string Text(const char* text) { return text ? "\"" + std::string(text) + "\"" : "-"; }
    // The factory owns what it hands out. Growing the vector moves the unique_ptrs but not the
    // objects, so pointers returned earlier stay valid until the factory is destroyed.
    FormObject* Made()
    {
        m_objects.push_back(std::make_unique<RecordedObject>());
        return m_objects.back().get();
    }
    std::vector<std::unique_ptr<FormObject>> m_objects;
};

// A list of saved values with three possible answers for a key: no entry gives false, an entry
// without text gives true with a null pointer, and an entry with text gives true with that text.
// The tests below use all three.
class SavedValues : public FormValueList {
public:
    bool GetValue(int key, const char*& text) override
    {
        const auto found = values.find(key);
        if (found == values.end())
            return false;
        // The pointer refers to the string held in the map, so it is good only while that entry is
        // neither changed nor erased. When the key is absent, the caller's text is left untouched.
        text = found->second ? found->second->c_str() : nullptr;
        return true;
    }
    // Any value other than 0 would do, since 0 is what the log shows for a control made without
    // saved values.
    unsigned GetSerial() const override { return 7; }
    void SetRadioFlag() override { radio = true; }

    // Keyed by the form element ID of a control, which a test can ask for only after parsing its
    // markup.
    std::map<int, std::optional<std::string>> values;
    bool radio = false;
};

struct ControlCase {
    const char* name;
    const char* html;  // the control has ID c
    // In both given sizes 0 stands for "not given", so the measured size is used.
    int givenWidth;
    int givenHeight;
    int measured;  // the width when only measuring
    // The exact factory log expected, or an empty string when the control must have no form
    // object.
    const char* made;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

class FormControls : public testing::TestWithParam<ControlCase> {};

// Calls CreateFormObject twice on one control. With a width pointer it only measures: it returns
// null, fills in the width and must leave the factory log empty. With a null width pointer it
// makes the object. The empty-log check has to stand between the two calls, as the second one
// writes to the same log.
TEST_P(FormControls, AreMeasuredAndMadeAsTheirTypeSays)
{
    const ControlCase& c = GetParam();
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/"));
    tirel::test::FeedPieces(document, c.html, {});
    HtmlElement* control = document.GetRoot()->FindById("c");
    // Must be an ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(control, nullptr);
    FixedDevice device;
    RecordingFactory factory;
    // Starts at a width that no case expects, so the hidden input's 0 proves that the width was
    // really written.
    int width = -1;
    EXPECT_EQ(control->CreateFormObject(&device, nullptr, &width, c.givenWidth, c.givenHeight, 0), nullptr);
    EXPECT_EQ(width, c.measured);
    EXPECT_EQ(factory.log, "");
    FormObject* object = control->CreateFormObject(&device, nullptr, nullptr, c.givenWidth, c.givenHeight, 0);
    EXPECT_EQ(factory.log, c.made);
    // Ties the return value to the log: a non-null object is expected exactly when a creation line
    // is.
    EXPECT_EQ(object != nullptr, *c.made != '\0');
}

// The widths follow from FixedDevice. Text fields measure one character more than their size: size
// 5 gives 7*(5+1) = 42, the default 20 gives 147. A submit button of 58 means a six-byte label,
// 8*6+10, though the factory still gets a null text. Lists take their widest option plus 8:
// "three" gives 6*5+8 = 38, "2048" gives 6*4+8 = 32. The option holding one blank and the optgroup
// leave no line in the log, and the blank ending the text area's content is dropped.
const ControlCase kControls[] = {
    {"text_with_size_measures_one_more_character", "<input id=c size=5 value=ab>", 0, 0, 42,
     "input type=1 size=5 max=32767 text=\"ab\" 42x21\n"},
    {"text_without_size_has_twenty", "<input id=c maxlength=8>", 0, 0, 147,
     "input type=1 size=20 max=8 text=- 147x21\n"},
    {"given_width_keeps_the_measured_height", "<input id=c size=5>", 99, 0, 99,
     "input type=1 size=5 max=32767 text=- 99x21\n"},
    {"given_height_replaces_the_measured", "<input id=c size=5>", 0, 30, 42,
     "input type=1 size=5 max=32767 text=- 42x30\n"},
    {"submit_without_value_is_labelled_submit", "<input id=c type=submit>", 0, 0, 58,
     "input type=4 size=0 max=32767 text=- 58x25\n"},
    {"reset_label", "<input id=c type=reset>", 0, 0, 50, "input type=5 size=0 max=32767 text=- 50x25\n"},
    {"button_label", "<input id=c type=button>", 0, 0, 58, "input type=10 size=0 max=32767 text=- 58x25\n"},
    {"button_with_value", "<input id=c type=submit value=Go>", 0, 0, 26,
     "input type=4 size=0 max=32767 text=\"Go\" 26x25\n"},
    {"password_has_size", "<input id=c type=password size=3>", 0, 0, 28,
     "input type=8 size=3 max=32767 text=- 28x21\n"},
    {"radio_ignores_given_sizes", "<input id=c type=radio name=r value=v checked>", 50, 50, 13,
     "checkable type=3 serial=0 checked=1 name=\"r\" value=\"v\"\n"},
    {"checkbox", "<input id=c type=checkbox name=k>", 0, 0, 15,
     "checkable type=2 serial=0 checked=0 name=\"k\" value=-\n"},
    {"hidden_has_no_object", "<input id=c type=hidden value=x>", 0, 0, 0, ""},
    {"textarea", "<textarea id=c rows=2 cols=8>line one\nline two </textarea>", 0, 0, 80,
     "textarea 8x2 text=\"line one\nline two\" 80x40\n"},
    {"single_list", "<select id=c><option>one<option selected>three</select>", 0, 0, 38,
     "selection multiple=0 rows=1\n  option   \"one\"\n  option * \"three\"\n  update-width\n"},
    {"multiple_list_of_one_row_gets_four",
     "<select id=c multiple><optgroup label=g><option>a<option selected>bb</optgroup><option> </select>", 0, 0, 20,
     "selection multiple=1 rows=4\n  option   \"a\"\n  option * \"bb\"\n  update-width\n"},
    {"keygen_preselects_2048_bits", "<keygen id=c name=k>", 0, 0, 32,
     "selection multiple=0 rows=1\n  option   \"512\"\n  option   \"768\"\n  option   \"1024\"\n  option   \"1280\"\n"
     "  option   \"1536\"\n  option   \"1792\"\n  option * \"2048\"\n  option   \"2304\"\n  option   \"2560\"\n"
     "  option   \"2816\"\n  option   \"3072\"\n  update-width\n"},
};

// Test names come from the name field, so these must be unique and hold only letters, digits and
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Controls, FormControls, testing::ValuesIn(kControls),
                         [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// Holds everything a test with saved values needs. Members are destroyed in reverse order, so the
// document goes before the registry its address came from, and the factory is installed before a
// test body runs and removed after it.
class SavedFormValues : public testing::Test {
protected:
    // Returns the element with ID c. The tests use the result without checking it, so their markup
    // must contain one.
    HtmlElement* Parse(const char* html)
    {
        m_document.SetAddress(m_registry.GetUrl("http://h/"));
        tirel::test::FeedPieces(m_document, html, {});
        return m_document.GetRoot()->FindById("c");
    }
    UrlRegistry m_registry;
    LogicalDocument m_document;
    FixedDevice m_device;
    RecordingFactory m_factory;
    SavedValues m_values;
};

TEST_F(SavedFormValues, ReselectTheSavedOptionsOfAList)
{
    HtmlElement* select = Parse("<form><select id=c multiple><option selected>a<option>b<option>c</select></form>");
    // The saved text lists zero-based option positions: "0,2" selects a and c. It replaces the
    // selection in the markup, where only a is selected.
    m_values.values[select->GetFormElementId()] = std::string("0,2");
    select->CreateFormObject(&m_device, &m_values, nullptr, 0, 0, 0);
    EXPECT_EQ(m_factory.log,
              "selection multiple=1 rows=4\n  option * \"a\"\n  option   \"b\"\n  option * \"c\"\n  update-width\n");
}

TEST_F(SavedFormValues, GiveTextFieldsTheirSavedText)
{
    HtmlElement* text = Parse("<form><input id=c value=first></form>");
    // The saved text wins over the value attribute, "first". The width does not depend on the
    // text: without a size it stays 7*(20+1) = 147.
    m_values.values[text->GetFormElementId()] = std::string("typed");
    text->CreateFormObject(&m_device, &m_values, nullptr, 0, 0, 0);
    EXPECT_EQ(m_factory.log, "input type=1 size=20 max=32767 text=\"typed\" 147x21\n");
}

TEST_F(SavedFormValues, CheckBoxesByWhetherASavedTextIsPresent)
{
    HtmlElement* box = Parse("<form><input id=c type=radio name=r checked></form>");
    // An entry without text means "saved as not checked", which overrides the checked attribute.
    // This differs from having no entry at all.
    m_values.values[box->GetFormElementId()] = std::nullopt;
    box->CreateFormObject(&m_device, &m_values, nullptr, 0, 0, 0);
    EXPECT_EQ(m_factory.log, "checkable type=3 serial=7 checked=0 name=\"r\" value=-\n");
    // Making a radio button from saved values must also report back to the list through
    // SetRadioFlag.
    EXPECT_TRUE(m_values.radio);
}

TEST_F(SavedFormValues, LeaveATextAreaWithoutSavedTextToItsChildren)
{
    HtmlElement* area = Parse("<form><textarea id=c rows=1 cols=1>kept </textarea></form>");
    // The list is passed but has no entry, so GetValue returns false and the text comes from the
    // element's content, with the blank at its end dropped.
    area->CreateFormObject(&m_device, &m_values, nullptr, 0, 0, 0);
    EXPECT_EQ(m_factory.log, "textarea 1x1 text=\"kept\" 10x20\n");
}

// Positions count from 1 and sizes rise in steps of 256: 7 gives 512 + 6*256 = 2048 and 11 gives
// 512 + 10*256 = 3072. A position outside 1 to 11 gives 0, which can serve as the end of a loop
// over the sizes.
TEST(KeygenKeySize, CountsElevenSizes)
{
    EXPECT_EQ(KeygenKeySize(0), 0);
    EXPECT_EQ(KeygenKeySize(1), 512);
    EXPECT_EQ(KeygenKeySize(7), 2048);
    EXPECT_EQ(KeygenKeySize(11), 3072);
    EXPECT_EQ(KeygenKeySize(12), 0);
    EXPECT_EQ(KeygenKeySize(-1), 0);
}

// No RecordingFactory is in scope here, so this depends on earlier ones having uninstalled
// themselves. Making an object then returns null for an input and for a list, while measuring
// still works because it needs only the device.
TEST(FormObjects, AreNotMadeWithoutAFactory)
{
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/"));
    tirel::test::FeedPieces(document, "<input id=c><select id=s><option>a</select>", {});
    FixedDevice device;
    HtmlElement* input = document.GetRoot()->FindById("c");
    EXPECT_EQ(input->CreateFormObject(&device, nullptr, nullptr, 0, 0, 0), nullptr);
    int width = 0;
    input->CreateFormObject(&device, nullptr, &width, 0, 0, 0);
    EXPECT_EQ(width, 147);
    EXPECT_EQ(document.GetRoot()->FindById("s")->CreateFormObject(&device, nullptr, nullptr, 0, 0, 0), nullptr);
}

TEST(AreaOutlines, AreDrawnByShapeWithTheOffset)
{
    UrlRegistry registry;
    LogicalDocument document;
    document.SetAddress(registry.GetUrl("http://h/"));
    tirel::test::FeedPieces(document,
                            "<map name=m><area id=r coords=1,2,11,7><area id=c shape=circle coords=5,5,3>"
                            "<area id=p shape=poly coords=0,0,4,0,4,4><area id=short coords=1,2,3></map>",
                            {});
    FixedDevice device;
    // Receives the shifted corners as left, top, right, bottom, whereas the device is given a
    // width and a height: 1,2,11,7 moved by 100,200 gives 101,202,111,207 and a drawn size of
    // 10x5.
    int rect[4] = {0, 0, 0, 0};
    HtmlElement* root = document.GetRoot();
    root->FindById("r")->DrawAreaOutline(&device, 100, 200, 2, rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>({101, 202, 111, 207}));
    // The rectangle argument is optional; null is passed where the corners are not wanted.
    root->FindById("c")->DrawAreaOutline(&device, 100, 200, 2, nullptr);
    root->FindById("p")->DrawAreaOutline(&device, 100, 200, 2, nullptr);
    // Three coordinates are too few for a rectangle, the shape used when none is named, so this
    // call must add nothing to the log.
    root->FindById("short")->DrawAreaOutline(&device, 100, 200, 2, nullptr);
    EXPECT_EQ(device.log, "rect 101,202 10x5\ncircle 105,205 r3 mode 2\npolygon 3 at 100,200 mode 2\n");
}

}  // namespace
