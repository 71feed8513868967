// tests/windows/tst_PrintPreview.cpp
// Print preview of a window: the paged print copy on the print job's device, leaving it, a META refresh kept meanwhile.
#include "tests/windows/StyledWindowFixture.h"

#include "layout/boxes/block/PageBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/DeviceView.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/support/EventLoop.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/PrintJob.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tirel::test::RunEventLoopUntil;

// A page whose META refresh leads to a fixed address.
class RefreshingPage : public FramesDocument {
public:
    using FramesDocument::FramesDocument;
    // Answers the same address for any id, so the pages need no META tag. Tests that do not set
    // target get a default-made Url.
    Url GetRefreshURL(quintptr) override { return target; }
    Url target;
};

// The title is there to be found again on the print copy; the count decides whether the page needs
// more than one sheet.
std::string Paragraphs(int count)
{
    std::string html = "<title>Long</title>";
    for (int i = 0; i < count; ++i)
        html += "<p>paragraph " + std::to_string(i) + "</p>";
    return html;
}

// Show puts a laid-out page into the window, and the tests then switch the preview with
// TogglePrintMode, which both enters and leaves it.
class PrintPreviewTest : public tirel::test::StyledWindowFixture {
protected:
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave the preview on, so it is ended before
        // the base class takes down its part. The state is asked first because the call is a
        // toggle: without the check it would try to open a preview here.
        if (window && window->IsPrintPreview())
            window->TogglePrintMode(true);
        StyledWindowFixture::TearDown();
    }

    // The window shows the page at history number 1, laid out to its end.
    RefreshingPage* Show(const std::string& html, const char* address = "http://127.0.0.1:9/doc.html")
    {
        const Url url = registry->GetUrl(address);
        window->NewHistoryNumber();
        manager->AddHistoryEntry(url, true, 1, nullptr);
        auto* page = new RefreshingPage(manager, url, 784, 600, -1);
        // The entry has to exist before FirstEntry can be asked for it, and the document is
        // attached before the window moves to position 1. Parsing and layout follow once the page
        // is the one shown.
        manager->FirstEntry()->SetDocument(page);
        window->SetHistoryPos(1, true);
        ParseWhole(*page, html);
        page->Format(0, 0, 0, 0);
        HtmlDocument* laidOut = page->GetHtmlDocument();
        EXPECT_NE(laidOut, nullptr);
        // Layout may still be unfinished when Format returns, so the event loop runs until the
        // page reports itself formatted or the limit of 10000 is reached. These checks are EXPECTs
        // because ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(laidOut && RunEventLoopUntil([&] { return laidOut->IsFormatted() != 0; }, 10000));
        return page;
    }
};

TEST_F(PrintPreviewTest, ThePreviewShowsThePageInSheetsOfThePrintDevice)
{
    RefreshingPage* page = Show(Paragraphs(60));
    ASSERT_TRUE(window->TogglePrintMode(true));
    EXPECT_TRUE(window->IsPrintPreview());
    ASSERT_NE(window->GetPrintDevice(), nullptr);
    Document* preview = manager->GetCurrentDoc();
    // Two documents exist during the preview: the manager's current one is the print copy, while
    // the history entry still holds the page itself.
    ASSERT_NE(preview, page);
    EXPECT_EQ(manager->GetCurrentEntryDoc(), page);
    EXPECT_EQ(preview->GetKind(), kFramesDocument);
    // Sixty paragraphs do not fit on one A4 sheet; each page is a sheet of the device's size.
    const int pages = preview->GetPageCount();
    EXPECT_GE(pages, 2);
    const auto* first = static_cast<PageBox*>(preview->GetPage(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), PrintJob::kSheetWidth);
    EXPECT_EQ(first->GetHeight(), PrintJob::kSheetHeight);
    // The page set is the scrollable content: pages below each other, 10 pixels apart.
    EXPECT_GE(preview->GetContentHeight(), pages * (PrintJob::kSheetHeight + 10));
    EXPECT_EQ(preview->GetTitle(), std::string("Long"));

    // The second call is the way back: the device and the print document are gone, and the same
    // page object is current again, not a reloaded one.
    ASSERT_TRUE(window->TogglePrintMode(true));
    EXPECT_FALSE(window->IsPrintPreview());
    EXPECT_EQ(window->GetPrintDevice(), nullptr);
    EXPECT_EQ(manager->GetCurrentDoc(), page);
    EXPECT_EQ(manager->GetPrintDocument(), nullptr);
}

// No page was shown, so the toggle must refuse, and it may not leave a device or a print document
// behind from the attempt.
TEST_F(PrintPreviewTest, NothingToPreviewRefusesAndLeavesTheWindowAsItWas)
{
    EXPECT_FALSE(window->TogglePrintMode(true));
    EXPECT_FALSE(window->IsPrintPreview());
    EXPECT_EQ(window->GetPrintDevice(), nullptr);
    EXPECT_EQ(manager->GetPrintDocument(), nullptr);
}

