// layout/images/UrlImageCache.cpp
// The process's table from image addresses to their shared decoded images, least recently used first.
#include "layout/images/UrlImageCache.h"

#include "core/memory/MemoryManager.h"
#include "core/prefs/CoreSettings.h"
#include "layout/images/ImageRep.h"
#include "layout/images/UrlImage.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

namespace {

// Owns the image entries and finds them by URL record or by decoded image. m_entries holds them in
// order of use; m_byRecord and m_byImage only point into it and must change along with it.
// GetImage, DecodeUrl and ResetImage follow an address to where it moved, while AddUser and
// ChangeUsers take its record as given.
UrlImageCache* g_current = nullptr;

}  // namespace

UrlImageCache::UrlImageCache()
{
    if (!g_current)
        g_current = this;
}

UrlImageCache::~UrlImageCache()
{
    if (g_current == this)
        g_current = nullptr;
    m_byRecord.clear();
    m_byImage.clear();
    while (ListElement* first = m_entries.First()) {
        first->Unlink();
        delete first;
    }
}

UrlImageCache* UrlImageCache::Current()
{
    return g_current;
}

UrlImage* UrlImageCache::Find(const UrlRecord* record) const
{
    if (!record)
        return nullptr;
    const auto found = m_byRecord.find(record);
    return found == m_byRecord.end() ? nullptr : found->second;
}

// Callers first check that the record has no entry: a second one would take over the index and
// leave the old one reachable only through the list.
UrlImage* UrlImageCache::MakeEntry(const Url& url)
{
    auto* entry = new UrlImage(url);
    entry->AppendTo(&m_entries);
    m_byRecord[url.GetRep()] = entry;
    return entry;
}

void UrlImageCache::DeleteEntry(UrlImage* entry)
{
    // The indexes are cleared first, since their keys are read from the entry.
    m_byRecord.erase(entry->GetUrl().GetRep());
    if (!entry->GetImage().IsEmpty()) {
        const auto found = m_byImage.find(entry->GetImage().Rep());
        if (found != m_byImage.end() && found->second == entry)
            m_byImage.erase(found);
    }
    entry->Unlink();
    delete entry;
}

UrlRecord* UrlImageCache::DecodingRecord(UrlRecord* record)
{
    return record ? record->GetRep(true) : nullptr;
}

bool UrlImageCache::DecodeEntry(UrlImage* entry)
{
    // Decoding may swap the empty image for a new one. Comparing the reps before and after keeps
    // m_byImage right, which MoveToEnd relies on.
    const ImageRep* before = entry->GetImage().IsEmpty() ? nullptr : entry->GetImage().Rep();
    const bool again = entry->Decode();
    const ImageRep* after = entry->GetImage().IsEmpty() ? nullptr : entry->GetImage().Rep();
    if (before != after) {
        if (before)
            m_byImage.erase(before);
        if (after)
            m_byImage[after] = entry;
    }
    return again;
}

Image UrlImageCache::GetImage(const Url& url)
{
    UrlRecord* record = DecodingRecord(url.GetRep());
    if (url.IsEmpty() || !record || UrlRecord::IsEmptyRecord(record))
        return Image();
    UrlImage* entry = Find(record);
    if (!entry) {
        // A new entry needs a finished load, but an existing one is decoded further while its data
        // arrives.
        if (record->GetLoadStatus(false) != URL_LOADED)
            return Image();
        entry = MakeEntry(Url(record));
    }
    DecodeEntry(entry);
    return entry->GetImage();
}

void UrlImageCache::AddUser(const Url& url)
{
    if (url.IsEmpty() || !url.GetRep())
        return;
    UrlImage* entry = Find(url.GetRep());
    if (!entry)
        entry = MakeEntry(Url(url.GetRep()));
    entry->ChangeUsers(1);
}

bool UrlImageCache::ChangeUsers(const Url& url, int count)
{
    UrlImage* entry = Find(url.GetRep());
    if (!entry)
        return false;
    entry->ChangeUsers(count);
    return true;
}

bool UrlImageCache::DecodeUrl(UrlRecord* record)
{
    UrlRecord* target = DecodingRecord(record);
    UrlImage* entry = Find(target);
    // A target entry is made only if the original address has one, so that addresses nobody asked
    // for are not decoded.
    if (!entry && target != record && Find(record) && target && target->GetLoadStatus(false) != URL_NOT_LOADED) {
        // A moved image decodes under the address it moved to.
        entry = MakeEntry(Url(target));
    }
    return entry ? DecodeEntry(entry) : false;
}

void UrlImageCache::ResetImage(UrlRecord* record, bool dropReader)
{
    UrlRecord* target = DecodingRecord(record);
    for (UrlRecord* each : {record, target}) {
        UrlImage* entry = Find(each);
        if (!entry)
            continue;
        const ImageRep* before = entry->GetImage().IsEmpty() ? nullptr : entry->GetImage().Rep();
        entry->Reset(dropReader);
        // The old rep may be gone by now; its pointer serves only as a key.
        if (before && entry->GetImage().IsEmpty())
            m_byImage.erase(before);
        if (target == record)
            break;
    }
}

void UrlImageCache::MoveToEnd(const Image& image)
{
    if (image.IsEmpty())
        return;
    const auto found = m_byImage.find(image.Rep());
    if (found == m_byImage.end())
        return;
    UrlImage* entry = found->second;
    entry->Unlink();
    entry->AppendTo(&m_entries);
}

void UrlImageCache::Purge()
{
    // A nested purge could delete the element that the outer walk visits next.
    if (m_purging)
        return;
    m_purging = true;
    const CoreSettings& settings = CoreSettings::Current();
    const bool limited = settings.automaticRamCache() || settings.cacheFigs();
    for (ListElement* element = m_entries.First(); element;) {
        auto* entry = static_cast<UrlImage*>(element);
        // Taken now because DeleteEntry may free the current element.
        element = element->NextElement();
        if (limited) {
            // Usage is read again for each entry, so the walk stops once deletions bring it down
            // to the limit. Without a memory manager, a limited purge drops nothing.
            const MemoryManager* memory = MemoryManager::Instance();
            if (!memory || memory->imageUsage() <= memory->imageLimit())
                break;
        }
        const Image& image = entry->GetImage();
        if (entry->GetUsers() > 0 || image.Rep()->GetShownCount() > 0)
            continue;
        // One reference is the entry's own handle, so nobody else holds the image.
        if (!image.IsEmpty() && image.Rep()->GetReferences() == 1)
            DeleteEntry(entry);
        else
            image.Rep()->ReleaseData();
    }
    m_purging = false;
}
