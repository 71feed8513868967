// tests/layout/tst_FormValues.cpp
// The document's form values with fake widgets, and form-control boxes laid out on a device of fixed control metrics.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryPool.h"
#include "doc/tree/ElementDevice.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/output/BoxDump.h"
#include "tests/layout/StyleTestDocument.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using tirel::test::StyleTestDocument;

// A widget holding a value text; counts the live ones so that double and missing deletes show.
class FakeFormObject : public FormObject {
public:
    // Inside the initializer list the bracketed names mean the parameters, not the members of the
    // same name.
    FakeFormObject(std::string value, int width = 50, int height = 20)
        : value(std::move(value)),
          width(width),
          height(height)
    {
        ++live;
    }
    ~FakeFormObject() override { --live; }
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    // The length comes back in any case, so a caller can ask with a null buffer first. Text is
    // copied only when its terminator fits as well: "typed" is 5 long and needs a buffer of at
    // least 6.
    int GetValue(char* buffer, int bufferSize) const override
    {
        const int length = static_cast<int>(value.size());
        if (buffer && bufferSize > length)
            std::memcpy(buffer, value.c_str(), static_cast<size_t>(length) + 1);
        return length;
    }
    void ClearChanged() override { changed = false; }

    std::string value;
    int width;
    int height;
    // Starts set, so that a test can see that something cleared it.
    bool changed = true;
    // Shared by all fake widgets. The fixture sets it to 0 before a test and expects 0 again
    // afterwards.
    static int live;
};

int FakeFormObject::live = 0;

// Fixed control metrics: a check box 13 x 13, a field 7 per character by 20, a button 10 per
// label character + 12 by 24, a text area 7 per column by 16 per row.
class FixedElementDevice : public ElementDevice {
public:
    void SetFormFont() override {}
    int GetRadioWidth() override { return 13; }
    int GetRadioHeight() override { return 13; }
    int GetCheckboxWidth() override { return 13; }
    int GetCheckboxHeight() override { return 13; }
    int GetTextAreaWidth(int columns, int) override { return columns * 7; }
    int GetTextAreaHeight(int, int rows) override { return rows * 16; }
    int GetFieldWidth(int characters) override { return characters * 7; }
    int GetFieldHeight(int) override { return 20; }
    // The label "Go" gives 2 * 10 + 12 = 32.
    int GetButtonWidth(const char* label) override { return static_cast<int>(std::strlen(label)) * 10 + 12; }
    int GetButtonHeight(const char*) override { return 24; }
    int GetStringWidth(const char*, int length) override { return length * 7; }
    int MeasureText(const char*, int length) override { return length * 7; }
    void DrawRect(int, int, int, int) override {}
    void DrawAreaCircle(int, int, const int*, int, int*) override {}
    void DrawAreaPolygon(int, int, const int*, int, int, int*) override {}
};

// Makes fake widgets as large as the sizes it is given and notes the texts they start with.
class FakeFactory : public FormObjectFactory {
public:
    // Sized from the device, as the box would be without a widget. The note is "checked" or an
    // empty text, which lets a test see the state the widget started with.
    FormObject* CreateCheckable(ElementDevice* device, int, unsigned, bool checked, const char*, const char*,
                                HtmlElement*) override
    {
        texts.push_back(checked ? "checked" : "");
        return new FakeFormObject(checked ? "on" : "", device->GetCheckboxWidth(), device->GetCheckboxHeight());
    }
    FormObject* CreateInput(ElementDevice*, int, int, int, const char* text, int width, int height, HtmlElement*,
                            int) override
    {
        // A null text is noted apart from an empty one, so a test can tell a missing value from a
        // cleared one.
        texts.push_back(text ? text : "(none)");
        return new FakeFormObject(text ? text : "", width, height);
    }
    FormObject* CreateTextArea(ElementDevice*, int, int, const char* text, int width, int height, HtmlElement*,
                               int) override
    {
        texts.push_back(text ? text : "(none)");
        return new FakeFormObject(text ? text : "", width, height);
    }
    // Notes no text, so a drop down does not shift the positions in the list of texts.
    FormObject* CreateSelection(ElementDevice*, bool, int, HtmlElement*, int) override
    {
        return new FakeFormObject("", 60, 20);
    }
    void BeginOptions(FormObject*) override {}
    void AddOption(FormObject*, const char*, bool) override {}
    void UpdateWidth(FormObject*) override {}

