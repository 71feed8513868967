// tests/windows/tst_Window.cpp
// The core window's own state: zoom, security value, history moves, progress texts, typed addresses and titles.
#include "WindowFixture.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "layout/devices/OutputDevice.h"
#include "tests/support/EventLoop.h"
#include "url/loading/UrlLoadState.h"
#include "windows/documents/Document.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/GlobalHistoryServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::WindowFixture;

struct ScaleCase {
    const char* name;
    std::vector<int> calls;
    int window;  // the window's zoom after the calls
    int device;  // the device's zoom after the calls
    int deviceChanges;
};

class WindowScaleTest : public WindowFixture, public ::testing::WithParamInterface<ScaleCase> {};

// Counts the zoom changes the device is given.
class CountingDevice : public OutputDevice {
public:
    CountingDevice() : OutputDevice(nullptr, 2) {}
    void SetZoom(int percent) override
    {
        ++changes;
        OutputDevice::SetZoom(percent);
    }
    int changes = 0;
};

TEST_P(WindowScaleTest, RoundsForTheWindowAndKeepsTheExactValueForTheDevice)
{
    const ScaleCase& c = GetParam();
    CountingDevice device;
    window->GetDocManager0()->SetOutputDevice(&device);
    for (int percent : c.calls)
        window->SetScale(percent);
    EXPECT_EQ(window->GetScale(), c.window);
    EXPECT_EQ(device.GetZoom(), c.device);
    EXPECT_EQ(device.changes, c.deviceChanges);
    window->GetDocManager0()->SetOutputDevice(window->GetOutputDevice());
}

const ScaleCase kScaleCases[] = {
    {"odd_value_rounds_down", {155}, 150, 155, 1},
    {"below_range_both_twenty", {15}, 20, 20, 1},
    {"zero_both_twenty", {0}, 20, 20, 1},
    {"above_range_both_thousand", {5000}, 1000, 1000, 1},
    {"far_beyond_sixteen_bits_clamps", {70000}, 1000, 1000, 1},
    {"negative_clamps", {-30}, 20, 20, 1},
    {"same_value_again_does_nothing", {150, 150}, 150, 150, 1},
    {"odd_value_again_runs_again", {155, 155}, 150, 155, 2},
};

