// url/registry/UrlRecordFiles.cpp
// A URL record in the cache index and the visited-link file: its own fields and its fragments.
#include "url/registry/UrlRecord.h"

#include "url/loading/UrlLoadState.h"
#include "url/recordfiles/RecordField.h"
#include "url/registry/CacheIndexTags.h"
#include "url/registry/UrlAnchor.h"

#include <memory>
#include <new>

namespace {

bool IsCacheEntryTag(uint32_t tag)
{
    return tag == kTagCacheEntry || tag == kTagCacheEntryAlt;
}

}  // namespace

bool UrlRecord::WriteVisitedAnchors(RecordField& field)
{
    if (!m_anchors)
        return true;
    bool ok = true;
    for (UrlAnchor* anchor : Anchors())
        if (anchor->IsVisited())
            ok = anchor->WriteRecord(field) && ok;
    return ok;
}

bool UrlRecord::WriteRecord(RecordField& field)
{
    // The files never hold a password: the address is written without it.
    bool ok = field.AddTextField(nullptr, kTagName, Name(URL_NAME_NO_PASSWORD)) &&
        field.AddU32Field(nullptr, kTagVisited, static_cast<uint32_t>(m_visited), false);
    if (ok && GetFlag(URL_FLAG_KEPT))
        ok = field.AddEmptyField(nullptr, kTagRecordFlag);
    ok = ok && WriteVisitedAnchors(field);
    if (ok && IsCacheEntryTag(field.GetTag()) && m_loadState)
        ok = m_loadState->WriteCacheRecord(field);
    return ok;
}

UrlRecord* UrlRecord::ReadRecord(RecordField& field, CacheDirTable* table)
{
    std::unique_ptr<char[]> name(field.GetChildText(kTagName));
    if (!name || !name[0])
        return nullptr;
    auto* record = new (std::nothrow) UrlRecord(name.get());
    if (!record)
        return nullptr;
    record->m_visited = static_cast<time_t>(field.GetChildU32(kTagVisited));
    record->SetFlag(URL_FLAG_KEPT, field.HasChild(kTagRecordFlag));
    for (RecordField* child = field.FindChild(kTagAnchor); child; child = field.NextChild(child, kTagAnchor)) {
        child->ParseChildren(field.GetFormat());
        auto* anchor = new (std::nothrow) UrlAnchor(*child);
        if (!anchor)
            continue;
        // A fragment whose visit has expired is not kept, nor a second one of a name.
        if (!anchor->IsVisited()) {
            delete anchor;
            continue;
        }
        if (!record->m_anchors)
            record->m_anchors.reset(new (std::nothrow) UrlRecord::AnchorMap());
        if (!record->m_anchors || !record->m_anchors->emplace(anchor->Name(), anchor).second)
            delete anchor;
    }
    if (IsCacheEntryTag(field.GetTag()))
        new (std::nothrow) UrlLoadState(record, field, table);  // owned by the record
    return record;
}
