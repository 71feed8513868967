// tests/windows/tst_WindowList.cpp
// The window list: window ids, the active window, reusable windows and the windows a target name finds.
#include "tests/windows/WindowListFixture.h"

#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::WindowListFixture;

class WindowListTest : public WindowListFixture {
protected:
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (Window* window = list->FirstWindow(); window; window = list->NextWindow(window))
            ids.push_back(window->GetId());
        return ids;
    }
};

TEST_F(WindowListTest, ANewWindowTakesTheLowestFreeIdAndBecomesActive)
{
    for (int i = 0; i < 4; ++i)
        list->AddWindow(nullptr);
    list->DeleteWindow(list->FindWindowById(3));
    EXPECT_EQ(Ids(), (std::vector<int> {1, 2, 4}));
    EXPECT_EQ(list->GetActiveWindow(), list->FindWindowById(4));
}

TEST_F(WindowListTest, WithWindowsOneTwoAndFourOpenTheNextIsThree)
{
    for (int i = 0; i < 4; ++i)
        list->AddWindow(nullptr);
    Window* four = list->FindWindowById(4);
    list->DeleteWindow(list->FindWindowById(3));
    Window* next = list->AddWindow(nullptr);
    EXPECT_EQ(next->GetId(), 3);
    EXPECT_EQ(list->GetActiveWindow(), next);
    EXPECT_EQ(Ids(), (std::vector<int> {1, 2, 4, 3}));
    list->DeleteWindow(next);
    EXPECT_EQ(list->GetActiveWindow(), nullptr);
    EXPECT_EQ(list->FindWindowById(4), four);
}

TEST_F(WindowListTest, AClosedWindowIsNoLongerAnyonesLinkTarget)
{
    Window* one = list->AddWindow(nullptr);
    Window* two = list->AddWindow(nullptr);
    one->SetLinkTargetWindow(two);
    EXPECT_EQ(one->GetLinkTargetWindow(), two);
    list->DeleteWindow(two);
    EXPECT_EQ(one->GetLinkTargetId(), 0);
    // A new window with the old id is not taken for the old target.
    list->AddWindow(nullptr);
    EXPECT_EQ(one->GetLinkTargetWindow(), nullptr);
}

TEST_F(WindowListTest, TheReusableTableHoldsThirtyIdleWindowsTheActiveOneFirst)
{
    std::vector<Window*> windows;
    for (int i = 0; i < 35; ++i)
        windows.push_back(list->AddWindow(nullptr));
    list->SetActiveWindow(windows[19]);
    windows[4]->SetState(Window::kLoadStarted);
    EXPECT_EQ(list->GetReusableWindow(0), windows[19]);
    // The rest in list order, the busy window 5 and the active one left out.
    EXPECT_EQ(list->GetReusableWindow(1), windows[0]);
    EXPECT_EQ(list->GetReusableWindow(4), windows[3]);
    EXPECT_EQ(list->GetReusableWindow(5), windows[5]);
    EXPECT_EQ(list->GetReusableWindow(19), windows[20]);
    EXPECT_EQ(list->GetReusableWindow(29), windows[30]);
    EXPECT_EQ(factory->asked, 0);
    // Beyond the table a new window is asked for.
    Window* made = list->GetReusableWindow(30);
    EXPECT_EQ(factory->asked, 1);
    EXPECT_EQ(made->GetId(), 36);
}

TEST_F(WindowListTest, AClosedWindowLeavesTheReusableTable)
{
    Window* one = list->AddWindow(nullptr);
    Window* two = list->AddWindow(nullptr);
    EXPECT_EQ(list->GetReusableWindow(0), two);
    EXPECT_EQ(list->GetReusableWindow(1), one);
    list->DeleteWindow(one);
    // The slot of the closed window is empty: a new window is asked for.
    EXPECT_NE(list->GetReusableWindow(1), nullptr);
    EXPECT_EQ(factory->asked, 1);
}

struct TargetCase {
    const char* name;
    const char* target;  // null: no name
    bool fromWindow;     // the link is followed in window 1
    bool create;
    bool ignoreTarget;         // "Ignore Target"
    bool canMake;              // the main window can make a new window
    int expectedId;            // 0: none
    const char* expectedName;  // the found window's name afterwards
    int expectedFrame;
};

class TargetWindowTest : public WindowListFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetWindowTest, FindsTheWindowTheNameNames)
{
    const TargetCase& c = GetParam();
    if (c.ignoreTarget) {
        prefs->Store().WriteString("User Prefs", "Ignore Target", "1");
        prefs->ReadAll();
    }
    Window* one = list->AddWindow(nullptr);
    Window* two = list->AddWindow(nullptr);
    two->SetName("news");
    AddEntry(two, "http://127.0.0.1:9/news.html", "News");
    factory->canMake = c.canMake;
    int frameId = 7;
    Window* found = list->FindTargetWindow(c.fromWindow ? one : nullptr, c.target, &frameId, c.create);
    if (c.expectedId == 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetId(), c.expectedId);
        EXPECT_STREQ(found->GetName(), c.expectedName);
        EXPECT_EQ(frameId, c.expectedFrame);
    }
    prefs->Store().DropChanges();
}

const TargetCase kTargetCases[] = {
    {"exact_name", "news", true, false, false, true, 2, "news", -1},
    {"name_case_differs_without_create", "News", true, false, false, true, 0, "", 0},
    {"name_case_differs_makes_a_named_window", "News", true, true, false, true, 3, "News", -1},
    {"unknown_name_ignored_stays_in_current", "elsewhere", true, true, true, true, 1, "", 7},
    {"unknown_name_no_window_can_be_made", "elsewhere", true, true, false, false, 0, "", 0},
    {"reserved_name_is_no_frame_of_another_window", "_self", true, false, false, true, 0, "", 0},
    {"no_name_current_window", nullptr, true, false, false, true, 1, "", -1},
    {"no_name_no_current_makes_one", nullptr, false, true, false, true, 3, "", -1},
    {"no_name_no_current_without_create", nullptr, false, false, false, true, 0, "", 0},
    {"no_name_no_current_none_can_be_made", nullptr, false, true, false, false, 0, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Targets, TargetWindowTest, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST_F(WindowListTest, ImageModeAndPreferencesReachEveryWindow)
{
    Window* one = list->AddWindow(nullptr);
    Window* two = list->AddWindow(nullptr);
    list->SetImageMode(1);
    EXPECT_FALSE(one->GetShowImages());
    EXPECT_FALSE(two->GetLoadImages());
    list->SetImageMode(2);
    EXPECT_TRUE(two->GetShowImages());
    EXPECT_FALSE(two->GetLoadImages());
    list->ApplyPreferences(false, true, 155);
    EXPECT_EQ(one->GetScale(), 150);
    EXPECT_FALSE(two->GetShowScrollbars());
}

TEST_F(WindowListTest, TheStatusTextIsKeptToItsRoom)
{
    list->SetStatusText(std::string(800, 'x').c_str(), true);
    EXPECT_EQ(std::string(list->GetStatusText()).size(), WindowList::kStatusTextRoom - 1);
    list->SetStatusText(nullptr);
    EXPECT_STREQ(list->GetStatusText(), "");
    list->SetStatusText("http://127.0.0.1/");
    list->ClearStatusText();
    EXPECT_STREQ(list->GetStatusText(), "");
}

}  // namespace
