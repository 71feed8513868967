// url/stores/DocumentCacheFileStore.cpp
// The disk-cache store of an http document: a temporary file of the cache directory.
#include "url/stores/DocumentCacheFileStore.h"

DocumentCacheFileStore::DocumentCacheFileStore(UrlRecord* record, const char* name)
    : CacheFileStore(record, name, kStoreDocumentCacheFile, false, false, false)
{
    SetTemporary();
}

DocumentCacheFileStore::DocumentCacheFileStore(std::unique_ptr<CacheStore> old, const char* name)
    : CacheFileStore(std::move(old), name, kStoreDocumentCacheFile, false, false, false)
{
    SetTemporary();
}

uint64_t DocumentCacheFileStore::GetCacheUsage(int category) const
{
    if (category == 0)
        return GetMemorySize();
    if (category == 2)
        return FileSizeOnDisk();
    return 0;
}
