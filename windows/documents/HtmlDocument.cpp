// windows/documents/HtmlDocument.cpp
// Formatting of the HTML document: layout runs a budget at a time, the old layout kept and dropped, painting, plain text.
#include "windows/documents/HtmlDocument.h"

#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryPool.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocument.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/RepaintArea.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/style/LayoutSettings.h"
#include "layout/style/OutputStyleDevice.h"
#include "layout/images/DocumentImageList.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/registry/UrlServices.h"
#include "windows/documents/DocumentPositions.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/LayoutWatch.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <algorithm>
#include <climits>

namespace {

// Layout budgets for one run, chosen in LayOutDocument: kBudget with no old layout held,
// kBudgetShowingOld while the old one is still on screen, and kBudgetHoldingOld once the new one
// is shown but the old one is not yet dropped.
constexpr int kBudget = 1000;
constexpr int kBudgetShowingOld = 50;
constexpr int kBudgetHoldingOld = 10;

// Null without a current registry; FillLayoutInfo hands that null on to LayoutSettings::FromPrefs.
const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// The empty check comes first because the content type is read through the address's
// representation.
bool IsImageAddress(const Url& url)
{
    return !url.IsEmpty() && IsImageContentType(url.GetRep()->GetContentType());
}

}  // namespace

HtmlDocument::HtmlDocument(FramesDocument* frames, DocumentManager* manager, const Url& url, int width, int height,
                           int frameId)
    : Document(manager, url, width, height, frameId, false),
      m_frames(frames),
      m_pool(std::make_unique<MemoryPool>(MemoryPool::DocumentMemory)),
      m_images(std::make_unique<DocumentImageList>(GetOutputDevice()))
{
    // Animation steps arrive through the window's handler. The listener is set before any layout
    // run can place an image.
    m_images->SetAnimationListener(GetMessageHandler());
    m_showImages = ShowFlag();
    // Starting from the window's present scale keeps the first Format from seeing a zoom change
    // and throwing away the text caches for nothing.
    if (Window* window = GetWindow())
        m_zoomAtLastFormat = window->GetScale();
}

HtmlDocument::~HtmlDocument()
{
    // A continuation still queued must find no callback to this object once it is gone.
    RemoveCallbacks();
    // The values stay with the page for its next HTML document; the widgets go with the boxes,
    // and those still kept point at this layout's elements too.
    KeepFormControls(m_rootBox, false);
    if (DocumentFormValues* values = GetFormValues())
        values->DeleteFormObjects();
    // Placements point at boxes of the layouts: they go first.
    m_images->Clear();
    DropOldLayout();
    // The stack's levels point into m_pool, so they are released before DropLayout empties that
    // pool.
    ReleaseLayoutStack();
    DropLayout(&m_rootBox, m_pool.get());
    DropInlineFrames();
    m_inUse = false;
}

// The root is passed by address so that the caller's pointer is null afterwards. A second pointer
// to the same tree is not cleared, so Format has to clear such a copy itself.
void HtmlDocument::DropLayout(LayoutBox** root, MemoryPool* pool)
{
    // Without a pool nothing is deleted and *root keeps its value. With a pool but a null root,
    // the pool is still emptied.
    if (!pool)
        return;
    {
        // The boxes were made with this pool current and are deleted the same way. The inner block
        // ends the scope before the pool is cleared.
        const CurrentPoolScope scope(pool);
        if (*root) {
            // The widgets go and the styles' kept addresses give their references back.
            (*root)->ReleaseObjects(true);
            // This walks the subtree, so it has to run while the boxes still exist.
            LayoutBox::ReleaseSubtreeProperties(*root);
            delete *root;
        }
    }
    *root = nullptr;
    // This takes whatever else the layout put into the pool, so nothing may point into it any
    // more, the layout stack included.
    pool->Clear();
}

// A tree without a root counts as no tree, so callers may use GetRoot() on the result unchecked.
LogicalDocument* HtmlDocument::CurrentTree() const
{
    LogicalDocument* tree = m_frames ? m_frames->GetLogicalDocument() : nullptr;
    return tree && tree->GetRoot() ? tree : nullptr;
}

// Images show when there is no window to ask, and a document whose own address is an image shows
// it whatever the window's setting is.
bool HtmlDocument::ShowFlag() const
{
    const Window* window = GetWindow();
    return !window || window->GetShowImages() || IsImageAddress(GetURL());
}