    std::vector<std::string> texts;
};

class FormValuesTest : public testing::Test {
protected:
    void SetUp() override { FakeFormObject::live = 0; }
    // The test body's locals are gone by the time this runs, so widgets on its stack are no longer
    // counted; whatever is left was leaked.
    void TearDown() override { EXPECT_EQ(FakeFormObject::live, 0); }
};

TEST_F(FormValuesTest, AnEmptyValueIsARecordWithoutText)
{
    DocumentFormValues list;
    FakeFormObject empty("");
    // Adding a value reads the widget's text and does not take the widget over, which is why one
    // on the stack can be passed.
    list.AddValue(7, &empty);
    const char* text = "stale";
    // Found with a null text means that the control was there and empty; not found also leaves the
    // text null. The return value therefore has to be checked to tell the two apart.
    EXPECT_TRUE(list.GetValue(7, text));
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(list.GetValue(8, text));
    EXPECT_EQ(text, nullptr);
}

TEST_F(FormValuesTest, TheFirstOfTwoRecordsOfOneKeyAnswers)
{
    DocumentFormValues list;
    FakeFormObject first("first");
    FakeFormObject second("second");
    list.AddValue(3, &first);
    list.AddValue(3, &second);
    // Texts handed out stay valid while more records are added.
    const char* text = nullptr;
    // The pointer leads into the record itself. The hundred states added next make the list grow,
    // and the text must neither move nor be replaced meanwhile.
    ASSERT_TRUE(list.GetValue(3, text));
    for (int i = 0; i < 100; ++i)
        list.AddState(1000 + i, i);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(list.Find(3)->text.get(), text);
    // The loop gave key 1000 + i the state i, so 1050 holds 50.
    EXPECT_EQ(list.Find(1050)->state, 50);
}

TEST_F(FormValuesTest, AWidgetIsTakenOnceAndReplacedOnesAreDeleted)
{
    DocumentFormValues list;
    // A widget can be kept only under a key that already has a record, so one is made first.
    list.AddState(5, 0);
    auto* widget = new FakeFormObject("a");
    list.SetFormObject(5, widget);
    list.SetFormObject(5, new FakeFormObject("b"));  // the first goes
    EXPECT_EQ(FakeFormObject::live, 1);
    // Taking hands the ownership to the caller and empties the slot. A second take under the same
    // key gives null, as does a key without a record, and the test deletes the widget itself.
    FormObject* taken = list.TakeFormObject(5);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(static_cast<FakeFormObject*>(taken)->value, "b");
    EXPECT_EQ(list.TakeFormObject(5), nullptr);
    EXPECT_EQ(list.TakeFormObject(6), nullptr);
    delete taken;
}

TEST_F(FormValuesTest, AWidgetWithoutARecordIsDeleted)
{
    DocumentFormValues list;
    // The list owns what it is given even when it cannot keep it. Without a record for key 9
    // nobody could fetch the widget again, so it is deleted at once instead of leaking.
    list.SetFormObject(9, new FakeFormObject("lost"));
    EXPECT_EQ(FakeFormObject::live, 0);
    EXPECT_EQ(list.TakeFormObject(9), nullptr);
}

