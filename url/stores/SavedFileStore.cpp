// url/stores/SavedFileStore.cpp
// The store that writes a load straight into a file the user saves to.
#include "url/stores/SavedFileStore.h"

#include "url/stores/MemoryCacheStore.h"

#include <new>

namespace {

// The store to build from: the old one, or an empty one of the record.
std::unique_ptr<CacheStore> Source(UrlRecord* record, std::unique_ptr<CacheStore> old)
{
    if (old)
        return old;
    return std::unique_ptr<CacheStore>(new (std::nothrow) MemoryCacheStore(record));
}

}  // namespace

SavedFileStore::SavedFileStore(UrlRecord* record, const char* path)
    : CacheFileStore(record, path, kStoreOutsideFile, false, true, true)
{
}

SavedFileStore::SavedFileStore(UrlRecord* record, std::unique_ptr<CacheStore> old, const char* path)
    : CacheFileStore(Source(record, std::move(old)), path, kStoreOutsideFile, false, true, true)
{
}
