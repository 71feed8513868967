// url/registry/UrlRegistryDiskCache.cpp
// The registry's disk cache: the cache list in three segments, the trimming passes and emptying.
#include "url/registry/UrlRegistry.h"

#include "core/prefs/Prefs.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/CacheDirTable.h"
#include "url/stores/CacheStore.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTrimDelayMs = 300;
constexpr time_t kDiskTrimInterval = 60;
constexpr time_t kMemoryTrimInterval = 10;

// A pass that ran less than its interval ago posts the trim message for the rest of it.
bool PutOffTrim(CacheTrimTimer& timer, time_t last, time_t interval, time_t now)
{
    if (!last || last + interval <= now)
        return false;
    if (timer.CanPost())
        timer.PostTrim(static_cast<int>((interval - (now - last)) * 1000));
    return true;
}

UrlLoadState* NextState(const UrlLoadState* state)
{
    return static_cast<UrlLoadState*>(state->NextElement());
}

// The records of a table, each held once more so that none goes while the caller works.
std::vector<UrlRecord*> HeldRecords(UrlTable& table)
{
    std::vector<UrlRecord*> records;
    for (ListElement* e = table.First(); e; e = table.Next()) {
        auto* record = static_cast<UrlRecord*>(e);
        record->AddRef();
        records.push_back(record);
    }
    return records;
}

}  // namespace

void UrlRegistry::TouchRecord(UrlRecord* record)
{
    if (record && record->GetLoadState())
        PlaceInCacheList(record->GetLoadState());
}

int UrlRegistry::SegmentOf(const UrlLoadState* state) const
{
    auto it = m_segments.find(state);
    return it == m_segments.end() ? kSegmentNone : it->second;
}

UrlLoadState* UrlRegistry::FirstOfSegment(int segment) const
{
    switch (segment) {
    case kSegmentMemory:
        return m_memorySegment;
    case kSegmentMiddle:
        return m_middleSegment;
    case kSegmentDisk:
        return m_diskSegment;
    default:
        return nullptr;
    }
}

void UrlRegistry::RemoveFromCacheList(UrlLoadState* state)
{
    if (!state || state->OwnerList() != &m_cacheList)
        return;
    const int segment = SegmentOf(state);
    UrlLoadState** marker = segment == kSegmentMemory ? &m_memorySegment
        : segment == kSegmentMiddle                   ? &m_middleSegment
        : segment == kSegmentDisk                     ? &m_diskSegment
                                                      : nullptr;
    if (marker && *marker == state) {
        // The next load state of the same segment, passing over the ones appended at the
        // very end; a load state of another segment ends this one.
        *marker = nullptr;
        for (UrlLoadState* next = NextState(state); next; next = NextState(next)) {
            const int other = SegmentOf(next);
            if (other == segment) {
                *marker = next;
                break;
            }
            if (other != kSegmentTail)
                break;
        }
    }
    state->Unlink();
    m_segments.erase(state);
}

void UrlRegistry::PlaceInCacheList(UrlLoadState* state)
{
    if (!state)
        return;
    RemoveFromCacheList(state);
    CacheStore* store = state->GetCurrentStore();
    if (!store)
        return;
    const int kind = store->GetKind();
    const int type = state->GetRecord()->GetType();
    if (store->IsInMemory()) {
        if (UrlLoadState* before = m_middleSegment ? m_middleSegment : m_diskSegment)
            state->InsertBefore(before);
        else
            state->AppendTo(&m_cacheList);
        if (!m_memorySegment)
            m_memorySegment = state;
        m_segments[state] = kSegmentMemory;
    } else if (kind == kStoreDocumentCacheFile ||
               (kind == kStoreOutsideFile && (type == URL_HTTP || type == URL_FTP))) {
        state->AppendTo(&m_cacheList);
        if (!m_diskSegment)
            m_diskSegment = state;
        m_segments[state] = kSegmentDisk;
    } else if (kind == kStoreOutsideFile) {
        state->AppendTo(&m_cacheList);
        m_segments[state] = kSegmentTail;
    } else {
        if (m_diskSegment)
            state->InsertBefore(m_diskSegment);
        else
            state->AppendTo(&m_cacheList);
        if (!m_middleSegment)
            m_middleSegment = state;
        m_segments[state] = kSegmentMiddle;
    }
}

