// url/registry/UrlTable.cpp
// A table of URL records that holds one reference on every record it files.
#include "url/registry/UrlTable.h"

#include "url/registry/UrlRecord.h"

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
    return static_cast<UrlRecord*>(Find(key));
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
