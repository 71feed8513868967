// windows/documents/FramesDocumentInlines.cpp
// The inline resources of a frames document: images, sheets, scripts and frame sources, their loads, events and counts.
#include "windows/documents/FramesDocument.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/images/ImageRep.h"
#include "layout/images/UrlImage.h"
#include "layout/images/UrlImageCache.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlScheme.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlAnchor.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/documents/InlineUrl.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <algorithm>

namespace {

// The counts the window is given are 16-bit halves: larger ones show as the largest.
constexpr int kCountLimit = 32767;
constexpr int kOnLoadEvent = 16;
constexpr int kOnErrorEvent = 19;

// Gives null while no registry exists, so a caller has to test the result before reading a
// setting.
const Prefs* InlinePrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// Counts as online when the preferences can't be reached, so an early call doesn't switch off the
// checks for newer copies.
bool IsOffline()
{
    const Prefs* prefs = InlinePrefs();
    return prefs && prefs->GetOfflineMode();
}

// The address of an inline entry's element for its kind (empty: none).
Url EntryUrl(const InlineEntry& entry)
{
    const HtmlElement* element = entry.element;
    const Url* url = nullptr;
    switch (entry.kind) {
    case INLINE_IMAGE:
        // An IMG with an ICONSRC and no PRELOAD gives no address for its image entry, and the walk
        // in LoadInlines then skips that entry. Its icon has an entry kind of its own below.
        if (element->Type() == HE_IMG && element->GetUrlAttr(ATTR_ICONSRC) && !element->HasAttr(ATTR_PRELOAD))
            return Url();
        // The attribute depends on the element: OBJECT reads DATA, IMG and INPUT read SRC, and any
        // other element is taken to carry a BACKGROUND.
        url = element->GetUrlAttr(element->Type() == HE_OBJECT                                     ? ATTR_DATA
                                      : (element->Type() == HE_IMG || element->Type() == HE_INPUT) ? ATTR_SRC
                                                                                                   : ATTR_BACKGROUND);
        break;
    case INLINE_DYNSRC:
        url = element->GetUrlAttr(ATTR_DYNSRC);
        break;
    case INLINE_BGSOUND:
    case INLINE_EMBED:
    case INLINE_IFRAME:
        url = element->GetUrlAttr(ATTR_SRC);
        break;
    case INLINE_USEMAP:
        url = element->GetUrlAttr(ATTR_USEMAP);
        break;
    case INLINE_ICONSRC:
        url = element->GetUrlAttr(ATTR_ICONSRC);
        break;
    case INLINE_STYLE_LINK:
        url = element->GetUrlAttr(ATTR_HREF);
        break;
    // A kind without a case leaves the pointer null and gives the empty address, which LoadInlines
    // passes over.
    default:
        break;
    }
    return url ? *url : Url();
}

}  // namespace

// The answer comes from the record's status after the call, not from the inner LoadInline, whose 0
// also stands for "was loaded already". A sheet that is there already gives 0 inside and true
// here.
bool FramesDocument::TreeHost::LoadInline(const Url& url, HtmlElement* element, int kind)
{
    m_document.LoadInline(url, element, false, false, kind);
    const int status = url.GetRep()->GetLoadStatus(true);
    return status == URL_LOADING || status == URL_LOADED;
}

// The number is the address of a record, used purely as a key and not followed here. Two keys may
// lead to one entry once HandleInlineMoved has added the second.
InlineUrl* FramesDocument::FindInline(quintptr urlId) const
{
    const auto found = m_inlineIndex.find(reinterpret_cast<const UrlRecord*>(urlId));
    return found == m_inlineIndex.end() ? nullptr : found->second;
}

// True for a page without inlines (0 of 0), and true after a stop, whatever the counters say, so
// that finishing the page doesn't wait for loads that were given up.
bool FramesDocument::AllInlinesDone() const
{
    return m_inlineDone >= m_inlineCount || m_imagesStopped;
}

void FramesDocument::RegisterInlineStatus()
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || handler->HasCallback(this, MSG_URL_LOAD_STATUS, 0))
        return;
    // One registration for every inline address; the index finds each message's own.
    handler->SetCallback(this, MSG_URL_LOAD_STATUS, 0);
}

