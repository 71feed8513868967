// windows/documents/Document.cpp
// The interface of everything a document manager shows, and the plain document of loaded, unshown content.
#include "windows/documents/Document.h"

#include "core/memory/MemoryManager.h"
#include "core/prefs/Prefs.h"
#include "layout/devices/OutputDevice.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/Window.h"

#include <algorithm>

namespace {

// Raised before it is read, so the first numbered document gets 1 and 0 stays free for unnumbered
// ones.
unsigned g_documentSerial = 0;

}  // namespace

// A new document is not in use and has not counted itself on its record; only SetInUse(true) does
// that.
Document::Document(DocumentManager* manager, const Url& url, int width, int height, int frameId, bool numbered)
    : m_manager(manager),
      m_width(width),
      m_height(height),
      m_frameId(frameId),
      m_url(url),
      m_serial(numbered ? ++g_documentSerial : 0)
{
}

Document::~Document()
{
    // The memory manager must not keep a pointer to a destroyed document. FramesDocument's
    // destructor calls SetInUse(false) first, which may put the document on the very list this
    // clears.
    if (MemoryManager* memory = MemoryManager::Instance())
        memory->RemoveInactiveDocument(this);
}

void Document::HandleCallback(uint16_t, quintptr, quintptr)
{
}
DocumentManager* Document::GetActiveDocManager()
{
    return m_manager;
}
DocumentManager* Document::GetFrameDocManager(int)
{
    return nullptr;
}
void Document::Restart(const Url&)
{
}
int Document::GetKind() const
{
    return kPlainDocument;
}
int Document::Display(int, int, int, int)
{
    return 2;
}
void Document::HideDocument()
{
}
void Document::OnFocus()
{
}
void Document::OnBlur()
{
    // Without this, the next MouseMove would go on extending a selection whose MouseUp may never
    // arrive here.
    m_selectionPending = false;
}
int Document::GetPageCount()
{
    return 0;
}
int Document::PaintOnDevice(OutputDevice*, int)
{
    return 5;
}
LayoutBox* Document::GetPage(int)
{
    return nullptr;
}
int Document::FormatAsText(TextGridDevice*)
{
    return 5;
}

// Stores the position first, then moves the device, with the fixed parts repainted on both sides
// of the move. With content 1000 and view 300, a value of 900 becomes 700.
void Document::ScrollTo(int* position, int value, int contentSize, int viewSize, bool updateView, bool horizontal)
{
    Window* window = GetWindow();
    // Away from scale 100 the position drops to a multiple of ten, so 237 becomes 230. This comes
    // before the limits below, which may still give a value that is not such a multiple.
    if (updateView && window && window->GetScale() != 100)
        value = value / 10 * 10;
    // While printing the position is stored as given, even beyond the content.
    if (!m_manager || !m_manager->IsPrinting()) {
        if (value + viewSize > contentSize)
            value = contentSize - viewSize;
        // This has to follow the limit at the end: content of 200 in a view of 300 gives -100
        // there, and 0 here.
        value = std::max(value, 0);
    }
    *position = value;
    // FramesDocument passes false to store its own copy of the position and leaves the device to
    // its HTML document.
    if (!updateView)
        return;
    // Both answers are taken before the device moves, so the repaints before and after the move
    // cover the same parts.
    const bool backgrounds = HasFixedBackgrounds();
    const bool boxes = HasFixedBoxes();
    if (backgrounds)
        RepaintFixedBackgrounds();
    if (boxes)
        RepaintFixedBoxes();
    if (OutputDevice* device = GetOutputDevice()) {
        if (horizontal)
            device->SetScrollX(value);
        else
            device->SetScrollY(value);
    }
    if (backgrounds)
        RepaintFixedBackgrounds();
    if (boxes)
        RepaintFixedBoxes();
}

void Document::SetXScroll(int x, bool updateView, bool)
{
    ScrollTo(&m_scrollX, x, GetContentWidth(), m_width, updateView, true);
}

void Document::SetYScroll(int y, bool updateView, bool)
{
    ScrollTo(&m_scrollY, y, GetContentHeight(), m_height, updateView, false);
}

// The given size may not last: UpdateScrollbars replaces it with the device's rendering view size
// when it runs to its end.
void Document::SetSize(int width, int height, bool reformat, bool keepLayout)
{
    m_width = width;
    m_height = height;
    if (reformat && !keepLayout)
        UpdateScrollbars();
}

