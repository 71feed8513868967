// tests/layout/tst_LayoutBoxes.cpp
// The box classes: kinds, constructors, the flag word, copies, leaf searches, bounds and deleting deep trees.
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/AltTextBox.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/replaced/EmbedBox.h"
#include "doc/tree/FormObjectFactory.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/replaced/FrameBox.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/ListMarkerBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/block/PageSetBox.h"
#include "layout/boxes/block/RuleBox.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "tests/layout/PoolFixture.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Height comes before descent and ascent, and those two default to 0, so a call names only the
// values its test reads back. Fields not set here, such as fixedWidth, keep what BoxGeometry
// itself gives them.
BoxGeometry Geometry(int width, int height, int descent = 0, int ascent = 0)
{
    BoxGeometry g;
    g.width = width;
    g.height = height;
    g.descent = descent;
    g.ascent = ascent;
    return g;
}

// A rule that counts its deletions.
class CountedRule : public RuleBox {
public:
    // The base constructor links the rule into the parent's child list, so tests can create one
    // without keeping the pointer: deleting the parent deletes it too. The counter is borrowed and
    // must outlive the box.
    CountedRule(LayoutBox* parent, int* deletions)
        : RuleBox(nullptr, parent, false, false, nullptr, nullptr),
          m_deletions(deletions)
    {
    }
    // Boxes are deleted through LayoutBox pointers, so this count also shows that the virtual
    // destructor of the derived class is reached.
    ~CountedRule() override { ++*m_deletions; }

private:
    int* m_deletions;
};

// Builds box trees by hand, mostly without HTML elements. A constructor given a parent links the
// new box into it, so a test keeps one root and passes it to Drop at the end. Boxes and property
// records come from the pool and memory object of PoolFixture.
class LayoutBoxes : public PoolFixture {
protected:
    // The address is set before any text is fed. The elements returned belong to m_document, so
    // tests may point boxes at them but do not delete them.
    HtmlElement* Parse(const std::string& text)
    {
        m_document.SetAddress(m_registry.GetUrl("http://h/page.html"));
        m_document.FeedHtml(text.data(), text.size(), false);
        return m_document.GetRoot();
    }
    // Gives back the full records and deletes the tree, as a document drops an unfinished one.
    static void Drop(LayoutBox* root)
    {
        // The order matters: the release walks the subtree, so it needs the boxes alive. After the
        // delete there would be nothing left to walk and the full records would not be handed back
        // this way.
        LayoutBox::ReleaseSubtreeProperties(root);
        delete root;
    }

    // Members are destroyed in reverse order, so the document goes away before the registry that
    // its address came from.
    UrlRegistry m_registry;
    LogicalDocument m_document;
};

// Pins the number each class answers from GetType together with its container and inline answers.
// Other code may branch on these numbers, so a new class needs a new row and an unused number.
TEST_F(LayoutBoxes, EveryClassAnswersItsKind)
{
    BoxGeometry g = Geometry(10, 10);
    auto* root = new BlockBox(nullptr, nullptr, true, &g, nullptr, false, true);
    auto* line = new LineBox(root, &g);
    const char text[] = "abc";
    struct Expected {
        LayoutBox* box;
        int kind;
        bool container;
        bool inlineBox;
    };
    // A braced list is evaluated from left to right, so the boxes join the line in table order:
    // the TextBox becomes its first child and the OwnTextBox its second. The checks after the loop
    // depend on that order.
    const Expected expected[] = {
        {root, 1, true, false},
        {line, 2, true, false},
        {new TextBox(nullptr, line, 0, 0, false, &g, nullptr), 3, false, true},
        {new OwnTextBox(line, text, 0, 3, false, &g, nullptr), 3, false, true},
        {new ImageBox(nullptr, line, 1, 0, false, &g, nullptr), 4, false, true},
        {new FormControlBox(nullptr, line, nullptr, &g, nullptr, false), 5, false, true},
        {new EmbedBox(nullptr, line, &g, nullptr, nullptr), 6, false, true},
        {new RuleBox(nullptr, line, false, false, &g, nullptr), 8, false, true},
        {new AltTextBox(nullptr, line, text, 3, 0, &g, nullptr), 9, false, true},
        {new ListMarkerBox(nullptr, line, 96, 5, 1, 12, &g, nullptr), 10, false, true},
        {new WrapperBox(nullptr, root, &g, nullptr), 11, true, false},
        {new PageBox(root, &g), 12, true, false},
        {new FrameBox(nullptr, line, &g), 14, false, true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.kind);
        EXPECT_EQ(e.box->GetType(), e.kind);
        EXPECT_EQ(e.box->IsContainer(), e.container);
        EXPECT_EQ(e.box->IsInlineBox(), e.inlineBox);
    }
    // A page set takes no parent and stands outside root's tree, which is why it is deleted
    // separately at the end.
    auto* pages = new PageSetBox(&g);
    EXPECT_EQ(pages->GetType(), 13);
    EXPECT_TRUE(pages->IsContainer());
    EXPECT_EQ(pages->GetParentBox(), nullptr);
    EXPECT_EQ(line->GetParentBox(), root);
    // Both text classes answer kind 3, so OwnsText is what tells them apart before a cast to the
    // more special class.
    EXPECT_TRUE(static_cast<TextBox*>(line->GetFirstChildBox()->GetNextBox())->OwnsText());
    EXPECT_FALSE(static_cast<TextBox*>(line->GetFirstChildBox())->OwnsText());
    Drop(root);
    delete pages;
}

