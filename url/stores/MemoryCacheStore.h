// url/stores/MemoryCacheStore.h
// The store of a load that keeps its data in memory only.
#pragma once

#include "url/stores/CacheStore.h"

// The base store with its own class: made when a load must not reach the disk.
class MemoryCacheStore : public CacheStore {
public:
    explicit MemoryCacheStore(UrlRecord* record);
};
