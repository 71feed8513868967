// windows/window/NewWindowLink.h
// A followed link that opens in a new window: the request MSG_OPEN_URL_IN_NEW_WINDOW carries to the program's handler.
#pragma once

#include "core/messages/NewWindowRequest.h"
#include "url/registry/Url.h"

// The address, its referrer, the new window's name and the keep-order flag; the program's
// handler makes the window, names it and calls OpenIn, then deletes the request.
class NewWindowLink : public NewWindowRequest {
public:
    NewWindowLink(const Url& url, const Url& referrer, const char* windowName, bool keepOrder);

    void OpenIn(WindowHooks* window) override;

    const Url& GetUrl() const { return m_url; }
    const Url& GetReferrer() const { return m_referrer; }

private:
    Url m_url;
    Url m_referrer;
};