TEST_F(FormValuesTest, KeptWidgetsClearTheirChangesAndGoWithTheList)
{
    auto* widget = new FakeFormObject("x");
    {
        DocumentFormValues list;
        list.AddValue(1, widget);
        // From here the list owns the widget. The test may still read it until DeleteFormObjects,
        // so its flag is checked before that call.
        list.SetFormObject(1, widget);
        list.ResetChanged();
        EXPECT_FALSE(widget->changed);
        list.DeleteFormObjects();
        EXPECT_EQ(FakeFormObject::live, 0);
        list.AddState(2, 1);
        // Left in the list on purpose: the end of the block destroys the list, and its destructor
        // has to delete the widget.
        list.SetFormObject(2, new FakeFormObject("y"));
    }
    EXPECT_EQ(FakeFormObject::live, 0);
}

// The numbers come from one counter for all lists and never include 0. They follow each other here
// because no other list is made in between.
TEST_F(FormValuesTest, EachListTakesTheNextSerial)
{
    DocumentFormValues a;
    DocumentFormValues b;
    EXPECT_GE(a.GetSerial(), 1u);
    EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
}

// A page laid out with the fixed control metrics, the fake factory (when asked for) and a form
// value list, as the document lays it out again and again.
class ControlLayout : public FormValuesTest {
protected:
    void SetUp() override
    {
        FormValuesTest::SetUp();
        m_page.Device().setElementDevice(&m_device);
        // Layout takes its memory from the page's current pool. The test puts its own in place and
        // keeps the former one for TearDown to restore.
        m_previousPool = m_page.Memory().SetCurrentPool(&m_pool);
    }
    void TearDown() override
    {
        // The boxes go first, while their pool is still the current one, then the widgets the
        // values kept. The count of live widgets is checked last, after everything that may own
        // one has let go.
        DropBoxes();
        m_values.DeleteFormObjects();
        FormObjectFactory::Install(nullptr);
        m_page.Memory().SetCurrentPool(m_previousPool);
        FormValuesTest::TearDown();
    }
    void Parse(const std::string& html) { m_page.Parse(html); }
    LayoutBox* LayOut(int viewWidth)
    {
        // The former boxes are dropped before the new layout, so pointers to boxes from an earlier
        // call are dead afterwards. Widgets still held by those boxes go too, unless they were
        // stored in the values before.
        DropBoxes();
        HTMLayoutInfo& info = Info();
        info.viewWidth = viewWidth;
        EXPECT_EQ(LayOutElements(m_page.Document(), m_stack, info, nullptr, 0), LAYOUT_COMPLETE);
        return info.rootBox;
    }
    HTMLayoutInfo& Info()
    {
        HTMLayoutInfo& info = m_page.Info();
        info.formValues = &m_values;
        info.rootBox = m_root;
        return info;
    }
    void DropBoxes()
    {
        // The stack left by the layout is released first. The subtree's properties must then be
        // given back while the boxes still exist, and deleting the root comes last. Before the
        // first layout there is no root, and nothing is deleted.
        ReleaseLayoutStack(m_stack);
        LayoutBox* root = m_page.Info().rootBox;
        if (root) {
            LayoutBox::ReleaseSubtreeProperties(root);
            delete root;
        }
        m_page.Info().rootBox = nullptr;
        m_root = nullptr;
    }
    std::string Dump() { return DumpBoxes(m_page.Info().rootBox, m_page.Info().pseudo); }
    // The control boxes in document order.
    std::vector<FormControlBox*> Controls()
    {
        std::vector<FormControlBox*> found;
        LayoutBox* root = m_page.Info().rootBox;
        // Next() leads through the whole tree in document order, so the controls are found at any
        // depth and in the order of the markup. The pointers stay good until the boxes are
        // dropped.
        for (LayoutBox* b = root; b; b = static_cast<LayoutBox*>(b->Next()))
            if (b->GetType() == LayoutBox::KindFormControl)
                found.push_back(static_cast<FormControlBox*>(b));
        return found;
    }

