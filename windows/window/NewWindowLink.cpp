// windows/window/NewWindowLink.cpp
// A followed link that opens in a new window: the request MSG_OPEN_URL_IN_NEW_WINDOW carries to the program's handler.
#include "windows/window/NewWindowLink.h"

#include "windows/window/Window.h"

NewWindowLink::NewWindowLink(const Url& url, const Url& referrer, const char* windowName, bool keepOrder)
    : NewWindowRequest(windowName, keepOrder ? 1 : 0),
      m_url(url),
      m_referrer(referrer)
{
}

void NewWindowLink::OpenIn(WindowHooks* hooks)
{
    // Every window the list makes is a core Window.
    if (auto* window = dynamic_cast<Window*>(hooks))
        window->OpenURL(m_url, m_referrer, true, false, -1, 1);
}
