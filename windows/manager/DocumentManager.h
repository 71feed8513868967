// windows/manager/DocumentManager.h
// Loads and keeps the documents of one view (a window or a frame): load messages, viewers, history.
#pragma once

#include "core/containers/LinkedList.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "url/registry/Url.h"

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class DocHistoryEntry;
class Document;
class FrameElement;
class HtmlDocument;
class FramesDocument;
class OutputDevice;
class Window;

// The one way anything is loaded into a window or frame (OpenURL). The manager starts the
// load with its window's handler as receiver, follows the load's messages, decides by the
// content type and the viewer list what to do (show, save, hand to a program, ask), makes
// the document and keeps the history of the view. It owns the view's output device in the
// device's sense (OutputDeviceOwner): the device paints, scrolls and hands the mouse to the
// manager's current document.
class DocumentManager : public OutputDeviceOwner {
public:
    // Load states.
    enum LoadState : int {
        kIdle = 0,           // nothing pending
        kWaitingHeader = 1,  // waiting for the header of the current address
        kHandedOn = 2,       // content goes to a program or plug-in; waiting for the end
        kAsked = 3,          // handed to the save or unknown-type dialog
        kShowing = 4,        // the content is being shown
    };
    // Viewer action "c": the viewer list decides.
    static constexpr int kViewerListDecides = 'c';

    DocumentManager(Window* window, FrameElement* frame, Document* parentDocument);
    // Clears the history (deleting the documents).
    ~DocumentManager() override;
    DocumentManager(const DocumentManager&) = delete;
    DocumentManager& operator=(const DocumentManager&) = delete;

    // Loading.
    void OpenURL(const Url& url, const Url& referrer, bool checkExpiry, bool reload, int framesFlag, int loadFlags,
                 bool createAtOnce);
    // The load messages that the window passes on. A message that arrives while one is
    // handled (from a dialog's loop) is handled right after it, in order.
    void HandleMessage(uint16_t msg, quintptr par1, quintptr par2);
    void StopLoading(bool keep);
    void Reload(bool checkExpiry, bool forced);
    void PerformRefresh(quintptr urlId);
    void OpenPendingURL(quintptr urlId);
    void SetPendingURL(const Url& url, bool reload);
    void HandleWriteClosed(quintptr urlId);
    // The end-of-load step of the window's progress (top level only).
    void LoadFinishedStep();

    // History.
    void GoToHistoryNumber(int number);
    void SwitchToEntry(DocHistoryEntry* previous);
    void DropEntriesFrom(int number);
    void CompactHistoryNumbers(int delta, int* lowest, int* highest);
    Document* AddHistoryEntry(const Url& url, bool frames, int number, const char* title);
    void ClearHistory();

    // The document shown (the print-preview document while there is one).
    Document* GetCurrentDoc() const;
    Document* GetCurrentEntryDoc() const;
    DocHistoryEntry* GetCurrentEntry() const { return m_current; }
    DocHistoryEntry* FirstEntry() const;
    int GetEntryCount() const { return m_entryCount; }
    int GetFrameId() const;
    FrameElement* GetFrameElement() const { return m_frame; }
    Document* GetParentDoc() const { return m_parentDocument; }
    Window* GetWindow() const { return m_window; }
    const Url& GetCurrentURL() const { return m_currentUrl; }
    void SetCurrentURL(const Url& url) { m_currentUrl = url; }
    int GetLoadState() const { return m_loadState; }
    // A frameset page is done with its own address once its frames load theirs.
    void SetLoadState(int state) { m_loadState = state; }
    int GetViewerAction() const { return m_viewerAction; }
    void SetViewerAction(int action) { m_viewerAction = action; }
    const char* GetViewerProgram() const { return m_viewerProgram ? m_viewerProgram->c_str() : nullptr; }
    void SetViewerProgram(const char* text);
    bool IsReloading() const { return m_reloading; }
    void SetReloading(bool on) { m_reloading = on; }
    bool IsLoadFinished();

    // The view.
    OutputDevice* GetOutputDevice() const { return m_device; }
    void SetOutputDevice(OutputDevice* device) { m_device = device; }
    void SetImageMode(bool show);
    void ApplyDocumentMode();
    void UpdateDocumentSize(int width, int height, bool repaint);
    void UpdateViewSize() override;
    void SetScale(int percent);
    void AnimateImages(quintptr image, int frame);
    void SaveAsText(const char* fileName);