// The address record's pointer serves as the message id. Registering and posting both take it from
// here, so a continuation matches its callback; an empty address gives 0.
quintptr HtmlDocument::OwnId() const
{
    return GetURL().IsEmpty() ? 0 : Par(GetURL().GetRep()->GetRep(true));
}

// The two continuation messages are set and removed together, so testing for one of them is enough
// to avoid registering twice.
void HtmlDocument::RegisterContinuation()
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || handler->HasCallback(this, MSG_FORMAT_CONTINUE, OwnId()))
        return;
    handler->SetCallback(this, MSG_FORMAT_CONTINUE, OwnId());
    handler->SetCallback(this, MSG_FORMAT_CONTINUE_LOADED, OwnId());
}

void HtmlDocument::RemoveCallbacks()
{
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
}

DocumentManager* HtmlDocument::GetFrameDocManager(int frameId)
{
    return frameId == GetFrameId() ? GetDocManager() : nullptr;
}

const char* HtmlDocument::GetDocumentFragment() const
{
    const char* fragment = GetURL().GetAnchorName();
    return fragment && *fragment ? fragment : nullptr;
}

// ---------------------------------------------------------------------------------------
// Formatting

void HtmlDocument::FillLayoutInfo(HTMLayoutInfo& info, LogicalDocument& tree)
{
    const Prefs* prefs = CurrentPrefs();
    info.document = this;
    info.documentData = tree.GetData();
    info.imageList = m_images.get();
    info.showImages = m_showImages ? 1 : 0;
    info.loadImages = info.showImages;
    // The mode is set before the settings are read, because FromPrefs takes info.cssMode as an
    // argument.
    info.cssMode = m_documentMode;
    info.settings = LayoutSettings::FromPrefs(prefs, info.cssMode);
    // -1 stands for no text colour from the document.
    info.documentTextColour = tree.GetData() ? tree.GetData()->textColor : -1;
    info.formValues = GetFormValues();
}

// State that outlives a single run is copied from the members into info and back after it. A new
// value of this kind needs both copies, or the next run starts without it.
int HtmlDocument::LayOutDocument(RepaintArea* area)
{
    // A root box with an empty stack means that an earlier run reached the end, so a further call
    // changes nothing.
    if (m_stack.Empty() && m_rootBox)
        return LAYOUT_COMPLETE;
    LogicalDocument* tree = CurrentTree();
    OutputDevice* device = GetOutputDevice();
    if (!tree || !device)
        return LAYOUT_NO_DOCUMENT;
    device->ResetFont();
    OutputStyleDevice styleDevice(*device);
    HTMLayoutInfo info;
    FillLayoutInfo(info, *tree);
    info.device = &styleDevice;
    info.viewWidth = device->GetRenderingViewWidth();
    info.viewHeight = device->GetRenderingViewHeight();
    info.rootBox = m_rootBox;
    info.oldRootBox = m_oldRootBox;
    info.fixedBackground = m_fixedBackgrounds;
    info.fixedBox = m_fixedBoxes;
    info.blinking = m_blinking;
    // With an old layout on screen the budget is 50; after the switch to the new one, while the
    // old one is still held, it is 10; otherwise it is 1000. A watch that returns 0 or more
    // overrides all three.
    int budget = m_showingOldLayout ? kBudgetShowingOld : m_oldRootBox ? kBudgetHoldingOld : kBudget;
    if (m_watch && m_watch->GetBudget() >= 0)
        budget = m_watch->GetBudget();
    const int status = LayOutElements(*tree, m_stack, info, area, budget);
    // The run may have created the root box, so the member is taken from info even when it was
    // null before.
    m_rootBox = info.rootBox;
    m_fixedBackgrounds = info.fixedBackground;
    m_fixedBoxes = info.fixedBox;
    m_blinking = info.blinking;
    m_pseudo = info.pseudo;
    // The text left in info belongs to the caller after the run and is not kept between runs.
    delete[] info.generatedText;
    return status;
}

bool HtmlDocument::HasLaidOut(const HtmlElement* element) const
{
    return ::HasLaidOut(m_stack, m_formatState, element);
}

