// windows/documents/FramesDocument.h
// The document made for every shown address: reads its data into its parse tree, document.write, targets, scripts.
#pragma once

#include "core/containers/LinkedList.h"
#include "doc/document/DocumentHost.h"
#include "doc/document/LogicalDocument.h"
#include "url/loading/ScriptEnvironment.h"
#include "windows/documents/Document.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class DocumentFormValues;
class DocumentPositions;
class ElementEventWatch;
class FrameElement;
class HtmlDocument;
class HtmlElement;
class Image;
class InlineUrl;
class LayoutWatch;
class UrlRecord;
class ScriptEnvironment;
class ScriptEnvironmentFactory;
class UrlDataReader;

// Owns the reader of its address's data, the parse tree that data is fed into, the tree kept
// aside while document.write builds a new one, and the page's script environment (made
// through the installed ScriptEnvironmentFactory; none: no scripts). An HTML tree gets an
// HtmlDocument as its content, to which formatting, painting, sizes and plain text go; a
// frameset page gets a tree of FrameElements, each frame with its own manager and view, over
// which most calls are forwarded. It is the document element events happen in: they are
// queued as posted messages and run (the element's handler, then its default action) after
// the caller returned; those still queued when the tree goes are dropped.
class FramesDocument : public Document, public EventDocument {
public:
    // Result codes of Format.
    enum FormatResult : int {
        kFormatted = 10,
        kFormattingOn = 11,
        kNothingYet = 12,
        kKindUnknown = 13,
    };
    // The delay of the re-post that lets parsing go on without new data.
    static constexpr int kParseAgainDelayMs = 10;
    // How long one call goes on with the rounds of a page's running scripts before it lets
    // the window's other work in.
    static constexpr int kScriptRoundsMs = 40;

    FramesDocument(DocumentManager* manager, const Url& url, int width, int height, int frameId);
    ~FramesDocument() override;

    int GetKind() const override { return kFramesDocument; }
    DocumentManager* GetFrameDocManager(int frameId) override;
    void Restart(const Url& url) override;
    const char* GetTitle() override;
    void StartReading() override;
    void StopLoading(bool keep) override;
    void HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override;
    int Format(int reload, int b, int flag, int d) override;
    int IsFormatted() override;
    bool NeedsLoading(bool check) override;
    int PurgeContent() override;
    void SetInUse(bool inUse) override;
    void FindTargetFrame(const char** targetName, int* frameId) override;
    int IsFrameset() override;
    int IsComplete() override;
    void CheckLoaded() override;
    void SetXScroll(int x, bool updateView, bool notify) override;
    void SetYScroll(int y, bool updateView, bool notify) override;
    void SetSize(int width, int height, bool reformat, bool keepLayout) override;
    int GetContentWidth() override;
    int GetContentHeight() override;
    void UpdateScrollbars() override;
    int Display(int x0, int y0, int x1, int y1) override;
    int FormatAsText(TextGridDevice* device) override;
    void SaveAsText(const char* fileName) override;
    int HasFixedBoxes() override;
    int HasFixedBackgrounds() override;
    int HasBlinkingBoxes() override;
    void AnimateImage(quintptr image, int frame) override;
    HtmlDocument* GetHtmlDocument() override { return m_html.get(); }
    int GetPageCount() override;
    LayoutBox* GetPage(int number) override;
    int PaintOnDevice(OutputDevice* device, int page) override;
    // A print copy shares the source's parse tree, runs no scripts and takes no load messages;
    // its HTML document is laid out in pages on the device. A frameset is copied frame by
    // frame: the copy's tree is shared out on the printable area of the sheet (the whole sheet
    // with activeFrameOnly), and each frame's manager makes the print copy of the document its
    // source frame shows. A frameset's pages are its frames' pages, frame after frame.
    int SetupPrintCopy(OutputDevice* device, Document* source, int width, int height, bool activeFrameOnly) override;
    bool IsPrintCopy() const { return m_printCopy; }