INSTANTIATE_TEST_SUITE_P(Zoom, WindowScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

struct SecurityCase {
    const char* name;
    int start;  // reached from 10 by a first call with this level (10: none)
    int level;
    int inlineFlag;
    int expected;
    bool toGui;
};

class WindowSecurityTest : public WindowFixture, public ::testing::WithParamInterface<SecurityCase> {};

TEST_P(WindowSecurityTest, TakesOnlyLowerValuesOrTheReset)
{
    const SecurityCase& c = GetParam();
    if (c.start != 10)
        window->SetSecurityState(c.start / 2, 0, "start");
    ASSERT_EQ(window->GetSecurityLevel(), c.start);
    gui.calls.clear();
    window->SetSecurityState(c.level, c.inlineFlag, "text");
    EXPECT_EQ(window->GetSecurityLevel(), c.expected);
    EXPECT_EQ(!gui.calls.empty(), c.toGui);
}

const SecurityCase kSecurityCases[] = {
    {"inline_part_marks_mixed_content", 6, 0, 1, 5, true},
    {"level_three_from_not_secure", 10, 3, 0, 6, true},
    {"higher_level_is_ignored", 6, 4, 0, 6, false},
    {"level_ten_resets", 6, 10, 0, 10, true},
    {"level_ten_resets_when_not_secure", 10, 10, 0, 10, true},
};

INSTANTIATE_TEST_SUITE_P(Levels, WindowSecurityTest, ::testing::ValuesIn(kSecurityCases),
                         [](const ::testing::TestParamInfo<SecurityCase>& info) { return info.param.name; });

TEST_F(WindowFixture, SecurityResetDropsTheTextAndInlineMarkKeepsIt)
{
    window->SetSecurityState(3, 0, "strong");
    EXPECT_STREQ(window->GetSecurityText(), "strong");
    window->SetSecurityState(0, 1, "other");
    EXPECT_EQ(window->GetSecurityLevel(), 5);
    EXPECT_STREQ(window->GetSecurityText(), "strong");
    window->SetSecurityState(10, 0, "ignored");
    EXPECT_EQ(window->GetSecurityText(), nullptr);
}

struct FrameSecurityCase {
    const char* name;
    std::vector<int> frameLevels;  // each frame's load level in the order they report (10: none)
    int expected;
};

class WindowFrameSecurityTest : public WindowFixture, public ::testing::WithParamInterface<FrameSecurityCase> {};

TEST_P(WindowFrameSecurityTest, TheWindowShowsItsLeastSecureFrame)
{
    const FrameSecurityCase& c = GetParam();
    // A frameset page on the top manager and one frame per level, each showing a page whose
    // load has that security level.
    DocumentManager* top = window->GetDocManager0();
    Document frameset(top, LoadedUrl("http://127.0.0.1:9/frames"), 0, 0, -1);
    std::vector<std::unique_ptr<FrameElement>> frames;
    std::vector<std::unique_ptr<Document>> pages;
    for (size_t i = 0; i < c.frameLevels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        frames.push_back(std::make_unique<FrameElement>(number, 0, 0, 100, 100, &frameset, nullptr, nullptr,
                                                        FrameElement::kRelativeSize, 1, false, nullptr));
        const Url url = LoadedUrl(("http://127.0.0.1:9/frame" + std::to_string(number)).c_str());
        url.GetRep()->GetLoadState()->SetSecurityState(c.frameLevels[i], "frame");
        pages.push_back(std::make_unique<Document>(frames.back()->GetDocManager(), url, 0, 0, number));
    }
    for (const auto& page : pages)
        page->UpdateSecurityState();
    EXPECT_EQ(window->GetSecurityLevel(), c.expected);
    pages.clear();
}

const FrameSecurityCase kFrameSecurityCases[] = {
    {"secure_frame_after_one_without_security", {10, 3}, 10},
    {"frame_without_security_after_a_secure_one", {3, 10}, 10},
    {"strong_then_weak_shows_weak", {3, 1}, 2},
    {"weak_then_strong_shows_weak", {1, 3}, 2},
    {"all_secure_shows_the_lowest", {4, 2, 3}, 4},
};

INSTANTIATE_TEST_SUITE_P(Frames, WindowFrameSecurityTest, ::testing::ValuesIn(kFrameSecurityCases),
                         [](const ::testing::TestParamInfo<FrameSecurityCase>& info) { return info.param.name; });

struct InlineSecurityCase {
    const char* name;
    int page;                // the page's own level (10: none)
    std::vector<int> parts;  // the inline loads' levels in the order they finish (10: none)
    int expected;
};

class WindowInlineSecurityTest : public WindowFixture, public ::testing::WithParamInterface<InlineSecurityCase> {};

// Inline loads only ever lower the window's state: to the weakest part's level, and a part
// without security marks the state as mixed (the odd value below); none raises or resets it,
// whatever order they finish in.
TEST_P(WindowInlineSecurityTest, PartsLowerTheStateToTheWeakestInAnyOrder)
{
    const InlineSecurityCase& c = GetParam();
    window->SetSecurityState(c.page, 0, "page");
    for (int level : c.parts)
        window->SetInlineSecurityState(-1, level);
    EXPECT_EQ(window->GetSecurityLevel(), c.expected);
}

const InlineSecurityCase kInlineSecurityCases[] = {
    {"strong_then_weak", 3, {3, 1}, 2},
    {"weak_then_strong", 3, {1, 3}, 2},
    {"part_without_security_marks_mixed", 3, {10}, 5},
    {"weak_then_without_security", 3, {1, 10}, 1},
    {"without_security_then_weak_keeps_the_mark", 3, {10, 1}, 1},
    {"stronger_part_never_raises", 1, {3}, 2},
    {"parts_never_reset", 3, {10, 10, 3}, 5},
    {"page_without_security_stays", 10, {3, 1}, 10},
};

INSTANTIATE_TEST_SUITE_P(Inlines, WindowInlineSecurityTest, ::testing::ValuesIn(kInlineSecurityCases),
                         [](const ::testing::TestParamInfo<InlineSecurityCase>& info) { return info.param.name; });

TEST_F(WindowFixture, HistoryMovesAreClampedToTheRange)
{
    // Four entries' worth of numbers, standing at 2.
    for (int i = 0; i < 4; ++i) {
        window->ClearHistoryNumberAllocated();
        window->NewHistoryNumber();
    }
    window->SetHistoryPos(2, false);
    ASSERT_EQ(window->GetHistoryMaximum(), 4);
    for (int i = 0; i < 2; ++i)
        PostMessage(window->GetMessageHandler(), MSG_HISTORY_MOVE, 0, static_cast<quintptr>(static_cast<qintptr>(-5)));
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(window->GetHistoryCurrent(), 1);
    PostMessage(window->GetMessageHandler(), MSG_HISTORY_MOVE, 0, static_cast<quintptr>(2147483647));
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(window->GetHistoryCurrent(), 4);
    EXPECT_FALSE(window->CanGoForward());
    EXPECT_TRUE(window->CanGoBack());
}

TEST_F(WindowFixture, CompletionTextIsKeptAsideAndNotRepeated)
{
    window->SetProgressText(8, "example.org");
    EXPECT_EQ(window->GetProgressText().toStdString(), "Sending request to example.org...");
    window->SetProgressText(14, "example.org");
    EXPECT_TRUE(window->GetProgressText().isEmpty());
    EXPECT_EQ(window->GetCompletionText().toStdString(), "Request to example.org completed");
    const size_t shown = gui.progress.size();
    window->SetProgressText(14, "example.org");
    EXPECT_EQ(gui.progress.size(), shown);
    EXPECT_EQ(window->GetCompletionText().toStdString(), "Request to example.org completed");
    // A code without text clears both.
    window->SetProgressText(2, nullptr);
    EXPECT_TRUE(window->GetCompletionText().isEmpty());
    EXPECT_TRUE(window->GetProgressText().isEmpty());
}

TEST_F(WindowFixture, TypedTextsThatCannotBeAnAddressDoNothing)
{
    for (const std::string& text :
         {std::string("    "), std::string(""), std::string(4095, 'a'), std::string("\t \n")}) {
        window->OpenUrlText(text.c_str(), false, 0);
        EXPECT_TRUE(window->GetDocManager0()->GetCurrentURL().IsEmpty()) << text.size();
        EXPECT_EQ(window->GetDocManager0()->GetLoadState(), 0);
    }
    EXPECT_TRUE(gui.calls.empty());
}

// Records the visits given to the global history.
class FakeHistory : public GlobalHistoryServices {
public:
    FakeHistory() { Install(this); }
    ~FakeHistory() override { Install(nullptr); }
    void Add(const char* address, const char* title, time_t) override
    {
        visits.push_back(std::string(address) + " " + title);
    }
    std::vector<std::string> visits;
};

TEST_F(WindowFixture, AnEqualTitleReachesTheGuiOnlyWhenForcedAndTheHistoryOnce)
{
    FakeHistory history;
    window->GetDocManager0()->SetCurrentURL(registry->GetUrl("http://user:secret@example.org/a"));
    window->SetTitle("  Page  ", false);
    window->SetTitle("Page", false);
    window->SetTitle("Page", true);
    EXPECT_STREQ(window->GetTitle(), "Page");
    EXPECT_EQ(gui.calls, (std::vector<std::string> {"title   Page  ", "title Page"}));
    // The history never gets the password.
    EXPECT_EQ(history.visits, (std::vector<std::string> {"http://user@example.org/a Page"}));
}

TEST_F(WindowFixture, ImageCountsReachTheGui)
{
    PostMessage(window->GetMessageHandler(), MSG_IMAGE_COUNTS, 0, (7u << 16) | 3u);
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(gui.calls, (std::vector<std::string> {"images 7", "pending 4"}));
}

}  // namespace