// Compares the window's mode with the one the last Format used; without a window nothing counts as
// changed.
int HtmlDocument::DocumentModeChanged()
{
    const Window* window = GetWindow();
    return window && window->GetDocumentMode() != m_documentMode ? 1 : 0;
}

// Starts a new layout and runs its first step at once; the rest comes through continuation
// messages. The order matters: whatever reads the current boxes (position, form controls) runs
// before they are moved or deleted. The three unnamed or unused arguments have no effect; the last
// one allows the old layout to stay.
int HtmlDocument::Format(int reloadImages, int, int, int allowKeepingOldLayout)
{
    if (m_printCopy)
        return m_rootBox ? kFormatComplete : 5;
    (void)reloadImages;
    m_relayoutPending = false;
    LogicalDocument* tree = CurrentTree();
    Window* window = GetWindow();
    // The previous value is needed below: a changed image setting rules out keeping a layout that
    // was built with the other one.
    const bool oldShow = m_showImages;
    m_showImages = ShowFlag();
    const int windowMode = window ? window->GetDocumentMode() : m_documentMode;
    // A layout is kept when an old one is already held, or when the present one is complete and
    // neither the image setting nor the mode has changed. A half-built first layout is therefore
    // dropped, not kept.
    bool keep = m_keepOldLayout && allowKeepingOldLayout &&
        (m_oldRootBox || (m_formatState == LAYOUT_COMPLETE && oldShow == m_showImages && m_documentMode == windowMode));
    // Registered before the first step, because that step may already post a continuation; a step
    // that completes removes the callbacks again.
    RegisterContinuation();
    if (window && window->GetScale() != m_zoomAtLastFormat) {
        // Widths measured at the old zoom are no good.
        if (tree)
            tree->GetRoot()->ResetTextCaches();
        m_zoomAtLastFormat = window->GetScale();
        keep = false;
    }
    m_notifyWhenComplete = true;
    m_linkSources = false;
    // The text at the top of a scrolled view stays there through the new layout.
    if (ShownRoot() && m_scrollY > 0)
        SavePosition();
    // The hover, focus and mouse state points into boxes that are about to be replaced.
    ForgetPointerState();
    // When the current record holds a name, an element or a number, there is a position still to
    // reach, and RunFormatStep holds back scrollbars and repaints until it is applied. Without a
    // record the flag stays as it was.
    if (DocumentPositions::Position* position = Positions() ? Positions()->Current() : nullptr)
        m_positionApplied = !(position->name || position->element || position->elementNumber > 0);

    // The levels of a run that is thrown away go first: they point into the layout's pool.
    ReleaseLayoutStack();
    // Placements point at boxes and go in every case; the images themselves stay when the old
    // layout is kept.
    m_images->Clear();
    if (!keep)
        m_images->ClearImages();
    // The controls' widgets go to the form values, and the new layout takes them from there.
    KeepFormControls(m_rootBox, true);
    // Up to three layouts can exist. Complete layout A becomes the old one while B is built; once
    // B is shown, a further Format makes B the second old one and C is built. If B had not been
    // shown yet, B is simply dropped and A stays on screen.
    if (m_rootBox) {
        bool becameSecond = false;
        if (!m_oldRootBox) {
            if (keep) {
                m_showingOldLayout = true;
                m_oldRootBox = m_rootBox;
            }
        } else if (!m_showingOldLayout) {
            // The new layout was shown already: it becomes the one kept on screen.
            if (m_secondOldRootBox)
                DropLayout(&m_secondOldRootBox, m_secondOldPool.get());
            m_secondOldRootBox = m_rootBox;
            becameSecond = true;
            m_showingOldLayout = true;
        }
        if (!keep) {
            // At this point both pointers name the same tree; clearing this one makes sure it is
            // deleted once, through m_rootBox.
            if (becameSecond)
                m_secondOldRootBox = nullptr;
            DropLayout(&m_rootBox, m_pool.get());
            if (m_secondOldRootBox)
                DropLayout(&m_secondOldRootBox, m_secondOldPool.get());
        } else {
            // A kept tree must keep the pool its boxes live in, so the pool moves along with it
            // and the new layout gets a fresh one.
            std::unique_ptr<MemoryPool> replaced = std::move(m_pool);
            m_pool = std::make_unique<MemoryPool>(MemoryPool::DocumentMemory);
            if (becameSecond) {
                m_secondOldPool = std::move(replaced);
            } else if (!m_oldPool) {
                m_oldPool = std::move(replaced);
            } else {
                // A half-built new layout that was never shown.
                LayoutBox* unshown = m_rootBox;
                // m_rootBox is cleared below, so a local pointer is enough here; the boxes go
                // before their pool is destroyed at the end of the block.
                DropLayout(&unshown, replaced.get());
            }
        }
        m_rootBox = nullptr;
    }
    m_inlineLoadsDone = false;
    // While the old layout is on screen its pixels stay valid; the step that switches layouts asks
    // for the full repaint instead.
    if (!m_showingOldLayout)
        m_fullRepaint = true;
    m_formatState = LAYOUT_WAIT_FOR_PARSER;
    m_documentMode = windowMode;
    if (m_rebuild)
        m_rebuild = false;
    // Without a tree the state stays at waiting and the caller gets kFormatGoesOn.
    if (tree)
        FormatStep(tree);
    // Read from the member, since a size change during the step may have run a whole further
    // Format.
    return m_formatState == LAYOUT_COMPLETE ? kFormatComplete : kFormatGoesOn;
}

