// url/stores/MemoryCacheStore.cpp
// The store of a load that keeps its data in memory only.
#include "url/stores/MemoryCacheStore.h"

MemoryCacheStore::MemoryCacheStore(UrlRecord* record) : CacheStore(record)
{
}
