// url/stores/SavedFileStore.h
// The store that writes a load straight into a file the user saves to.
#pragma once

#include "url/stores/CacheFileStore.h"

// Write-through with the stream kept open: arriving data goes straight into the file.
// Usage category 0 is the memory copy.
class SavedFileStore : public CacheFileStore {
public:
    // A store over a file that holds the whole data already (full path).
    SavedFileStore(UrlRecord* record, const char* path);
    // Takes over the data and readers of an old store (null: a new one for the record) and
    // writes its data into the file at the path.
    SavedFileStore(UrlRecord* record, std::unique_ptr<CacheStore> old, const char* path);

    uint64_t GetCacheUsage(int category) const override { return category == 0 ? GetMemorySize() : 0; }
};