void FramesDocument::ClearInlines()
{
    UrlImageCache* cache = UrlImageCache::Current();
    while (ListElement* first = m_inlines.First()) {
        auto* in = static_cast<InlineUrl*>(first);
        // Takes back the one user LoadInline added to the cache for this entry. Entries that were
        // not registered there must not lower the cache's count.
        if (cache && in->IsImageRegistered())
            cache->ChangeUsers(in->GetUrl(), -1);
        // The entry leaves the list before it is deleted, so the next First() gives its follower
        // and the loop comes to an end.
        in->Unlink();
        delete in;
    }
    // The index holds bare pointers to the entries just deleted, so it has to be emptied along
    // with the list.
    m_inlineIndex.clear();
    // With the walk back at 0, the next LoadInlines goes through the tree's entries from the first
    // one again.
    m_inlineWalk = 0;
    m_inlineCount = 0;
    m_inlineDone = 0;
    m_imagesStopped = false;
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallback(this, MSG_URL_LOAD_STATUS, 0);
}

// May be called more than once for an entry: only the first call raises the counter, which keeps
// it from running ahead of the number of entries.
void FramesDocument::MarkInlineDone(InlineUrl* in)
{
    if (in->IsDone())
        return;
    in->SetDone();
    ++m_inlineDone;
}

void FramesDocument::LoadInlines(bool check)
{
    // A tree another host feeds (the tools') loads its inlines through that host.
    if (m_imagesStopped || m_tree.IsEmpty() || m_printCopy || m_frames || m_tree->GetData()->host != &m_treeHost)
        return;
    // Offline there is nothing to compare a stored copy with, so loaded inlines are used as they
    // are.
    check = check && !IsOffline();
    // Remembered because an inline can be counted, or finish at once, without a load being
    // started; the counts shown in the window have to change then too.
    const int countBefore = m_inlineCount, doneBefore = m_inlineDone;
    bool started = false;
    // The walk goes on from where it stopped; loading may add entries (sheets a sheet imports),
    // so each one is taken by its index.
    LogicalDocumentData* data = m_tree->GetData();
    for (; m_inlineWalk < data->inlines.size(); ++m_inlineWalk) {
        // Taken as a copy, because loading may add to the list and a reference into it might not
        // outlive that.
        const InlineEntry entry = data->inlines[m_inlineWalk];
        if (!entry.element || entry.kind == INLINE_LINK_SRC)
            continue;
        const Url url = EntryUrl(entry);
        if (url.IsEmpty())
            continue;
        // A PRELOAD of 2 on an image entry forces a fresh load even if the address is loaded
        // already.
        const bool reload = entry.kind == INLINE_IMAGE && entry.element->GetNumberAttr(ATTR_PRELOAD, 0) == 2;
        if (LoadInline(url, entry.element, check, reload, entry.kind))
            started = true;
        // An onerror handler can run inside LoadInline, so the tree is tested before the loop
        // reads data again.
        if (m_tree.IsEmpty() || m_tree->GetData() != data)
            return;  // the tree went while its inlines loaded
    }
    if (started || countBefore != m_inlineCount || doneBefore != m_inlineDone)
        UpdateCounts(MSG_IMAGE_COUNTS);
}

