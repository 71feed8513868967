// tests/windows/tst_HtmlDocument.cpp
// The HTML document's formatting: states across budgets and continuation messages, the old layout kept and dropped, sizes, purging, plain text.
#include "tests/windows/StyledWindowFixture.h"

#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/DeviceView.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/Image.h"
#include "layout/images/ImageRep.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FixtureFiles.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using tirel::test::RunEventLoopUntil;

// A page of `count` blocks 10 pixels high inside the body's margins of 8 pixels.
std::string Blocks(int count, const char* extra = "")
{
    // The extra markup comes before the blocks. The margins add 16 pixels, so a page of 3 blocks
    // is 46 high, one of 20 is 216, one of 200 is 2016 and one of 2500 is 25016; the tests expect
    // these heights.
    std::string html = extra;
    for (int i = 0; i < count; ++i)
        html += "<div style=\"height:10px\"></div>";
    return html;
}

// Load builds and formats a page once. A long page is then only partly laid out, and a test has to
// call FormatToTheEnd before it checks final sizes.
class HtmlDocumentTest : public tirel::test::StyledWindowFixture {
protected:
    void TearDown() override
    {
        // The document was made with the base class's manager, so it must go before the base class
        // takes its own objects down.
        document.reset();
        StyledWindowFixture::TearDown();
    }

    // A frames document over the whole text, parsed to its end, and formatted once.
    HtmlDocument* Load(const std::string& html, const char* address = "http://127.0.0.1:9/doc.html")
    {
        // A second Load in one test replaces the document, and pointers taken from the earlier one
        // must not be used after that.
        document = std::make_unique<FramesDocument>(manager, registry->GetUrl(address), 784, 600, -1);
        ParseWhole(*document, html);
        EXPECT_TRUE(document->IsParsed());
        // The result is kept because it tells whether the page fitted in one budget or goes on
        // through messages.
        firstFormat = document->Format(0, 0, 0, 0);
        return document->GetHtmlDocument();
    }
    bool FormatToTheEnd(HtmlDocument* html)
    {
        // The remaining steps arrive as messages, so the event loop has to run for the layout to
        // move on. The answer is false if the layout isn't complete within the limit.
        return RunEventLoopUntil([&] { return html->GetFormatState() == LAYOUT_COMPLETE; }, 10000);
    }

    std::unique_ptr<FramesDocument> document;
    int firstFormat = 0;
};

TEST_F(HtmlDocumentTest, ALongPageFormatsABudgetAtATimeThroughContinuationMessages)
{
    HtmlDocument* html = Load(Blocks(2500));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(firstFormat, HtmlDocument::kFormatGoesOn);
    EXPECT_EQ(html->GetFormatState(), LAYOUT_BUDGET_USED);
    EXPECT_FALSE(html->IsFormatted());
    ASSERT_NE(html->GetRootBox(), nullptr);
    // The first step must have laid out something but not the whole page, whose height is 2500 *
    // 10 + 16 = 25016. The exact size of a step is left open.
    const int32_t firstStep = html->GetRootBox()->GetHeight();
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 25016);
    ASSERT_TRUE(FormatToTheEnd(html));
    EXPECT_TRUE(html->IsFormatted());
    EXPECT_EQ(html->GetContentHeight(), 25016);
    EXPECT_EQ(document->GetContentHeight(), 25016);
    EXPECT_EQ(html->GetContentWidth(), 784);
}

TEST_F(HtmlDocumentTest, AnInlineFrameWhoseElementLosesItsBoxIsHiddenUntilItHasOneAgain)
{
    prefs->SetIFrames(1);
    HtmlDocument* html = Load("<p>a<iframe src=sub.html width=100 height=50></iframe>");
    ASSERT_TRUE(FormatToTheEnd(html));
    ASSERT_NE(html->GetInlineFrames(), nullptr);
    FrameElement* frame = html->GetInlineFrames()->FirstChildFrame();
    ASSERT_NE(frame, nullptr);
    // A frame without a device or view counts as not shown. isHidden asks about the widget's own
    // state, so a parent that isn't on screen doesn't affect the answer.
    const auto shown = [frame] {
        const DeviceView* view = frame->GetDevice() ? frame->GetDevice()->GetView() : nullptr;
        return view && !const_cast<DeviceView*>(view)->Widget()->isHidden();
    };
    EXPECT_TRUE(shown());
    // Without inline frames the IFRAME lays out its content and has no frame box.
    prefs->SetIFrames(0);
    // The changed setting takes effect on the boxes only when the page is formatted again.
    html->Format(0, 0, 0, 0);
    ASSERT_TRUE(FormatToTheEnd(html));
    EXPECT_FALSE(shown());
    // The same frame comes back with its box.
    prefs->SetIFrames(1);
    html->Format(0, 0, 0, 0);
    ASSERT_TRUE(FormatToTheEnd(html));
    // The pointer must be the same one: losing the box hides the frame but keeps its element,
    // ready for the box to return.
    EXPECT_EQ(html->GetInlineFrames()->FirstChildFrame(), frame);
    EXPECT_TRUE(shown());
}

