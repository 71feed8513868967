// url/stores/CacheStore.h
// The stored data of one load in memory: a small buffer, then pool chunks, read through readers.
#pragma once

#include "core/containers/LinkedList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class MemoryPool;
class UrlDataReader;
class UrlRecord;

// Store kinds.
enum CacheStoreKind : int {
    kStoreMemory = 1,
    kStoreDocumentCacheFile = 2,  // a disk-cache file of an http document
    kStoreOtherCacheFile = 3,     // a disk-cache file of any other scheme, for this run
    kStoreOutsideFile = 4,        // a local file, or a file the user saves to
};

// The list holds the readers attached to the store (not owned). Up to kBufferSize bytes
// live in one buffer; above that every byte moves into a pool and grows there in chunks
// without copying earlier data. Sizes and positions are 64-bit. The registry's memory use
// counts a store's bytes from the moment it is finished.
class CacheStore : public LinkedList {
public:
    static constexpr size_t kBufferSize = 16384;

    explicit CacheStore(UrlRecord* record);
    // Frees the data and detaches every reader (its store becomes null).
    ~CacheStore() override;
    CacheStore(const CacheStore&) = delete;
    CacheStore& operator=(const CacheStore&) = delete;

    UrlRecord* GetRecord() const { return m_record; }

    virtual bool IsFinished() const { return m_finished; }
    // Once: the pool closes its last chunk, the final size becomes the size and the data is
    // counted as the registry's memory use.
    virtual void SetFinished();
    virtual void Reopen();
    virtual void KeepStreamOpen() {}
    // Appends the bytes; nothing once finished. No memory fails the load with 32906.
    virtual void AddData(const char* bytes, size_t length);
    // Hands unread data to the reader (UrlDataReader::ConvertData) and answers the reader's
    // fill; more is set when further data is stored or will come.
    virtual size_t ReadInto(UrlDataReader* reader, bool& more);
    // Category 0: the bytes in the pool.
    virtual uint64_t GetCacheUsage(int category) const;
    // Writes the data to the path (created or emptied); a failure fails the load with the
    // FileErrorMessage id of the call that failed. False without data.
    virtual bool SaveToFile(const char* path);
    virtual void CloseStream() {}
    // Moves the memory data into a new cache file; a memory store cannot.
    virtual bool SwapOut() { return false; }
    // Drops the data unless readers are attached.
    virtual void Release() { ClearData(false); }
    virtual void DeleteData() { FreeData(); }
    virtual void KeepFile() {}
    virtual int GetKind() const { return kStoreMemory; }
    virtual void SetKind(int kind) { (void)kind; }
    // The file name (for cache files relative to the cache directory), or null.
    virtual const char* GetFileName() const { return nullptr; }
    // The full path of the file, or null.
    virtual const char* GetFilePathName() const { return nullptr; }
    // The size, or the final size once the data is gone.
    virtual uint64_t GetSize() const { return m_size ? m_size : m_finalSize; }
    virtual bool IsInMemory() const { return true; }
    virtual bool HasData() const { return HasMemoryData(); }
    virtual void ReleaseStream() {}
    // Whether the data may stay in the disk cache once nobody uses it: by the record's
    // content type, "Cache Docs", "Cache Figs" or "Cache Other" of "Disk Cache".
    virtual bool UseDiskCache() const;

    // Frees the memory data (final size = size, size 0, not finished).
    void FreeData();
    // Unless forced, nothing while readers are attached; else FreeData keeping the finished
    // flag.
    void ClearData(bool force);
    // The reader's store becomes this one and the reader joins the list.
    void AttachReader(UrlDataReader* reader);
    bool HasReaders() const { return !Empty(); }

    bool HasMemoryData() const { return m_buffer || m_pool; }
    uint64_t GetMemorySize() const { return m_size; }
    uint64_t GetFinalSize() const { return m_finalSize; }
    // The memory data as runs of bytes in order (the buffer, or the pool's chunks).
    struct Run {
        const char* data;
        size_t length;
    };
    std::vector<Run> MemoryRuns() const;

protected:
    // Fails the record's load with the message id (nothing without a load state).
    void FailLoad(int messageId) const;
    // Posts MSG_URL_DATA_LOADED (record, inline flag of the load) to the reader's handler.
    void NotifyReader(const UrlDataReader* reader) const;
    // The record is loading and the reader will be told about further data.
    bool MoreWillCome(const UrlDataReader* reader) const;
    // Moves the data words and the readers of another store into this one (that store is
    // left empty and is not finished).
    void TakeOver(CacheStore& other);
    // Writes the memory data to an open stream; false on a short write.
    bool WriteMemoryData(std::FILE* stream) const;

    void SetFinalSize(uint64_t size) { m_finalSize = size; }
    void SetFinishedFlag(bool on) { m_finished = on; }

private:
    struct Chunk {
        char* data;
        size_t length;
    };
    bool AppendToPool(const char* bytes, size_t length);

    UrlRecord* m_record;
    std::unique_ptr<char[]> m_buffer;
    std::unique_ptr<MemoryPool> m_pool;
    std::vector<Chunk> m_chunks;  // the pool's data in order; each run is contiguous
    uint64_t m_size = 0;
    uint64_t m_finalSize = 0;
    uint64_t m_countedMemory = 0;  // what SetFinished added to the registry's memory use
    bool m_finished = false;
};