    // The pointer, links, the link focus and element events (FramesDocumentEvents.cpp); an
    // HTML page answers through its HTML document.
    int HandleMouseEvent(int eventCode, int x, int y, bool pressed, bool shift, bool control) override;
    void TrackPointer(int x, int y) override;
    // The selection and find of the page (a frameset has none: its frames' pages have them).
    void StartSelection(int x, int y) override;
    void ExtendSelection(int x, int y) override;
    void ClearSelection() override;
    void SelectAll() override;
    int GetSelectedTextLength() override;
    int GetSelectedText(char* buffer, int size) override;
    bool FindText(const char* text, int length, bool forward, bool matchCase, bool wholeWord, bool again, int* x0,
                  int* y0, int* x1, int* y1) override;
    Url GetLinkAtPoint(int x, int y, const char** target, int* frameId) override;
    int GetImageMapArea(int x, int y, int* points, int* count, int* shape) override;
    HtmlElement* GetElementAt(int x, int y) override;
    HtmlElement* GetElementAtPoint(int x, int y) override;
    int MoveLinkFocus(int lowestType, int highestType, bool forward, int* rectangle) override;
    Url GetFocusedLinkURL(const char** target) override;
    void QueueEventHandler(int eventCode, const ElementEvent& event) override;
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // What an element's default action asks of the document.
    const Url& GetDocumentUrl() override { return GetURL(); }
    using Document::HandleLinkEvent;
    void HandleLinkEvent(const Url& url, const char* target, int event, int modifier1, int modifier2) override;
    void HandleElementEvent(int event, HtmlElement* element, const ElementEvent& from) override;
    // Forms (FramesDocumentForms.cpp): a reset gives the form's controls (null: every form's)
    // their first values back; a submission's address is told to the FormSubmitWatch.
    void ResetForm(HtmlElement* form) override;
    void ResetForm(int formNumber) override;
    Url SubmitForm(const Url& documentUrl, HtmlElement* submitter, HtmlElement* form, int x, int y) override;
    void SetSubmitWindow() override {}
    FormSubmitRequest* GetLinkElementAtPoint(int x, int y, HtmlElement* element, const char** targetName,
                                             int* frameId) override;
    int FocusFormControlAt(int x, int y) override;
    int MoveFormFocus(bool forward, int* rectangle, int radioStep) override;
    bool GetFormValueText(HtmlElement* element, std::string& text) override;
    // The saved values and kept widgets of the page's controls, which outlive its layouts and
    // its HTML document (never null).
    DocumentFormValues* GetFormValues() const { return m_formValues.get(); }
    void OpenURLInTarget(const Url& url) override;
    void SetIsmapClickText(const std::string& text) override { m_ismapText = text; }
    HtmlElement* GetMouseDownElement() override { return m_mouseDownElement; }
    void SetMouseDownElement(HtmlElement* element) override { m_mouseDownElement = element; }
    // The element events still queued (run in this order).
    size_t GetQueuedEventCount() const { return m_events.size(); }
    // Drops the queued element events and the pressed element: their tree goes.
    void DropElementEvents();
    // The watch told of every element event a document runs (null: none); the caller keeps it.
    static void SetEventWatch(ElementEventWatch* watch);

    // The page's reading positions, one per history entry (never null).
    DocumentPositions* GetPositions() const { return m_positions.get(); }
    void GoToAnchor(const char* name, int number) override;
    void ForgetHistoryNumber(int number) override;
    Url GetRefreshURL(quintptr urlId) override;
    void StartRefreshTimer() override;
    // A page that is left no longer refreshes.
    void CancelRefreshTimer();

    // The frame tree's share (FramesDocumentFrames.cpp).
    DocumentManager* GetActiveDocManager() override;
    bool HasFinishedLoading(bool flag) override;
    bool UsesURL(quintptr urlId, bool includeOwn) override;
    void UpdateSecurityState() override;
    void SetActiveFrame(FrameElement* frame) override;
    void NextActiveFrame(bool forward) override;
    void HideDocument() override;
    int IsLoadingInlines() override;
    void CompactHistoryNumbers(int delta, int* lowest, int* highest) override;
    void RemoveHistoryFrom(int number) override;
    void ReloadFrames() override;
    void SetHistoryNumber(int number) override;
    FrameElement* GetFrameByNumber(int number) override;
    Document* FindFrameDocument(int frameId) override;
    Url GetFrameURL(int frameNumber) override;

