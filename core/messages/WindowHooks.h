// core/messages/WindowHooks.h
// What the core asks of a browser window: message handling, progress, names and a dialog parent.
#pragma once

#include <QtGlobal>
#include <cstdint>

class MessageHandler;
class QWidget;

// One browser window as the core sees it; the windows subsystem implements it.
// A window owns its MessageHandler, which offers it every message that is not
// handled in place before the callback registry sees it.
class WindowHooks {
public:
    virtual ~WindowHooks();

    // The handler that the window owns.
    virtual MessageHandler* GetMessageHandler() = 0;
    // Nonzero when the window handled the message (it then goes no further).
    virtual int HandleMessage(uint16_t msg, quintptr par1, quintptr par2) = 0;
    // Replaces the window's name (its link target name); null or "" clears it.
    virtual void SetName(const char* name) = 0;
    // Shows the progress message of `code` with the text filled in.
    virtual void SetProgressText(int code, const char* text) = 0;
    // Updates the kept security level (0-10) of what the window shows.
    virtual void SetSecurityState(int level, int inlineLoad, const char* text) = 0;
    // Adds to the received (or, with `upload`, sent) byte count and shows it.
    virtual void AddBytesReceived(qint64 count, int upload, const char* text) = 0;
    // The widget that parents the window's dialogs; null when it has none.
    virtual QWidget* GetDocumentWindow() = 0;
};
