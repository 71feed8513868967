// core/messages/StartPage.cpp
// The start-page action: open the home page or the saved history position, and "go home".
#include "core/messages/StartPage.h"

// Picks an address and hands it to a window or to the host. A start-up mode either acts directly
// or goes through GoHome, where a normal window's own home page comes before the one in the
// preferences.
StartPageWindow::~StartPageWindow() = default;
StartPageHost::~StartPageHost() = default;

void OpenStartupDocuments(StartPageHost& host, StartPageWindow* window, int mode)
{
    // Modes 0 and 1 act on the window itself; mode 2 alone can fall back to a new one.
    if (!window && mode != 2)
        return;
    switch (mode) {
    case 0:
        window->goToSavedHistoryPosition();
        return;
    case 1:
        GoHome(host, window, true, true);
        return;
    case 2: {
        const std::string home = host.homePage();
        if (home.empty())
            return;
        if (window)
            window->openAddress(home, false);
        else
            host.openInNewWindow(home);
        return;
    }
    default: {
        const std::string home = host.homePage();
        if (!home.empty())
            host.openInNewWindow(home);
        return;
    }
    }
}

void GoHome(StartPageHost& host, StartPageWindow* window, bool noCheck, bool replace)
{
    // A null or special window counts as not normal, so the preferences' page is used and opens in
    // a new window.
    const bool normal = window && window->isNormalWindow();
    std::string address = normal ? window->homePage() : std::string();
    if (address.empty())
        address = host.homePage();
    if (!noCheck) {
        if (address.empty()) {
            host.showInfoBox(kNoHomePageText);
            return;
        }
        // This also stops a special window that already shows the address.
        if (window && address == window->currentAddress())
            return;
    }
    if (address.empty()) {
        host.showInfoBox(kNoHomePageText);
        return;
    }
    if (normal)
        window->openAddress(address, replace);
    else
        host.openInNewWindow(address);
}
