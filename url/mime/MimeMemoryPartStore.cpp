// url/mime/MimeMemoryPartStore.cpp
// Part data of decoded MIME messages held in memory, for tools and tests.
#include "url/mime/MimeMemoryPartStore.h"

#include "url/registry/Url.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <algorithm>

// Keeps part bytes in a map from record to entry, beside a list of the same records in the order
// they first took data. Begin, write and finish go through Take, which makes the entry on first
// use and gives null for an address that cannot hold data, so those calls then do nothing. Lookups
// never create entries. A record is in the map exactly when it is in the list, so both must change
// together.
MimeMemoryPartStore::Entry* MimeMemoryPartStore::Take(const Url& url)
{
    UrlRecord* record = url.GetRep();
    if (!record || UrlRecord::IsEmptyRecord(record) || !record->GetLoadState())
        return nullptr;
    auto [at, added] = m_entries.try_emplace(record);
    if (added)
        m_order.push_back(record);
    return &at->second;
}

void MimeMemoryPartStore::BeginData(const Url& url)
{
    if (Entry* entry = Take(url))
        *entry = Entry {};
}

void MimeMemoryPartStore::WriteData(const Url& url, const char* data, size_t length)
{
    if (Entry* entry = Take(url))
        entry->data.append(data, length);
}

void MimeMemoryPartStore::FinishData(const Url& url)
{
    if (Entry* entry = Take(url)) {
        entry->finished = true;
        url.GetRep()->WriteDocumentDataFinished();
    }
}

bool MimeMemoryPartStore::ReadData(const Url& url, size_t blockSize,
                                   const std::function<void(const char*, size_t)>& block)
{
    const std::string* data = Find(url);
    if (!data || blockSize == 0)
        return false;
    // Ten bytes with a block size of 4 arrive as 4, 4 and 2; an entry without bytes gives true and
    // no call.
    for (size_t at = 0; at < data->size(); at += blockSize)
        block(data->data() + at, std::min(blockSize, data->size() - at));
    return true;
}

void MimeMemoryPartStore::DropData(const Url& url)
{
    auto found = m_entries.find(url.GetRep());
    if (found == m_entries.end())
        return;
    m_entries.erase(found);
    // Without this a later write would list the record twice.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), url.GetRep()), m_order.end());
}

const std::string* MimeMemoryPartStore::Find(const Url& url) const
{
    auto found = m_entries.find(url.GetRep());
    return found == m_entries.end() ? nullptr : &found->second.data;
}

bool MimeMemoryPartStore::IsFinished(const Url& url) const
{
    auto found = m_entries.find(url.GetRep());
    return found != m_entries.end() && found->second.finished;
}
