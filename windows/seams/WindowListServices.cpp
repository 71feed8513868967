// windows/seams/WindowListServices.cpp
// What a core window and its documents ask of the list of open windows, until the list exists.
#include "windows/seams/WindowListServices.h"

#include "url/registry/Url.h"
#include "windows/documents/Document.h"
#include "windows/window/Window.h"

namespace {

// No list: links open where they were followed.
class NoWindowList : public WindowListServices {
public:
    Window* OpenNewWindow() override { return nullptr; }
    void SetStatusText(const char*) override {}
    void RepaintVisitedLinks(const Url&) override {}
    Window* FindWindow(int) override { return nullptr; }
    void OpenURLInTarget(Window* window, Document* document, const Url& url, int frameId, const char*, bool,
                         bool keepOrder, bool) override
    {
        if (window)
            window->OpenLinkURL(url, document ? document->GetURL() : Url(), frameId, keepOrder);
    }
};

NoWindowList g_none;
WindowListServices* g_installed = nullptr;

}  // namespace

WindowListServices::~WindowListServices()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void WindowListServices::Install(WindowListServices* services)
{
    g_installed = services;
}

Window* WindowListServices::OpenSizedWindow(int, int)
{
    return OpenNewWindow();
}

Window* WindowListServices::FindNamedWindow(const char*, int* frameId)
{
    if (frameId)
        *frameId = -1;
    return nullptr;
}

void WindowListServices::ActivateWindow(Window*)
{
}

WindowListServices* WindowListServices::Installed()
{
    return g_installed ? g_installed : &g_none;
}
