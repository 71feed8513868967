// tests/layout/tst_BoxStyleRecords.cpp
// The properties and style records an element's boxes get, and the right edge a continued box loses.
#include "core/containers/LinkedList.h"
#include "core/memory/NewInCurrentPool.h"
#include "doc/style/BoxStyle.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "doc/document/LogicalDocumentData.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"
#include "tests/layout/PoolFixture.h"
#include "url/registry/UrlRecord.h"
#include "tests/layout/BoxTreeFixture.h"
#include "layout/images/Image.h"
#include "layout/images/DocumentImageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the tests the pool and the m_memory counters of PoolFixture. Records and boxes are made by
// hand, and a test that ends on a recycled count reads it only after its last release.
class BoxStyleRecords : public PoolFixture {};

// Both boxes are built on one properties object, so clearing the right edge in place would also
// show in the second box. The test therefore reads both afterwards: the first has 0, 0 and 0x7000
// on the right, the second still 5, 3 and 0x7004.
TEST_F(BoxStyleRecords, AContinuedBoxLosesItsRightEdgeAloneBoxesSharingTheRecordsKeepIt)
{
    LayoutProperties* properties = LayoutProperties::New();
    properties->marginLeft = 4;
    properties->marginRight = 5;
    properties->paddingRight = 3;
    auto* style = NewInCurrentPool<BoxStyle>();
    style->main = NewInCurrentPool<BoxStyleMain>();
    style->main->border = NewInCurrentPool<BoxBorder>();
    style->main->border->sides[BoxBorder::Right].word = 0x7004;
    style->main->border->sides[BoxBorder::Left].word = 0x7002;
    properties->style = style;
    auto* first = new WrapperBox(nullptr, nullptr, nullptr, properties);
    auto* second = new WrapperBox(nullptr, nullptr, nullptr, properties);
    // The test gives up its own reference here. From now on the records are reached only through
    // the boxes, which must hold references of their own.
    LayoutProperties::Release(properties);

    ClearBoxRightEdge(first);
    // Fetched again after the call, because the box may now stand on a different object from the
    // one it was built with.
    const LayoutProperties* cleared = first->GetLayoutProperties();
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->marginRight, 0);
    EXPECT_EQ(cleared->paddingRight, 0);
    EXPECT_EQ(cleared->marginLeft, 4);
    ASSERT_NE(cleared->style->Border(), nullptr);
    // Only the low part of the word goes: 0x7004 becomes 0x7000, so the 0x7000 bits survive. The
    // left side's 0x7002 must come through whole.
    EXPECT_EQ(cleared->style->Border()->sides[BoxBorder::Right].word, 0x7000);
    EXPECT_EQ(cleared->style->Border()->sides[BoxBorder::Left].word, 0x7002);
    const LayoutProperties* kept = second->GetLayoutProperties();
    EXPECT_EQ(kept->marginRight, 5);
    EXPECT_EQ(kept->paddingRight, 3);
    EXPECT_EQ(kept->style->Border()->sides[BoxBorder::Right].word, 0x7004);

    // Nothing on the right: the box keeps its records.
    const LayoutProperties* before = first->GetLayoutProperties();
    ClearBoxRightEdge(first);
    // Compares addresses, not values, so a call that made an equal but needless copy would fail
    // here.
    EXPECT_EQ(first->GetLayoutProperties(), before);
    // A null box must be accepted; the check is simply that the call returns.
    ClearBoxRightEdge(nullptr);

    // The properties are released through the boxes, so this has to come before the boxes are
    // deleted.
    LayoutBox::ReleaseSubtreeProperties(first);
    LayoutBox::ReleaseSubtreeProperties(second);
    delete first;
    delete second;
    EXPECT_EQ(m_memory.recycledLayoutProperties(), 100);
}

// One row of offsets set on an element's style, with the relative offsets expected from them.
struct OffsetCase {
    const char* name;
    // The input. An unset offset is -32768, which has no positive counterpart in 16 bits, so it
    // has to be recognised before a sign is turned.
    int16_t top, left, right, bottom;
    // The result: an offset that neither side sets stays at -32768 and does not become 0.
    int16_t relativeTop, relativeLeft;
};

