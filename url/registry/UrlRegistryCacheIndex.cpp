// url/registry/UrlRegistryCacheIndex.cpp
// The cache index "dcache4.url" and the visited-link file "vlink4.dat": choosing, writing, reading.
#include "url/registry/UrlRegistry.h"

#include "core/files/DamagedFile.h"
#include "core/files/DataFile.h"
#include "core/prefs/Prefs.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlScheme.h"
#include "url/recordfiles/RecordField.h"
#include "url/recordfiles/RecordFile.h"
#include "url/registry/CacheIndexTags.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlAnchor.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/CacheDirTable.h"
#include "url/stores/CacheStore.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Carries the disk cache and the visited addresses from one run to the next through two record
// files. When writing, the loaded records are sifted to those with a complete disk copy that fit
// the limit, the rest lose their load state, and the next cache file name is stored with the
// entries. When reading, the cache directory is scanned first, each kept entry claims its file,
// and the files left unclaimed are deleted. Both readers file their records through one merging
// step, so an address met twice ends up as one record. Redirect targets and the order of the cache
// list are settled only after the whole index is read.
constexpr char kIndexName[] = "dcache4.url";
constexpr char kVisitedName[] = "vlink4.dat";
constexpr size_t kMaxPath = 4096;

bool CanRemember(const UrlRecord* record)
{
    // Both writers ask this, so a record with either private flag, or a unique one, reaches
    // neither file.
    return !record->GetFlag(URL_FLAG_PRIVATE_A) && !record->GetFlag(URL_FLAG_PRIVATE_B) && !record->IsUnique();
}

// Oldest visit first; records visited at the same second keep their order.
void SortByVisit(std::vector<UrlRecord*>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const UrlRecord* a, const UrlRecord* b) {
        // Times are compared as unsigned 32-bit values, so one past the signed 32-bit range sorts
        // as later, not as negative.
        return static_cast<uint32_t>(a->VisitedTime()) < static_cast<uint32_t>(b->VisitedTime());
    });
}

// Whether the record's stored copy may go into the index: a complete http copy in a file
// of the disk cache, whose load ended well and is not short of its declared length.
bool IsIndexCandidate(UrlRecord* record)
{
    UrlLoadState* state = record->GetLoadState();
    if (record->GetType() != URL_HTTP || !CanRemember(record) || !state)
        return false;
    CacheStore* store = state->GetCurrentStore();
    if (!store || record->GetLoadStatus(false) != URL_LOADED || !store->IsFinished())
        return false;
    // SwapOut comes before the kind test because it can move the data into a file; the kind and
    // file name count only after that.
    if (!store->SwapOut() || store->GetKind() != kStoreDocumentCacheFile || !store->GetFileName())
        return false;
    // An expected length of zero skips this test. With 1000 expected, a store of 900 bytes is
    // refused and one of 1000 passes.
    if (state->GetExpectedLength() && store->GetSize() < state->GetExpectedLength())
        return false;
    return store->UseDiskCache();
}

}  // namespace

bool UrlRegistry::KeepsCacheEntries() const
{
    // Without preferences the disk limit alone decides.
    if (!m_prefs)
        return m_diskLimit > 0;
    return !m_prefs->GetEmptyOnExit() && m_prefs->GetSizeH() != 0 &&
        (m_prefs->GetCacheDocsField() || m_prefs->GetCacheFigsField() || m_prefs->GetCacheOther());
}