// Gives 1 only when a load was started here. 0 covers the rest: nothing to load, an address the
// page uses already, a refused one, or one finished on the spot. There is one entry for each
// record, so the counts are of addresses and not of elements.
int FramesDocument::LoadInline(const Url& url, HtmlElement* element, bool check, bool reload, int kind)
{
    if (url.IsEmpty() || m_printCopy || m_tree.IsEmpty())
        return 0;
    UrlRecord* record = url.GetRep();
    if (UrlRecord::IsEmptyRecord(record))
        return 0;
    const int status = record->GetLoadStatus(true);
    DocumentManager* manager = GetDocManager();
    // A loaded copy is asked about again if the manager is reloading or the copy has expired, and
    // the caller wants the check. Example: an expired HTTP image with check set gives true online
    // and false offline, while an expired local file gives true in both cases.
    const bool revalidate = check && (!IsOffline() || record->GetType() == URL_FILE) && status == URL_LOADED &&
        ((manager && manager->IsReloading()) || record->IsExpired(true));

    InlineUrl* in = FindInline(Par(record));
    if (in) {
        // A further element with the same address joins the entry and starts no load. Three IMGs
        // of one picture make one entry with three users, counted as 1.
        in->AddUser(element, kind);
        return 0;
    }
    in = new InlineUrl(url, kind);
    in->AppendTo(&m_inlines);
    m_inlineIndex[record] = in;
    ++m_inlineCount;
    in->AddUser(element, kind);
    UrlImageCache* cache = UrlImageCache::Current();
    if (cache && InlineUrl::IsImageKind(kind)) {
        // One cache user for each entry, however many elements share it. The flag set next is what
        // lets ClearInlines give it back.
        cache->AddUser(url);
        in->SetImageRegistered();
    }

    // A page from the network never reads a local file or one of the program's own pages.
    if (UrlLoadState::RefusedToReferrer(record, GetURL()) != 0) {
        in->SetRefused();
        // A refused address still counts as done; otherwise AllInlinesDone would wait for a load
        // that never starts.
        MarkInlineDone(in);
        if (element)
            HandleElementEvent(kOnErrorEvent, element, ElementEvent());
        return 0;
    }
    // An image map kept in the document itself loads nothing.
    if (kind == INLINE_USEMAP && (record == GetURL().GetRep() || record == GetURL().GetRep()->GetRep(true))) {
        // Both the page's own record and the one GetRep(true) gives for it are compared, so a map
        // in a page that was redirected is recognised too.
        MarkInlineDone(in);
        return 0;
    }
    MessageHandler* handler = GetMessageHandler();
    if (status != URL_LOADED || revalidate || reload) {
        if (!handler)
            return 0;
        // The callback and the loading mark come before the load starts: HandleInlineStatus
        // ignores the end of a load whose entry isn't marked as loading.
        RegisterInlineStatus();
        in->SetLoading();
        if (cache && in->IsImageRegistered()) {
            if (revalidate)
                cache->DecodeUrl(record);  // the stored copy is decoded to its end first
            else
                cache->ResetImage(record, true);
        }
        // Just one of the two middle flags is set: a check passes true and false, a forced reload
        // false and true. If both apply, the forced reload wins.
        if (revalidate || reload)
            record->Reload(handler, GetURL(), !reload, reload, true);
        else
            record->Load(handler, GetURL(), true);
        return 1;
    }

    // Loaded already: done at once, without a load message (so no onload for the element).
    MarkInlineDone(in);
    // False, because the image was there before this call and a page already formatted needs no
    // new format for it.
    FinishedInline(in, false);
    if (kind == INLINE_EMBED && handler) {
        // An EMBED hears of its data as if it had come.
        RegisterInlineStatus();
        PostMessage(handler, MSG_URL_LOAD_STATUS, Par(record), 2 * 256 + 1);
    }
    // No load was started, so HandleInlineStatus won't read this sheet on arrival; it is read here
    // instead. The tree is tested again because calls lie between this and the first test.
    if (kind == INLINE_STYLE_LINK && element && !m_tree.IsEmpty())
        m_tree->GetData()->LoadLinkedStyleSheet(element);
    return 0;
}

// The common end of an inline, reached from LoadInline for a copy that was there and from
// HandleInlineStatus for one that arrived. relayout asks for a formatted page to be formatted
// again, and matters just for images the layout asked for.
void FramesDocument::FinishedInline(InlineUrl* in, bool relayout)
{
    UrlRecord* record = in->GetUrl().GetRep();
    if (UrlImageCache* cache = UrlImageCache::Current(); cache && in->IsImageRegistered())
        cache->GetImage(in->GetUrl());
    record->SetVisited(true);
    if (UrlAnchor* anchor = in->GetUrl().GetAnchor())
        anchor->SetVisited(true);
    if (Window* window = GetWindow()) {
        const int frameId = GetDocManager() ? GetDocManager()->GetFrameId() : -1;
        // The low four bits of the level go to the window: 0x13 is passed as 3. Without a document
        // manager the frame number is -1.
        window->SetInlineSecurityState(frameId, record->GetSecurityLevel() & 0x0F);
    }
    if (in->IsLayoutImage() && m_html)
        RequestImageLayout(relayout);
}

// Gathers the requests of many images into one posted message, which keeps ten arriving pictures
// from formatting the page ten times. RunImageLayout does the work and opens the way for the next
// message.
void FramesDocument::RequestImageLayout(bool reformat)
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || m_printCopy)
        return;
    // Merged before the test for a posted message, so a later request can still turn a waiting one
    // into a full format. A request with false never takes that back.
    m_imageReformat = m_imageReformat || reformat;
    if (m_imageLayoutPosted)
        return;
    m_imageLayoutPosted = true;
    if (!handler->HasCallback(this, MSG_IMAGES_ARRIVED, Par(this)))
        handler->SetCallback(this, MSG_IMAGES_ARRIVED, Par(this));
    PostMessage(handler, MSG_IMAGES_ARRIVED, Par(this), 0);
}