// Follows size, fixed flags, descent and ascent from the geometry into the box, first for a block
// and then for two inline-level classes with other rules.
TEST_F(LayoutBoxes, ConstructorsTakeTheGeometry)
{
    BoxGeometry g = Geometry(300, 40, 4, 30);
    g.fixedWidth = 1;
    g.fixedHeight = 1;
    auto* block = new BlockBox(nullptr, nullptr, true, &g, nullptr, true, true);
    EXPECT_EQ(block->GetWidth(), 300);
    EXPECT_EQ(block->GetHeight(), 40);
    EXPECT_TRUE(block->IsVertical());
    EXPECT_TRUE(block->HasFlag(LayoutBox::FlagFixedWidth));
    EXPECT_TRUE(block->HasFlag(LayoutBox::FlagFixedHeight));
    // The sixth constructor argument is true here and false for the other blocks in these tests;
    // it puts the block out of flow from the start.
    EXPECT_TRUE(block->IsOutOfFlow());
    EXPECT_EQ(block->GetDescent(), 4);
    EXPECT_EQ(block->GetAscent(), 30);
    // No properties were passed, yet the block has a full record of its own. It is asserted
    // because descent and ascent are kept in that record.
    ASSERT_NE(block->GetLayoutProperties(), nullptr);

    BoxGeometry loose = Geometry(5, 6);
    loose.fixedWidth = 2;  // only 1 means fixed
    auto* line = new LineBox(block, &loose);
    EXPECT_FALSE(line->IsVertical());
    EXPECT_FALSE(line->HasFlag(LayoutBox::FlagFixedWidth));
    EXPECT_EQ(line->GetHeight(), 6);
    EXPECT_EQ(line->GetBaseline(), 0);

    // Properties given to a constructor are copied, but descent and ascent come from the geometry.
    LayoutProperties given;
    given.marginLeft = 7;
    // 99 differs from the geometry's 4 and 30, so a constructor that copied these two along with
    // the margins would be caught below.
    given.SetDescentAscent(99, 99);
    auto* text = new TextBox(nullptr, line, 0, 0, true, &g, &given);
    ASSERT_NE(text->GetLayoutProperties(), nullptr);
    // The box must hold its own record: given is a local variable, and the box's record is later
    // handed back to the recycle list.
    EXPECT_NE(text->GetLayoutProperties(), &given);
    EXPECT_EQ(text->GetLayoutProperties()->marginLeft, 7);
    EXPECT_EQ(text->GetDescent(), 4);
    EXPECT_EQ(text->GetAscent(), 30);
    EXPECT_TRUE(text->HasWhiteSpaceFlag());
    Drop(block);
}

