// windows/window/Window.h
// The core side of one document window: its manager, device and handler, progress, history numbers.
#pragma once

#include "core/containers/ListElement.h"
#include "core/messages/WindowHooks.h"
#include "url/registry/Url.h"

#include <QString>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class Document;
class DocumentManager;
class OutputDevice;
class PageDevice;
class PrintJob;
class WindowGui;

// Owns the top-level DocumentManager, the OutputDevice its documents paint into and the
// MessageHandler every load of the window reports to; the handler offers each message to
// HandleMessage first. Reaches its document window only through WindowGui (null: nobody).
class Window : public WindowHooks, public ListElement {
public:
    // Window states.
    enum State : int {
        kLoadStarted = 0,
        kDataArriving = 1,
        kIdle = 2,
    };
    // Cursor kinds.
    enum Cursor : int {
        kArrowCursor = 2,
        kLinkCursor = 3,
        kBusyCursor = 14,
    };
    static constexpr int kNotSecure = 10;

    Window(int id, WindowGui* gui);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // What the core asks of every window.
    MessageHandler* GetMessageHandler() override;
    int HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override;
    void SetName(const char* name) override;
    void SetProgressText(int code, const char* text) override;
    // A load's report (no frame known): kept as the top level's state.
    void SetSecurityState(int level, int inlineLoad, const char* text) override;
    // The state of one frame (-1 the top level): each frame keeps its own value, taken by the
    // same rule (a lower value, or the reset 10), and the window shows the least secure.
    void SetFrameSecurityState(int frameId, int level, int inlineLoad, const char* text);
    // An inline address of the frame's page came with its security level: it can only lower
    // the frame's value (a part without security marks a secure page as having less secure
    // parts), never raise it or reset it to 10.
    void SetInlineSecurityState(int frameId, int level);
    void AddBytesReceived(qint64 count, int upload, const char* text) override;
    QWidget* GetDocumentWindow() override;

    // Called by the document window.
    void OpenUrlText(const char* text, bool checkExpiry, int flag);
    void OpenURL(const Url& url, const Url& referrer, bool checkExpiry, bool reload, int frameId, int flag);
    void Back();
    void Forward();
    bool CanGoBack() const { return m_historyCurrent > m_historyMinimum; }
    bool CanGoForward() const { return m_historyCurrent < m_historyMaximum; }
    void Reload();
    int Stop();
    void SetScale(int percent);
    int GetScale() const { return m_scale; }
    void SetImageMode(int mode);
    void SetShowScrollbars(bool show, bool update);
    bool GetShowScrollbars() const { return m_showScrollbars; }
    void SetDocumentMode(int mode);
    void ToggleDocumentMode();
    int GetDocumentMode() const { return m_documentMode; }
    Window* Duplicate();
    int SaveURLAs(const Url& url, bool asDownload, bool withInlines);
    bool IsLoading();
    Document* GetCurrentDoc() const;
    DocumentManager* GetDocManager0() const { return m_manager.get(); }
    OutputDevice* GetOutputDevice() const { return m_device.get(); }
    WindowGui* GetGui() const { return m_gui; }
    int GetState() const { return m_state; }
    bool GetShowImages() const { return m_showImages; }
    bool GetLoadImages() const { return m_loadImages; }
    Url GetCurrentURL() const;
    int GetId() const { return m_id; }
    // Only the window list renumbers a window (a restored window takes its saved id).
    void SetId(int id) { m_id = id; }
    // Every window of this program is of kind 0 (kind 6 would keep it out of the windows file
    // and off scripts).
    int GetKind() const { return m_kind; }

    // The window's record of the saved-windows file (version 1015); false when a write failed.
    bool WriteState(std::FILE* stream);
    // Reads a record of that version into the window (restore: the start-up preference may
    // leave the history out). The window id is given back through savedId and not taken, so
    // that the list can refuse one an open window has. False when the file ended or failed
    // inside the record: what was read is kept.
    bool ReadState(std::FILE* stream, int version, bool restore, int* savedId);

    // Called by documents, managers and the window list.
    DocumentManager* GetDocManager(int frameId) const;
    void SetState(int state);
    void StartProgress(bool reset);
    void EndProgress();
    void ResetProgress();
    void ShowURLInStatus(const Url& url);
    void SetStatusText(const char* text);
    const char* GetStatusText() const { return m_statusText.empty() ? nullptr : m_statusText.c_str(); }
    void SetHoverLink(const char* address, const char* fragment);
    void SetTitle(const char* text, bool force);
    const char* GetTitle() const { return m_hasTitle ? m_title.c_str() : nullptr; }
    void SetTitleFromDocument(const Url& url);
    void UpdateHistoryItem(const char* title, const Url& url);
    int GetSecurityLevel() const { return m_securityLevel; }
    const char* GetSecurityText() const { return m_securityText.empty() ? nullptr : m_securityText.c_str(); }
    const QString& GetProgressText() const { return m_progressText; }
    const QString& GetCompletionText() const { return m_completionText; }
    qint64 GetBytesReceived() const { return m_bytesReceived; }

    int NewHistoryNumber();
    void SetCurrentHistoryNumber(int number);
    void SetHistoryPos(int number, bool load);
    void UpdateHistoryRange();
    void GotoSavedHistoryPos();
    int GetHistoryCurrent() const { return m_historyCurrent; }
    int GetHistoryMinimum() const { return m_historyMinimum; }
    int GetHistoryMaximum() const { return m_historyMaximum; }
    void MarkHistoryRangeDirty() { m_historyRangeDirty = true; }
    void ClearHistoryNumberAllocated() { m_historyNumberAllocated = false; }