void FramesDocument::RunImageLayout()
{
    if (!m_imageLayoutPosted)
        return;
    const bool reformat = m_imageReformat;
    // Both flags are cleared before the layout runs, so an image that arrives during formatting
    // can post a new request.
    m_imageLayoutPosted = false;
    m_imageReformat = false;
    if (!m_html || m_tree.IsEmpty())
        return;
    if (reformat && m_html->IsFormatted())
        m_html->Format(0, 0, 1, 1);
    else if (!m_html->IsFormatted() && m_html->GetFormatState() == LAYOUT_STOPPED)
        // The layout waited for an image's size: it goes on now.
        m_html->FormatStep(ShownTree());
    // The page may have been waiting for just this layout, so the check for a finished load is
    // made here as well as in HandleInlineStatus. m_html is tested again after the formatting
    // calls.
    if (AllInlinesDone() && m_html && m_html->IsFormatted())
        CheckLoaded();
}

// Loads a style sheet's address for the tree. True means the sheet is loading or loaded after the
// call; false means it was refused, could not be asked for, or was done already, so no new load
// was started.
bool FramesDocument::LoadInlineURL(const Url& url)
{
    MessageHandler* handler = GetMessageHandler();
    UrlRecord* record = url.GetRep();
    if (!handler || url.IsEmpty() || m_tree.IsEmpty() || m_printCopy || UrlRecord::IsEmptyRecord(record))
        return false;
    // Refused before an entry is made, so unlike in LoadInline a refused sheet leaves no trace in
    // the counts.
    if (UrlLoadState::RefusedToReferrer(record, GetURL()) != 0)
        return false;
    // The sheet's LINK (one a sheet's @import made, too) uses the address from now on.
    HtmlElement* link = m_tree->GetData()->GetStyleLinkByUrlId(record);
    InlineUrl* in = FindInline(Par(record));
    if (!in) {
        in = new InlineUrl(url, INLINE_STYLE_LINK);
        in->AppendTo(&m_inlines);
        m_inlineIndex[record] = in;
        ++m_inlineCount;
    }
    in->AddUser(link, INLINE_STYLE_LINK);
    // The link has been added as a user by now, but an entry that is done and not loading again
    // needs no second load.
    if (in->IsDone() && record->GetLoadStatus(true) != URL_LOADING)
        return false;
    RegisterInlineStatus();
    // An entry counted as done leaves the count before it loads again: 5 of 5 becomes 4 of 5, and
    // AllInlinesDone waits for it.
    if (!in->IsLoading() && in->IsDone())
        --m_inlineDone;
    in->SetLoading();
    record->Load(handler, GetURL(), true);
    // Asked after Load, since the call itself may change the status.
    return record->GetLoadStatus(true) == URL_LOADING || record->GetLoadStatus(true) == URL_LOADED;
}

// The old key stays beside the new one, so messages under either number find the entry. A target
// that has its own entry keeps it. The list still holds the entry once, so ClearInlines deletes it
// once.
void FramesDocument::HandleInlineMoved(quintptr from, quintptr to)
{
    InlineUrl* in = FindInline(from);
    if (!in || !to || FindInline(to))
        return;
    // Messages of the record it moved to are the inline's own from now on.
    m_inlineIndex[reinterpret_cast<const UrlRecord*>(to)] = in;
}

