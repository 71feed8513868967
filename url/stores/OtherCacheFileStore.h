// url/stores/OtherCacheFileStore.h
// The disk-cache store of any other scheme: a temporary file of the cache directory.
#pragma once

#include "url/stores/CacheFileStore.h"

// Temporary: the file goes with the store unless the cache index keeps it. Usage category
// 0 is the memory copy, category 1 the file.
class OtherCacheFileStore : public CacheFileStore {
public:
    // A new store (no name), or one over an existing cache file.
    explicit OtherCacheFileStore(UrlRecord* record, const char* name = nullptr);
    // Takes over the data and readers of an old store.
    OtherCacheFileStore(std::unique_ptr<CacheStore> old, const char* name);

    uint64_t GetCacheUsage(int category) const override;
};