// Inline boxes and lines store at most 32767 as height, while their setters accept 32-bit values.
// The limit must be applied before narrowing to 16 bits: 70000 would otherwise turn into 4464,
// 65536 into 0 and 32768 into -32768.
TEST_F(LayoutBoxes, InlineAndLineHeightsStopAt32767)
{
    BoxGeometry tall = Geometry(10, 40000);
    auto* line = new LineBox(nullptr, &tall);
    auto* image = new ImageBox(nullptr, line, 1, 0, false, &tall, nullptr);
    // The constructor applies the same limit as SetHeight: 40000 from the geometry is already
    // stored as 32767.
    EXPECT_EQ(image->GetHeight(), 32767);
    EXPECT_EQ(line->GetHeight(), 32767);
    const struct {
        int32_t set;
        int32_t stored;
    } cases[] = {{70000, 32767}, {65536, 32767}, {32768, 32767}, {32767, 32767}, {120, 120}, {-5, -5}};
    // Only the upper end is limited. 120 and -5 come back unchanged, so a negative height is not
    // raised to 0.
    for (const auto& c : cases) {
        image->SetHeight(c.set);
        line->SetHeight(c.set);
        EXPECT_EQ(image->GetHeight(), c.stored) << c.set;
        EXPECT_EQ(line->GetHeight(), c.stored) << c.set;
    }
    // Blocks and pages keep 32-bit heights.
    auto* block = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    block->SetHeight(70000);
    EXPECT_EQ(block->GetHeight(), 70000);
    Drop(line);
    Drop(block);
}

// The counted rules are split between two branches, two below first and one below second, so the
// count shows exactly which subtree was deleted.
TEST_F(LayoutBoxes, DeletingABoxDeletesItsSubtreeAndLeavesItsParentsList)
{
    int deletions = 0;
    auto* root = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    auto* first = new BlockBox(nullptr, root, true, nullptr, nullptr, false, true);
    auto* second = new BlockBox(nullptr, root, true, nullptr, nullptr, false, true);
    auto* line = new LineBox(first, nullptr);
    new CountedRule(line, &deletions);
    new CountedRule(line, &deletions);
    new CountedRule(second, &deletions);
    // Only the records below first are handed back here; root and second keep theirs until the
    // final Drop.
    LayoutBox::ReleaseSubtreeProperties(first);
    delete first;
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(root->GetFirstChildBox(), second);
    // The deleted block has taken itself out of root's child list. If it stayed there, the Drop
    // below would reach freed memory.
    EXPECT_EQ(root->Children().Count(), 1);
    Drop(root);
    EXPECT_EQ(deletions, 3);
}

// A chain of 200000 nested blocks would need as many stack frames if deletion, release or a leaf
// search called itself for each level. Walks over the tree therefore have to be loops that follow
// the links between boxes.
TEST_F(LayoutBoxes, TreesOfAnyDepthDeleteAndSearchWithoutRecursion)
{
    constexpr int kDepth = 200000;
    auto* root = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    LayoutBox* parent = root;
    for (int i = 0; i < kDepth; ++i)
        parent = new BlockBox(nullptr, parent, true, nullptr, nullptr, false, true);
    // The line sits at the very bottom, so each search must descend the whole chain. The marker
    // comes before the text, which makes the two forms of GetFirstLeaf give different answers.
    auto* line = new LineBox(parent, nullptr);
    auto* marker = new ListMarkerBox(nullptr, line, 96, 5, 1, 12, nullptr, nullptr);
    auto* text = new TextBox(nullptr, line, 0, 0, false, nullptr, nullptr);
    EXPECT_EQ(root->GetFirstLeaf(false), text);
    EXPECT_EQ(root->GetFirstLeaf(true), marker);
    EXPECT_EQ(root->GetLastLeaf(), text);
    EXPECT_EQ(root->GetFirstTextBox(), text);
    EXPECT_EQ(root->GetLastTextBox(), text);
    EXPECT_FALSE(root->ContainsBlank());
    Drop(root);
    // Each block of the chain held a full record, and Drop handed them back before deleting, so at
    // least kDepth records are now waiting for reuse.
    EXPECT_EQ(m_memory.recycledLayoutProperties() >= kDepth, true);
}

// Root holds an empty block and then a line with a marker, an image, the text "two words" and a
// second image. A search has to step past the empty block and go on with its sibling instead of
// giving up there.
TEST_F(LayoutBoxes, LeafSearchesSkipMarkersUnlessAsked)
{
    auto* root = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    auto* empty = new BlockBox(nullptr, root, true, nullptr, nullptr, false, true);
    auto* line = new LineBox(root, nullptr);
    auto* marker = new ListMarkerBox(nullptr, line, 96, 5, 1, 12, nullptr, nullptr);
    auto* image = new ImageBox(nullptr, line, 1, 0, false, nullptr, nullptr);
    const char words[] = "two words";
    auto* text = new OwnTextBox(line, words, 0, 9, false, nullptr, nullptr);
    auto* last = new ImageBox(nullptr, line, 2, 0, false, nullptr, nullptr);
    // A container without children has no leaf and does not count as one itself, so the answer is
    // null. Callers must check for it.
    EXPECT_EQ(empty->GetFirstLeaf(true), nullptr);
    EXPECT_EQ(root->GetFirstLeaf(true), marker);
    EXPECT_EQ(root->GetFirstLeaf(false), image);
    // The marker rule also holds when the search starts at the marker: with false it does not even
    // return itself.
    EXPECT_EQ(marker->GetFirstLeaf(false), nullptr);
    EXPECT_EQ(marker->GetFirstLeaf(true), marker);
    EXPECT_EQ(root->GetLastLeaf(), last);
    EXPECT_EQ(root->GetFirstTextBox(), text);
    EXPECT_EQ(root->GetLastTextBox(), text);
    EXPECT_EQ(root->GetFirstTextLeaf(), text);
    EXPECT_EQ(empty->GetLastLeaf(), nullptr);
    // The blank comes from "two words" further down the tree, so a container answers for its
    // descendants.
    EXPECT_TRUE(root->ContainsBlank());
    EXPECT_FALSE(empty->ContainsBlank());
    Drop(root);
}

