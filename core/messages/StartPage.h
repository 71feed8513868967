// core/messages/StartPage.h
// The start-page action: open the home page or the saved history position, and "go home".
#pragma once

#include <string>

// A document window as the start-page action sees it (the windows subsystem implements it).
class StartPageWindow {
public:
    virtual ~StartPageWindow();
    // A normal window (not a frame or a special window).
    virtual bool isNormalWindow() const = 0;
    // The window's own home page, empty when it has none.
    virtual std::string homePage() const = 0;
    virtual std::string currentAddress() const = 0;
    virtual void openAddress(const std::string& address, bool replace) = 0;
    virtual void goToSavedHistoryPosition() = 0;
};

// What the action needs of the rest of the program.
class StartPageHost {
public:
    virtual ~StartPageHost();
    // The home page of the preferences (may be empty).
    virtual std::string homePage() const = 0;
    virtual void openInNewWindow(const std::string& address) = 0;
    // Shows an information box with the text of the id.
    virtual void showInfoBox(int textId) = 0;
};

// Text id shown when there is no home page.
inline constexpr int kNoHomePageText = 20005;

// Mode 0: the window's saved history position; 1: GoHome; 2: the home page in the window
// (or a new window when there is none); any other: a new window with the home page.
// Without a window only mode 2 is served.
void OpenStartupDocuments(StartPageHost& host, StartPageWindow* window, int mode);

// Opens the window's own home page, else the preferences' home page. Without noCheck, a
// missing address is reported and an address equal to the current one does nothing.
void GoHome(StartPageHost& host, StartPageWindow* window, bool noCheck, bool replace);
