// windows/window/WindowGui.h
// What a core window asks of the document window that shows it: progress, texts, title, dialogs.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;
class Url;

// The graphical document window implements it and hands itself to its Window; tools and
// tests implement it headless. A window without one (null) tells nobody.
class WindowGui {
public:
    virtual ~WindowGui();

    virtual void LoadingStarted() = 0;
    virtual void LoadingFinished() = 0;
    virtual void SetProgressMessage(const QString& text) = 0;
    // The address of the link under the pointer, or another short status text.
    virtual void SetHighlightedUrl(const QString& text) = 0;
    virtual void UpdateTitle(const QString& title) = 0;
    // The title of the history item that lies `stepsBack` - 1 items behind the newest one.
    virtual void UpdateHistoryItem(int stepsBack, const QString& title) = 0;
    // The window's security value (10 not secure; else a level times 2, odd for mixed content).
    virtual void SetSecurityLevel(int level, const char* text) = 0;
    virtual void SetTransferredData(qint64 bytes) = 0;
    virtual void SetImageCount(int total) = 0;
    virtual void SetImagesPending(int pending) = 0;
    // Asks the user for a text; the answer's code (1 for OK), the text in the buffer.
    virtual int AskUserText(const char* message, char* buffer, int size) = 0;
    // The dialog for content that the browser cannot show (save, pick a program, cancel).
    virtual void SelectUnknownDoc(const Url& url, int frameId) = 0;
    // A download of an address into the file was started: the transfer list shows it.
    virtual void AddTransfer(const Url& url, const char* fileName) = 0;
    // The widget that parents the window's dialogs; null when it has none.
    virtual QWidget* Widget() = 0;
};