// Covers boxes without a style, a style set later, and the change from a full to a compact record.
TEST_F(LayoutBoxes, StylelessBoxesAndPagesHaveNoStyleAndAreVisible)
{
    BoxStyleMain hiddenMain;
    hiddenMain.visibility = 148;
    BoxStyle hidden;
    hidden.main = &hiddenMain;
    // A page has no property record at all, so its getters must give defaults without one. The
    // block below it does have a record, but no style in it.
    auto* page = new PageBox(nullptr, nullptr);
    auto* block = new BlockBox(nullptr, page, true, nullptr, nullptr, false, true);
    auto* image = new ImageBox(nullptr, nullptr, 4, 7, false, nullptr, nullptr);
    EXPECT_EQ(page->GetStyle(), nullptr);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(page->GetLayoutProperties(), nullptr);
    EXPECT_EQ(block->GetStyle(), nullptr);
    EXPECT_TRUE(block->IsVisible());
    // Starts at 5 to show that the call writes 0 even when there is no record to read an offset
    // from.
    int offset = 5;
    EXPECT_EQ(page->GetVerticalAlign(&offset), 80);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(block->GetImage(), 0);
    EXPECT_EQ(image->GetImage(), 4);
    EXPECT_EQ(image->GetImageFlag(), 7);

    // The box keeps the pointer and not a copy. That is why the background added to hiddenMain
    // afterwards is seen by GetImage, and why the style must stay alive as long as the box uses
    // it.
    block->SetStyle(&hidden);
    EXPECT_FALSE(block->IsVisible());
    BoxBackground background;
    background.image = 6;
    hiddenMain.background = &background;
    EXPECT_EQ(block->GetImage(), 6);
    // A finished box keeps its style in a compact record.
    LayoutProperties* full = block->GetLayoutProperties();
    // The full record is fetched before this call because GetLayoutProperties answers null
    // afterwards. The box no longer refers to the old record, so the test has to release it
    // itself.
    block->SetPropertiesRecord(full->MakeCompact());
    LayoutProperties::Release(full);
    EXPECT_EQ(block->GetLayoutProperties(), nullptr);
    EXPECT_EQ(block->GetStyle(), &hidden);
    // A compact record has no room for these values: the setter does nothing and the descent still
    // reads 0.
    block->SetDescentAscent(3, 4);
    EXPECT_EQ(block->GetDescent(), 0);
    // This deletes the block along with its page. The image was made without a parent and needs
    // its own Drop.
    Drop(page);
    Drop(image);
}