// Fills out with the records to index, newest visit first, and strips the load state from the
// others. Each record in out still carries the reference taken here, which the caller must
// release.
void UrlRegistry::SelectCacheEntries(std::vector<UrlRecord*>& out)
{
    // The records are gathered and held before any is judged, because dropping a load state moves
    // its record to another table and would upset a walk still under way.
    std::vector<UrlRecord*> candidates;
    for (ListElement* e = m_loadedTable.First(); e; e = m_loadedTable.Next()) {
        auto* record = static_cast<UrlRecord*>(e);
        record->AddRef();
        candidates.push_back(record);
    }
    std::vector<UrlRecord*> chosen;
    for (UrlRecord* record : candidates) {
        if (IsIndexCandidate(record)) {
            chosen.push_back(record);
        } else {
            // The drop must come before the release, which may delete the record.
            DropLoadState(record);
            ReleaseRecord(record);
        }
    }
    SortByVisit(chosen);
    std::vector<bool> accepted(chosen.size(), false);
    if (m_diskLimit > 0) {
        // The total may pass the limit by less than a twentieth. With a limit of 1000 the ceiling
        // is 1050: at a total of 900, a copy of 140 is taken and ends the loop at 1040, while one
        // of 150 is passed over and an older, smaller one may still fit.
        const int64_t ceiling = m_diskLimit + m_diskLimit / 20;
        int64_t total = 0;
        for (size_t i = chosen.size(); i-- > 0;) {
            const int64_t size = static_cast<int64_t>(chosen[i]->DataPresent(false));
            if (total + size < ceiling) {
                total += size;
                accepted[i] = true;
                out.push_back(chosen[i]);
                if (total >= m_diskLimit)
                    break;
            }
        }
    }
    // Covers copies that did not fit, those older than the point where the loop stopped, and the
    // whole list when the limit is not positive.
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (!accepted[i]) {
            DropLoadState(chosen[i]);
            ReleaseRecord(chosen[i]);
        }
    }
}

// Selecting the entries already changes the tables and drops load states, so those effects remain
// even if a later write fails.
bool UrlRegistry::WriteCacheIndex()
{
    // Only a configured directory whose lock is held has an index.
    if (m_cacheLockFd < 0 || m_cacheDirectory.size() + sizeof kIndexName + 2 > kMaxPath)
        return false;
    std::FILE* stream = OpenDataFile(m_cacheDirectory.c_str(), kIndexName, "wb");
    std::vector<UrlRecord*> entries;
    bool ok = stream != nullptr;
    if (stream && KeepsCacheEntries()) {
        SelectCacheEntries(entries);
        RecordFile file;
        ok = file.WriteHeader(stream, kCacheFileApplicationVersion, 1, 2);
        // The loop runs on after a failed write, since each entry's reference must still be
        // released.
        for (UrlRecord* record : entries) {
            RecordField field(kTagCacheEntry);
            field.SetFormat(&file.GetFormat());
            if (ok)
                ok = record->WriteRecord(field) && file.WriteRecord(field);
            ReleaseRecord(record);
        }
        RecordField next(kTagNextFileName);
        next.SetFormat(&file.GetFormat());
        // Only the five characters from position 3 of the next file name are stored;
        // ReadCacheIndex puts them back at the same place.
        const std::string counter(m_nextFileName + 3, 5);
        ok = ok && next.AddText(counter.c_str()) && file.WriteRecord(next);
        // Close stands first so that it runs even when an earlier step failed.
        ok = file.Close() && ok;
    } else {
        // Nothing is kept: the index is left empty and every stored copy goes.
        if (stream)
            ok = std::fclose(stream) == 0;
        // Dropping takes the record out of this table, so the walk starts again from the head each
        // time; the extra reference keeps the record alive during the move.
        for (ListElement* e = m_loadedTable.First(); e;) {
            auto* record = static_cast<UrlRecord*>(e);
            record->AddRef();
            DropLoadState(record);
            ReleaseRecord(record);
            e = m_loadedTable.First();
        }
    }
    if (!ok)
        qWarning("Writing the cache index %s%s failed; the old file is kept", m_cacheDirectory.c_str(), kIndexName);
    return ok;
}

