// url/registry/UrlRecord.cpp
// The one shared record of a distinct address: parsed name, visits, type, status and fragments.
#include "url/registry/UrlRecord.h"

#include "url/stores/CacheStore.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlAnchor.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlServices.h"

#include <algorithm>
#include <new>

// Holds one address together with its reference count, user count, fragments and visit time, and
// hands the load work to a UrlLoadState made only when a call needs it. EnsureLoadState is the
// gate for calls that start or feed a load; plain queries give a default answer without a state.
// Many queries first go through FollowMovedTo, so they speak for the end of a redirect chain.
// DeleteLoadState can delete the record itself, also when reached through FreeUnusedResources or
// DecUsed, so a true answer from these means the pointer is dead.
UrlRecord* UrlRecord::s_empty = nullptr;

UrlRecord::UrlRecord(const char* name, bool resolve)
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (resolve && registry && name)
        name = registry->ResolveName(nullptr, name, nullptr);
    m_parts.Parse(name);
    // GetName answers from the shared name buffer, so the key takes its own copy that later names
    // cannot overwrite.
    m_key = m_parts.GetName(URL_NAME_FULL, nullptr);
}

// Starts at count 0 because no creator holds a reference; FreeEmpty relies on this to see that
// nobody uses it.
UrlRecord::UrlRecord() : m_refCount(0)
{
}

UrlRecord::~UrlRecord()
{
    m_dying = true;
    delete m_loadState;
    m_loadState = nullptr;
    if (IsFiled()) {
        // The key is still intact here for a look-up by name. Without a registry, Unlink alone
        // takes the record off its list.
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->RemoveRecord(this);
        Unlink();
    }
    // The map holds plain pointers, so the anchors are freed by hand. Its keys then view freed
    // names, but nothing looks one up before the map goes.
    if (m_anchors) {
        for (auto& [name, anchor] : *m_anchors)
            delete anchor;
    }
}

// Does not raise the count. Until the first call s_empty is null, and IsEmptyRecord then answers
// true for a null pointer.
UrlRecord* UrlRecord::Empty()
{
    if (!s_empty)
        s_empty = new UrlRecord();
    return s_empty;
}

void UrlRecord::FreeEmpty()
{
    if (s_empty && s_empty->m_refCount <= 0) {
        delete s_empty;
        s_empty = nullptr;
    }
}

void UrlRecord::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    if (m_loadState)
        m_loadState->HandleMessage(msg, par1, par2);
}

UrlAnchor* UrlRecord::FindOrAddAnchor(const char* name)
{
    // A null name and an empty one are the same fragment.
    const std::string_view key = name ? name : "";
    if (!m_anchors)
        m_anchors.reset(new (std::nothrow) AnchorMap());
    UrlAnchor* anchor = nullptr;
    if (m_anchors) {
        auto it = m_anchors->find(key);
        if (it != m_anchors->end()) {
            anchor = it->second;
        } else {
            anchor = new (std::nothrow) UrlAnchor(name ? name : "");
            // The key must view the anchor's own name, not the caller's text, which may be gone
            // after this call.
            if (anchor)
                m_anchors->emplace(std::string_view(anchor->Name()), anchor);
        }
    }
    if (!anchor)
        anchor = UrlAnchor::Empty();
    anchor->AddRef();
    return anchor;
}

void UrlRecord::RemoveAnchor(UrlAnchor* anchor)
{
    if (!m_anchors || !anchor || UrlAnchor::IsEmpty(anchor))
        return;
    auto it = m_anchors->find(std::string_view(anchor->Name()));
    // An anchor that merely has the same name as the filed one is left alone.
    if (it != m_anchors->end() && it->second == anchor) {
        // Erase before delete: the map key views the name inside the anchor.
        m_anchors->erase(it);
        delete anchor;
    }
}

std::vector<UrlAnchor*> UrlRecord::Anchors() const
{
    std::vector<UrlAnchor*> list;
    if (!m_anchors)
        return list;
    list.reserve(m_anchors->size());
    for (const auto& [name, anchor] : *m_anchors)
        list.push_back(anchor);
    // The map has no useful order. Names compare by byte, so "B" (66) comes before "a" (97).
    std::sort(list.begin(), list.end(), [](const UrlAnchor* a, const UrlAnchor* b) {
        return std::string_view(a->Name()) < std::string_view(b->Name());
    });
    return list;
}

bool UrlRecord::HasHistory()
{
    return IsVisited() || AnchorCount() > 0;
}

// Load state and lifetime.

bool UrlRecord::EnsureLoadState()
{
    if (m_loadState)
        return true;
    // The empty record is shared by all empty Urls and must not carry one load's state.
    // SetErrorText goes round this refusal for news records.
    if (IsEmptyRecord(this) || GetType() == URL_NEWS || GetType() == URL_NEWSPOST)
        return false;
    m_loadState = new (std::nothrow) UrlLoadState(this);
    return m_loadState != nullptr;
}

