// url/stores/LocalFileStore.h
// The read-only store over a local file, which the loader reads in place.
#pragma once

#include "url/stores/CacheFileStore.h"

// Never written: AddData does nothing. Usage category 0 is the memory copy.
class LocalFileStore : public CacheFileStore {
public:
    // The full path of the file.
    LocalFileStore(UrlRecord* record, const char* path);

    uint64_t GetCacheUsage(int category) const override { return category == 0 ? GetMemorySize() : 0; }
};
