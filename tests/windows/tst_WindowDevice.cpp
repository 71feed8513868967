// tests/windows/tst_WindowDevice.cpp
// The window's output device and its document manager: paints, the mouse, selection and search reach the shown document.
#include "WindowFixture.h"

#include "layout/devices/OutputDevice.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::WindowFixture;

// Writes down what reaches it from the device, one short line a call. Its display paints a
// red 10 x 10 square at the top-left corner of the visible area.
class DeviceDocument : public Document {
public:
    DeviceDocument(DocumentManager* manager, const Url& url, std::vector<std::string>* log, const char* name)
        : Document(manager, url, 800, 600, -1),
          m_log(log),
          m_name(name)
    {
    }
    int GetContentWidth() override { return 800; }
    int GetContentHeight() override { return 5000; }
    int Display(int left, int top, int right, int bottom) override
    {
        Log("display " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
            std::to_string(bottom));
        if (OutputDevice* device = GetOutputDevice()) {
            device->SetBgColor(0x0000FF);
            device->ClearRect(0, 0, 9, 9);
        }
        return 0;
    }
    int HandleMouseEvent(int code, int x, int y, bool, bool shift, bool control) override
    {
        Log("mouse " + std::to_string(code) + " " + std::to_string(x) + " " + std::to_string(y) +
            (shift ? " shift" : "") + (control ? " control" : ""));
        return 2;
    }
    int GetSelectedTextLength() override { return static_cast<int>(selection.size()); }
    int GetSelectedText(char* buffer, int size) override
    {
        const int n = std::min(size - 1, static_cast<int>(selection.size()));
        std::memcpy(buffer, selection.data(), static_cast<size_t>(std::max(0, n)));
        buffer[std::max(0, n)] = '\0';
        return n;
    }
    void SelectAll() override { Log("select all"); }
    void ClearSelection() override { Log("clear"); }
    bool FindText(const char* text, int length, bool forward, bool matchCase, bool wholeWord, bool, int* x0, int* y0,
                  int* x1, int* y1) override
    {
        Log("find " + std::string(text, static_cast<size_t>(length)) + " " + (forward ? "1" : "0") +
            (matchCase ? "1" : "0") + (wholeWord ? "1" : "0"));
        *x0 = *y0 = 0;
        *x1 = *y1 = 5;
        return found != 0;
    }
    int IsFrameset() override { return frameset ? 1 : 0; }
    DocumentManager* GetActiveDocManager() override { return frameset ? activeFrame : Document::GetActiveDocManager(); }

    std::string selection;
    int found = 1;
    bool frameset = false;
    DocumentManager* activeFrame = nullptr;

private:
    void Log(const std::string& line) { m_log->push_back(m_name + ": " + line); }

    std::vector<std::string>* m_log;
    std::string m_name;
};

class WindowDeviceTest : public WindowFixture {
protected:
    void TearDown() override
    {
        frame.reset();
        WindowFixture::TearDown();
    }

    // The window shows a document at history number 1.
    DeviceDocument* ShowPage()
    {
        DocumentManager* manager = window->GetDocManager0();
        const Url page = LoadedUrl("http://127.0.0.1:9/page");
        window->NewHistoryNumber();
        manager->AddHistoryEntry(page, true, 1, nullptr);
        auto* document = new DeviceDocument(manager, page, &log, "page");
        manager->FirstEntry()->SetDocument(document);
        window->SetHistoryPos(1, true);
        // The view takes the document's size, as before the first paint.
        document->UpdateScrollbars();
        return document;
    }

    // A second manager, standing for the active frame of a frameset, with its own document.
    DeviceDocument* MakeFrame()
    {
        frame = std::make_unique<DocumentManager>(window.get(), nullptr, nullptr);
        const Url address = LoadedUrl("http://127.0.0.1:9/frame");
        frame->AddHistoryEntry(address, true, 1, nullptr);
        auto* document = new DeviceDocument(frame.get(), address, &log, "frame");
        frame->FirstEntry()->SetDocument(document);
        frame->GoToHistoryNumber(1);
        return document;
    }

    QImage Grab()
    {
        return window->GetOutputDevice()->GetViewWidget()->viewport()->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    std::vector<std::string> log;
    std::unique_ptr<DocumentManager> frame;
};

TEST_F(WindowDeviceTest, TheDeviceIsOwnedByTheWindowsManager)
{
    OutputDevice* device = window->GetOutputDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetDocumentManager(), window->GetDocManager0());
    EXPECT_EQ(device->GetWindow(), window.get());
    EXPECT_EQ(window->GetDocManager0()->GetOutputDevice(), device);
    // Without a view factory the device has its own view of 800 x 600 pixels.
    ASSERT_NE(device->GetViewWidget(), nullptr);
    EXPECT_EQ(device->GetWinWidthUnscaled(), 800);
    EXPECT_EQ(device->GetWinHeightUnscaled(), 600);
}

struct PaintCase {
    const char* name;
    int zoom;
    int scrollY;  // document units
};

