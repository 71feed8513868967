// url/stores/LocalFileStore.cpp
// The read-only store over a local file, which the loader reads in place.
#include "url/stores/LocalFileStore.h"

LocalFileStore::LocalFileStore(UrlRecord* record, const char* path)
    : CacheFileStore(record, path, kStoreOutsideFile, true, false, false)
{
}