// Takes over the record: it is either filed in a table or merged into the one already there and
// deleted, so the caller must not use it afterwards. Null is ignored.
void UrlRegistry::FileReadRecord(UrlRecord* record, bool loaded)
{
    if (!record)
        return;
    UrlRecord* same = m_loadedTable.FindRecord(record->GetKey());
    if (!same)
        same = m_urlTable.FindRecord(record->GetKey());
    if (!same) {
        if (loaded && record->GetLoadState())
            m_loadedTable.Insert(record);
        else
            m_urlTable.Insert(record);
        return;
    }
    // The address was read before: the first record stays and gains the later visits.
    if (record->VisitedTime() > same->VisitedTime())
        same->SetVisitedAt(record->VisitedTime());
    if (record->m_anchors) {
        for (auto& [name, anchor] : *record->m_anchors) {
            if (!same->m_anchors)
                same->m_anchors = std::make_unique<UrlRecord::AnchorMap>();
            // An anchor moves only if its name is new to the first record; the null left behind
            // marks it as moved.
            if (same->m_anchors->emplace(name, anchor).second)
                anchor = nullptr;
        }
        // Moved entries are erased before the record is deleted, so it no longer refers to anchors
        // the first record now holds. Names both records had remain here, and the first record
        // keeps its own.
        for (auto it = record->m_anchors->begin(); it != record->m_anchors->end();)
            it = it->second ? std::next(it) : record->m_anchors->erase(it);
    }
    delete record;
}

// Turns the redirect targets read as text into addresses, each resolved against its own record.
// Targets already resolved have no name left and are skipped.
void UrlRegistry::ResolveReadMovedTo()
{
    for (ListElement* e = m_loadedTable.First(); e; e = m_loadedTable.Next()) {
        auto* record = static_cast<UrlRecord*>(e);
        HttpInformation* info = record->GetLoadState() ? record->GetLoadState()->FindHttpInfo() : nullptr;
        if (!info || !info->movedToName)
            continue;
        // Copied first, because the reset destroys the string.
        const std::string name = *info->movedToName;
        info->movedToName.reset();
        const Url base(record, nullptr);
        info->movedTo = GetResolvedUrl(&base, name.c_str(), false);
    }
}

void UrlRegistry::ReadCacheIndex()
{
    if (m_cacheLockFd < 0 || m_cacheDirectory.size() + sizeof kIndexName + 2 > kMaxPath)
        return;
    CacheDirTable table;
    // The scan must precede the reading, as entries are matched against its result. If the index
    // is absent or its header cannot be read, nothing is claimed and the listed files are all
    // deleted below.
    ScanCacheDirectory(table);
    const bool discard = !KeepsCacheEntries();
    if (std::FILE* stream = OpenDataFile(m_cacheDirectory.c_str(), kIndexName, "rb")) {
        RecordFile file;
        if (file.ReadHeader(stream)) {
            while (std::unique_ptr<RecordField> field = file.ReadRecord()) {
                field->SetFormat(&file.GetFormat());
                if (field->GetTag() == kTagNextFileName) {
                    std::unique_ptr<char[]> text(field->GetText());
                    if (text && std::strlen(text.get()) == 5) {
                        char name[13];
                        // The name is assembled in a copy, so text that does not give a valid
                        // cache file name leaves the current one untouched. The five characters
                        // fill positions 3 to 7, and the advance starts at the last of them.
                        std::memcpy(name, m_nextFileName, sizeof name);
                        std::memcpy(name + 3, text.get(), 5);
                        if (IsCacheFileName(name)) {
                            std::memcpy(m_nextFileName, name, sizeof name);
                            AdvanceFileName(7);
                        }
                    }
                    continue;
                }
                if (field->GetTag() != kTagCacheEntry)
                    continue;
                field->ParseChildren(&file.GetFormat());
                UrlRecord* record = UrlRecord::ReadRecord(*field, &table);
                if (!record)
                    continue;
                UrlLoadState* state = record->GetLoadState();
                CacheStore* store = state ? state->GetCurrentStore() : nullptr;
                // Looked up before filing, or the record would find itself. A repeated entry loses
                // its load state and only adds its visits to the first.
                const bool duplicate = m_loadedTable.FindRecord(record->GetKey()) != nullptr;
                if (store && !discard && !duplicate) {
                    table.Remove(store->GetFileName());  // claimed: the file stays
                    FileReadRecord(record, true);
                } else {
                    // No data to serve (none named, its file gone, or not kept): the
                    // record keeps its visits only.
                    if (state)
                        record->DeleteLoadState();
                    FileReadRecord(record, false);
                }
            }
        }
        if (file.IsDamaged())
            DamagedFile::Report(DataFilePath(m_cacheDirectory.c_str(), kIndexName));
        file.Close();
    }
    // Every cache file that no kept entry claims goes: files of earlier runs that were not
    // indexed, of dropped entries, and stray ones.
    DeleteListedFiles(table);
    ResolveReadMovedTo();
    // The restored copies lie in the disk segment, oldest visit first.
    std::vector<UrlRecord*> restored;
    // The walk runs to the end of the list, where states of the tail segment may lie among those
    // of the disk segment, hence the test. Placing a state relinks it, so the records are
    // collected first.
    for (UrlLoadState* state = m_diskSegment; state; state = static_cast<UrlLoadState*>(state->NextElement()))
        if (SegmentOf(state) == kSegmentDisk)
            restored.push_back(state->GetRecord());
    // The index was written newest first. Placing each state again appends it to the list, so
    // going from oldest to newest leaves the oldest in front, where TrimDiskCache starts dropping.
    SortByVisit(restored);
    for (UrlRecord* record : restored)
        PlaceInCacheList(record->GetLoadState());
}

