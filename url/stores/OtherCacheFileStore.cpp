// url/stores/OtherCacheFileStore.cpp
// The disk-cache store of any other scheme: a temporary file of the cache directory.
#include "url/stores/OtherCacheFileStore.h"

OtherCacheFileStore::OtherCacheFileStore(UrlRecord* record, const char* name)
    : CacheFileStore(record, name, kStoreOtherCacheFile, false, false, false)
{
    SetTemporary();
}

OtherCacheFileStore::OtherCacheFileStore(std::unique_ptr<CacheStore> old, const char* name)
    : CacheFileStore(std::move(old), name, kStoreOtherCacheFile, false, false, false)
{
    SetTemporary();
}

uint64_t OtherCacheFileStore::GetCacheUsage(int category) const
{
    if (category == 0)
        return GetMemorySize();
    if (category == 1)
        return FileSizeOnDisk();
    return 0;
}