int UrlRecord::Load(MessageHandler* handler, const Url& referrer, bool inlineLoad, bool quiet, bool newContext,
                    bool redirected)
{
    // The handler is tested first, so a call without one makes no load state.
    if (!handler || !EnsureLoadState())
        return 0;
    return m_loadState->Load(handler, referrer, inlineLoad, quiet, newContext, redirected);
}

int UrlRecord::Reload(MessageHandler* handler, const Url& referrer, bool conditional, bool noCache, bool inlineLoad,
                      bool unused, bool quiet, bool newContext, bool redirected)
{
    if (!handler || !EnsureLoadState())
        return 0;
    return m_loadState->Reload(handler, referrer, conditional, noCache, inlineLoad, unused, quiet, newContext,
                               redirected);
}

void UrlRecord::StopLoading(MessageHandler* handler)
{
    if (m_loadState)
        m_loadState->StopLoading(handler);
}

bool UrlRecord::DeleteLoadState()
{
    if (!m_loadState)
        return false;
    // Detached before deletion, so code that reaches the record meanwhile finds no state instead
    // of a half-destroyed one.
    UrlLoadState* state = m_loadState;
    m_loadState = nullptr;
    // The state may hold the last Url of this very record (a redirect to itself): a
    // reference of our own keeps the record alive until the state is gone.
    AddRef();
    delete state;
    int count = DropRef();
    // With only the table's reference left, the count goes 1, 2, 1 and the record lives. If the
    // table has let go, this second drop takes it to 0 and the record is deleted.
    if (m_droppedTableRef) {
        // A unique record is not filed again: the table's reference goes with its state.
        m_droppedTableRef = false;
        count = DropRef();
    }
    if (count <= 0) {
        delete this;
        return true;
    }
    return false;
}

bool UrlRecord::FreeUnusedResources()
{
    // A state with users left stays, whatever it says about itself.
    if (!m_loadState || m_users > 0)
        return false;
    if (!m_loadState->CanBeFreed()) {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->TouchRecord(this);
        return false;
    }
    return DeleteLoadState();
}

bool UrlRecord::DecUsed(int n, bool alsoTarget)
{
    m_users -= n;
    // Clamped so that dropping 3 from 1 user gives 0 and the release test below still matches.
    if (m_users < 0)
        m_users = 0;
    if (alsoTarget) {
        // Done before the release below, since the moved-to Url comes from the load state. Passing
        // false limits this to one hop, so a redirect loop cannot recurse.
        const Url* moved = GetMovedToUrl(false);
        UrlRecord* target = moved ? moved->GetRep() : nullptr;
        if (target && target != this && !IsEmptyRecord(target))
            target->DecUsed(n, false);
    }
    // The status is that of the chain's end: while a redirect target is loading, this state stays
    // too. A state that uses the disk cache also stays.
    if (m_users == 0 && m_loadState && GetLoadStatus(true) != URL_LOADING && !m_loadState->UseDiskCache())
        return DeleteLoadState();
    return false;
}

bool UrlRecord::HasFinishedStore(bool create)
{
    if (create)
        EnsureLoadState();
    if (!m_loadState || !m_loadState->HasFinishedStore())
        return false;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->TouchRecord(this);
    return true;
}

int UrlRecord::GetStoreKind() const
{
    return m_loadState ? m_loadState->GetStoreKind() : 0;
}

bool UrlRecord::UseDiskCache() const
{
    return m_loadState && m_loadState->UseDiskCache();
}

uint64_t UrlRecord::DataPresent(bool follow)
{
    UrlRecord* record = FollowMovedTo(follow);
    return record->m_loadState ? record->m_loadState->DataPresent() : 0;
}

const char* UrlRecord::GetFileName()
{
    UrlRecord* record = FollowMovedTo(true);
    if (!record->m_loadState || !record->m_loadState->HasFinishedStore())
        return nullptr;
    return record->m_loadState->GetFileName();
}

const char* UrlRecord::GetFilePathName(bool follow)
{
    UrlRecord* record = FollowMovedTo(follow);
    if (!record->m_loadState || !record->m_loadState->HasFinishedStore())
        return nullptr;
    CacheStore* store = record->m_loadState->GetCurrentStore();
    return store ? store->GetFilePathName() : nullptr;
}

bool UrlRecord::IsExpired(bool inlineLoad)
{
    return !m_loadState || m_loadState->IsExpired(inlineLoad);
}

bool UrlRecord::SaveAsFile(const char* fileName)
{
    // Unlike LoadToFile, this makes no load state: with nothing loaded there is nothing to save.
    return m_loadState && m_loadState->SaveAsFile(fileName);
}