    // Inline resources (FramesDocumentInlines.cpp): one InlineUrl per address the page uses
    // besides its own, found by its record (or the record it moved to) in constant time, and
    // counted as they are made and finished, so no message walks the list.
    // Starts the inline load of the address for the element (null: the layout's); 1 when a
    // load was started. check revalidates a stored copy that expired (or every one while the
    // manager reloads); reload loads it anew.
    int LoadInline(const Url& url, HtmlElement* element, bool check, bool reload, int kind);
    // Loads a sheet the parser asks for (a LINK's, or one a sheet imports).
    bool LoadInlineURL(const Url& url);
    // Loads the inline resources the parse tree listed since the last walk.
    void LoadInlines(bool check);
    InlineUrl* FindInline(quintptr urlId) const;
    // Every inline address is done, or image loading was stopped.
    bool AllInlinesDone() const;
    // Hands the counts of the whole window's pages to its handler with the message.
    void UpdateCounts(uint16_t msg);
    void CountImages(int* loaded, int* total) override;
    int StopImageLoading(bool flag) override;
    int LoadImages(bool defer) override;
    // A background or list-marker image the layout asks for: its load starts, and the image
    // the cache holds so far is the answer.
    Image LoadLayoutImage(const Url& url);
    // The inline addresses in the order they were first asked for (InlineUrl elements).
    const LinkedList& GetInlines() const { return m_inlines; }
    int GetInlineCount() const { return m_inlineCount; }
    int GetInlineDoneCount() const { return m_inlineDone; }

    // The root of the frame tree (null: no frameset shown).
    FrameElement* GetFrameTree() const { return m_frames.get(); }
    FrameElement* GetActiveFrame() const { return m_activeFrame; }
    // The frames that show pages (not framesets), in the order of the tree.
    int GetFrameCount();
    Document* GetFrameDoc(int index);
    Document* GetFrameDocByName(const char* name);
    Document* GetActiveFrameDoc();
    // The next frame number of the window: the top document of the window numbers every
    // frame, its own and those of the framesets shown in them.
    int TakeFrameNumber();
    // A frame that goes is no longer the active one.
    void ForgetFrame(FrameElement* frame);

    // The watch the HTML document gets when it is made (null: none); the caller keeps it.
    void SetLayoutWatch(LayoutWatch* watch) { m_layoutWatch = watch; }
    void SetFramesFlag(int flag) { m_framesFlag = flag; }
    int GetFramesFlag() const { return m_framesFlag; }

    // Reads what has arrived and gives it to the parse tree; with createContent the content
    // is made once the tree's kind is known (and formatted, unless its scripts still run);
    // final parses what is there as the end.
    void PassDataOn(bool createContent, bool final);
    // Makes the content when the tree's kind is known; the Format result.
    int CreateContent(int reload);

    // document.write: text written into a complete page starts a new tree (the old one kept
    // aside until the window handles MSG_DOCUMENT_WRITE_CLOSED).
    void WriteText(const char* text, size_t length);
    // document.close: the written page ends, and is parsed to its end 10 ms later.
    void CloseWrite();
    // The written tree becomes the page's tree (MSG_DOCUMENT_WRITE_CLOSED). While a script of
    // the page is between two slices of its run it may still write, and taking the new tree
    // over would end it with the environment: the takeover waits until no run is unfinished.
    void FinishWrite();
    void ResetWriteState();

    // The page's script environment, or null when the page runs no scripts.
    ScriptEnvironment* GetScriptEnvironment() const { return m_environment.get(); }
    // Makes the address's load (a javascript: address) run in this document: its load state
    // gets the document as its target, until the document's environment goes.
    void AddScriptTarget(const Url& url);
    // Makes the environment when scripting is on, the window's kind allows it and the
    // manager is not printing.
    void CreateScriptEnvironment();
    // The window's handler of the event row runs as a script task (none without scripts).
    void SendWindowEvent(int eventCode) override;
    // A key event for the element under the pointer, as a script task (keydown 14, keypress
    // 13, keyup 15); nothing without scripts.
    void SendKeyEvent(int eventCode, int keyCode, bool shift, bool ctrl);
    // Ends the page's timers, intervals and waiting handlers.
    void ClearScripts();
    void DestroyContent();

