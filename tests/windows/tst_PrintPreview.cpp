// tests/windows/tst_PrintPreview.cpp
// Print preview of a window: the paged print copy on the print job's device, leaving it, a META refresh kept meanwhile.
#include "tests/windows/WindowFixture.h"

#include "core/prefs/PrefsServices.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/style/SystemFontList.h"
#include "layout/boxes/block/PageBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/support/EventLoop.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/PrintJob.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tirel::test::RunEventLoopUntil;

class FixedFonts : public SystemFontList {
public:
    std::vector<SystemFontFamily> GetFamilies() override
    {
        return {{"Times", true, false}, {"Helvetica", true, false}, {"Courier", true, true}};
    }
};

// A page whose META refresh leads to a fixed address.
class RefreshingPage : public FramesDocument {
public:
    using FramesDocument::FramesDocument;
    Url GetRefreshURL(quintptr) override { return target; }
    Url target;
};

std::string Paragraphs(int count)
{
    std::string html = "<title>Long</title>";
    for (int i = 0; i < count; ++i)
        html += "<p>paragraph " + std::to_string(i) + "</p>";
    return html;
}

class PrintPreviewTest : public tirel::test::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        PrefsServices::Install(&m_services);
        SystemFontList::Install(&m_families);
        m_fonts.AddSystemFonts();
        prefs->ReadAll();
        m_global = CreateStartupStyles(m_fonts, *prefs);
        manager = window->GetDocManager0();
        manager->GetOutputDevice()->SetViewSize(800, 600);
    }
    void TearDown() override
    {
        if (window && window->IsPrintPreview())
            window->TogglePrintMode(true);
        m_fonts.SetPrefs(nullptr);
        PrefsServices::Install(nullptr);
        SystemFontList::Install(nullptr);
        WindowFixture::TearDown();
    }

    // The window shows the page at history number 1, laid out to its end.
    RefreshingPage* Show(const std::string& html, const char* address = "http://127.0.0.1:9/doc.html")
    {
        const Url url = registry->GetUrl(address);
        window->NewHistoryNumber();
        manager->AddHistoryEntry(url, true, 1, nullptr);
        auto* page = new RefreshingPage(manager, url, 784, 600, -1);
        manager->FirstEntry()->SetDocument(page);
        window->SetHistoryPos(1, true);
        page->SetInUse(true);
        page->WriteText(html.data(), html.size());
        page->PassDataOn(false, false);
        page->CloseWrite();
        for (int i = 0; i < 10000 && !page->IsParsed(); ++i)
            page->PassDataOn(false, false);
        page->Format(0, 0, 0, 0);
        HtmlDocument* laidOut = page->GetHtmlDocument();
        EXPECT_NE(laidOut, nullptr);
        EXPECT_TRUE(laidOut && RunEventLoopUntil([&] { return laidOut->IsFormatted() != 0; }, 10000));
        return page;
    }

    FixedFonts m_families;
    StyleManager m_fonts;
    StylePrefsServices m_services;
    std::unique_ptr<Style> m_global;
    DocumentManager* manager = nullptr;
};

TEST_F(PrintPreviewTest, ThePreviewShowsThePageInSheetsOfThePrintDevice)
{
    RefreshingPage* page = Show(Paragraphs(60));
    ASSERT_TRUE(window->TogglePrintMode(true));
    EXPECT_TRUE(window->IsPrintPreview());
    ASSERT_NE(window->GetPrintDevice(), nullptr);
    Document* preview = manager->GetCurrentDoc();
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

    ASSERT_TRUE(window->TogglePrintMode(true));
    EXPECT_FALSE(window->IsPrintPreview());
    EXPECT_EQ(window->GetPrintDevice(), nullptr);
    EXPECT_EQ(manager->GetCurrentDoc(), page);
    EXPECT_EQ(manager->GetPrintDocument(), nullptr);
}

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
    manager->PerformRefresh(reinterpret_cast<quintptr>(page->GetURL().GetRep()));
    // Nothing opens while the preview is shown.
    EXPECT_TRUE(window->IsPrintPreview());
    EXPECT_NE(manager->GetPrintDocument(), nullptr);
    EXPECT_EQ(manager->GetCurrentURL().GetRep(), page->GetURL().GetRep());
    ASSERT_TRUE(window->TogglePrintMode(true));
    // Leaving it performs the refresh: the next page is being opened.
    EXPECT_EQ(manager->GetCurrentURL().GetRep(), page->target.GetRep());
    manager->StopLoading(false);
}

TEST_F(PrintPreviewTest, OpeningAnAddressLeavesThePreview)
{
    Show("<p>one</p>");
    ASSERT_TRUE(window->TogglePrintMode(true));
    manager->OpenURL(registry->GetUrl("http://127.0.0.1:9/other.html"), Url(), true, false, 0, 0, false);
    EXPECT_FALSE(window->IsPrintPreview());
    EXPECT_EQ(manager->GetPrintDocument(), nullptr);
    EXPECT_EQ(window->GetPrintDevice(), nullptr);
    manager->StopLoading(false);
}

}  // namespace
