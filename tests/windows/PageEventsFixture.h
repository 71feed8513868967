// tests/windows/PageEventsFixture.h
// Test fixture of the page event tests: a laid-out page in a frames document, and a recorder of the element events run and the links followed.
#pragma once

#include "tests/windows/StyledWindowFixture.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/support/EventLoop.h"
#include "windows/documents/ElementEventWatch.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/seams/WindowListServices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// The tag in capitals, with "#ID" when the element has one; "none" for no element.
inline std::string Label(const HtmlElement* element)
{
    if (!element)
        return "none";
    std::string label = GetTagName(element->Type());
    for (char& c : label)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (element->GetId() && *element->GetId())
        label += std::string("#") + element->GetId();
    return label;
}

// Records the element events run and the links followed.
class PageEventRecorder : public ElementEventWatch, public WindowListServices {
public:
    void ElementEventRuns(FramesDocument*, int code, HtmlElement* element) override
    {
        events.push_back(std::to_string(code) + " " + Label(element));
    }
    Window* OpenNewWindow() override { return nullptr; }
    void SetStatusText(const char* text) override { status = text ? text : ""; }
    void RepaintVisitedLinks(const Url&) override {}
    Window* FindWindow(int) override { return nullptr; }
    void OpenURLInTarget(Window*, Document*, const Url& url, int, const char* target, bool, bool, bool post) override
    {
        follows.push_back(std::string(url.GetNameWithAnchor(1)) + " target=" + (target ? target : "-") +
                          (post ? " posted" : ""));
    }
    std::vector<std::string> events;
    std::vector<std::string> follows;
    std::string status;
};

// Two lines of 50 pixels: a link, then a span.
inline constexpr const char* kTwoLines =
    "<style>a:hover{color:red}</style>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><a id=a href=\"b.html\">LINK</a></p>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><span id=s>TEXT</span></p>";

class PageEventsTest : public StyledWindowFixture {
protected:
    void SetUp() override
    {
        StyledWindowFixture::SetUp();
        WindowListServices::Install(&recorder);
        FramesDocument::SetEventWatch(&recorder);
    }
    void TearDown() override
    {
        document.reset();
        FramesDocument::SetEventWatch(nullptr);
        WindowListServices::Install(nullptr);
        StyledWindowFixture::TearDown();
    }
    HtmlDocument* Load(const std::string& html, const char* address = "http://127.0.0.1:9/doc.html")
    {
        document = std::make_unique<FramesDocument>(manager, registry->GetUrl(address), 784, 600, -1);
        ParseWhole(*document, html);
        document->Format(0, 0, 0, 0);
        HtmlDocument* page = document->GetHtmlDocument();
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(RunEventLoopUntil([&] { return page->GetFormatState() == LAYOUT_COMPLETE; }, 10000));
        }
        return page;
    }
    // Runs the queued element events.
    void RunEvents()
    {
        RunEventLoopUntil([&] { return document->GetQueuedEventCount() == 0; }, 2000);
    }

    PageEventRecorder recorder;
    std::unique_ptr<FramesDocument> document;
};

}  // namespace tirel::test