void UrlRegistry::SetDiskCacheSize(int64_t bytes)
{
    m_diskLimit = bytes;
    TrimDiskCache();
}

void UrlRegistry::ScheduleDiskTrim()
{
    if (m_shuttingDown)
        return;
    // Without a handler to post to, the pass only waits: run at once, it could drop the
    // load state whose store is adding the bytes. CheckCacheSize runs it later.
    if (m_trimTimer->CanPost() && !m_diskTrimPending && !m_memoryTrimPending)
        m_trimTimer->PostTrim(kTrimDelayMs);
    m_diskTrimPending = true;
}

void UrlRegistry::ScheduleMemoryTrim()
{
    if (m_shuttingDown)
        return;
    if (m_trimTimer->CanPost() && !m_diskTrimPending && !m_memoryTrimPending)
        m_trimTimer->PostTrim(kTrimDelayMs);
    m_memoryTrimPending = true;
}

void UrlRegistry::CheckCacheSize()
{
    if (m_memoryTrimPending)
        m_memoryTrimPending = TrimMemoryCache() == 1;
    if (m_diskTrimPending)
        m_diskTrimPending = TrimDiskCache() == 1;
}

void UrlRegistry::DropLoadState(UrlRecord* record)
{
    // DeleteLoadState files the record in the URL table again (a unique one is not).
    record->DeleteLoadState();
}

int UrlRegistry::TrimDiskCache()
{
    if (m_diskTrimRunning)
        return 0;
    const time_t now = m_trimTimer->Now();
    if (PutOffTrim(*m_trimTimer, m_lastDiskTrim, kDiskTrimInterval, now))
        return 1;
    m_lastDiskTrim = now;
    m_diskTrimRunning = true;
    TrimMemoryCache();
    if (m_diskUsage <= m_diskLimit || (!m_middleSegment && !m_diskSegment)) {
        m_diskTrimRunning = false;
        return 0;
    }
    // Oldest first, from the middle segment (or the disk segment) to the end. The states
    // are gathered first: dropping one changes the list.
    std::vector<UrlRecord*> drop;
    for (UrlLoadState* state = m_middleSegment ? m_middleSegment : m_diskSegment; state; state = NextState(state)) {
        CacheStore* store = state->GetCurrentStore();
        UrlRecord* record = state->GetRecord();
        if (!store || store->GetKind() == kStoreOutsideFile || record->GetLoadStatus(false) == URL_LOADING ||
            record->GetUsers() != 0)
            continue;
        if (store->GetKind() != kStoreDocumentCacheFile && store->GetKind() != kStoreOtherCacheFile &&
            store->UseDiskCache())
            continue;
        record->AddRef();
        drop.push_back(record);
    }
    bool stop = false;
    for (UrlRecord* record : drop) {
        if (!stop && record->GetLoadState()) {
            DropLoadState(record);
            stop = m_diskUsage < m_diskLimit;
        }
        ReleaseRecord(record);
    }
    m_diskTrimRunning = false;
    return 0;
}