TEST_F(PrintPreviewTest, ARefreshDuringThePreviewWaitsForItsEnd)
{
    RefreshingPage* page = Show("<p>soon elsewhere</p>");
    page->target = registry->GetUrl("http://127.0.0.1:9/next.html");
    ASSERT_TRUE(window->TogglePrintMode(true));
    // The refresh is triggered by hand with the id of the page's address. GetRefreshURL supplies
    // the target, so no waiting for a timer is needed.
    manager->PerformRefresh(reinterpret_cast<quintptr>(page->GetURL().GetRep()));
    // Nothing opens while the preview is shown.
    EXPECT_TRUE(window->IsPrintPreview());
    EXPECT_NE(manager->GetPrintDocument(), nullptr);
    EXPECT_EQ(manager->GetCurrentURL().GetRep(), page->GetURL().GetRep());
    ASSERT_TRUE(window->TogglePrintMode(true));
    // Leaving it performs the refresh: the next page is being opened.
    EXPECT_EQ(manager->GetCurrentURL().GetRep(), page->target.GetRep());
    // The refresh has started to load an address, which is stopped before the fixture is taken
    // down.
    manager->StopLoading(false);
}

TEST_F(PrintPreviewTest, OpeningAnAddressLeavesThePreview)
{
    Show("<p>one</p>");
    ASSERT_TRUE(window->TogglePrintMode(true));
    // No toggle is called here: opening an address has to end the preview by itself and drop the
    // device and the print document with it.
    manager->OpenURL(registry->GetUrl("http://127.0.0.1:9/other.html"), Url(), true, false, 0, 0, false);
    EXPECT_FALSE(window->IsPrintPreview());
    EXPECT_EQ(manager->GetPrintDocument(), nullptr);
    EXPECT_EQ(window->GetPrintDevice(), nullptr);
    manager->StopLoading(false);
}

TEST_F(PrintPreviewTest, AnInlineFrameIsPrintedFromACopyOfItsPage)
{
    // Set before the page is parsed, since the test needs the IFRAME to become a real frame.
    prefs->SetIFrames(1);
    // The directory is removed when this object goes out of scope, so it has to live as long as
    // the frame may read from it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile sub(dir.filePath(QStringLiteral("sub.html")));
    ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
    sub.write("<p>framed page</p>");
    sub.close();
    // No doc.html is ever written. Show parses the text directly, and the address serves as the
    // base against which sub.html is found.
    const std::string address = "file://" + dir.filePath(QStringLiteral("doc.html")).toStdString();
    RefreshingPage* page = Show("<p>before<iframe src=sub.html width=200 height=80></iframe>", address.c_str());
    HtmlDocument* html = page->GetHtmlDocument();
    ASSERT_NE(html->GetInlineFrames(), nullptr);
    FrameElement* frame = html->GetInlineFrames()->FirstChildFrame();
    ASSERT_NE(frame, nullptr);
    // The frame loads its page by itself, so the loop runs until a document is there and complete.
    // Before that the frame may have no document, hence the null check.
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return frame->GetCurrentDocument() && frame->GetCurrentDocument()->IsComplete(); }, 10000));
    Document* framed = frame->GetCurrentDocument();
    EXPECT_TRUE(window->HasInlineFrames());

    ASSERT_TRUE(window->TogglePrintMode(true));
    HtmlDocument* copy = manager->GetCurrentDoc()->GetHtmlDocument();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetInlineFrames(), nullptr);
    FrameElement* printed = copy->GetInlineFrames()->FirstChildFrame();
    ASSERT_NE(printed, nullptr);
    // The copy's frame takes the shown frame's number, has no view, and prints a copy of the
    // shown frame's page, which stays as it was.
    EXPECT_EQ(printed->GetNumber(), frame->GetNumber());
    EXPECT_EQ(printed->NextFrame(), nullptr);
    EXPECT_EQ(printed->GetDevice(), nullptr);
    Document* printedPage = printed->GetCurrentDocument();
    ASSERT_NE(printedPage, nullptr);
    EXPECT_NE(printedPage, framed);
    EXPECT_GE(printedPage->GetPageCount(), 1);
    EXPECT_EQ(frame->GetCurrentDocument(), framed);
    // The shown frame's view does not stand over the preview.
    const auto viewShown = [frame] {
        // A frame without a device or view counts as not shown. The lambda looks afresh at each
        // call: false during the preview, true after leaving it.
        const DeviceView* view = frame->GetDevice() ? frame->GetDevice()->GetView() : nullptr;
        return view && !const_cast<DeviceView*>(view)->Widget()->isHidden();
    };
    EXPECT_FALSE(viewShown());

    ASSERT_TRUE(window->TogglePrintMode(true));
    EXPECT_EQ(frame->GetCurrentDocument(), framed);
    EXPECT_TRUE(viewShown());
}

}  // namespace