class WindowPaintTest : public WindowDeviceTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(WindowPaintTest, TheDocumentPaintsTheVisibleAreaInDocumentUnits)
{
    const PaintCase& c = GetParam();
    window->SetScale(c.zoom);
    DeviceDocument* document = ShowPage();
    document->SetYScroll(c.scrollY, true, false);
    log.clear();
    const QImage image = Grab();
    // The whole viewport (its size depends on the style's scroll bars) relative to the visible
    // area, whatever the scroll position.
    const QWidget* viewport = window->GetOutputDevice()->GetViewWidget()->viewport();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(),
              "page: display 0 0 " + std::to_string(viewport->width() * 100 / c.zoom) + " " +
                  std::to_string(viewport->height() * 100 / c.zoom));
    EXPECT_EQ(document->GetYScroll(), c.scrollY);
    // Drawing is relative to the visible area, wherever the view is scrolled to.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    const int edge = 10 * c.zoom / 100;
    EXPECT_EQ(image.pixel(edge - 1, edge - 1), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(edge + 1, edge + 1), qRgb(255, 0, 0));
}

const PaintCase kPaintCases[] = {
    {"zoom_100_top", 100, 0},
    {"zoom_100_scrolled", 100, 1000},
    {"zoom_200_scrolled", 200, 1000},
    {"zoom_50_top", 50, 0},
};

INSTANTIATE_TEST_SUITE_P(Painting, WindowPaintTest, ::testing::ValuesIn(kPaintCases),
                         [](const ::testing::TestParamInfo<PaintCase>& info) { return info.param.name; });

struct MouseCase {
    const char* name;
    int zoom;
    int scrollY;  // document units
    int x;        // contents pixels
    int y;
    bool shift;
    std::string down;
    std::string move;  // with the control key held
};

class WindowMouseTest : public WindowDeviceTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(WindowMouseTest, PressesReachTheDocumentInDocumentUnits)
{
    const MouseCase& c = GetParam();
    window->SetScale(c.zoom);
    DeviceDocument* document = ShowPage();
    document->SetYScroll(c.scrollY, true, false);
    log.clear();
    OutputDevice* device = window->GetOutputDevice();
    device->MouseDown(c.x, c.y, c.shift, false);
    device->MouseMove(c.x, c.y, c.shift, true);
    EXPECT_EQ(log, (std::vector<std::string> {c.down, c.move}));
}

const MouseCase kMouseCases[] = {
    // The document adds its own scroll position to the position in the visible area.
    {"zoom_100_top", 100, 0, 50, 60, false, "page: mouse 8 50 60", "page: mouse 11 50 60 control"},
    {"zoom_100_scrolled", 100, 1000, 50, 1060, false, "page: mouse 8 50 1060", "page: mouse 11 50 1060 control"},
    {"zoom_200_scrolled", 200, 1000, 100, 2120, true, "page: mouse 8 50 1060 shift",
     "page: mouse 11 50 1060 shift control"},
    {"zoom_150_top", 150, 0, 150, 30, false, "page: mouse 8 100 20", "page: mouse 11 100 20 control"},
};

INSTANTIATE_TEST_SUITE_P(Mouse, WindowMouseTest, ::testing::ValuesIn(kMouseCases),
                         [](const ::testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST_F(WindowDeviceTest, AReleaseWithASelectionPutsItsWholeTextOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    DeviceDocument* document = ShowPage();
    clipboard->setText(QStringLiteral("before"));
    window->GetOutputDevice()->MouseUp(10, 10, false, false);
    EXPECT_EQ(clipboard->text().toStdString(), "before");
    // Longer than the 4096 bytes of the scratch buffer: nothing is cut.
    document->selection = std::string(5000, 'x') + "end";
    window->GetOutputDevice()->MouseUp(10, 10, false, false);
    EXPECT_EQ(clipboard->text().toStdString(), document->selection);
}

struct SearchCase {
    const char* name;
    bool frameset;
    bool activeFrame;
    int found;
    std::vector<std::string> calls;
};

class WindowSearchTest : public WindowDeviceTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(WindowSearchTest, FindAndSelectAllActOnTheShownDocumentOrTheActiveFrame)
{
    const SearchCase& c = GetParam();
    DeviceDocument* page = ShowPage();
    page->frameset = c.frameset;
    if (c.activeFrame)
        page->activeFrame = frame ? frame.get() : (MakeFrame(), frame.get());
    page->found = c.found;
    if (DeviceDocument* shown = frame ? static_cast<DeviceDocument*>(frame->GetCurrentDoc()) : nullptr)
        shown->found = c.found;
    log.clear();
    OutputDevice* device = window->GetOutputDevice();
    // Only the given length is searched for.
    device->Find("wordy", 4, true, false, true, false);
    device->SelectAll();
    EXPECT_EQ(log, c.calls);
}

const SearchCase kSearchCases[] = {
    {"page_found", false, false, 1, {"page: find word 101", "page: select all"}},
    {"page_not_found_clears", false, false, 0, {"page: find word 101", "page: clear", "page: select all"}},
    {"frameset_active_frame", true, true, 1, {"frame: find word 101", "frame: select all"}},
    {"frameset_without_active_frame", true, false, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Search, WindowSearchTest, ::testing::ValuesIn(kSearchCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(WindowDeviceTest, AnEmptySearchTextFindsNothing)
{
    ShowPage();
    log.clear();
    window->GetOutputDevice()->Find("", 0, true, false, false, false);
    window->GetOutputDevice()->Find(nullptr, 3, true, false, false, false);
    EXPECT_TRUE(log.empty());
}

}  // namespace