// Only the URL table is walked, so a record whose copy WriteCacheIndex drops is included only if
// that ran earlier.
bool UrlRegistry::WriteVisitedLinks()
{
    const char* directory = m_prefs ? m_prefs->GetUserDirectory() : nullptr;
    // The size of the name counts its terminator, and the one added is for the slash: a directory
    // of 4083 characters passes, one of 4084 is refused.
    if (!directory || !*directory || std::strlen(directory) + sizeof kVisitedName + 1 >= kMaxPath)
        return false;
    std::FILE* stream = OpenDataFile(directory, kVisitedName, "wb");
    if (!stream)
        return false;
    RecordFile file;
    bool ok = file.WriteHeader(stream, kCacheFileApplicationVersion, 1, 2);
    for (ListElement* e = m_urlTable.First(); e && ok; e = m_urlTable.Next()) {
        auto* record = static_cast<UrlRecord*>(e);
        time_t visited = record->VisitedTime();
        const bool counts = VisitStillCounts(visited);
        // Stored before the skip test, so a record left out of the file gets the value too.
        record->SetVisitedAt(visited);
        if (!counts || !CanRemember(record))
            continue;
        RecordField field(kTagVisitedEntry);
        field.SetFormat(&file.GetFormat());
        ok = record->WriteRecord(field) && file.WriteRecord(field);
    }
    ok = file.Close() && ok;
    if (!ok)
        qWarning("Writing the visited links %s/%s failed; the old file is kept", directory, kVisitedName);
    return ok;
}

void UrlRegistry::ReadVisitedLinks()
{
    const char* directory = m_prefs ? m_prefs->GetUserDirectory() : nullptr;
    if (!directory || !*directory || std::strlen(directory) + sizeof kVisitedName + 1 >= kMaxPath)
        return;
    std::FILE* stream = OpenDataFile(directory, kVisitedName, "rb");
    if (!stream)
        return;
    RecordFile file;
    if (file.ReadHeader(stream)) {
        while (std::unique_ptr<RecordField> field = file.ReadRecord()) {
            if (field->GetTag() != kTagVisitedEntry)
                continue;
            field->SetFormat(&file.GetFormat());
            field->ParseChildren(&file.GetFormat());
            // No directory table is passed, and the record goes to the URL table unless its
            // address is already filed in either table; then only its visit time and anchors are
            // merged.
            FileReadRecord(UrlRecord::ReadRecord(*field, nullptr), false);
        }
    }
    // Records read before the damage was met stay filed.
    if (file.IsDamaged())
        DamagedFile::Report(DataFilePath(directory, kVisitedName));
    file.Close();
}