// One flag word serves all classes, and a bit can mean something in one class and nothing in
// another. The getters have to respect the class, so reading a raw bit with HasFlag is no
// substitute for them.
TEST_F(LayoutBoxes, FlagBitsKeepTheirMeaningPerClass)
{
    auto* block = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    EXPECT_FALSE(block->IsClipped());
    block->SetClipped();
    block->SetFixed(true);
    block->SetDecorationFlag();
    block->SetOutOfFlow(true);
    EXPECT_TRUE(block->IsClipped());
    EXPECT_TRUE(block->IsFixed());
    EXPECT_TRUE(block->GetDecorationFlag());
    EXPECT_TRUE(block->IsOutOfFlow());
    block->SetFixed(false);  // only ever sets
    EXPECT_TRUE(block->IsFixed());
    block->SetOutOfFlow(false);
    EXPECT_FALSE(block->IsOutOfFlow());
    // SetDecorationFlag above does not show up here: the decoration flag and the text decoration
    // bits are separate, and this block has none of the latter.
    EXPECT_EQ(block->GetTextDecoration(), 0);

    // A wrapper's decoration flag and its underline bit never touch each other.
    auto* wrapper = new WrapperBox(nullptr, block, nullptr, nullptr);
    wrapper->SetTextDecoration(LayoutBox::DecorationUnderline);
    EXPECT_FALSE(wrapper->GetDecorationFlag());
    wrapper->SetDecorationFlag();
    // Clearing all decoration bits must leave the flag set one line earlier. The underline step
    // before it checks the opposite direction.
    wrapper->SetTextDecoration(0);
    EXPECT_TRUE(wrapper->GetDecorationFlag());
    EXPECT_EQ(wrapper->GetTextDecoration(), 0);
    // Only four decoration bits are kept: 0x1F is 31 and comes back as 15, so the fifth bit cannot
    // spill into a neighbouring flag.
    wrapper->SetTextDecoration(0x1F);
    EXPECT_EQ(wrapper->GetTextDecoration(), 0xF);
    EXPECT_FALSE(wrapper->IsOutOfFlow());
    // The setter can be called on a wrapper, but a wrapper still answers that it is in flow.
    wrapper->SetOutOfFlow(true);
    EXPECT_FALSE(wrapper->IsOutOfFlow());

    auto* line = new LineBox(block, nullptr);
    line->SetTextDecoration(LayoutBox::DecorationBlink | LayoutBox::DecorationOverline);
    EXPECT_EQ(line->GetTextDecoration(), 12);
    // 0x7FFF has one bit more than the baseline can hold. It reads back as 0x3FFF, and the extra
    // bit must not switch on the normal line height flag, which is checked next.
    line->SetBaseline(0x7FFF);
    EXPECT_EQ(line->GetBaseline(), 0x3FFF);
    EXPECT_FALSE(line->HasNormalLineHeight());
    line->SetNormalLineHeight(true);
    // The flag is set first and the baseline second, which shows that storing a baseline replaces
    // only its own bits.
    line->SetBaseline(14);
    EXPECT_TRUE(line->HasNormalLineHeight());
    EXPECT_EQ(line->GetBaseline(), 14);

    auto* text = new TextBox(nullptr, line, 0, 0, false, nullptr, nullptr);
    // 6 is binary 110, so the low two bits give 2. The transform and the decoration set next are
    // then read back separately, each unaffected by the other.
    text->SetTextTransform(6);  // low two bits: uppercase
    text->SetTextDecoration(LayoutBox::DecorationLineThrough);
    EXPECT_EQ(text->GetTextTransform(), 2);
    EXPECT_EQ(text->GetTextDecoration(), 2);
    // The same bit is set on the text box and on the image below, but only the image reports it as
    // its collapse flag.
    text->SetFlag(LayoutBox::FlagCollapse, true);
    EXPECT_FALSE(text->GetCollapseFlag());
    // The fifth argument is true here, and FlagBit3 is expected to be set from it.
    auto* image = new ImageBox(nullptr, line, 1, 0, true, nullptr, nullptr);
    image->SetFlag(LayoutBox::FlagCollapse, true);
    EXPECT_TRUE(image->GetCollapseFlag());
    EXPECT_TRUE(image->HasFlag(LayoutBox::FlagBit3));

    auto* rule = new RuleBox(nullptr, line, true, true, nullptr, nullptr);
    EXPECT_TRUE(rule->IsThin());
    EXPECT_TRUE(rule->IsShaded());
    Drop(block);
}

