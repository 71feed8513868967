// tests/core/tst_StartPage.cpp
// The start-page action and "go home" over fake windows and a fake host.
#include "core/messages/StartPage.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Runs the start-page action and "go home" on fakes that write each call to a log instead of
// opening anything. What goes in is the mode or flags, the window's state and the home pages of
// window and host; what comes out is the two logs. Logs are compared whole and in order, so an
// extra call fails just as a missing one does. Each case or block makes its own fakes, so nothing
// carries over between them.
struct FakeWindow : StartPageWindow {
    bool normal = true;
    std::string home;
    std::string current;
    std::vector<std::string> log;
    bool isNormalWindow() const override { return normal; }
    std::string homePage() const override { return home; }
    std::string currentAddress() const override { return current; }
    void openAddress(const std::string& address, bool replace) override
    {
        // The flag becomes part of the entry, so one text comparison checks both address and flag.
        log.push_back("open " + address + (replace ? " replace" : ""));
    }
    void goToSavedHistoryPosition() override { log.push_back("history"); }
};

struct FakeHost : StartPageHost {
    std::string home;
    std::vector<std::string> log;
    std::string homePage() const override { return home; }
    void openInNewWindow(const std::string& address) override { log.push_back("new " + address); }
    // Logs the bare number, so the tests do not depend on the wording of the message.
    void showInfoBox(int textId) override { log.push_back("info " + std::to_string(textId)); }
};

struct StartCase {
    int mode;
    bool withWindow;
    // Given to the host only. The window's own home page stays empty in this table, so any address
    // opened comes from here.
    const char* prefsHome;
    std::vector<std::string> windowLog;
    std::vector<std::string> hostLog;
};

TEST(StartPage, OpenStartupDocuments)
{
    // With a window, mode 0 goes to the history, 1 opens the home page as a replacement, 2 opens
    // it plainly, and 7, standing for other values, uses a new window. With an empty home page
    // only mode 1 shows the box; 2 and 7 do nothing.
    const StartCase cases[] = {
        {0, true, "http://home/", {"history"}, {}},
        {1, true, "http://home/", {"open http://home/ replace"}, {}},
        {2, true, "http://home/", {"open http://home/"}, {}},
        {2, false, "http://home/", {}, {"new http://home/"}},
        {2, true, "", {}, {}},
        {7, true, "http://home/", {}, {"new http://home/"}},
        {7, true, "", {}, {}},
        {0, false, "http://home/", {}, {}},  // only mode 2 is served without a window
        {1, false, "http://home/", {}, {}},
        {1, true, "", {}, {"info 20005"}},
    };
    for (const StartCase& c : cases) {
        FakeWindow window;
        FakeHost host;
        host.home = c.prefsHome;
        OpenStartupDocuments(host, c.withWindow ? &window : nullptr, c.mode);
        // The rows have no names, so the three inputs are printed to tell which one failed.
        EXPECT_EQ(window.log, c.windowLog) << c.mode << " " << c.withWindow << " " << c.prefsHome;
        EXPECT_EQ(host.log, c.hostLog) << c.mode << " " << c.withWindow << " " << c.prefsHome;
    }
}

TEST(StartPage, GoHome)
{
    {
        FakeWindow window;  // the window's own home page wins
        FakeHost host;
        window.home = "http://own/";
        host.home = "http://prefs/";
        GoHome(host, &window, false, false);
        EXPECT_EQ(window.log, std::vector<std::string> {"open http://own/"});
    }
    {
        FakeWindow window;  // already there: nothing, unless unchecked
        FakeHost host;
        host.home = "http://prefs/";
        window.current = "http://prefs/";
        GoHome(host, &window, false, false);
        EXPECT_TRUE(window.log.empty());
        // The log was still empty, so its single entry comes from this call: the address is opened
        // although it is the current one, and as a replacement.
        GoHome(host, &window, true, true);
        EXPECT_EQ(window.log, std::vector<std::string> {"open http://prefs/ replace"});
    }
    {
        FakeWindow window;  // not a normal window: its home page is not used, a new window opens
        FakeHost host;
        // The window keeps a home page of its own, so the preferences address in the host's log
        // proves that it was passed over.
        window.normal = false;
        window.home = "http://own/";
        host.home = "http://prefs/";
        GoHome(host, &window, false, false);
        EXPECT_TRUE(window.log.empty());
        EXPECT_EQ(host.log, std::vector<std::string> {"new http://prefs/"});
    }
    {
        FakeHost host;  // no address anywhere
        FakeWindow window;
        GoHome(host, &window, false, false);
        // Without a window the same box appears as with one that has no address, hence two equal
        // entries in the host's log.
        GoHome(host, nullptr, true, false);
        EXPECT_EQ(host.log, (std::vector<std::string> {"info 20005", "info 20005"}));
        EXPECT_TRUE(window.log.empty());
    }
}

}  // namespace