    // Print preview and printing: on makes the print copy of the shown frames document (or of
    // source: a frame of a frameset being copied gives the document its source frame shows) on
    // the window's print device, refused (false) while there is none or it is still loading;
    // off drops it and performs a META refresh that came meanwhile. The frames of a frameset
    // shown hide their views while the copy shows.
    bool SetPrintMode(bool on, int frameId, Document* source = nullptr);
    bool IsPrinting() const { return m_printDocument != nullptr; }
    OutputDevice* GetPrintDevice() const { return m_printDevice; }
    FramesDocument* GetPrintDocument() const { return m_printDocument.get(); }
    // The owner's side of the preview: the window shows it, its sheets are the print device's pages.
    bool IsPrintPreview() const override;
    bool GetPreviewPageSize(int* width, int* height) const override;

    // What the output device asks of its owner (document units relative to the visible area).
    int GetWindowScale() const override;
    bool IsFrameOwner() const override { return GetFrameId() >= 0; }
    // A frame's view sits inside the window's view.
    QWidget* GetViewParent() const override;
    DocumentManager* GetOwnerDocumentManager() override { return this; }
    Window* GetOwnerWindow() const override { return m_window; }
    // A user action: pages may refresh again.
    void ResetRefreshChain() { m_refreshChain = 0; }
    int GetRefreshChain() const { return m_refreshChain; }
    // The link of the current page whose hover style shows.
    const HtmlElement* GetHoverElement() const override;
    void UpdateDocumentSize() override;
    void DisplayDocument(int left, int top, int right, int bottom) override;
    void ScrollDocument(int x, int y) override;
    void MouseDown(int x, int y, bool shift, bool control) override;
    void MouseUp(int x, int y, bool shift, bool control) override;
    void MouseMove(int x, int y, bool shift, bool control) override;
    std::string GetSelectedText() const override;
    void SelectAll() override;
    // Finds in the current document (a frameset's: its active frame's), selects the match and
    // centres it when it is not wholly in view.
    bool Find(const char* text, int length, bool forward, bool matchCase, bool wholeWords, bool again,
              int* match) override;

    // Shows the current address once its header is in; the unknown-type dialog calls it too.
    void DisplayLoadedURL(bool flag, bool throughPlugin);

private:
    // The frame tree of the current entry's frameset page, or null.
    FrameElement* SourceFrameTree() const;
    // The HTML document of the page shown (null for a frameset or another kind), whose inline
    // frames give way to a print preview.
    HtmlDocument* SourceHtmlDocument() const;
    struct QueuedMessage {
        uint16_t msg;
        quintptr par1;
        quintptr par2;
    };

    void Dispatch(uint16_t msg, quintptr par1, quintptr par2);
    bool IsCurrent(quintptr urlId) const;
    void PassToDocument(uint16_t msg, quintptr par1, quintptr par2);
    void HandleHeaderLoaded(quintptr urlId, bool flag);
    void HandleLoadedURL(bool flag, bool throughPlugin);
    void ReplaceDocument(bool throughPlugin);
    void ResetLoad();
    // Whether the current address has content a document can take; ResetLoad when it has
    // no status or name.
    bool HasContentToShow();
    // Stops the current address's load for the window.
    void StopCurrentLoad();
    FramesDocument* MakeFramesDocument(const Url& url);
    void HandleDataLoaded(quintptr urlId);
    void HandleLoadingFinished(quintptr urlId);
    void HandleAlreadyLoaded(quintptr urlId);
    void HandleMultipartReload(quintptr urlId);
    void HandleLoadingFailed(quintptr urlId, int errorId);
    void AskOffline();
    void InstallCertificate();
    void LeavePrintPreview();
    void RepaintLinksEverywhere(const Url& url);
    // The document that find and select-all act on: the current one, or a frameset's active
    // frame's (null when there is none).
    Document* SearchDocument() const;
    void SetWindowState(int state);
    int StartExternal();

    Window* m_window;
    FrameElement* m_frame;
    Document* m_parentDocument;
    OutputDevice* m_device = nullptr;
    LinkedList m_history;
    DocHistoryEntry* m_current = nullptr;
    int m_entryCount = 0;
    int m_loadState = kIdle;
    Url m_currentUrl;
    // The referrer the current address was loaded with (a page's document.referrer).
    Url m_currentReferrer;
    int m_viewerAction = kViewerListDecides;
    std::unique_ptr<std::string> m_viewerProgram;
    Url m_pendingUrl;
    bool m_pendingReload = false;
    int m_framesFlag = 0;
    bool m_forcedReload = false;
    bool m_reloading = false;
    bool m_busy = false;
    bool m_createAtOnce = false;
    int m_resizeMode = 1;
    // Refreshes made in a row without a user action; at most kMaxRefreshChain.
    static constexpr int kMaxRefreshChain = 20;
    int m_refreshChain = 0;
    quintptr m_pendingRefresh = 0;
    std::unique_ptr<FramesDocument> m_printDocument;
    OutputDevice* m_printDevice = nullptr;
    std::deque<QueuedMessage> m_queued;
};