// Wraps one step so that SetSize can tell it is inside one and leave a mark instead of replacing
// the layout under the running code.
bool HtmlDocument::FormatStep(LogicalDocument* tree)
{
    m_inFormatStep = true;
    const bool complete = RunFormatStep(tree);
    m_inFormatStep = false;
    if (m_reformatPending) {
        // Cleared before Format, which comes back into this method and would otherwise reformat
        // again without end.
        m_reformatPending = false;
        return Format(0, 0, 0, 1) == kFormatComplete;
    }
    return complete;
}

// Works in order: layout run, switch to the new layout, position, scrollbars, repaint, then the
// next message or the completion work. Later parts rely on the flags set by the earlier ones.
bool HtmlDocument::RunFormatStep(LogicalDocument* tree)
{
    OutputDevice* device = GetOutputDevice();
    RepaintArea area(m_scrollX, m_scrollY, m_width, m_height);
    {
        // Boxes made by the run come from m_pool. The scope ends with this block, before
        // scrolling, repainting and closing the pool.
        const CurrentPoolScope scope(m_pool.get());
        LogicalDocumentData* data = tree ? tree->GetData() : nullptr;
        // There is nothing to lay out yet: the state is left alone and no continuation is posted,
        // so a later call has to start the next step.
        if (!data || (!data->current && !tree->IsParsed()))
            return false;
        m_formatState = LayOutDocument(&area);
        if (m_watch)
            m_watch->LayoutRan(m_formatState);
        // With a scroll of 200 and a height of 600 the switch happens once the new content reaches
        // below 800. The sum is made in 64 bits so that a large scroll position cannot overflow. A
        // complete layout that stays shorter is switched to further down.
        if (m_showingOldLayout && m_formatState != LAYOUT_COMPLETE && m_rootBox &&
            m_rootBox->GetBottomY() > int64_t {m_scrollY} + m_height) {
            // The new layout fills the view: it is shown from now on. A selection made on the
            // old one goes with it.
            m_fullRepaint = true;
            m_showingOldLayout = false;
            ForgetSelection();
        }
        ApplyPositionInStep(m_formatState == LAYOUT_COMPLETE);
        if (m_formatState == LAYOUT_COMPLETE) {
            data->styleSheetsLoading = 0;
            // Tested before DropOldLayout, which clears m_showingOldLayout.
            if (m_showingOldLayout)
                m_fullRepaint = true;
            DropOldLayout();
            HideUnplacedFrames();
        }
    }
    // Until the reading position is reached the view is neither scrolled nor repainted, so it does
    // not first show the top of the page.
    if (m_positionApplied) {
        // While an old layout is held, the content size is still that layout's, so scrollbars and
        // scroll correction wait until it is dropped.
        if (!m_oldRootBox) {
            if (m_frames)
                m_frames->UpdateScrollbars();
            const int viewHeight = device ? device->GetRenderingViewHeight() : m_height;
            if (m_rootBox && m_rootBox->GetHeight() < int64_t {m_scrollY} + viewHeight) {
                // The content ends above the view's bottom: the view moves up to it.
                const int y = std::max(0, m_rootBox->GetHeight() - viewHeight);
                if (m_frames)
                    m_frames->SetYScroll(y, true, false);
                else
                    SetYScroll(y, true, false);
            }
        }
        // Nothing is repainted for a new layout that is not shown yet. Otherwise the whole window
        // is updated, or just the rectangle the run collected, if there is one.
        if (device && !m_showingOldLayout) {
            int left = 0, right = 0;
            int32_t top = 0, bottom = 0;
            if (m_fullRepaint)
                device->Update(0, 0, device->Scale(device->GetWinWidth()), device->Scale(device->GetWinHeight()));
            else if (area.GetRect(&left, &top, &right, &bottom))
                device->Update(device->Scale(left), device->Scale(top), device->Scale(right - left),
                               device->Scale(int64_t {bottom} - top));
        }
    }
    MessageHandler* handler = GetMessageHandler();
    // Only a used-up budget posts another message; other unfinished states wait for a call from
    // outside, such as the next FormatStep.
    switch (m_formatState) {
    case LAYOUT_COMPLETE:
        // No inline loads are made yet, so all of them are done.
        RemoveCallbacks();
        m_waitingForFrame = false;
        if (!m_inlineLoadsDone && m_notifyWhenComplete)
            OnLoadComplete();
        break;
    case LAYOUT_BUDGET_USED:
        // An empty address has no record to ask for its load state, so no continuation is posted
        // for it.
        if (handler && !GetURL().IsEmpty()) {
            UrlRecord* record = GetURL().GetRep()->GetRep(true);
            // A file counts as loaded whatever its status says; any other address must have
            // finished loading to get the message for loaded data.
            const bool loaded = record->GetType() == URL_FILE || record->GetLoadStatus(false) == URL_LOADED;
            PostMessage(handler, loaded ? MSG_FORMAT_CONTINUE_LOADED : MSG_FORMAT_CONTINUE, OwnId(), 0);
        }
        break;
    default:
        break;
    }
    if (m_formatState == LAYOUT_COMPLETE) {
        // The stack is released while the pool is still open; a complete layout needs neither any
        // more.
        ReleaseLayoutStack();
        m_pool->Close();
    }
    return m_formatState == LAYOUT_COMPLETE;
}