int Document::GetContentWidth()
{
    return 0;
}
int Document::GetContentHeight()
{
    return 0;
}
Url Document::GetLinkAtPoint(int, int, const char**, int*)
{
    return Url();
}
int Document::GetImageMapArea(int, int, int*, int*, int*)
{
    return 0;
}
Url Document::GetRefreshURL(quintptr)
{
    return Url();
}
const char* Document::GetTitle()
{
    return nullptr;
}
int Document::HandleMouseEvent(int, int, int, bool, bool, bool)
{
    // MouseDown reads 1 as leave to start or extend a selection; another result stops it there.
    return 1;
}
HtmlElement* Document::GetElementAt(int, int)
{
    return nullptr;
}
FormSubmitRequest* Document::GetLinkElementAtPoint(int, int, HtmlElement*, const char**, int*)
{
    return nullptr;
}
void Document::ResetForm(HtmlElement*)
{
}
void Document::SendWindowEvent(int)
{
}
void Document::SendScriptEvent(int, HtmlElement*)
{
}
void Document::QueueEventHandler(int, const ElementEvent&)
{
}
HtmlElement* Document::GetElementAtPoint(int, int)
{
    return nullptr;
}
int Document::PurgeContent()
{
    // 1 reports the purge as done; FramesDocument answers 0 when it refuses because it is in use
    // or being switched.
    return 1;
}
void Document::StopLoading(bool)
{
}
void Document::StartReading()
{
}
int Document::LoadImages(bool)
{
    return 0;
}
int Document::StopImageLoading(bool)
{
    return 0;
}
int Document::LoadElementImage(HtmlElement*)
{
    return 0;
}
int Document::LoadImageURL(const Url&)
{
    return 0;
}
void Document::SelectAll()
{
}
void Document::ClearSelection()
{
}
void Document::StartSelection(int, int)
{
}
void Document::ExtendSelection(int, int)
{
}
int Document::GetSelectedTextLength()
{
    return 0;
}
int Document::GetSelectedText(char* buffer, int size)
{
    // A caller that ignores the result still finds a terminated, empty text in its buffer.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}
bool Document::FindText(const char*, int, bool, bool, bool, bool, int*, int*, int*, int*)
{
    return false;
}
int Document::FocusFormControlAt(int, int)
{
    return 0;
}
int Document::MoveFormFocus(bool, int*, int)
{
    return 0;
}
int Document::MoveLinkFocus(int, int, bool, int*)
{
    return 0;
}
Url Document::GetFocusedLinkURL(const char**)
{
    return Url();
}
Url Document::GetFrameURL(int)
{
    return Url();
}
int Document::IsFormatted()
{
    // With 0, SetInUse(true) leaves the scrollbars alone for a plain document.
    return 0;
}
int Document::DocumentModeChanged()
{
    return 0;
}
int Document::Format(int, int, int, int)
{
    return 10;
}

// A record that is still loading, stopped or failed counts as needing a load. Expiry matters only
// for the remaining states, and only when both the caller and m_checkExpiry ask for it.
// FramesDocument turns that flag off in Format and on again in Restart and PurgeContent.
bool Document::NeedsLoading(bool check)
{
    UrlRecord* record = m_url.GetRep();
    const int status = record->GetLoadStatus(false);
    if (status == URL_NOT_LOADED || status == URL_LOADING || status == URL_LOAD_STOPPED || status == URL_LOAD_FAILED)
        return true;
    if (check && m_checkExpiry)
        return record->IsExpired(false);
    return false;
}

int Document::HasInlineURL(bool)
{
    return 0;
}
bool Document::HasFinishedLoading(bool)
{
    // True means only that no load is running: a record never loaded, stopped or failed also
    // passes, while NeedsLoading is true for it.
    return m_url.GetRep()->GetLoadStatus(false) != URL_LOADING;
}
int Document::IsLoadingInlines()
{
    return 0;
}

// Keeps the record's use count and the inactive list in step with m_inUse. A call that changes
// nothing returns early, so each IncUsed is matched by at most one DecUsed. FramesDocument raises
// m_switchDepth around this call, which makes its PurgeContent refuse meanwhile.
void Document::SetInUse(bool inUse)
{
    MemoryManager* memory = MemoryManager::Instance();
    if (!inUse) {
        if (!m_inUse)
            return;
        m_inUse = false;
        // The record may go with its last user; a copy of the handle keeps it meanwhile.
        Url hold(m_url);
        hold.GetRep()->DecUsed(1, true);
        if (memory)
            memory->AddInactiveDocument(this);
        return;
    }
    if (m_inUse)
        return;
    m_inUse = true;
    m_url.GetRep()->IncUsed(1);
    if (memory)
        memory->RemoveInactiveDocument(this);
    if (IsFormatted())
        UpdateScrollbars();
}

int Document::SetShowImages(bool)
{
    return 0;
}
void Document::ResetLayout()
{
}
int Document::GetMetaRedirect()
{
    return 0;
}
int Document::RepaintAll()
{
    const int kind = GetKind();
    if (kind == kPlainDocument) {
        if (OutputDevice* device = GetOutputDevice())
            device->RefreshView();
    }
    // Derived kinds get no repaint from this version, just their kind back.
    return kind;
}
void Document::AnimateImage(quintptr, int)
{
}
bool Document::UsesURL(quintptr urlId, bool includeOwn)
{
    // A URL id is the address of the record that GetRep(true) returns, as a number; FramesDocument
    // builds the ids in its messages from the same call.
    return includeOwn && reinterpret_cast<quintptr>(m_url.GetRep()->GetRep(true)) == urlId;
}
Document* Document::FindFrameDocument(int frameId)
{
    return m_frameId == frameId ? this : nullptr;
}
void Document::SetActiveFrame(FrameElement*)
{
}
void Document::NextActiveFrame(bool)
{
}
int Document::IsFrameset()
{
    return 0;
}
void Document::CountImages(int*, int*)
{
}
void Document::StartRefreshTimer()
{
}
const Url* Document::GetBackgroundImageUrl()
{
    return nullptr;
}
void Document::RepaintVisitedLinks(const Url&)
{
}
void Document::FindTargetFrame(const char**, int*)
{
}
int Document::GetFormValue(HtmlElement*)
{
    return 0;
}
int Document::IsComplete()
{
    return 1;
}
void Document::CheckLoaded()
{
    // A frame's document tells the document of the enclosing frame; frames come later.
}
int Document::HasFixedBoxes()
{
    return 0;
}
int Document::HasFixedBackgrounds()
{
    return 0;
}
int Document::HasBlinkingBoxes()
{
    return 0;
}
void Document::RepaintFixedBoxes()
{
}
void Document::RepaintFixedBackgrounds()
{
}
void Document::RepaintBlinkingBoxes()
{
}

// Hands the content size and scroll position to the device and takes the resulting view size back.
// The early returns leave m_scrollStep, m_width and m_height as they were.
void Document::UpdateScrollbars()
{
    Window* window = GetWindow();
    OutputDevice* device = GetOutputDevice();
    if (!window || !device)
        return;
    // If the window hides its scrollbars, only a document with a frame id of 0 or more goes on,
    // and only if the preferences show them.
    if (!window->GetShowScrollbars()) {
        const Prefs* prefs = UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr;
        if (m_frameId < 0 || !prefs || !prefs->GetShowScrollBars())
            return;
    }
    // At least 1, because the next line divides by it.
    const int zoom = std::max(1, device->GetZoom());
    // Rounds up in 64 bits: a height of 601 at zoom 200 gives 60299 / 200, so 301 rather than 300.
    const long long viewHeight = (zoom + static_cast<long long>(device->GetWinHeightUnscaled()) * 100 - 1) / zoom;
    const long long overflow = std::max<long long>(0, GetContentHeight() - viewHeight);
    // The step grows so that overflow divided by step stays below 30000. An overflow of 75000
    // gives step 3 and a range of 25000; anything under 30000 gives 1.
    m_scrollStep = overflow / 30000 >= 1 ? static_cast<int>(overflow / 30000 + 1) : 1;
    int width = GetContentWidth();
    int height = GetContentHeight();
    // On screen an outermost frameset reports no content of its own to scroll; a nested or printed
    // one keeps its size.
    if (IsFrameset() && !GetParentDocument() && !(m_manager && m_manager->IsPrinting()))
        width = height = 0;
    device->SetDocumentSize(width, height, m_scrollX, m_scrollY / m_scrollStep);
    // Read only after SetDocumentSize, as the new content size may change the view. ScrollTo later
    // uses these values as its view size.
    m_width = device->GetRenderingViewWidth();
    m_height = device->GetRenderingViewHeight();
}

void Document::HandleMessage(uint16_t, quintptr, quintptr)
{
}
void Document::CompactHistoryNumbers(int, int*, int*)
{
}
void Document::RemoveHistoryFrom(int)
{
}
void Document::GoToAnchor(const char*, int)
{
}
void Document::ForgetHistoryNumber(int)
{
}
void Document::ReloadFrames()
{
}
void Document::SetHistoryNumber(int)
{
}
HtmlDocument* Document::GetHtmlDocument()
{
    return nullptr;
}
void Document::TrackPointer(int, int)
{
}
FrameElement* Document::GetFrameByNumber(int)
{
    return nullptr;
}
FrameElement* Document::GetInlineFrame(int)
{
    return nullptr;
}
int Document::SetupPrintCopy(OutputDevice*, Document*, int, int, bool)
{
    return 0;
}
void Document::SaveAsText(const char*)
{
}

void Document::UpdateSecurityState()
{
    Window* window = GetWindow();
    if (!window)
        return;
    UrlRecord* record = m_url.GetRep();
    const UrlLoadState* state = record->GetLoadState();
    // Only the low four bits pass on, so 0x13 becomes 3. A record without a load state gives 10
    // and no text.
    const int level = state ? (state->GetSecurityLevel() & 0x0F) : 10;
    const int frameId = GetDocManager() ? GetDocManager()->GetFrameId() : -1;
    window->SetFrameSecurityState(frameId, level, 0, state ? state->GetSecurityText() : nullptr);
}

int Document::GetElementText(const HtmlElement*, char* buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

Window* Document::GetWindow() const
{
    return m_manager ? m_manager->GetWindow() : nullptr;
}

// Scrolling, repainting and scrollbar updates all ask here, so they follow printing without checks
// of their own. Null without a manager.
OutputDevice* Document::GetOutputDevice() const
{
    if (!m_manager)
        return nullptr;
    // A print preview shows on the window's own device; printing goes to the print device.
    if (m_manager->IsPrinting() && m_manager->GetPrintDevice() && !m_manager->IsPrintPreview())
        return m_manager->GetPrintDevice();
    return m_manager->GetOutputDevice();
}

Document* Document::GetParentDocument() const
{
    return m_manager ? m_manager->GetParentDoc() : nullptr;
}

// Climbs until a document has no parent, so the result is never null and an outermost document
// returns itself.
Document* Document::GetTopDocument()
{
    Document* top = this;
    while (Document* parent = top->GetParentDocument())
        top = parent;
    return top;
}

MessageHandler* Document::GetMessageHandler() const
{
    Window* window = GetWindow();
    return window ? window->GetMessageHandler() : nullptr;
}

void Document::RefreshView(bool refresh)
{
    if (!refresh)
        return;
    if (OutputDevice* device = GetOutputDevice()) {
        device->BeforeRefresh();
        device->RefreshView();
    }
}

void Document::MouseDown(int x, int y, bool shift, bool control)
{
    // Events take document coordinates while selection takes view coordinates: with m_scrollX at
    // 100, x = 10 reaches the event as 110 and StartSelection as 10.
    const int result = HandleMouseEvent(kOnMouseDown, x + m_scrollX, y + m_scrollY, true, shift, control);
    if (result != 1)
        return;
    if (!shift) {
        StartSelection(x, y);
        m_selectionPending = true;
    } else {
        // The selection is not marked pending here, so moves after a shift press do not extend it
        // further.
        ExtendSelection(x, y);
    }
}

void Document::MouseUp(int x, int y, bool shift, bool control)
{
    HandleMouseEvent(kOnMouseUp, x + m_scrollX, y + m_scrollY, false, shift, control);
    // Tested after the event has run, and whatever its result, so a pending selection always ends
    // with the release.
    if (m_selectionPending) {
        ExtendSelection(x, y);
        m_selectionPending = false;
    }
}

void Document::MouseMove(int x, int y, bool shift, bool control)
{
    if (m_selectionPending)
        ExtendSelection(x, y);
    TrackPointer(x + m_scrollX, y + m_scrollY);
    HandleMouseEvent(kOnMouseMove, x + m_scrollX, y + m_scrollY, false, shift, control);
}

void Document::HandleLinkEvent(const Url& link, const char** targetName, int eventCode, bool newWindow, bool keepOrder)
{
    Window* window = GetWindow();
    if (!window)
        return;
    if (eventCode == kOnClick || eventCode == kOnSubmit) {
        int frameId = -1;
        const char* target = targetName ? *targetName : nullptr;
        // Works on a local copy because targetName may be null. FramesDocument clears the name
        // once it resolves to a frame, and keeps it for a window lookup otherwise; this base
        // version leaves the frame id at -1.
        FindTargetFrame(&target, &frameId);
        if (targetName)
            *targetName = target;
        ClearSelection();
        WindowListServices::Installed()->OpenURLInTarget(window, this, link, frameId, target, newWindow, keepOrder,
                                                         true);
    } else if (eventCode == kOnMouseOver) {
        // The unescaped form of the address, with its fragment.
        window->SetHoverLink(link.Name(4), link.GetAnchorName());
        window->SetCursor(3);
    }
}