    void OpenLinkURL(const Url& url, const Url& referrer, int frameId, bool keepOrder);
    void OpenURLInFrame(quintptr urlId, int frameId);
    void ShowURLError(int textId, const Url& url);
    // An information box of the text id alone.
    void ShowInfoBox(int textId);
    // Queues the box of a save that could not be written (the old file, if any, is kept).
    void ReportSaveFailed(const char* fileName);
    void ReportLoadError(int errorId, const Url& url);
    // Starts the program with the address text as an argument list, never through a shell;
    // nonzero when it was started.
    int StartExternalProgram(const char* program, const char* address);
    void AskUnknownType(const Url& url, int frameId);
    int UserPrompt(const char* message, char* buffer, int size);
    // What page scripts ask of their window. The default status text is kept for the page;
    // raising, resizing and moving a window from a page have no effect.
    void SetDefaultStatus(const char* text) { m_defaultStatus = text ? text : ""; }
    const char* GetDefaultStatus() const { return m_defaultStatus.c_str(); }
    void Raise() {}
    void ResizeTo(int, int) {}
    void MoveTo(int, int) {}
    // The scroll-bar flag a page asked for when it opened the window.
    void SetCSSMode(int mode);
    int GetCSSMode() const { return m_cssMode; }
    // The id of the window whose page opened this one (0: none).
    void SetOpenerId(int id) { m_openerId = id; }
    int GetOpenerId() const { return m_openerId; }
    void SetCursor(int kind);
    int GetCursor() const { return m_cursor; }
    void SetLinkTargetWindow(Window* window);
    Window* GetLinkTargetWindow() const;
    int GetLinkTargetId() const { return m_linkTargetWindow; }
    const char* GetName() const { return m_name.c_str(); }
    void UpdateDocumentSize();
    void ApplyPreferences(bool showScrollbars, bool showWindowToolbars, int zoom);
    bool GetOpenedFromDownloadPage() const { return m_openedFromDownloadPage; }
    void SetOpenedFromDownloadPage(bool on) { m_openedFromDownloadPage = on; }
    // Print preview (on) or printing (off) flips; the print job is made when needed and goes
    // when both are off. False when the manager refused (the flag flips back).
    bool TogglePrintMode(bool preview);
    bool IsPrintPreview() const { return m_printPreview; }
    bool IsPrinting() const { return m_printing; }
    // Set once a document of the window placed an inline frame.
    void MarkInlineFrames() { m_hasInlineFrames = true; }
    bool HasInlineFrames() const { return m_hasInlineFrames; }
    // The print job's device (null without a job).
    PageDevice* GetPrintDevice() const;
    const PrintJob* GetPrintJob() const { return m_printJob.get(); }

    // Print preview and printing go off (every navigation does this first).
    void LeavePrintModes();

private:
    // Runs the message; 1 when the window handled it.
    int HandleWindowMessage(uint16_t msg, quintptr par1, quintptr par2);

    WindowGui* m_gui;
    std::unique_ptr<DocumentManager> m_manager;
    std::unique_ptr<OutputDevice> m_device;
    std::unique_ptr<MessageHandler> m_handler;
    std::string m_statusText;
    int m_lastProgressCode = 0;
    int m_state = kIdle;
    int m_showState = 0;
    int m_cursor = 0;
    bool m_showImages = true;
    bool m_loadImages = true;
    uint16_t m_scale = 100;
    qint64 m_bytesReceived = 0;
    time_t m_loadStart = 0;
    QString m_progressText;
    QString m_completionText;
    // What the progress text was last made from (code -1: nothing kept): the same words again
    // make the same text, so they are not formatted again.
    int m_formattedCode = -1;
    int m_formattedCount = 0;
    std::string m_formattedArgument;
    int m_linkTargetWindow = 0;
    bool m_showScrollbars = true;
    bool m_showWindowToolbars = true;
    int m_id;
    int16_t m_imagesTotal = 0;
    int16_t m_imagesLoaded = 0;
    bool m_loading = false;
    bool m_openedFromDownloadPage = false;
    std::string m_name;
    std::string m_defaultStatus;
    int m_cssMode = 1;
    int m_openerId = 0;
    int m_documentMode = 0;
    uint8_t m_securityLevel = kNotSecure;
    std::string m_securityText;
    // Each frame's security value and text since the load began.
    struct FrameSecurity {
        int frameId;
        uint8_t level;
        std::string text;
    };
    std::vector<FrameSecurity> m_frameSecurity;
    int m_historyCurrent = 0;
    int m_historyMinimum = 1;
    int m_historyMaximum = 0;
    bool m_historyNumberAllocated = false;
    bool m_historyRangeDirty = false;
    bool m_hasTitle = false;
    std::string m_title;
    bool m_printPreview = false;
    bool m_printing = false;
    bool m_hasInlineFrames = false;
    std::unique_ptr<PrintJob> m_printJob;
    bool m_closing = false;
    int m_kind = 0;
    // Carried only through the saved-windows file.
    int m_geometry[4] = {0, 0, 0, 0};
    std::string m_extraText;
};