// Handles both halves of a load: while data is coming it only feeds the image and returns, and at
// the end it marks the entry, lets the elements know, and then wakes whatever waited: sheets, the
// layout, the parser and the page's own finish.
void FramesDocument::HandleInlineStatus(quintptr urlId, quintptr par2)
{
    InlineUrl* in = FindInline(urlId);
    if (!in)
        return;
    UrlRecord* record = in->GetUrl().GetRep();
    UrlImageCache* cache = UrlImageCache::Current();
    const int status = record->GetLoadStatus(true);
    if (status == URL_LOADING || status == URL_NOT_LOADED) {
        // Data came: the image decodes what arrived (its boxes repaint the new rows; a layout
        // that waited for its size goes on once it is known); an inline frame's page reads it.
        if (cache && in->IsImageRegistered()) {
            cache->DecodeUrl(record);
            // Only a layout that has stopped is woken, and only once the image has a size; before
            // that it would have nothing new to work with.
            if (m_html && in->IsLayoutImage() && !m_html->IsFormatted() && m_html->GetFormatState() == LAYOUT_STOPPED &&
                !m_tree.IsEmpty()) {
                const Image image = cache->GetImage(in->GetUrl());
                if (!image.IsEmpty() && image.Rep()->HasSize())
                    RequestImageLayout(false);
            }
            if (m_html)
                m_html->AnimateImage(Par(record), -1);
        }
        return;
    }
    // The end of a load is handled once. A repeated message, or one for an entry that was finished
    // without a load, stops here.
    if (!in->IsLoading() || in->IsDone())
        return;
    MarkInlineDone(in);
    // With status 304 the stored copy is still good, so its decoded image is kept and the page
    // isn't formatted anew.
    const bool notModified = record->GetHttpStatus() == 304;
    if (cache && in->IsImageRegistered() && !notModified) {
        // A new copy came: it is decoded anew.
        if (UrlImage* entry = cache->Find(record->GetRep(true)); entry && entry->DataEnded())
            cache->ResetImage(record, true);
    }
    FinishedInline(in, !notModified);
    if (notModified && AllInlinesDone())
        StartRefreshTimer();
    UpdateCounts(MSG_IMAGE_LOADED);

    // Every element that uses the address hears of it: a sheet or script that arrived and an
    // image that decoded get onload, a failed load or an image that did not decode onerror.
    bool loaded = status == URL_LOADED && !(static_cast<int>(par2 & 0xFFFF) == URL_LOAD_FAILED);
    if (loaded && in->IsImageRegistered()) {
        const Image image = cache ? cache->GetImage(in->GetUrl()) : Image();
        loaded = !image.IsEmpty() && image.Rep()->IsDecoded() && image.Rep()->HasSize();
    }
    // Copied, because an event handler may change the entry's users or remove the entry. After the
    // first event the entry itself isn't touched again.
    const std::vector<InlineUrl::User> users = in->GetUsers();
    bool sheet = in->GetKind() == INLINE_STYLE_LINK;
    bool script = in->GetKind() == DocumentHost::kInlineScript;
    for (const InlineUrl::User& user : users) {
        // One address may serve several kinds of element, so the users' kinds count as well as the
        // kind the entry was made with.
        sheet = sheet || user.kind == INLINE_STYLE_LINK;
        script = script || user.kind == DocumentHost::kInlineScript;
        HandleElementEvent(loaded ? kOnLoadEvent : kOnErrorEvent, user.element, ElementEvent());
    }
    if (m_tree.IsEmpty())
        return;
    if (sheet) {
        // The sheets waiting for this address are read now, each once.
        LogicalDocumentData* data = m_tree->GetData();
        while (HtmlElement* link = data->GetStyleLinkByUrlId(record)) {
            data->LoadLinkedStyleSheet(link);
            // If the same link is still found after it was read, the loop would never end, so it
            // stops here.
            if (data->GetStyleLinkByUrlId(record) == link)
                break;
        }
        // The layout goes on when the last sheet is in: with two still loading, the first to
        // arrive leaves 1 and the page keeps waiting. Reading a sheet may have changed the tree,
        // hence the new test.
        if (!m_tree.IsEmpty() && m_tree->GetData()->styleSheetsLoading <= 0 && m_html && !m_html->IsFormatted())
            m_html->FormatStep(ShownTree());
    }
    // A script the parser waited for has arrived: parsing goes on.
    if (script && TreeAwaitsScript())
        PassDataOn(true, false);
    if (AllInlinesDone() && (!m_html || m_html->IsFormatted()))
        CheckLoaded();
}

// The numbers are those of the top document, so a change in one frame reports the sum for the
// whole window.
void FramesDocument::UpdateCounts(uint16_t msg)
{
    if (!msg)
        return;
    MessageHandler* handler = GetMessageHandler();
    Document* top = GetTopDocument();
    if (!handler || !top)
        return;
    int loaded = 0, total = 0;
    top->CountImages(&loaded, &total);
    // The total is limited first and then serves as the limit for the loaded ones, so loaded never
    // exceeds total: 35000 of 40000 is sent as 32767 of 32767.
    total = std::clamp(total, 0, kCountLimit);
    loaded = std::clamp(loaded, 0, total);
    const Url& topUrl = top->GetURL();
    const quintptr id = topUrl.IsEmpty() ? 0 : Par(topUrl.GetRep()->GetRep(true));
    // The total is in the upper half and the loaded count in the lower: 5 of 12 gives 12 * 65536 +
    // 5 = 786437.
    handler->DispatchMessageDirect(msg, id, static_cast<quintptr>(total) * 65536 + static_cast<quintptr>(loaded));
}