int UrlRegistry::TrimMemoryCache()
{
    if (m_memoryTrimRunning)
        return 0;
    const time_t now = m_trimTimer->Now();
    if (PutOffTrim(*m_trimTimer, m_lastMemoryTrim, kMemoryTrimInterval, now))
        return 1;
    m_lastMemoryTrim = now;
    if (m_memoryUsage <= m_memoryLimit || !m_memorySegment)
        return 0;
    m_memoryTrimRunning = true;
    // The whole memory segment leaves the list in order; each state goes back where its
    // store now belongs.
    std::vector<UrlLoadState*> work;
    for (UrlLoadState* state = m_memorySegment; state; state = NextState(state))
        if (SegmentOf(state) == kSegmentMemory)
            work.push_back(state);
    for (UrlLoadState* state : work)
        RemoveFromCacheList(state);
    for (size_t i = 0; i < work.size(); ++i) {
        UrlLoadState* state = work[i];
        UrlRecord* record = state->GetRecord();
        CacheStore* store = state->GetCurrentStore();
        if (record->GetLoadStatus(false) == URL_LOADING)
            continue;  // placed again by its load
        if (record->GetUsers() != 0 && (!store || !store->IsFinished() || store->HasReaders())) {
            PlaceInCacheList(state);
            continue;
        }
        // A memory store refuses and stays out of the list until it is placed again.
        if (store && store->SwapOut())
            PlaceInCacheList(state);
        if (m_memoryUsage < m_memoryLimit) {
            for (size_t j = i + 1; j < work.size(); ++j)
                PlaceInCacheList(work[j]);
            break;
        }
    }
    m_memoryTrimRunning = false;
    return 0;
}

void UrlRegistry::ScanCacheDirectory(CacheDirTable& table) const
{
    // Nothing is read in a directory that another program may be using.
    const bool own =
        m_cacheLockFd >= 0 || (!m_privateCacheDirectory.empty() && m_cacheDirectory == m_privateCacheDirectory + "/");
    if (!own || m_cacheDirectory.empty())
        return;
    DIR* dir = ::opendir(m_cacheDirectory.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        if (IsCacheFileName(entry->d_name))
            table.Add(entry->d_name, (m_cacheDirectory + entry->d_name).c_str());
    }
    ::closedir(dir);
}

void UrlRegistry::DeleteCacheFile(const char* name, const char* directory)
{
    if (!name || !*name)
        return;
    std::string path;
    if (directory) {
        path = directory;
        if (path.empty() || path.back() != '/')
            path += '/';
    }
    path += name;
    if (path.size() >= 4096)
        return;
    ::unlink(path.c_str());
}

void UrlRegistry::DeleteListedFiles(const CacheDirTable& table)
{
    for (const auto& [name, entry] : table.Entries())
        DeleteCacheFile(entry.path.c_str(), nullptr);
}

void UrlRegistry::EmptyDiskCache()
{
    for (UrlRecord* record : HeldRecords(m_loadedTable)) {
        if (UrlLoadState* state = record->GetLoadState()) {
            if (record->GetUsers() == 0 && record->GetLoadStatus(false) != URL_LOADING) {
                DropLoadState(record);
            } else {
                // In use: checked before it is used again, and its file is one of this run.
                state->SetMustRevalidate(true);
                if (CacheStore* store = state->GetCurrentStore())
                    store->SetKind(kStoreOtherCacheFile);
            }
        }
        ReleaseRecord(record);
    }
    CacheDirTable table;
    ScanCacheDirectory(table);
    for (ListElement* e = m_cacheList.First(); e; e = e->NextElement()) {
        CacheStore* store = static_cast<UrlLoadState*>(e)->GetCurrentStore();
        if (store && store->GetFileName())
            table.Remove(store->GetFileName());
    }
    // A store in use whose file the list does not hold keeps its file too.
    for (ListElement* e = m_loadedTable.First(); e; e = m_loadedTable.Next()) {
        auto* record = static_cast<UrlRecord*>(e);
        if (UrlLoadState* state = record->GetLoadState())
            for (CacheStore* store : {state->GetCurrentStore(), state->GetPreviousStore()})
                if (store && store->GetFileName())
                    table.Remove(store->GetFileName());
    }
    DeleteListedFiles(table);
}

void UrlRegistry::FreeUnusedResources()
{
    for (UrlRecord* record : HeldRecords(m_loadedTable)) {
        if (record->GetUsers() == 0 && record->GetLoadState())
            record->FreeUnusedResources();
        ReleaseRecord(record);
    }
}

void UrlRegistry::ReleaseRecord(UrlRecord* record)
{
    if (record && record->DropRef() <= 0)
        delete record;
}

Url UrlRegistry::MakeGeneratedUrl()
{
    char name[32];
    std::snprintf(name, sizeof name, "tirel:%lu", m_generatedCounter++);
    return GetUrl(name);
}