// A message left over from a layout that has since completed or been restarted into another state
// is ignored by the state check.
void HtmlDocument::HandleCallback(uint16_t msg, quintptr, quintptr)
{
    if ((msg != MSG_FORMAT_CONTINUE && msg != MSG_FORMAT_CONTINUE_LOADED) || m_formatState != LAYOUT_BUDGET_USED)
        return;
    // While the page's scripts run their rounds the layout waits: it is asked again a little
    // later (the frames document also formats once they are over).
    if (m_frames && m_frames->RunsScripts()) {
        // The same message is posted again, so the choice between the two kinds survives the wait.
        PostDelayedMessage(GetMessageHandler(), msg, OwnId(), 0, kScriptWaitMs);
        return;
    }
    // An unfinished step has already posted its own next message where one is due.
    if (!FormatStep(CurrentTree()))
        return;
    // RunFormatStep normally makes this call itself and the flags it sets prevent a second one.
    if (!m_inlineLoadsDone && m_notifyWhenComplete)
        OnLoadComplete();
    // A layout that completes in a continuation completes the page too (its onload).
    CheckLoaded();
}

// Runs once per Format: the two flags set here block further calls until Format sets them back.
void HtmlDocument::OnLoadComplete()
{
    if (m_frames && !m_printCopy)
        m_frames->StartRefreshTimer();
    m_inlineLoadsDone = true;
    m_notifyWhenComplete = false;
    // The placements in the view count as shown once everything is loaded.
    if (OutputDevice* device = GetOutputDevice(); device && m_showImages) {
        m_images->SetDevice(device);
        m_images->UpdateShown(m_scrollX, m_scrollY, device->GetWinWidth(), device->GetWinHeight());
    }
    // Told last, when the flags and the shown placements are already up to date.
    if (DocumentManager* manager = GetDocManager())
        manager->LoadFinishedStep();
}

