// url/CacheStore.h
// The stored data of one load, as the URL record and its load state see it.
#pragma once

#include <cstdint>

// Base of the memory and file stores of loaded data. The stores themselves add the
// writing, reading and file handling.
class CacheStore {
public:
    virtual ~CacheStore() = default;

    // The kind of store (memory, document cache file, saved file and so on); 0 for none.
    virtual int GetKind() const = 0;
    // Whether the data may stay in the disk cache once nobody uses it.
    virtual bool UseDiskCache() const = 0;
    // Bytes stored.
    virtual uint32_t GetSize() const = 0;
    virtual bool HasData() const { return GetSize() != 0; }
    // Whether the store holds the whole of its load.
    virtual bool IsFinished() const = 0;
    virtual void SetFinished() = 0;
    // The file name (for cache files relative to the cache directory), or null.
    virtual const char* GetFileName() const { return nullptr; }
    // The full path of the file, or null.
    virtual const char* GetFilePathName() const { return nullptr; }
    // Keeps the store's stream open after each write.
    virtual void KeepStreamOpen() {}
};
