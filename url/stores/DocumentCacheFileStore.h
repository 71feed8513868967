// url/stores/DocumentCacheFileStore.h
// The disk-cache store of an http document: a temporary file of the cache directory.
#pragma once

#include "url/stores/CacheFileStore.h"

// Temporary: the file goes with the store unless the cache index keeps it. Usage category
// 0 is the memory copy, category 2 the file.
class DocumentCacheFileStore : public CacheFileStore {
public:
    // A new store (no name), or one over an existing cache file.
    explicit DocumentCacheFileStore(UrlRecord* record, const char* name = nullptr);
    // Takes over the data and readers of an old store.
    DocumentCacheFileStore(std::unique_ptr<CacheStore> old, const char* name);

    uint64_t GetCacheUsage(int category) const override;
};