TEST_F(HtmlDocumentTest, AShortPageIsCompleteInTheFirstFormat)
{
    HtmlDocument* html = Load(Blocks(3));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(firstFormat, HtmlDocument::kFormatComplete);
    // Three blocks of 10 and the margins of 16 make 46.
    EXPECT_EQ(html->GetContentHeight(), 46);
    EXPECT_TRUE(document->IsComplete());
}

TEST_F(HtmlDocumentTest, StoppingWhileTheBudgetRanOutStillFinishesTheLayout)
{
    HtmlDocument* html = Load(Blocks(2500));
    ASSERT_EQ(html->GetFormatState(), LAYOUT_BUDGET_USED);
    // Stopping the load must leave the waiting layout steps alone, or the page would stay cut off
    // at the end of its first budget.
    html->StopLoading(false);
    ASSERT_TRUE(FormatToTheEnd(html));
    EXPECT_EQ(html->GetContentHeight(), 25016);
}

TEST_F(HtmlDocumentTest, AReformatShowsTheOldLayoutUntilTheNewOneFillsTheView)
{
    HtmlDocument* html = Load(Blocks(2500));
    ASSERT_TRUE(FormatToTheEnd(html));
    // This pointer serves only for comparison with the new root. It must not be followed later,
    // since the old layout is dropped once the new one completes.
    LayoutBox* old = html->GetRootBox();
    // The last argument, 1, allows the old layout to be kept. While it is shown, GetRootBox
    // already answers the new tree but the content height still comes from the old one.
    EXPECT_EQ(html->Format(0, 0, 0, 1), HtmlDocument::kFormatGoesOn);
    EXPECT_TRUE(html->HoldsOldLayout());
    EXPECT_TRUE(html->IsShowingOldLayout());
    EXPECT_NE(html->GetRootBox(), old);
    EXPECT_EQ(html->GetContentHeight(), 25016) << "the old layout is what is shown and measured";
    // Ten blocks a step while the old layout is held: the new one passes the view's bottom
    // long before it is complete, and is shown from then on.
    ASSERT_TRUE(RunEventLoopUntil([&] { return !html->IsShowingOldLayout(); }, 10000));
    // Showing and holding end at different times: the new layout is shown as soon as it reaches
    // below the 600 pixel view, but the old one is held until the new one is complete.
    EXPECT_TRUE(html->HoldsOldLayout());
    EXPECT_EQ(html->GetFormatState(), LAYOUT_BUDGET_USED);
    EXPECT_GT(html->GetRootBox()->GetBottomY(), 600);
    ASSERT_TRUE(FormatToTheEnd(html));
    EXPECT_FALSE(html->HoldsOldLayout()) << "the old layout goes once the new one is complete";
    EXPECT_EQ(html->GetContentHeight(), 25016);
}

TEST_F(HtmlDocumentTest, AReformatThatMayNotKeepOrThatShowsImagesOtherwiseDropsTheOldLayout)
{
    HtmlDocument* html = Load(Blocks(200));
    // A page of 200 blocks finishes within its first format, so this test needs no event loop.
    ASSERT_TRUE(html->IsFormatted());
    EXPECT_EQ(html->Format(0, 0, 0, 0), HtmlDocument::kFormatComplete);
    EXPECT_FALSE(html->HoldsOldLayout());
    // The image mode now differs from the one the present layout was made with, so the old layout
    // goes although the next call allows keeping it.
    window->SetImageMode(1);
    EXPECT_EQ(html->Format(0, 0, 0, 1), HtmlDocument::kFormatComplete);
    EXPECT_FALSE(html->HoldsOldLayout());
}

