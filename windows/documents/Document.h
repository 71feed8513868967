// windows/documents/Document.h
// The interface of everything a document manager shows, and the plain document of loaded, unshown content.
#pragma once

#include "core/memory/MemoryPurgeHooks.h"
#include "doc/document/EventDocument.h"
#include "core/messages/MessageTarget.h"
#include "url/registry/Url.h"

#include <cstdint>

class DocumentManager;
class FormSubmitRequest;
class FrameElement;
class HtmlDocument;
class HtmlElement;
class LayoutBox;
class MessageHandler;
class OutputDevice;
class TextGridDevice;
class Window;

// Kinds of documents (GetKind).
enum DocumentKind : int {
    kPlainDocument = 0,
    kHtmlDocument = 1,
    kFramesDocument = 6,
};

// A plain Document shows nothing: it stands for content that is loaded but not displayed
// (application/x-crypto, the download placeholder). Frames and HTML documents override the
// operations; the managers, the window, the device and the DOM reach documents only
// through these. Owned by the history entry that owns it (several entries may share one).
class Document : public MessageTarget, public PurgeableDocument {
public:
    // Event codes: the indices of the script host's element event table.
    enum EventCode : int {
        kOnClick = 7,
        kOnMouseDown = 8,
        kOnMouseUp = 9,
        kOnMouseOver = 10,
        kOnMouseMove = 11,
        kOnMouseOut = 12,
        kOnLoad = 16,
        kOnUnload = 17,
        kOnError = 19,
        kOnChange = 21,
        kOnSubmit = 22,
        kOnFocus = 24,
        kOnBlur = 25,
    };

    // A document that another one owns and shows (the HTML document of a frames document) is
    // not numbered: its serial is 0.
    Document(DocumentManager* manager, const Url& url, int width, int height, int frameId, bool numbered = true);
    // Takes the document off the inactive list; both Urls are released.
    ~Document() override;

    // Documents are numbered in the order they are made, from 1 in a process; 0 for one that
    // another document owns.
    unsigned GetSerial() const { return m_serial; }