// Gives text boxes several ranges, as start and length, over the seven characters of "one two". A
// range may lie outside the text, and the element may not be a text element at all.
TEST_F(LayoutBoxes, TextBoxesReadTheirElementsTextWithinItsEnd)
{
    HtmlElement* element = Parse("<p>one two")->FindFirstOfType(HE_TEXT);
    ASSERT_NE(element, nullptr);
    ASSERT_STREQ(element->GetText(), "one two");
    auto* line = new LineBox(nullptr, nullptr);
    auto* whole = new TextBox(element, line, 0, 7, false, nullptr, nullptr);
    // Start 4 with length 3 covers "two". The blank at index 3 lies before the range, so
    // ContainsBlank is false here although the element's text has one.
    auto* tail = new TextBox(element, line, 4, 3, false, nullptr, nullptr);
    // Start 500 is far past the end at 7. The box must answer an empty string and not read at that
    // offset.
    auto* beyond = new TextBox(element, line, 500, 30, false, nullptr, nullptr);
    // The parent is an element without text of its own. Here GetText answers null, unlike the
    // empty string for a range past the end, so callers have to handle both.
    auto* notText = new TextBox(element->ParentElement(), line, 0, 3, false, nullptr, nullptr);
    EXPECT_STREQ(whole->GetText(), "one two");
    EXPECT_TRUE(whole->ContainsBlank());
    EXPECT_STREQ(tail->GetText(), "two");
    EXPECT_FALSE(tail->ContainsBlank());
    EXPECT_EQ(tail->GetTextLength(), 3);
    EXPECT_STREQ(beyond->GetText(), "");
    EXPECT_FALSE(beyond->ContainsBlank());
    EXPECT_EQ(notText->GetText(), nullptr);
    EXPECT_EQ(notText->GetTextPointer(), nullptr);
    EXPECT_FALSE(notText->ContainsBlank());
    Drop(line);
}

// The two inputs differ in their type, and the alignment follows the element: 68 for the hidden
// one and 80 for the other, the value that boxes without any setting give as well.
TEST_F(LayoutBoxes, HiddenInputsAlignAtTheTop)
{
    HtmlElement* root = Parse("<form><input type=hidden name=a><input name=b>");
    HtmlElement* hidden = root->FindFirstOfType(HE_INPUT);
    ASSERT_NE(hidden, nullptr);
    HtmlElement* shown = hidden->NextSiblingElement();
    ASSERT_NE(shown, nullptr);
    auto* line = new LineBox(nullptr, nullptr);
    auto* a = new FormControlBox(hidden, line, nullptr, nullptr, nullptr, false);
    auto* b = new FormControlBox(shown, line, nullptr, nullptr, nullptr, false);
    // Starts at 9 so that the 0 checked below must have been written by the call.
    int offset = 9;
    EXPECT_EQ(a->GetVerticalAlign(&offset), 68);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(b->GetVerticalAlign(&offset), 80);
    EXPECT_EQ(a->GetHtmlElement(), hidden);
    Drop(line);
}