// A second old layout exists only while a first one does, so testing the first covers both.
void HtmlDocument::DropOldLayout()
{
    if (m_oldRootBox) {
        // A selection made on the old layout points into it.
        if (m_showingOldLayout)
            ForgetSelection();
        m_showingOldLayout = false;
        DropLayout(&m_oldRootBox, m_oldPool.get());
        if (m_secondOldRootBox)
            DropLayout(&m_secondOldRootBox, m_secondOldPool.get());
        // Each pool object goes after its tree has been deleted from it.
        m_secondOldPool.reset();
    }
    m_oldPool.reset();
}

// The current m_pool must be the one the levels came from, so Format calls this before it moves
// the pool away.
void HtmlDocument::ReleaseLayoutStack()
{
    const CurrentPoolScope scope(m_pool.get());
    ::ReleaseLayoutStack(m_stack);
}

// With keep, an unfinished layout gets one more step and then goes on by messages; without it,
// what has been laid out so far is left as it is.
void HtmlDocument::StopLoading(bool keep)
{
    // These flags are set before the step below, so a layout completing in it, or in a later
    // continuation, does not run OnLoadComplete.
    m_notifyWhenComplete = false;
    m_relayoutPending = false;
    m_inlineLoadsDone = true;
    if (LogicalDocument* tree = CurrentTree()) {
        // The layout no longer waits for style sheets once loading is stopped.
        tree->GetData()->styleSheetsLoading = 0;
        if (m_formatState != LAYOUT_COMPLETE && keep) {
            FormatStep(tree);
        } else if (OutputDevice* device = GetOutputDevice()) {
            m_images->SetDevice(device);
            m_images->UpdateShown(m_scrollX, m_scrollY, device->GetWinWidth(), device->GetWinHeight());
        }
    }
    // This clears every callback of the document, so the two continuation messages are registered
    // again below if a run is still open.
    RemoveCallbacks();
    if (m_formatState == LAYOUT_BUDGET_USED) {
        // The continuation already posted may be either message: both still finish the layout.
        if (MessageHandler* handler = GetMessageHandler()) {
            handler->SetCallback(this, MSG_FORMAT_CONTINUE_LOADED, OwnId());
            handler->SetCallback(this, MSG_FORMAT_CONTINUE, OwnId());
        }
    }
    if (m_inlineFrames)
        m_inlineFrames->StopLoading(keep);
    if (keep)
        CheckLoaded();
}

// The frames document is asked only after this layout is complete; earlier calls do nothing.
void HtmlDocument::CheckLoaded()
{
    if (m_formatState == LAYOUT_COMPLETE && m_frames)
        m_frames->CheckLoaded();
}

bool HtmlDocument::HasFinishedLoading(bool)
{
    if (!GetURL().IsEmpty() && GetURL().GetRep()->GetLoadStatus(true) == URL_LOADING)
        return false;
    return !m_waitingForFrame;
}

// The work is done on a real change of state, but the inline frames are told on every call.
void HtmlDocument::SetInUse(bool inUse)
{
    if (inUse && !m_inUse) {
        m_fullRepaint = true;
        m_inUse = true;
        if (OutputDevice* device = GetOutputDevice()) {
            device->SetColor(0, 0, 0);
            device->BeforeRefresh();
        }
    } else if (!inUse && m_inUse) {
        // An unfinished reformat loses its old layout here, so the new one alone remains when the
        // document is shown again.
        if (m_formatState != LAYOUT_COMPLETE)
            DropOldLayout();
        RemoveCallbacks();
        HideFormWidgets();
        m_inUse = false;
    }
    SetFramesInUse(m_inUse);
}

void HtmlDocument::SetSize(int width, int height, bool reformat, bool keepLayout)
{
    if (m_printCopy) {
        Document::SetSize(width, height, false, true);
        return;
    }
    // Taken before the base class stores the new size, for the comparisons below.
    const int oldWidth = m_width;
    Document::SetSize(width, height, false, keepLayout);
    if (width != oldWidth && m_inFormatStep) {
        // Reformatting now would replace the boxes the running step is using, so FormatStep does
        // it afterwards.
        m_reformatPending = !keepLayout;
    } else if (width != oldWidth) {
        // A wider view scrolled to the right keeps the content filling it.
        if (width > oldWidth && m_scrollX > 0 && m_scrollX + width > GetContentWidth())
            SetXScroll(std::max(0, GetContentWidth() - width), false, false);
        if (!keepLayout)
            Format(0, 0, 0, 1);
    } else if (reformat && !keepLayout && m_frames) {
        // A change of height alone needs no new layout, just new scrollbar ranges.
        m_frames->UpdateScrollbars();
    }
}