    // The number of the frame of that name, -1 when none.
    int FindFrameByName(const char* name);
    bool IsFramesetParsed() const;

    // The parse tree (the shared empty one before data came).
    LogicalDocument* GetLogicalDocument() const { return m_tree.Get(); }
    // Bytes given to the parse tree so far.
    uint64_t GetBytesParsed() const { return m_bytesParsed; }
    // Whether the parse tree is complete: every piece of the data, and of written text, parsed.
    bool IsParsed() const;
    // Whether the page is written text that waits only for document.close (all of it parsed
    // that can be).
    bool IsWaitingForClose() const { return m_written && !m_writeClosed && !m_tree.IsEmpty() && !TreeRunsScripts(); }
    // Whether the parse tree's scripts are running (the layout waits for them).
    bool RunsScripts() const { return TreeRunsScripts(); }
    // Whether the content (the HTML document, or the place of a frameset's frames) was made.
    bool HasContent() const { return m_hasContent; }

private:
    // What a javascript: address's load sees of the document.
    class ScriptTarget : public ScriptDocument {
    public:
        explicit ScriptTarget(FramesDocument& document) : m_document(document) {}
        ScriptEnvironment* GetScriptEnvironment() override { return m_document.GetScriptEnvironment(); }
        const Url& GetUrl() const override { return m_document.GetURL(); }
        MessageHandler* GetMessageHandler() override { return m_document.Document::GetMessageHandler(); }

    private:
        FramesDocument& m_document;
    };

    // What the parse tree asks of the document: the environment its SCRIPT elements run in,
    // the handler of the window for their error boxes, and the loads of its sheets and scripts.
    class TreeHost : public DocumentHost {
    public:
        explicit TreeHost(FramesDocument& document) : m_document(document) {}
        ScriptEnvironment* GetScriptEnvironment() override { return m_document.GetScriptEnvironment(); }
        MessageHandler* GetMessageHandler() override { return m_document.Document::GetMessageHandler(); }
        // True while the source loads (or has arrived), so that the parser waits for it.
        bool LoadInline(const Url& url, HtmlElement* element, int kind) override;
        bool LoadInlineURL(const Url& url) override { return m_document.LoadInlineURL(url); }

    private:
        FramesDocument& m_document;
    };

    void RegisterInlineStatus();
    void ClearInlines();
    void MarkInlineDone(InlineUrl* in);
    // What an inline address that is there (loaded, or its load over) does: its image is
    // decoded, it is visited, the window's security takes it; with relayout a background's
    // image lays the page out again.
    void FinishedInline(InlineUrl* in, bool relayout);
    void HandleInlineStatus(quintptr urlId, quintptr par2);
    // Images that arrived ask for layout through one posted MSG_IMAGES_ARRIVED, so that all the
    // images that came since the last layout share one run: a stopped layout goes on, or (with
    // reformat) a complete one is made again. The page's onload waits for that run.
    void RequestImageLayout(bool reformat);
    void RunImageLayout();
    void HandleInlineMoved(quintptr from, quintptr to);