void FramesDocument::CountImages(int* loaded, int* total)
{
    if (m_frames) {
        m_frames->CountImages(loaded, total);
        return;
    }
    if (!m_html) {
        *loaded = 0;
        *total = 0;
        return;
    }
    // Kept in 64 bits while adding, so a frameset of many pages never wraps.
    const long long done = static_cast<long long>(*loaded) + (m_imagesStopped ? m_inlineCount : m_inlineDone);
    const long long all = static_cast<long long>(*total) + m_inlineCount;
    *loaded = static_cast<int>(std::min<long long>(done, INT32_MAX));
    *total = static_cast<int>(std::min<long long>(all, INT32_MAX));
}

int FramesDocument::StopImageLoading(bool flag)
{
    if (m_frames)
        return m_frames->StopImageLoading(flag) ? 1 : 0;
    // When the page's own address is an image, that load is the document itself and is left alone.
    if (GetURL().GetRep()->IsImage())
        return 0;
    MessageHandler* handler = GetMessageHandler();
    UrlImageCache* cache = UrlImageCache::Current();
    bool stopped = false;
    for (ListElement* e = m_inlines.First(); e; e = e->NextElement()) {
        auto* in = static_cast<InlineUrl*>(e);
        if (!in->IsLoading())
            continue;
        m_imagesStopped = true;
        UrlRecord* record = in->GetUrl().GetRep();
        bool elementImage = in->GetKind() == INLINE_IMAGE;
        // One user that shows the address as an image is enough, even if the entry was made for
        // another kind.
        for (const InlineUrl::User& user : in->GetUsers())
            elementImage = elementImage || user.kind == INLINE_IMAGE;
        UrlRecord* loadingRecord = nullptr;
        if (record->GetLoadStatus(false) == URL_LOADING && elementImage) {
            loadingRecord = record;
        } else {
            // A load further along the address's redirections.
            UrlRecord* step = record;
            // Limited to 20 steps, so redirections that lead in a circle can't hold the loop.
            for (int i = 0; i < 20; ++i) {
                UrlRecord* next = step->GetMovedToRecord(false);
                if (!next || next == step)
                    break;
                step = next;
                if (step->GetLoadStatus(false) == URL_LOADING) {
                    loadingRecord = step;
                    break;
                }
            }
        }
        if (!loadingRecord || !handler)
            continue;
        loadingRecord->StopLoading(handler);
        stopped = true;
        // Once marked, a status message that still comes in for this load is ignored by
        // HandleInlineStatus.
        MarkInlineDone(in);
        if (cache && in->IsImageRegistered())
            cache->GetImage(in->GetUrl());
    }
    if (m_imagesStopped) {
        // The counters no longer describe the list from here on. AllInlinesDone goes by the stop
        // flag, and LoadImages counts the list again.
        m_inlineCount = 0;
        m_inlineDone = 0;
    }
    const bool html = m_html && m_html->StopImageLoading(flag);
    return stopped || html ? 1 : 0;
}

int FramesDocument::LoadImages(bool defer)
{
    // Cleared first, because LoadInlines returns at once while the flag is set.
    m_imagesStopped = false;
    if (m_frames)
        return 0;
    // The counts start again from the addresses the page has.
    m_inlineCount = 0;
    m_inlineDone = 0;
    // Counted from the list, since a stop sets both counters to 0: eight entries of which five are
    // done give 5 of 8 again. LoadInlines then adds the tree entries its walk hasn't reached.
    for (ListElement* e = m_inlines.First(); e; e = e->NextElement()) {
        ++m_inlineCount;
        if (static_cast<InlineUrl*>(e)->IsDone())
            ++m_inlineDone;
    }
    LoadInlines(true);
    return m_html ? m_html->LoadImages(defer) : 0;
}

// Gives the layout what the cache has now, which may be an image without its data yet. There is no
// element to pass, so the later news comes through FinishedInline, which requests a layout.
Image FramesDocument::LoadLayoutImage(const Url& url)
{
    UrlImageCache* cache = UrlImageCache::Current();
    if (url.IsEmpty() || m_printCopy)
        return Image();
    if (LoadInline(url, nullptr, true, false, INLINE_IMAGE))
        UpdateCounts(MSG_IMAGE_COUNTS);
    // Marked after LoadInline, so a new entry whose image was loaded already posts no layout
    // request: the caller gets that image from this very call.
    if (InlineUrl* in = FindInline(Par(url.GetRep())))
        in->SetLayoutImage();
    return cache ? cache->GetImage(url) : Image();
}