// Copying moves some things and duplicates others: the widget and the embedded object change
// owner, the style is copied in depth, and children and parent are not taken over.
TEST_F(LayoutBoxes, CopiesTakeWidgetsObjectsAndADeepCopyOfTheStyle)
{
    BoxBorder border;
    BoxStyleMain main;
    main.border = &border;
    BoxStyle style;
    style.colour = 0x00AA00;
    style.main = &main;
    BoxGeometry g = Geometry(40, 20);
    auto* line = new LineBox(nullptr, &g);
    line->SetX(3);
    line->SetY(4);
    auto* widget = new FormObject();  // the copy owns it and deletes it with itself
    auto* control = new FormControlBox(nullptr, line, widget, &g, nullptr, true);
    control->SetStyle(&style);
    control->SetX(11);
    // Sets a flag beyond those from the constructor, so the later comparison of the whole flag
    // words has something to lose.
    control->SetFlag(FormControlBox::FlagLowered, true);

    // The copy constructor changes its source: the widget moves to the copy and the original is
    // left with null. Exactly one of the two boxes then deletes it.
    auto* copy = new FormControlBox(*control, nullptr);
    EXPECT_EQ(copy->GetFormObjectPointer(), widget);
    EXPECT_EQ(control->GetFormObjectPointer(), nullptr);
    EXPECT_EQ(copy->GetX(), 11);
    EXPECT_EQ(copy->GetWidth(), 40);
    EXPECT_EQ(copy->GetHeight(), 20);
    EXPECT_EQ(copy->GetFlags(), control->GetFlags());
    EXPECT_EQ(copy->GetParentBox(), nullptr);
    // The copy has no full record but still answers a style, so code that needs margins or insets
    // cannot rely on a copied box.
    EXPECT_EQ(copy->GetLayoutProperties(), nullptr);
    ASSERT_NE(copy->GetStyle(), nullptr);
    EXPECT_NE(copy->GetStyle(), &style);
    EXPECT_EQ(copy->GetStyle()->colour, 0x00AA00);
    EXPECT_NE(copy->GetStyle()->Border(), &border);

    int object = 0, second = 0;
    auto* embed = new EmbedBox(nullptr, line, &g, nullptr, &g);
    // The addresses of two local integers are used only to recognise which pointer went where; 3
    // is the state that travels with them.
    embed->SetObject(&object, &second, 3);
    auto* embedCopy = new EmbedBox(*embed);
    EXPECT_EQ(embedCopy->GetObject(), &object);
    EXPECT_EQ(embedCopy->GetSecondObject(), &second);
    EXPECT_EQ(embedCopy->GetObjectState(), 3);
    EXPECT_EQ(embedCopy->GetEmbedSource(), &g);
    EXPECT_EQ(embed->GetObject(), nullptr);
    EXPECT_EQ(embed->GetObjectState(), 0);
    // Only the first object is cleared; the second pointer stays readable after the release.
    embedCopy->ReleaseObject();
    EXPECT_EQ(embedCopy->GetObject(), nullptr);
    EXPECT_EQ(embedCopy->GetSecondObject(), &second);

    const char own[] = "Chapter 1";
    // Start 8 and length 1 pick the final "1" out of "Chapter 1". The copy keeps only that piece
    // in a buffer of its own, so its start is 0 and its text pointer differs.
    auto* text = new OwnTextBox(line, own, 8, 1, false, &g, nullptr);
    auto* textCopy = new OwnTextBox(*text);
    EXPECT_STREQ(text->GetText(), "1");
    EXPECT_STREQ(textCopy->GetText(), "1");
    EXPECT_NE(textCopy->GetText(), text->GetText());
    EXPECT_EQ(textCopy->GetStart(), 0);
    EXPECT_EQ(textCopy->GetStyle(), nullptr);

    // The four numbers are list style, size, number and marker width, in that order. They all
    // differ, so a mix-up in the copy would show.
    auto* marker = new ListMarkerBox(nullptr, line, 99, 6, 12, 30, &g, nullptr);
    auto* markerCopy = new ListMarkerBox(*marker);
    EXPECT_EQ(markerCopy->GetNumber(), 12);
    EXPECT_EQ(markerCopy->GetListStyle(), 99);
    EXPECT_EQ(markerCopy->GetSize(), 6);
    EXPECT_EQ(markerCopy->GetMarkerWidth(), 30);

    // The line has four children by now, but its copy starts with an empty list and takes only
    // position and size.
    auto* lineCopy = new LineBox(*line);
    EXPECT_EQ(lineCopy->GetX(), 3);
    EXPECT_EQ(lineCopy->GetY(), 4);
    EXPECT_EQ(lineCopy->GetHeight(), 20);
    EXPECT_TRUE(lineCopy->Children().Empty());

    // The list type is spelled out because the five pointers have different classes, and a plain
    // braced list could not settle on one element type.
    for (LayoutBox* b : std::initializer_list<LayoutBox*> {copy, embedCopy, textCopy, markerCopy, lineCopy})
        delete b;
    Drop(line);
}