// Drops every layout but leaves the document usable: a later Format builds it again from the tree.
// Positions and form values are not touched by the deletion.
int HtmlDocument::PurgeContent()
{
    ForgetPointerState();
    // These two point at elements of the tree, not boxes, and are cleared here as well because the
    // elements go too.
    m_mouseElement = nullptr;
    m_mouseAreaImage = nullptr;
    if (m_rootBox || m_oldRootBox) {
        m_images->Clear();
        m_images->ClearImages();
        // The elements go: the values stay, the widgets go.
        KeepFormControls(m_rootBox, false);
        if (DocumentFormValues* values = GetFormValues())
            values->DeleteFormObjects();
        DropOldLayout();
        ReleaseLayoutStack();
        DropLayout(&m_rootBox, m_pool.get());
        DropInlineFrames();
        // IsFormatted and IsComplete must not report the deleted layout as finished.
        m_formatState = LAYOUT_NO_DOCUMENT;
        m_inlineLoadsDone = false;
    }
    m_rebuild = true;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Painting and pages

int HtmlDocument::GetContentWidth()
{
    // A held old layout gives the size even when the new one is already shown, so the scroll range
    // does not shrink to a half-built layout. Once the old ones are dropped the new size counts.
    const LayoutBox* box = m_secondOldRootBox ? m_secondOldRootBox : m_oldRootBox ? m_oldRootBox : m_rootBox;
    return box ? box->GetWidth() : 0;
}

int HtmlDocument::GetContentHeight()
{
    // The same choice as in GetContentWidth, so that width and height describe one layout.
    const LayoutBox* box = m_secondOldRootBox ? m_secondOldRootBox : m_oldRootBox ? m_oldRootBox : m_rootBox;
    return box ? box->GetHeight() : 0;
}

// A layout that is not paged counts as a single page, and GetPage returns its root as page 1.
int HtmlDocument::GetPageCount()
{
    if (!m_rootBox)
        return 0;
    if (m_rootBox->GetType() != LayoutBox::KindPageSet)
        return 1;
    int count = 0;
    for (LayoutBox* page = m_rootBox->GetFirstChildBox(); page; page = page->GetNextBox())
        ++count;
    return count;
}

LayoutBox* HtmlDocument::GetPage(int number)
{
    if (!m_rootBox || number < 1)
        return nullptr;
    if (m_rootBox->GetType() != LayoutBox::KindPageSet)
        return number == 1 ? m_rootBox : nullptr;
    // Page 3 is reached by two steps from the first child; a number past the last page ends the
    // loop with null.
    LayoutBox* page = m_rootBox->GetFirstChildBox();
    for (int i = 1; page && i < number; ++i)
        page = page->GetNextBox();
    return page;
}

void HtmlDocument::AnimateImage(quintptr image, int frame)
{
    OutputDevice* device = GetOutputDevice();
    if (!device || !m_rootBox)
        return;
    // The list works on the device it was last given, so the current one is set before each
    // repaint.
    m_images->SetDevice(device);
    m_images->RepaintImage(reinterpret_cast<const UrlRecord*>(image), -1, m_scrollX, m_scrollY, device->GetWinWidth(),
                           device->GetWinHeight(), INT32_MAX, false, frame);
}

void HtmlDocument::ReloadElementImage(HtmlElement* element)
{
    const Url* url = element ? element->GetImageURL() : nullptr;
    if (!url || url->IsEmpty() || m_printCopy)
        return;
    StartImageLoad(*url);
    // The load is started first, then a finished layout is formatted again, with the old one
    // allowed to stay on screen meanwhile. A layout that is not finished is not restarted here.
    if (IsFormatted())
        Format(0, 0, 1, 1);
}

Image HtmlDocument::StartImageLoad(const Url& url)
{
    // A print copy starts no loads of its own, and without a frames document there is nobody to
    // load; both get an empty Image.
    if (!m_frames || m_printCopy)
        return Image();
    return m_frames->LoadLayoutImage(url);
}