bool UrlRecord::LoadToFile(const char* fileName)
{
    return EnsureLoadState() && m_loadState->MakeFileStore(fileName);
}

void UrlRecord::KeepStreamOpen()
{
    if (EnsureLoadState())
        m_loadState->KeepStreamOpen();
}

void UrlRecord::WriteDocumentDataFinished()
{
    if (m_loadState)
        m_loadState->WriteDocumentDataFinished();
}

void UrlRecord::WriteFormattedV(char* buffer, size_t size, const char* format, va_list args)
{
    // An empty format returns before a load state is made for nothing.
    if (format && *format && EnsureLoadState())
        m_loadState->WriteFormattedV(buffer, size, format, args);
}

void UrlRecord::WriteFormatted(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormattedV(buffer, size, format, args);
    va_end(args);
}

MessageHandler* UrlRecord::GetLoadHandlerCount() const
{
    return m_loadState ? m_loadState->GetReceivers().FirstHandler() : nullptr;
}

bool UrlRecord::HasMessageHandler(const MessageHandler* handler) const
{
    return m_loadState && m_loadState->HasMessageHandler(handler);
}

// Redirects.

UrlRecord* UrlRecord::FollowMovedTo(bool follow)
{
    UrlRecord* record = this;
    if (!follow)
        return record;
    // A chain longer than a redirect chain may be, or one that loops, stops where it is.
    for (int step = 0; step < kMaxMovedSteps; ++step) {
        // Must ask with false, as true would call back into this method. For A to B to C the walk
        // ends at C; for A to B to A it stops at B. A loop that leaves out the start, such as B
        // and C after A, runs until the step limit.
        const Url* moved = record->GetMovedToUrl(false);
        UrlRecord* next = moved ? moved->GetRep() : nullptr;
        if (!next || IsEmptyRecord(next) || next == record || next == this)
            break;
        record = next;
    }
    return record;
}

const Url* UrlRecord::GetMovedToUrl(bool follow)
{
    if (follow)
        return FollowMovedTo(true)->GetMovedToUrl(false);
    return m_loadState ? m_loadState->GetMovedToUrl(false) : nullptr;
}

UrlRecord* UrlRecord::GetMovedToRecord(bool follow)
{
    if (!m_loadState)
        return nullptr;
    if (follow) {
        UrlRecord* last = FollowMovedTo(true);
        return last == this ? nullptr : last;
    }
    // The single hop does not exclude this record: one that moved to itself is returned here,
    // while the follow branch answers null.
    const Url* moved = GetMovedToUrl(false);
    UrlRecord* next = moved ? moved->GetRep() : nullptr;
    return next && !IsEmptyRecord(next) ? next : nullptr;
}

// Status, type, flags and visits.

int UrlRecord::GetLoadStatus(bool follow)
{
    // The start value 0x3F gives status 1 (URL_NOT_LOADED) and type 31 (unknown).
    return FollowMovedTo(follow)->m_typeStatus >> 5;
}

void UrlRecord::SetLoadStatus(int status)
{
    // Changes this record only, unlike SetContentType, which writes to the end of the chain.
    // Setting 3 on 0x3F gives 0x7F: the type bits stay.
    m_typeStatus = static_cast<uint8_t>((m_typeStatus & 0x1F) | ((status & 7) << 5));
}

int UrlRecord::GetContentType()
{
    return FollowMovedTo(true)->m_typeStatus & 0x1F;
}

void UrlRecord::SetContentType(int type)
{
    UrlRecord* record = FollowMovedTo(true);
    record->m_typeStatus = static_cast<uint8_t>((record->m_typeStatus & 0xE0) | (type & 0x1F));
}

bool UrlRecord::IsImage()
{
    return IsImageContentType(GetContentType());
}

int UrlRecord::GuessContentType()
{
    if (!EnsureLoadState())
        return kContentTypeUnknown;
    char* extension = GetFileExtension(false);
    if (!extension)
        return kContentTypeUnknown;
    // Copied out of the shared name buffer, which another name request could overwrite during the
    // call.
    const std::string address = Name(URL_NAME_FULL);
    const int type = UrlLoadState::ContentTypeFromMime(nullptr, extension, address.c_str());
    delete[] extension;
    return type;
}

void UrlRecord::SetVisited(bool flag)
{
    (void)flag;
    // The visit is stamped whatever the flag says; SetVisitedTime is the call that can clear it
    // with 0.
    m_visited = std::time(nullptr);
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->TouchRecord(this);
}

void UrlRecord::SetVisitedTime(bool flag)
{
    m_visited = flag ? std::time(nullptr) : 0;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->TouchRecord(this);
}

bool UrlRecord::IsVisited()
{
    return UrlRegistry::VisitStillCounts(m_visited);
}