    // Script loads that run in this document end before its environment goes.
    void ReleaseScriptTargets();
    // The host that made the environment while it is still installed, else null.
    ScriptEnvironmentFactory* ScriptHost() const;
    void DropReader();
    bool MakeReader();
    void NewTree();
    void RegisterCallbacks();
    void RemoveCallbacks();
    // Whether the tree still has work that needs no new data (running scripts, text they
    // wrote, an awaited script).
    bool TreeHasPendingWork() const;
    bool TreeRunsScripts() const;
    // The bytes of written text that wait to be parsed.
    size_t PendingTextLength() const;
    bool TreeAwaitsScript() const;
    // Text written into the complete page waits to take its place: the page still shows the
    // old tree, and only FinishWrite parses the new one.
    bool WriteWaitsToShow() const { return m_written && !m_writtenTree.IsEmpty(); }
    // The tree the layout shows: the old one while a write waits to take its place.
    LogicalDocument* ShownTree() const { return WriteWaitsToShow() ? m_writtenTree.Get() : m_tree.Get(); }
    void PostParseAgain(int delayMs = kParseAgainDelayMs);
    // The parsed FRAMESET once it is complete (null before).
    HtmlElement* CompleteFrameset() const;
    // Builds the frame tree for the FRAMESET and formats it; the Format result.
    int CreateFrameTree(HtmlElement* frameset);
    // Gives the tree its place (the window's view, or the frame this page is shown in),
    // shares the sizes out (loading the frames with load), shows the views and formats them.
    int FormatFrameTree(bool load);
    void PlaceFrameTree(bool load);
    // Clears the rectangle with the gap colour and draws the frame borders into the gaps.
    void PaintFrameGaps(int x0, int y0, int x1, int y1);
    // The print copy of a frameset: builds the copy's tree from the shared parse tree and shares
    // the size out with the source's frames beside it.
    void CopyFrameTree(OutputDevice* device, FramesDocument* source, int width, int height, bool activeFrameOnly);
    // The preview of a copied frameset: the desk grey, then each frame's pages one frame below
    // the other, as they are printed.
    int DisplayPrintFrames(int x0, int y0, int x1, int y1);
    // The widest frame's pages (width) or the frames' pages one below the other (height).
    int PrintFramesExtent(bool width);
    // Finds the frame document that holds the frameset's page number and its own number of
    // that page; the count of all pages when the number lies beyond them.
    int PrintFramesPage(int number, Document** document);

    // One queued element event; the sequence number orders the posted messages.
    struct QueuedEvent {
        int code;
        ElementEvent event;
        uint64_t sequence;
    };
    void PostElementEvent(int code, const ElementEvent& event);
    void RunElementEvents(uint64_t upTo);

    std::unique_ptr<DocumentPositions> m_positions;
    std::unique_ptr<DocumentFormValues> m_formValues;
    std::deque<QueuedEvent> m_events;
    HtmlElement* m_mouseDownElement = nullptr;
    std::string m_ismapText;
    bool m_ownsTree = true;
    bool m_printCopy = false;
    LogicalDocumentRef m_writtenTree;
    LogicalDocumentRef m_tree;
    std::unique_ptr<UrlDataReader> m_reader;
    int m_frameCounter = 1;
    bool m_hasContent = false;
    std::unique_ptr<HtmlDocument> m_html;
    std::unique_ptr<FrameElement> m_frames;
    FrameElement* m_activeFrame = nullptr;
    int m_reloadFlag = 0;
    int m_savedPosition = 0;
    bool m_framesetFormatted = false;
    std::unique_ptr<ScriptEnvironment> m_environment;
    // The host that made the environment, which runs its events.
    ScriptEnvironmentFactory* m_scriptHost = nullptr;
    bool m_onloadFired = false;
    int m_framesFlag = 0;
    int m_zoomAtLastFormat = 0;
    bool m_callbacksRegistered = false;
    uint64_t m_bytesParsed = 0;
    // The data of the address went to the tree to its end.
    bool m_dataEnded = false;
    bool m_stopped = false;
    // The tree came from document.write: it never reads the address's data; written ends it.
    bool m_written = false;
    bool m_writeClosed = false;
    ScriptTarget m_scriptTarget {*this};
    TreeHost m_treeHost {*this};
    std::vector<Url> m_scriptUrls;
    LayoutWatch* m_layoutWatch = nullptr;
    LinkedList m_inlines;
    std::unordered_map<const UrlRecord*, InlineUrl*> m_inlineIndex;
    size_t m_inlineWalk = 0;
    bool m_imagesStopped = false;
    // A MSG_IMAGES_ARRIVED is on its way; it makes the layout again when m_imageReformat.
    bool m_imageLayoutPosted = false;
    bool m_imageReformat = false;
    int m_inlineCount = 0;
    int m_inlineDone = 0;
};