    // The memory manager purges a document that is not shown.
    int FreeMemory() override { return PurgeContent(); }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    virtual DocumentManager* GetActiveDocManager();
    virtual DocumentManager* GetFrameDocManager(int frameId);
    virtual void Restart(const Url& url);
    virtual int GetKind() const;
    virtual int Display(int x, int y, int width, int height);
    virtual void HideDocument();
    virtual void OnFocus();
    virtual void OnBlur();
    virtual int GetPageCount();
    virtual int PaintOnDevice(OutputDevice* device, int page);
    virtual LayoutBox* GetPage(int number);
    virtual int FormatAsText(TextGridDevice* device);
    virtual void SetXScroll(int x, bool updateView, bool notify);
    virtual void SetYScroll(int y, bool updateView, bool notify);
    virtual void SetSize(int width, int height, bool reformat, bool keepLayout);
    virtual int GetContentWidth();
    virtual int GetContentHeight();
    virtual Url GetLinkAtPoint(int x, int y, const char** target, int* frameId);
    virtual int GetImageMapArea(int x, int y, int* points, int* count, int* shape);
    virtual Url GetRefreshURL(quintptr urlId);
    virtual const char* GetTitle();
    virtual int HandleMouseEvent(int eventCode, int x, int y, bool pressed, bool shift, bool control);
    virtual HtmlElement* GetElementAt(int x, int y);
    virtual FormSubmitRequest* GetLinkElementAtPoint(int x, int y, HtmlElement* element, const char** targetName,
                                                     int* frameId);
    virtual void ResetForm(HtmlElement* form);
    virtual void SendWindowEvent(int eventCode);
    virtual void SendScriptEvent(int eventCode, HtmlElement* element);
    // Queues the element's event (its handler, then its default action) to run after the
    // caller returned.
    virtual void QueueEventHandler(int eventCode, const ElementEvent& event);
    virtual HtmlElement* GetElementAtPoint(int x, int y);
    virtual int PurgeContent();
    virtual void StopLoading(bool keep);
    virtual void StartReading();
    virtual int LoadImages(bool defer);
    virtual int StopImageLoading(bool flag);
    virtual int LoadElementImage(HtmlElement* element);
    virtual int LoadImageURL(const Url& url);
    virtual void SelectAll();
    virtual void ClearSelection();
    virtual void StartSelection(int x, int y);
    virtual void ExtendSelection(int x, int y);
    virtual int GetSelectedTextLength();
    // Writes the selected text (at most size - 1 bytes and a NUL, an empty text without a
    // selection); 1 when there was a selection.
    virtual int GetSelectedText(char* buffer, int size);
    // Finds the text (length bytes) from the start or end, or with `again` on from the last
    // match, wrapping once; the match's rectangle in document coordinates.
    virtual bool FindText(const char* text, int length, bool forward, bool matchCase, bool wholeWord, bool again,
                          int* x0, int* y0, int* x1, int* y1);
    virtual int FocusFormControlAt(int x, int y);
    virtual int MoveFormFocus(bool forward, int* rectangle, int radioStep);
    virtual int MoveLinkFocus(int lowestType, int highestType, bool forward, int* rectangle);
    virtual Url GetFocusedLinkURL(const char** target);
    virtual Url GetFrameURL(int frameNumber);
    virtual int IsFormatted();
    virtual int DocumentModeChanged();
    // Result codes are those of the frames document; the plain document has nothing to format.
    virtual int Format(int a, int b, int flag, int d);
    virtual bool NeedsLoading(bool check);
    virtual int HasInlineURL(bool countStatus4);
    virtual bool HasFinishedLoading(bool flag);
    virtual int IsLoadingInlines();
    virtual void SetInUse(bool inUse);
    virtual int SetShowImages(bool show);
    virtual void ResetLayout();
    virtual int GetMetaRedirect();
    virtual int RepaintAll();
    virtual void AnimateImage(quintptr image, int frame);
    virtual bool UsesURL(quintptr urlId, bool includeOwn);
    virtual Document* FindFrameDocument(int frameId);
    virtual void SetActiveFrame(FrameElement* frame);
    virtual void NextActiveFrame(bool forward);
    virtual int IsFrameset();
    virtual void CountImages(int* loaded, int* total);
    virtual void StartRefreshTimer();
    virtual const Url* GetBackgroundImageUrl();
    virtual void RepaintVisitedLinks(const Url& url);
    virtual void FindTargetFrame(const char** targetName, int* frameId);
    virtual int GetFormValue(HtmlElement* element);
    virtual int IsComplete();
    virtual void CheckLoaded();
    virtual int HasFixedBoxes();
    virtual int HasFixedBackgrounds();
    virtual int HasBlinkingBoxes();
    virtual void RepaintFixedBoxes();
    virtual void RepaintFixedBackgrounds();
    virtual void RepaintBlinkingBoxes();
    virtual void UpdateScrollbars();
    virtual void HandleMessage(uint16_t msg, quintptr par1, quintptr par2);
    virtual void CompactHistoryNumbers(int delta, int* lowest, int* highest);
    virtual void RemoveHistoryFrom(int number);
    virtual void GoToAnchor(const char* name, int number);
    virtual void ForgetHistoryNumber(int number);
    virtual void ReloadFrames();
    virtual void SetHistoryNumber(int number);
    virtual HtmlDocument* GetHtmlDocument();
    virtual void TrackPointer(int x, int y);
    virtual FrameElement* GetFrameByNumber(int number);
    virtual FrameElement* GetInlineFrame(int index);
    // Fills this new document (the print-preview copy) from the shown source document: laid
    // out on the device at the given size (paged for an HTML page); 0 when it cannot.
    virtual int SetupPrintCopy(OutputDevice* device, Document* source, int width, int height, bool paged);
    virtual void SaveAsText(const char* fileName);
    virtual void UpdateSecurityState();
    virtual int GetElementText(const HtmlElement* element, char* buffer, int size);

    // Non-virtual operations.
    DocumentManager* GetDocManager() const { return m_manager; }
    Window* GetWindow() const;
    OutputDevice* GetOutputDevice() const;
    Document* GetParentDocument() const;
    Document* GetTopDocument();
    MessageHandler* GetMessageHandler() const;
    const Url& GetURL() const { return m_url; }
    void SetURL(const Url& url) { m_url = url; }
    const Url& GetReferrer() const { return m_referrer; }
    void SetReferrer(const Url& url) { m_referrer = url; }
    void RefreshView(bool refresh);
    void MouseDown(int x, int y, bool shift, bool control);
    void MouseUp(int x, int y, bool shift, bool control);
    void MouseMove(int x, int y, bool shift, bool control);
    void HandleLinkEvent(const Url& link, const char** targetName, int eventCode, bool newWindow, bool keepOrder);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetXScroll() const { return m_scrollX; }
    int GetYScroll() const { return m_scrollY; }
    int GetScrollStep() const { return m_scrollStep; }
    bool IsInUse() const { return m_inUse; }
    int GetFrameId() const { return m_frameId; }
    bool IsSelectionPending() const { return m_selectionPending; }
    bool GetCheckExpiry() const { return m_checkExpiry; }
    void SetCheckExpiry(bool on) { m_checkExpiry = on; }

protected:
    // Sets the scroll position of one axis (the default SetXScroll and SetYScroll).
    void ScrollTo(int* position, int value, int contentSize, int viewSize, bool updateView, bool horizontal);

    DocumentManager* m_manager;
    int m_width;
    int m_height;
    int m_scrollX = 0;
    int m_scrollY = 0;
    bool m_inUse = false;
    int m_switchDepth = 0;
    int m_frameId;
    int m_scrollStep = 1;
    bool m_selectionPending = false;
    Url m_url;
    Url m_referrer;
    bool m_checkExpiry = true;

private:
    unsigned m_serial;
};
