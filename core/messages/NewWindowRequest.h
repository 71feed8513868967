// core/messages/NewWindowRequest.h
// The record that MSG_OPEN_URL_IN_NEW_WINDOW carries: what to open in a new window, and its name.
#pragma once

#include <QtGlobal>

class WindowHooks;

// Allocated by the poster and passed as par2; the receiving handler deletes it
// whether or not a window was made (and a message that is never delivered deletes
// it too). The URL layer subclasses it with the address and the referrer.
class NewWindowRequest {
public:
    explicit NewWindowRequest(const char* windowName = nullptr, quintptr word = 0);
    virtual ~NewWindowRequest();

    NewWindowRequest(const NewWindowRequest&) = delete;
    NewWindowRequest& operator=(const NewWindowRequest&) = delete;

    const char* WindowName() const { return m_windowName; }
    quintptr Word() const { return m_word; }

    // Opens the address with the referrer in the window's top frame (frame id -1).
    virtual void OpenIn(WindowHooks* window) = 0;

private:
    char* m_windowName = nullptr;
    quintptr m_word = 0;
};