    StyleTestDocument m_page;
    MemoryPool m_pool;
    MemoryPool* m_previousPool = nullptr;
    FixedElementDevice m_device;
    DocumentFormValues m_values;
    FakeFactory m_factory;
    LinkedList m_stack;
    LayoutBox* m_root = nullptr;
};

TEST_F(ControlLayout, ControlsAreAsLargeAsTheDeviceMeasuresThemWithoutWidgets)
{
    Parse("<p>a<input type=text size=4><input type=hidden name=h><input type=checkbox><input type=submit "
          "value=Go><textarea rows=2 cols=10>t</textarea><select><option>One</select>");
    LayOut(500);
    const std::vector<FormControlBox*> controls = Controls();
    ASSERT_EQ(controls.size(), 5u) << Dump();  // the hidden input makes none
    // From the device's metrics: the field of size 4 comes to 35, five characters of 7; "Go" gives
    // 2 * 10 + 12 = 32; ten columns give 70; and "One" gives 3 * 7 with 8 more for the drop down.
    // The text area's height is 2 rows of 16.
    const int widths[] = {35, 13, 32, 70, 7 * 3 + 8};
    const int heights[] = {20, 13, 24, 32, 20};
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->GetWidth(), widths[i]) << i;
        EXPECT_EQ(controls[i]->GetHeight(), heights[i]) << i;
        // No factory is installed in this test, so the sizes can only come from the device.
        EXPECT_EQ(controls[i]->GetFormObjectPointer(), nullptr);
    }
    // A check box stands in the middle of the line, a field on the text bottom; the text
    // area's options and text make no boxes of their own.
    const auto* line = static_cast<LineBox*>(controls[0]->GetParentBox());
    ASSERT_EQ(line->GetType(), LayoutBox::KindLine);
    // The field reaches below the baseline. The check box has its middle above it, while its lower
    // edge stays less than 13 above it.
    EXPECT_GT(controls[0]->GetY() + controls[0]->GetHeight(), line->GetBaseline()) << Dump();
    EXPECT_LT(controls[1]->GetY() + controls[1]->GetHeight() / 2, line->GetBaseline()) << Dump();
    EXPECT_GT(controls[1]->GetY() + controls[1]->GetHeight(), line->GetBaseline() - 13) << Dump();
    EXPECT_EQ(Dump().find("OPTION"), std::string::npos) << Dump();
}

TEST_F(ControlLayout, AWideControlGoesOnANewLine)
{
    // A hundred characters of 7 are at least 700 wide, more than the view's 300. The field cannot
    // stand beside the words and starts at x 0 of a later line, even though it overflows there as
    // well.
    Parse("<p>some words<input type=text size=100>");
    LayOut(300);
    const std::vector<FormControlBox*> controls = Controls();
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]->GetX(), 0) << Dump();
    EXPECT_GT(controls[0]->GetParentBox()->GetY(), 0) << Dump();
}