// A block may carry a record of bounds larger than its own rectangle. The steps follow one block
// at (10, 20), 100 wide and 50 high, so its right edge is 110 and its bottom edge 70.
TEST_F(LayoutBoxes, BoundsRecordsGrowMoveAndAnswerIntersections)
{
    BoxGeometry g = Geometry(100, 50);
    auto* block = new BlockBox(nullptr, nullptr, true, &g, nullptr, false, true);
    block->SetX(10);
    block->SetY(20);
    int x0 = 0, x1 = 0;
    int32_t y0 = 0, y1 = 0;
    // False means that there is no bounds record, not that the call failed: the outputs are filled
    // with the block's own rectangle.
    EXPECT_FALSE(block->GetRect(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(y1, 70);
    // Edges that only touch do not intersect.
    EXPECT_FALSE(block->Intersects(110, 20, 200, 70));
    EXPECT_TRUE(block->Intersects(109, 69, 200, 200));
    EXPECT_FALSE(block->HasBounds());

    // The result is the union with the block's own rectangle: left is min(10, -5) = -5, top
    // min(20, 30) = 20, right max(110, 40) = 110 and bottom max(70, 90) = 90.
    block->AddToBounds(-5, 30, 40, 90);
    ASSERT_TRUE(block->HasBounds());
    EXPECT_TRUE(block->GetRect(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, -5);
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(x1, 110);
    EXPECT_EQ(y1, 90);
    // This area meets only the added part, since the block itself starts at x = 10. Intersects
    // must therefore look at the record when there is one.
    EXPECT_TRUE(block->Intersects(-10, 80, -4, 100));

    // The record moves with the block. X goes up by 10, so -5 and 110 become 5 and 120; Y goes
    // down by 10, so 20 and 90 become 10 and 80.
    block->SetX(20);
    block->SetY(10);
    block->GetRect(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, 5);
    EXPECT_EQ(y0, 10);
    EXPECT_EQ(x1, 120);
    EXPECT_EQ(y1, 80);

    block->SetHeight(200);  // a growing block keeps its own rectangle inside the record
    // Null skips an edge the caller does not need. The bottom is now 10 + 200 = 210, beyond the 80
    // that the record held.
    block->GetRect(nullptr, nullptr, nullptr, &y1);
    EXPECT_EQ(y1, 210);
    // Drops what was added and falls back to the block's own rectangle, so the left edge returns
    // from 5 to 20.
    block->ResetBounds();
    block->GetRect(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, 20);
    EXPECT_EQ(y0, 10);
    EXPECT_EQ(x1, 120);
    EXPECT_EQ(y1, 210);

    auto* copy = new BlockBox(*block);
    // Grows only the original, after the copy was made. The copy's right edge stays at 120, so the
    // two do not share a record.
    block->AddToBounds(0, 0, 500, 500);
    copy->GetRect(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x1, 120);
    delete copy;
    Drop(block);
}

// Counts the free records to see which classes take one and whether each comes back exactly once.
TEST_F(LayoutBoxes, ReleasedPropertiesGoBackToTheRecycleList)
{
    const int before = m_memory.recycledLayoutProperties();
    auto* block = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    auto* line = new LineBox(block, nullptr);
    new TextBox(nullptr, line, 0, 0, false, nullptr, nullptr);
    new FrameBox(nullptr, line, nullptr);
    // Three records for four boxes: the block, the line and the text take one each, and the frame
    // takes none.
    EXPECT_EQ(m_memory.recycledLayoutProperties(), before - 3);
    LayoutBox::ReleaseSubtreeProperties(block);
    EXPECT_EQ(m_memory.recycledLayoutProperties(), before);
    EXPECT_EQ(block->GetLayoutProperties(), nullptr);
    EXPECT_EQ(block->GetStyle(), nullptr);
    // The first call left the boxes without records, so repeating it is harmless. Putting a record
    // on the list twice would later hand the same one to two boxes.
    LayoutBox::ReleaseSubtreeProperties(block);  // twice gives nothing back twice
    EXPECT_EQ(m_memory.recycledLayoutProperties(), before);
    // A plain delete is enough here because the records have already gone back.
    delete block;
}

TEST_F(LayoutBoxes, BoxesComeFromTheCurrentPool)
{
    // The pool makes its first chunk only when the first box asks for memory, hence 0 here and 1
    // after the block.
    ASSERT_EQ(m_pool.chunkCount(), 0);
    auto* block = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
    EXPECT_EQ(m_pool.chunkCount(), 1);
    const size_t available = m_pool.NewestAvailable();
    auto* line = new LineBox(block, nullptr);
    // The line is taken from the chunk that the block opened, so the free space shrinks.
    EXPECT_LT(m_pool.NewestAvailable(), available);
    EXPECT_EQ(line->GetParentBox(), block);
    Drop(block);
    // Without a current pool a box comes from the heap and still deletes cleanly.
    m_memory.SetCurrentPool(nullptr);
    // A page holds no property record, so it can be deleted without a release first.
    auto* heapBox = new PageBox(nullptr, nullptr);
    delete heapBox;
    m_memory.SetCurrentPool(&m_pool);
}

// Since C++17 the memory for the outer object is obtained before its constructor arguments are
// evaluated. Two allocations are then open at once, and an origin remembered in a single shared
// place would describe the inner box by the time the outer one is constructed.
TEST_F(LayoutBoxes, ABoxMadeInsideAnotherBoxsArgumentsKeepsItsOwnOrigin)
{
    // The line is allocated first and constructed last; both are pool boxes and go back to the
    // pool (a box taken for a heap one would be handed to the heap's free, which ASan reports).
    auto* line = new LineBox(new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true), nullptr);
    LayoutBox* block = line->GetParentBox();
    ASSERT_NE(block, nullptr);
    Drop(block);
    // The same with the outer box from the heap and the inner one from the pool is not possible
    // (one current pool for both); with no pool both come from the heap.
    m_memory.SetCurrentPool(nullptr);
    auto* heapLine = new LineBox(new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true), nullptr);
    // The line is a child of this block, so deleting the block deletes both; a separate delete of
    // heapLine would free it twice.
    delete heapLine->GetParentBox();
    m_memory.SetCurrentPool(&m_pool);
}

}  // namespace