TEST_F(HtmlDocumentTest, AViewScrolledBelowTheEndMovesUpWhenTheLayoutCompletes)
{
    HtmlDocument* html = Load(Blocks(200));
    ASSERT_TRUE(html->IsFormatted());
    // The content is 2016 high and the view 600, so 1416 is the furthest useful position and 1400
    // is still allowed.
    document->SetYScroll(1400, false, false);
    ASSERT_EQ(html->GetYScroll(), 1400);
    // The view grows taller while it shows the end: the next layout ends with the view's
    // bottom at the content's.
    manager->GetOutputDevice()->SetViewSize(800, 900);
    // The height is asked for instead of taken as 900, because the device decides how much of its
    // size is left for the content.
    const int viewHeight = manager->GetOutputDevice()->GetRenderingViewHeight();
    ASSERT_GT(viewHeight, 600);
    html->Format(0, 0, 0, 0);
    ASSERT_TRUE(FormatToTheEnd(html));
    // With a view of 900, for example, the last position would be 2016 - 900 = 1116, so staying at
    // 1400 would show empty space below the content. Both documents must report the corrected
    // position.
    EXPECT_EQ(html->GetYScroll(), 2016 - viewHeight);
    EXPECT_EQ(document->GetYScroll(), 2016 - viewHeight);
}

TEST_F(HtmlDocumentTest, AWiderViewScrolledRightKeepsTheContentFillingIt)
{
    HtmlDocument* html = Load(Blocks(5, "<div style=\"width:2000px;height:10px\"></div>"));
    ASSERT_TRUE(html->IsFormatted());
    const int width = html->GetContentWidth();
    ASSERT_GT(width, 2000);
    // This is the furthest right a view 784 wide can go.
    html->SetXScroll(width - 784, false, false);
    ASSERT_EQ(html->GetXScroll(), width - 784);
    html->SetSize(1000, 600, true, true);
    // The view has grown by 216 pixels, so the position must move left by as much, or a strip that
    // wide would stay empty at the right.
    EXPECT_EQ(html->GetXScroll(), width - 1000);
}

TEST_F(HtmlDocumentTest, PurgingDropsTheLayoutAndTheNextFormatBuildsItAgain)
{
    HtmlDocument* html = Load(Blocks(20));
    ASSERT_TRUE(html->IsFormatted());
    // Purging drops the boxes but not the parsed page, which is why the next Format can build the
    // layout again without loading anything.
    EXPECT_EQ(html->PurgeContent(), 1);
    EXPECT_EQ(html->GetRootBox(), nullptr);
    EXPECT_EQ(html->GetFormatState(), LAYOUT_NO_DOCUMENT);
    EXPECT_EQ(html->GetContentHeight(), 0);
    // With no layout there is nothing to paint, and Display says so by its result.
    EXPECT_EQ(html->Display(0, 0, 100, 100), 2);
    // Keeping is allowed here, but after the purge there is no old layout to hold.
    EXPECT_EQ(html->Format(0, 0, 0, 1), HtmlDocument::kFormatComplete);
    EXPECT_EQ(html->GetContentHeight(), 216);
}

TEST_F(HtmlDocumentTest, TheLayoutHostAnswersTheDocumentsFragment)
{
    HtmlDocument* html = Load(Blocks(1), "http://127.0.0.1:9/doc.html#part");
    ASSERT_NE(html, nullptr);
    ASSERT_NE(html->GetDocumentFragment(), nullptr);
    // The fragment comes without its "#".
    EXPECT_STREQ(html->GetDocumentFragment(), "part");
    EXPECT_TRUE(html->HasLaidOut(nullptr));
}

TEST_F(HtmlDocumentTest, SavingAsTextReplacesTheFileOrSaysWhyItCannot)
{
    HtmlDocument* html = Load("<p>some text");
    ASSERT_TRUE(html->IsFormatted());
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("page.txt")).toStdString();
    std::string error;
    EXPECT_TRUE(html->SaveText(path.c_str(), &error)) << error;
    EXPECT_TRUE(QFile::exists(dir.filePath("page.txt")));
    // The folder must list the saved page alone, with no second file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"page.txt"});
    const std::string missing = QFile::encodeName(dir.filePath("no/page.txt")).toStdString();
    EXPECT_FALSE(html->SaveText(missing.c_str(), &error));
    // The folder "no" doesn't exist, and saving doesn't create it. The error is the system's own
    // text for that failure.
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(HtmlDocumentTest, AZoomChangeNeverKeepsTheOldLayout)
{
    HtmlDocument* html = Load(Blocks(2500));
    ASSERT_TRUE(FormatToTheEnd(html));
    window->SetScale(150);
    // The page is long enough to stay unfinished after this call, so the test can still see
    // whether the old layout is held. Although the argument allows keeping it, the changed scale
    // rules that out.
    EXPECT_EQ(html->Format(0, 0, 0, 1), HtmlDocument::kFormatGoesOn);
    EXPECT_FALSE(html->HoldsOldLayout()) << "widths measured at the old zoom are no good";
    EXPECT_FALSE(html->IsShowingOldLayout());
    ASSERT_TRUE(FormatToTheEnd(html));
    // At the same zoom a reformat keeps the old layout on screen again.
    EXPECT_EQ(html->Format(0, 0, 0, 1), HtmlDocument::kFormatGoesOn);
    EXPECT_TRUE(html->HoldsOldLayout());
}