TEST_F(ControlLayout, TypedTextIsKeptAcrossARelayoutAtAnotherWidth)
{
    // The factory has to be in place before the layout, since the widgets are made while the boxes
    // are.
    FormObjectFactory::Install(&m_factory);
    Parse("<form><input type=text name=a value=start><input type=checkbox name=c></form>");
    LayOut(500);
    std::vector<FormControlBox*> controls = Controls();
    ASSERT_EQ(controls.size(), 2u);
    auto* field = static_cast<FakeFormObject*>(controls[0]->GetFormObjectPointer());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(controls[0]->GetWidth(), field->width);
    // Stands for the user's typing: the widget now differs from the markup, so a relayout that
    // went back to the element would show "start" again.
    field->value = "typed";
    static_cast<FakeFormObject*>(controls[1]->GetFormObjectPointer())->value = "on";

    // The values are saved and the widgets go with the old boxes.
    m_values.Clear();
    // The list is emptied beforehand because the first record of a key answers: an old one would
    // win over the text saved now. With true, saving also clears the widgets' changed flags.
    m_page.Info().rootBox->SaveState(m_values, true);
    EXPECT_FALSE(field->changed);
    LayOut(200);
    // Two widgets are made per layout, so entries 0 and 1 belong to the first one and 2 and 3 to
    // the second.
    ASSERT_EQ(m_factory.texts.size(), 4u);
    EXPECT_EQ(m_factory.texts[2], "typed");
    EXPECT_EQ(m_factory.texts[3], "checked");  // a record with a text counts as checked

    // Stored widgets come back to the new boxes instead of new ones.
    controls = Controls();
    ASSERT_EQ(controls.size(), 2u);
    FormObject* kept = controls[0]->GetFormObjectPointer();
    m_values.Clear();
    m_page.Info().rootBox->SaveState(m_values, false);
    // The order matters: saving has just made the records, and a widget stored under a key without
    // one would be deleted. Afterwards the boxes hold nothing, so dropping them leaves the widgets
    // alive.
    m_page.Info().rootBox->StoreFormObjects(m_values);
    EXPECT_EQ(controls[0]->GetFormObjectPointer(), nullptr);
    LayOut(400);
    // Still four, so the third layout made no widget; the pointer compared next shows that the
    // same one came back.
    EXPECT_EQ(m_factory.texts.size(), 4u);
    EXPECT_EQ(Controls()[0]->GetFormObjectPointer(), kept);

    // Released objects are deleted once.
    m_page.Info().rootBox->ReleaseObjects();
    // TearDown goes on to drop the boxes and empty the values. Neither may delete these widgets
    // again, or the count would fall below 0.
    EXPECT_EQ(FakeFormObject::live, 0);
}

TEST_F(ControlLayout, ACopiedControlWithoutAWidgetTakesTheKeptOne)
{
    FormObjectFactory::Install(&m_factory);
    Parse("<form><input type=text name=a value=start><input type=text name=b></form>");
    LayoutBox* root = LayOut(500);
    std::vector<FormControlBox*> controls = Controls();
    ASSERT_EQ(controls.size(), 2u);
    FormObject* first = controls[0]->GetFormObjectPointer();
    ASSERT_NE(first, nullptr);
    // The first widget is kept by the values; the second stays with its box.
    m_values.AddValue(controls[0]->GetHtmlElement()->GetFormElementId(), first);
    // The record was added just before, so the widget is kept and not deleted. Taking it from the
    // box leaves that box without one, and the values become its owner.
    m_values.SetFormObject(controls[0]->GetHtmlElement()->GetFormElementId(), controls[0]->TakeFormObject());
    FormObject* second = controls[1]->GetFormObjectPointer();

    BoxGeometry geometry;
    auto* copy = new BlockBox(nullptr, nullptr, false, &geometry, nullptr, false, false);
    // Copying moves widgets and does not duplicate them. The second goes from its old box to the
    // copy; the first has no box to come from and is fetched from the values. Both sources are
    // empty afterwards.
    EXPECT_GT(copy->CopyChildrenFrom(&Info(), root), 0);
    std::vector<FormControlBox*> copies;
    for (LayoutBox* b = copy; b; b = static_cast<LayoutBox*>(b->Next()))
        if (b->GetType() == LayoutBox::KindFormControl)
            copies.push_back(static_cast<FormControlBox*>(b));
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->GetFormObjectPointer(), first);
    EXPECT_EQ(copies[1]->GetFormObjectPointer(), second);
    EXPECT_EQ(controls[1]->GetFormObjectPointer(), nullptr);
    EXPECT_EQ(m_values.TakeFormObject(controls[0]->GetHtmlElement()->GetFormElementId()), nullptr);
    EXPECT_EQ(m_factory.texts.size(), 2u);  // no widget was made for the copies
    // The copy has no parent and is not the page's root, so the fixture will not release it. Both
    // widgets now belong to it and go with it.
    LayoutBox::ReleaseSubtreeProperties(copy);
    delete copy;
    EXPECT_EQ(FakeFormObject::live, 0);
}

