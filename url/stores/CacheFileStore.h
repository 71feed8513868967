// url/stores/CacheFileStore.h
// The stored data of one load in a file, optionally mirrored in memory until it grows large.
#pragma once

#include "url/stores/CacheStore.h"

#include <cstdio>
#include <memory>
#include <string>

// A disk-cache file (kinds 2 and 3, named inside the registry's cache directory), a local
// file or a file the user saves to (kind 4, a full path). Arriving data stays in memory up to
// kMemoryOnlyLimit bytes; then a cache file is made and the data is kept in both places
// (memory mode, reads served from memory) until it passes kMemoryCopyLimit, after which the
// file alone holds it. A store that keeps its stream open appends to the file in blocks of
// kWriteBlock bytes: the newest bytes wait in a tail buffer, from which (and from the two
// blocks written before it) readers that keep up are served, and the file catches up before
// anyone else looks at it (its path, its size, copies of it) and when the store is finished or
// its stream closed.
class CacheFileStore : public CacheStore {
public:
    static constexpr uint64_t kMemoryOnlyLimit = 65535;
    static constexpr uint64_t kMemoryCopyLimit = 262144;
    static constexpr size_t kCopyBlock = 60000;
    static constexpr size_t kReadBlock = 65536;
    static constexpr size_t kWriteBlock = 262144;

    // A store for the record. With a name the file holds the whole data (complete): a cache
    // file's size is counted as the registry's disk use. A name of kind 2 or 3 that the
    // registry did not make is not taken.
    CacheFileStore(UrlRecord* record, const char* name, int kind, bool readOnly, bool writeThrough, bool keepOpen);
    // Takes over the old store's record, data and readers, writes the data to the named (or
    // a new cache) file, and deletes the old store.
    CacheFileStore(std::unique_ptr<CacheStore> old, const char* name, int kind, bool readOnly, bool writeThrough,
                   bool keepOpen);
    ~CacheFileStore() override;

    bool IsFinished() const override { return m_flags & kComplete; }
    void SetFinished() override;
    void Reopen() override;
    void KeepStreamOpen() override { m_flags |= kKeepOpen; }
    void AddData(const char* bytes, size_t length) override;
    size_t ReadInto(UrlDataReader* reader, bool& more) override;
    bool SaveToFile(const char* path) override;
    void CloseStream() override;
    bool SwapOut() override;
    void Release() override;
    void DeleteData() override;
    void KeepFile() override { m_flags |= kKeep; }
    int GetKind() const override { return m_kind; }
    void SetKind(int kind) override { m_kind = kind; }
    const char* GetFileName() const override { return m_name.empty() ? nullptr : m_name.c_str(); }
    // The full path, once the file holds every byte added so far.
    const char* GetFilePathName() const override;
    uint64_t GetSize() const override;
    bool IsInMemory() const override { return (m_flags & kMemoryMode) || m_name.empty(); }
    bool HasData() const override;
    void ReleaseStream() override;

    // The name for kind 4, else the cache directory and the name; null without a name.
    const char* GetFullPath() const;
    // Opens the full path; on failure the load fails with the id of "fopen".
    std::FILE* OpenFile(const char* mode);
    // Copies the file at the path into the store's file in blocks of kCopyBlock bytes.
    bool CopyFromFile(const char* path);
    // The size of the file (the open stream's, else the file's on disk, which then also
    // becomes the final size).
    uint64_t GetFileSize();

    bool IsReadOnly() const { return m_flags & kReadOnly; }
    bool IsWriteThrough() const { return m_flags & kWriteThrough; }
    bool IsKept() const { return m_flags & kKeep; }
    bool IsTemporary() const { return m_flags & kTemporary; }
    int GetOpenCount() const { return m_openCount; }
    // Bytes added but not yet written to the file.
    size_t GetUnwrittenSize() const { return m_tailSize; }

protected:
    enum Flag : uint8_t {
        kReadOnly = 0x01,
        kMemoryMode = 0x02,
        kWriteThrough = 0x04,
        kKeepOpen = 0x08,
        kKeep = 0x10,
        kTemporary = 0x40,
        kComplete = 0x80,
    };
    void SetTemporary() { m_flags |= kTemporary; }
    bool CountsAsDiskCache() const { return m_kind == kStoreDocumentCacheFile || m_kind == kStoreOtherCacheFile; }
    uint64_t FileSizeOnDisk() const;

private:
    // Makes a new cache file named after the record's extension (or "tmp"); false when none
    // could be made (the load then fails with the id of the failure).
    bool MakeCacheFile();
    // Writes the memory data into the (new) file; a failure keeps the data in memory, drops
    // the file and finishes the store.
    bool WriteMemoryToFile();
    // Opens the stream for appending and reading; the file must exist unless it is kind 4.
    std::FILE* OpenStream(const char* mode);
    void CloseStreamNow();
    // Appends the bytes to the tail (the open stream's file takes it when it is full); false
    // when a write failed.
    bool AppendToTail(const char* bytes, size_t length);
    // Writes the tail to the open stream; false (the tail dropped) when the write fails.
    bool WriteTail();
    // Writes the tail and handles a failed write as AddData does; false when it failed.
    bool CatchUpFile();
    // A write of the data failed: the load fails, a cache file goes, the store is finished.
    void WriteFailed();
    // Forgets the blocks held in memory (the tail unwritten).
    void DropBlocks();
    void DeleteFile();
    void AddToDiskUse(uint64_t size);
    void TakeOffDiskUse();

    std::string m_name;
    mutable std::string m_fullPath;
    std::FILE* m_stream = nullptr;
    bool m_streamWritable = false;
    uint8_t m_flags = 0;
    int m_openCount = 0;
    int m_kind;
    uint64_t m_countedDisk = 0;      // what the registry's disk use holds for this file
    std::unique_ptr<char[]> m_tail;  // kWriteBlock bytes once used
    size_t m_tailSize = 0;
    uint64_t m_tailStart = 0;            // where the tail's first byte goes in the file
    std::unique_ptr<char[]> m_previous;  // the block written last, still read from memory
    size_t m_previousSize = 0;
    uint64_t m_previousStart = 0;
    std::unique_ptr<char[]> m_older;  // the block written before it, still read from memory
    size_t m_olderSize = 0;
    uint64_t m_olderStart = 0;
};
