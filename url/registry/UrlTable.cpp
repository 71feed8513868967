// url/registry/UrlTable.cpp
// A table of URL records that holds one reference on every record it files.
#include "url/registry/UrlTable.h"

#include "url/registry/UrlRecord.h"

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/text/UrlStrings.h"

#include <functional>

UrlTable::~UrlTable()
{
    while (ListElement* e = First()) {
        auto* record = static_cast<UrlRecord*>(e);
        Remove(record);
        if (record->DropRef() <= 0)
            delete record;
    }
}

UrlRecord* UrlTable::FindRecord(const char* key) const
{
    if (!key)
        return nullptr;
    // A unique record (made for one POST) is filed only so that the table holds it; an
    // address looked up by name must never answer it, or a later load of the address
    // would show, or send again, that POST's result.
    const LinkedList& bucket = Bucket(UrlHash(key, BucketCount()));
    for (ListElement* e = bucket.First(); e; e = e->NextElement()) {
        auto* record = static_cast<UrlRecord*>(e);
        const char* own = record->GetKey();
        if (own && !record->IsUnique() && Compare()(own, key) == 0)
            return record;
    }
    return nullptr;
}

bool UrlTable::Files(const UrlRecord* record) const
{
    const LinkedList* list = record ? record->OwnerList() : nullptr;
    if (!list)
        return false;
    const LinkedList* first = &Bucket(0);
    std::less<const LinkedList*> before;
    return !before(list, first) && before(list, first + BucketCount());
}