TEST_F(ControlLayout, AFinalReleaseGivesBackTheAddressesTheStylesKeep)
{
    // Boxes that take the document's next link source keep a copy of its address in their
    // style; the copies live in the layout's pool, so only the release gives the references back.
    const Url source("http://127.0.0.1/next.html", nullptr, false);
    UrlRecord* record = source.GetRep();
    ASSERT_NE(record, nullptr);
    // Taken while the test's own address is the holder being watched, so any later rise comes from
    // copies the styles keep.
    const int before = record->RefCount();
    m_page.Host().nextLinkSource = &source;
    Parse("<p><a href=x style='use-link-source: next'>one <b>two</b></a> <a href=y style='use-link-source: "
          "next'>three</a>");
    LayOut(500);
    EXPECT_GT(record->RefCount(), before) << Dump();

    // An ordinary release keeps them; the final one gives each back once, twice changes nothing.
    m_page.Info().rootBox->ReleaseObjects();
    EXPECT_GT(record->RefCount(), before);
    // True makes the release final. The count must come back to exactly its starting value,
    // neither higher from a kept copy nor lower from one given back twice.
    m_page.Info().rootBox->ReleaseObjects(true);
    EXPECT_EQ(record->RefCount(), before);
    m_page.Info().rootBox->ReleaseObjects(true);
    EXPECT_EQ(record->RefCount(), before);
    // The host points at a local of this test, which ends before TearDown runs, so the pointer is
    // taken back here.
    m_page.Host().nextLinkSource = nullptr;
}

TEST_F(ControlLayout, ControlsOfAnySizeAreHeldTo32767)
{
    // Measured without widgets, and with widgets as large as the sizes asked for.
    for (const bool widgets : {false, true}) {
        FormObjectFactory::Install(widgets ? &m_factory : nullptr);
        // Unlimited, the field would be at least 700000 wide, the text area 700000 x 1600000 and
        // the button 5000 * 10 + 12 = 50012, all beyond the limit.
        Parse("<p><input type=text size=100000><textarea rows=100000 cols=100000></textarea><input type=submit "
              "value='" +
              std::string(5000, 'x') + "'>");
        LayOut(500);
        const std::vector<FormControlBox*> controls = Controls();
        ASSERT_EQ(controls.size(), 3u) << widgets;
        for (const FormControlBox* control : controls) {
            // The lower bound catches sizes that wrap instead of being held: 50012 cut to 16
            // signed bits would be -15524.
            EXPECT_GT(control->GetWidth(), 1000) << widgets;
            EXPECT_LE(control->GetWidth(), 32767) << widgets;
            EXPECT_GE(control->GetHeight(), 0) << widgets;
            EXPECT_LE(control->GetHeight(), 32767) << widgets;
        }
        // The next round parses a new page and changes the factory, so boxes and kept widgets of
        // this round must be gone first.
        DropBoxes();
        m_values.DeleteFormObjects();
    }
    FormObjectFactory::Install(nullptr);
}

TEST_F(ControlLayout, TenThousandNestedObjectsShowTheirInnermostContent)
{
    // Objects of a type nothing shows lay out their content, however deep they nest.
    std::string html = "<p>";
    // The tags are never closed, so each object lies inside the one before and the text ends up
    // 10000 levels down. Parsing, layout, dump and the release in TearDown all have to cope with
    // that depth.
    for (int i = 0; i < 10000; ++i)
        html += "<object type='application/x-nothing'>";
    html += "inner";
    Parse(html);
    LayOut(500);
    // The dump puts texts in quotes, so searching with them finds the text itself and not a part
    // of some other word.
    EXPECT_NE(Dump().find("\"inner\""), std::string::npos);
}

}  // namespace