// Right and bottom count only where the opposite side is unset, and then with the sign turned:
// right 10 gives left -10, bottom 10 gives top -10. With top 3 and bottom 10 the top is used and
// the result is 3.
const OffsetCase kOffsetCases[] = {
    {"top_and_left", 5, 7, -32768, -32768, 5, 7},
    {"right_moves_left", -32768, -32768, 10, -32768, -32768, -10},
    {"bottom_moves_up", -32768, -32768, -32768, 10, -10, -32768},
    {"top_wins_over_bottom", 3, -32768, -32768, 10, 3, -32768},
    {"none_set_stays_unset", -32768, -32768, -32768, -32768, -32768, -32768},
};

// PoolFixture already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class RelativeOffsets : public PoolFixture, public testing::WithParamInterface<OffsetCase> {};

// The same resolved offsets must turn up in two places, the properties themselves and the style's
// extra record. A change that updates one of them alone fails here.
TEST_P(RelativeOffsets, GoToThePropertiesAndTheExtraRecord)
{
    const OffsetCase& c = GetParam();
    HTMLayoutInfo info;
    HTMLayoutElm* record = HTMLayoutElm::New();
    record->style.position = 13;
    record->style.top = c.top;
    record->style.left = c.left;
    record->style.right = c.right;
    record->style.bottom = c.bottom;
    record->style.zIndex = 4;
    record->style.visibility = 260;
    LayoutProperties* properties = record->MakeLayoutProperties(info, false);
    EXPECT_EQ(properties->relativeTop, c.relativeTop);
    EXPECT_EQ(properties->relativeLeft, c.relativeLeft);
    EXPECT_EQ(properties->zIndex, 4);
    ASSERT_NE(properties->style, nullptr);
    ASSERT_NE(properties->style->Extra(), nullptr);
    EXPECT_EQ(properties->style->Position(), 13);
    // The extra record holds the resolved offset, not the raw one: in the case with right 10 its
    // left is -10 as well.
    EXPECT_EQ(properties->style->Extra()->top, c.relativeTop);
    EXPECT_EQ(properties->style->Extra()->left, c.relativeLeft);
    EXPECT_EQ(properties->style->Extra()->zIndex, 4);
    LayoutProperties::Release(properties);
    HTMLayoutElm::Release(record);
    EXPECT_EQ(m_memory.recycledLayoutElements(), 100);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Offsets, RelativeOffsets, testing::ValuesIn(kOffsetCases),
                         [](const testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

// The third argument of MakeBoxStyle is a reference to compare with. Without one a record is made,
// with an equal one the result is null, and with one difference the record carries that difference
// alone.
TEST_F(BoxStyleRecords, WithoutAReferenceOnlyAnUnsetStyleGivesNoRecord)
{
    HTMLayoutInfo info;
    HTMLayoutElm record;
    HTMLayoutProps values;
    values.visibility = 260;
    values.useLinkSource = 1;
    EXPECT_NE(record.MakeBoxStyle(info, values, nullptr, false), nullptr);  // the extra record is always made
    // Copied before the font size changes, so at first it equals the values in full and later
    // differs in that single property.
    HTMLayoutProps same = values;
    EXPECT_EQ(record.MakeBoxStyle(info, values, &same, false), nullptr);
    values.fontSize = 20;
    BoxStyle* style = record.MakeBoxStyle(info, values, &same, false);
    ASSERT_NE(style, nullptr);
    // The field does not hold the plain size: 20 reads back as 21. Code that compares it with
    // fontSize directly would be off by one.
    EXPECT_EQ(style->FontSizeField(), 21);
    // Properties that equal the reference keep their unset marks: 8191 for the font number, -1 for
    // the colour and no main record.
    EXPECT_EQ(style->FontNumber(), 8191);
    EXPECT_EQ(style->colour, -1);
    EXPECT_EQ(style->main, nullptr);
}

// Three records on a stack stand for nested elements: the block outside, the wrapper inside it,
// and the record under test last. The widths 300, 100 and 800 all differ, so each result shows
// which box or view it came from.
TEST_F(BoxStyleRecords, PercentagesTakeTheContentWidthOfTheContainingBox)
{
    BoxGeometry geometry;
    geometry.width = 300;
    LayoutProperties* properties = LayoutProperties::New();
    // One margin and one padding, on opposite sides, so the result shows that both kinds are taken
    // off: 300 - 10 - 20 = 270.
    properties->marginLeft = 10;
    properties->paddingRight = 20;
    auto* block = new BlockBox(nullptr, nullptr, true, &geometry, properties, false, false);
    block->SetWidth(300);
    LayoutProperties::Release(properties);
    auto* wrapper = new WrapperBox(nullptr, block, nullptr, nullptr);
    wrapper->SetWidth(100);

    HTMLayoutInfo info;
    info.viewWidth = 800;
    LinkedList stack;
    HTMLayoutElm* outer = HTMLayoutElm::New();
    outer->box = block;
    // The order of appending is the nesting: the outermost element goes first, and the record
    // under test ends up last.
    outer->AppendTo(&stack);
    HTMLayoutElm* inner = HTMLayoutElm::New();
    inner->box = wrapper;
    inner->AppendTo(&stack);
    HTMLayoutElm* record = HTMLayoutElm::New();
    record->AppendTo(&stack);
    // The wrapper is passed: the block's 300 less its 30 of insets.
    EXPECT_EQ(record->GetContainingBox(info), block);
    EXPECT_EQ(record->GetAvailableWidth(info), 270);
    // Absolute positioning takes the nearest positioned level, else the root box.
    record->style.position = 10;
    // No level of the stack is positioned yet, so there is no containing box and the width falls
    // back to the view's 800.
    EXPECT_EQ(record->GetContainingBox(info), nullptr);
    EXPECT_EQ(record->GetAvailableWidth(info), 800);
    // With this position the inner level counts as positioned, so the wrapper that was passed over
    // before is now the containing box. It was given no properties, hence its full width of 100.
    inner->style.position = 13;
    EXPECT_EQ(record->GetContainingBox(info), wrapper);
    EXPECT_EQ(record->GetAvailableWidth(info), 100);
    record->measuring = 1;
    // Measuring overrides the lookup: the wrapper is still there to be found, yet the available
    // width is 0.
    EXPECT_EQ(record->GetAvailableWidth(info), 0);

    // Each record is taken off the list before it is released. Without Unlink the same record
    // would stay last, and the loop would go on with one already given back.
    while (auto* r = static_cast<HTMLayoutElm*>(stack.Last())) {
        r->Unlink();
        HTMLayoutElm::Release(r);
    }
    LayoutBox::ReleaseSubtreeProperties(block);
    delete block;
    EXPECT_EQ(m_memory.recycledLayoutElements(), 100);
    EXPECT_EQ(m_memory.recycledLayoutProperties(), 100);
}

// One combination of page address, image address and surroundings, with the index expected from
// LoadBackgroundImage and the loads the host should see.
struct BackgroundCase {
    const char* name;
    const char* document;  // null: a document without an address
    const char* image;
    bool hostLoads;  // the host answers an image (else the empty one: nothing loads)
    bool imageList;
    // False leaves the style's main record without a background record, so there is nowhere to
    // store an index.
    bool backgroundRecord;
    // The index returned and stored in the background record: 1 for the first image in the list, 0
    // for none.
    int expected;
    // The addresses the host was asked for, in order. It can be filled while the expected index is
    // 0, when the host was asked but answered the empty image.
    std::vector<std::string> loads;
};

// Pages from http, https or ftp may not reach file or internal addresses, while a local page or
// one without an address may read files. The refused rows expect no loads at all, so the refusal
// must come before the host is asked.
const BackgroundCase kBackgroundCases[] = {
    {"network_page_loads_a_network_image",
     "http://h/p.html",
     "http://h/b.png",
     true,
     true,
     true,
     1,
     {"http://h/b.png"}},
    {"network_page_never_reads_a_file", "http://h/p.html", "file://localhost/etc/passwd", true, true, true, 0, {}},
    {"network_page_never_reads_an_internal_page", "https://h/p.html", "tirel:about", true, true, true, 0, {}},
    {"ftp_page_never_reads_a_file", "ftp://h/p.html", "file://localhost/b.png", true, true, true, 0, {}},
    {"local_page_reads_a_file",
     "file://localhost/p.html",
     "file://localhost/b.png",
     true,
     true,
     true,
     1,
     {"file://localhost/b.png"}},
    {"page_without_address_reads_a_file",
     nullptr,
     "file://localhost/b.png",
     true,
     true,
     true,
     1,
     {"file://localhost/b.png"}},
    {"load_that_starts_nothing_leaves_no_index",
     "http://h/p.html",
     "http://h/b.png",
     false,
     true,
     true,
     0,
     {"http://h/b.png"}},
    {"no_image_list_starts_nothing", "http://h/p.html", "http://h/b.png", true, false, true, 0, {}},
    {"style_without_background_starts_nothing", "http://h/p.html", "http://h/b.png", true, true, false, 0, {}},
};

// Combines the pool fixture with the table's rows as parameters.
class BackgroundImages : public PoolFixture, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundImages, GoIntoTheImageListOnlyWhereTheDocumentMayReachThem)
{
    const BackgroundCase& c = GetParam();
    UrlRegistry registry;
    LogicalDocumentData data(&m_pool);
    if (c.document)
        data.SetDocumentURL(registry.GetUrl(c.document));
    BasicLayoutHost host;
    if (c.hostLoads)
        host.loadedImage = Image(new tirel::test::FakeImageRep(4, 4, 0, 0));
    DocumentImageList images;
    HTMLayoutInfo info;
    info.document = &host;
    info.documentData = &data;
    if (c.imageList)
        info.imageList = &images;

    // Builds a box with a style of its own on each call, because the image index is written into
    // the background record and two boxes must not share it. The caller has to release the
    // properties and delete the box.
    auto makeBox = [&]() {
        LayoutProperties* properties = LayoutProperties::New();
        auto* style = NewInCurrentPool<BoxStyle>();
        style->main = NewInCurrentPool<BoxStyleMain>();
        if (c.backgroundRecord)
            style->main->background = NewInCurrentPool<BoxBackground>();
        properties->style = style;
        auto* box = new WrapperBox(nullptr, nullptr, nullptr, properties);
        LayoutProperties::Release(properties);
        return box;
    };
    WrapperBox* box = makeBox();
    const Url url = registry.GetUrl(c.image);
    EXPECT_EQ(LoadBackgroundImage(info, box, url), c.expected);
    EXPECT_EQ(host.imageLoads, c.loads);
    if (c.backgroundRecord) {
        ASSERT_NE(box->GetStyle(), nullptr);
        // The record must agree with the returned index also when that is 0.
        EXPECT_EQ(box->GetStyle()->Background()->image, c.expected);
    }
    if (c.expected > 0) {
        // The list holds the host's image, the box is registered with the address.
        EXPECT_EQ(images.ImageCopyAt(c.expected), host.loadedImage);
        const DocumentImageList::Placement* placement = images.PlacementOf(box);
        ASSERT_NE(placement, nullptr);
        ASSERT_NE(placement->url, nullptr);
        EXPECT_STREQ(placement->url->Name(URL_NAME_MASKED), c.image);
        // A second box with the same image shares the entry and has a placement of its own.
        WrapperBox* second = makeBox();
        // The same address gives the same index: one image in the list, but two placements, one
        // for each box.
        EXPECT_EQ(LoadBackgroundImage(info, second, url), c.expected);
        EXPECT_EQ(images.GetImageCount(), 1);
        EXPECT_EQ(images.GetPlacementCount(), 2);
        // Placements are looked up by box, so the list is emptied before the second box is
        // deleted.
        images.Clear();
        LayoutBox::ReleaseSubtreeProperties(second);
        delete second;
        // The second box's call asked the host once more. That entry is taken off so that the last
        // comparison with c.loads still holds.
        host.imageLoads.pop_back();
    } else {
        EXPECT_EQ(images.GetPlacementCount(), 0);
        EXPECT_EQ(images.GetImageCount(), 0);
    }
    // Nothing to load for: no box, no address, no host.
    EXPECT_EQ(LoadBackgroundImage(info, nullptr, url), 0);
    EXPECT_EQ(LoadBackgroundImage(info, box, Url()), 0);
    // Has an image list but no host, so the missing host alone is enough to give 0.
    HTMLayoutInfo hostless;
    hostless.imageList = &images;
    EXPECT_EQ(LoadBackgroundImage(hostless, box, url), 0);
    // None of the three calls above may have reached the host.
    EXPECT_EQ(host.imageLoads, c.loads);

    images.Clear();
    LayoutBox::ReleaseSubtreeProperties(box);
    delete box;
}

INSTANTIATE_TEST_SUITE_P(BoxStyleRecords, BackgroundImages, testing::ValuesIn(kBackgroundCases),
                         [](const testing::TestParamInfo<BackgroundCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