// An image that is only a size.
class SizedImage : public ImageRep {
public:
    int GetWidth() const override { return 4; }
    int GetHeight() const override { return 4; }
    // Reporting itself as decoded, the image has a usable size without any picture data.
    bool IsDecoded() const override { return true; }
};

TEST_F(HtmlDocumentTest, ReformatsAndPurgingEmptyTheImageList)
{
    HtmlDocument* html = Load(Blocks(20));
    ASSERT_TRUE(html->IsFormatted());
    DocumentImageList* images = html->GetImageList();
    ASSERT_NE(images, nullptr);
    // The placement points at the present root box, so this must run again after each format has
    // made new boxes.
    auto place = [&] {
        images->AddImage(Image(new SizedImage));
        images->AddPlacement(html->GetRootBox(), nullptr, true);
    };
    place();
    // Keeping the old layout keeps the images (the placements point at boxes that go).
    html->Format(0, 0, 0, 1);
    EXPECT_EQ(images->GetPlacementCount(), 0);
    // Only the placements went. The next Format passes 0 for keeping, and then the image must go
    // too.
    EXPECT_EQ(images->GetImageCount(), 1);
    ASSERT_TRUE(FormatToTheEnd(html));
    place();
    html->Format(0, 0, 0, 0);
    EXPECT_EQ(images->GetPlacementCount(), 0);
    EXPECT_EQ(images->GetImageCount(), 0);
    ASSERT_TRUE(FormatToTheEnd(html));
    place();
    EXPECT_EQ(html->PurgeContent(), 1);
    EXPECT_EQ(images->GetPlacementCount(), 0);
    EXPECT_EQ(images->GetImageCount(), 0);
}

// The size counts the terminating NUL: 9 leaves room for the 8 characters of "alpha be", and 1
// only for an empty text.
struct ElementTextCase {
    const char* name;
    const char* html;
    int size;
    const char* text;
};

// The DIV is 60 pixels wide: the SPAN's words fall on lines of their own.
const ElementTextCase kElementTextCases[] = {
    {"one_line", "<div><span>short words</span> after</div>", 100, "short words"},
    {"over_lines_a_blank_between", "<div style=\"width:60px\"><span>alpha beta gamma</span></div>", 100,
     "alpha beta gamma"},
    {"lines_after_the_element_end_the_walk", "<div style=\"width:60px\"><span>alpha beta</span> gamma delta</div>", 100,
     "alpha beta"},
    {"cut_to_the_buffer", "<div style=\"width:60px\"><span>alpha beta gamma</span></div>", 9, "alpha be"},
    {"no_room_for_text", "<div><span>words</span></div>", 1, ""},
};

class HtmlElementText : public HtmlDocumentTest, public testing::WithParamInterface<ElementTextCase> {};

TEST_P(HtmlElementText, CollectsTheElementsTextOverItsLines)
{
    const ElementTextCase& c = GetParam();
    HtmlDocument* html = Load(c.html);
    ASSERT_TRUE(html->IsFormatted());
    const HtmlElement* span = document->GetLogicalDocument()->GetRoot()->FindFirstOfType(HE_SPAN);
    ASSERT_NE(span, nullptr);
    // The buffer is 8 bytes longer than the size passed on and filled with x, so a write just past
    // the size shows up in the last check without leaving the buffer.
    std::string buffer(static_cast<size_t>(c.size) + 8, 'x');
    const int written = html->GetElementText(span, buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.c_str()), c.text);
    // The count returned leaves out the terminating NUL.
    EXPECT_EQ(written, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(buffer[static_cast<size_t>(c.size)], 'x') << "nothing written past the size";
}

INSTANTIATE_TEST_SUITE_P(Elements, HtmlElementText, testing::ValuesIn(kElementTextCases),
                         [](const testing::TestParamInfo<ElementTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HtmlDocumentTest, ElementTextOfNothingIsEmpty)
{
    HtmlDocument* html = Load("<p>text");
    char buffer[8] = "xxxxxxx";
    // A null element still gets a terminated, empty text, so a caller can use the buffer without
    // checking the result.
    EXPECT_EQ(html->GetElementText(nullptr, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // With a size of 0 there is no room even for the NUL, and the answer is still 0.
    EXPECT_EQ(html->GetElementText(nullptr, buffer, 0), 0);
}

}  // namespace
