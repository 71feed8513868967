// url/stores/CacheFileStore.cpp
// The stored data of one load in a file, optionally mirrored in memory until it grows large.
#include "url/stores/CacheFileStore.h"

#include "url/loading/FileErrorMessage.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Sizes of a file, 0 when it does not exist.
uint64_t SizeOfPath(const char* path)
{
    struct stat info;
    if (!path || ::stat(path, &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

// The one block file stores read through (everything runs on the GUI thread).
char* SharedReadBlock()
{
    static std::unique_ptr<char[]> block(new char[CacheFileStore::kReadBlock]);
    return block.get();
}

bool SameFile(const char* a, const char* b)
{
    struct stat first;
    struct stat second;
    return a && b && ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
        first.st_ino == second.st_ino;
}

}  // namespace

CacheFileStore::CacheFileStore(UrlRecord* record, const char* name, int kind, bool readOnly, bool writeThrough,
                               bool keepOpen)
    : CacheStore(record),
      m_kind(kind)
{
    m_flags = static_cast<uint8_t>((readOnly ? kReadOnly : 0) | (writeThrough ? kWriteThrough : 0) |
                                   (keepOpen ? kKeepOpen : 0));
    if (!name || !*name)
        return;
    // Inside the cache directory only names the registry makes are opened.
    if (CountsAsDiskCache() && !UrlRegistry::IsCacheFileName(name))
        return;
    m_name = name;
    m_flags |= kComplete;
    if (CountsAsDiskCache()) {
        SetFinalSize(FileSizeOnDisk());
        AddToDiskUse(GetFinalSize());
    }
}

CacheFileStore::CacheFileStore(std::unique_ptr<CacheStore> old, const char* name, int kind, bool readOnly,
                               bool writeThrough, bool keepOpen)
    : CacheFileStore(old ? old->GetRecord() : nullptr, nullptr, kind, readOnly, writeThrough, keepOpen)
{
    const bool oldFinished = old && old->IsFinished();
    std::string oldPath;
    if (old && old->GetFilePathName() && !old->IsInMemory())
        oldPath = old->GetFilePathName();
    if (old) {
        old->CloseStream();
        TakeOver(*old);
    }
    // The readers held the old store's stream, not this one's.
    for (ListElement* e = First(); e; e = e->NextElement())
        static_cast<UrlDataReader*>(e)->SetReleaseStream(false);
    if (name && *name && (!CountsAsDiskCache() || UrlRegistry::IsCacheFileName(name)))
        m_name = name;
    bool done = false;
    if (m_name.empty()) {
        if (!IsWriteThrough() || !HasMemoryData())
            done = true;
        else if (!MakeCacheFile())
            done = true;
    }
    if (!done) {
        if (HasMemoryData()) {
            m_flags |= kMemoryMode;
            if (WriteMemoryToFile() && !HasReaders()) {
                // Nobody reads from memory: the file alone holds the data from now on.
                m_flags &= ~kMemoryMode;
                ClearData(false);
                m_flags |= kWriteThrough;
            }
        } else if (!oldPath.empty()) {
            if (!CopyFromFile(oldPath.c_str()))
                SetFinished();
        } else if (m_kind == kStoreOutsideFile && !IsReadOnly()) {
            // Nothing to carry over: the file starts empty and takes the data to come.
            if (std::FILE* stream = OpenFile("wb"))
                std::fclose(stream);
            else
                SetFinished();
        }
    }
    old.reset();
    if (oldFinished)
        SetFinished();
}

CacheFileStore::~CacheFileStore()
{
    if (IsTemporary() && !IsKept() && !m_name.empty())
        DropBlocks();  // the file goes with the store
    CloseStreamNow();
    if (IsTemporary() && !IsKept() && !m_name.empty()) {
        TakeOffDiskUse();
        DeleteFile();
    }
}

const char* CacheFileStore::GetFullPath() const
{
    if (m_name.empty())
        return nullptr;
    if (m_kind == kStoreOutsideFile)
        return m_name.c_str();
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry || !*registry->GetCacheDirectory())
        return nullptr;
    m_fullPath = registry->GetCachePath(m_name.c_str());
    return m_fullPath.c_str();
}

const char* CacheFileStore::GetFilePathName() const
{
    // Whoever opens the file by its path finds every byte added so far; the store's data is
    // the same before and after.
    if (m_tailSize)
        const_cast<CacheFileStore*>(this)->CatchUpFile();
    return GetFullPath();
}

std::FILE* CacheFileStore::OpenStream(const char* mode)
{
    const char* path = GetFullPath();
    if (!path) {
        errno = ENOENT;
        return nullptr;
    }
    // A cache file is made only by the registry: the store never creates one itself, so a
    // file that vanished is reported rather than made again. Files outside the cache are
    // the user's and are created as usual.
    int flags = O_CLOEXEC;
    if (mode[0] == 'r')
        flags |= O_RDONLY;
    else if (mode[0] == 'w')
        flags |= O_WRONLY | O_TRUNC;
    else
        flags |= O_RDWR | O_APPEND;
    if (m_kind == kStoreOutsideFile && mode[0] != 'r')
        flags |= O_CREAT;
    const int fd = ::open(path, flags, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

std::FILE* CacheFileStore::OpenFile(const char* mode)
{
    std::FILE* stream = OpenStream(mode);
    if (!stream)
        FailLoad(FileErrorMessage(GetRecord(), "fopen"));
    return stream;
}

void CacheFileStore::CloseStreamNow()
{
    // Callers that report a failed write have caught the file up before.
    if (m_tailSize)
        WriteTail();
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    m_streamWritable = false;
}

bool CacheFileStore::CopyFromFile(const char* path)
{
    std::FILE* source = std::fopen(path, "rb");
    if (!source) {
        FailLoad(FileErrorMessage(GetRecord(), "fopen"));
        return false;
    }
    CloseStreamNow();
    std::FILE* target = OpenFile("wb");
    if (!target) {
        std::fclose(source);
        return false;
    }
    std::unique_ptr<char[]> block(new (std::nothrow) char[kCopyBlock]);
    bool ok = block != nullptr;
    const char* failed = ok ? nullptr : "fread";
    while (ok) {
        const size_t n = std::fread(block.get(), 1, kCopyBlock, source);
        if (n == 0) {
            if (std::ferror(source)) {
                ok = false;
                failed = "fread";
            }
            break;
        }
        if (std::fwrite(block.get(), 1, n, target) != n) {
            ok = false;
            failed = "fwrite";
        }
    }
    if (ok && std::fflush(target) != 0) {
        ok = false;
        failed = "fwrite";
    }
    const int error = errno;
    std::fclose(source);
    std::fclose(target);
    if (!ok) {
        errno = error;
        FailLoad(FileErrorMessage(GetRecord(), failed));
        return false;
    }
    SetFinalSize(FileSizeOnDisk());
    if ((m_flags & kKeepOpen) && !IsFinished()) {
        // Later data is appended (and read back) through the kept stream.
        m_stream = OpenStream("ab+");
        if (m_stream) {
            m_streamWritable = true;
            ++m_openCount;
        }
    }
    return true;
}

uint64_t CacheFileStore::FileSizeOnDisk() const
{
    if (m_stream) {
        struct stat info;
        if (::fstat(::fileno(m_stream), &info) == 0 && info.st_size >= 0)
            return static_cast<uint64_t>(info.st_size);
    }
    return SizeOfPath(GetFullPath());
}

uint64_t CacheFileStore::GetFileSize()
{
    CatchUpFile();
    if (m_stream) {
        std::fflush(m_stream);
        return FileSizeOnDisk();
    }
    const uint64_t size = SizeOfPath(GetFullPath());
    SetFinalSize(size);
    return size;
}

void CacheFileStore::AddToDiskUse(uint64_t size)
{
    if (!CountsAsDiskCache())
        return;
    if (UrlRegistry* registry = UrlRegistry::Current()) {
        registry->AddDiskUsage(static_cast<int64_t>(size) - static_cast<int64_t>(m_countedDisk));
        m_countedDisk = size;
    }
}

void CacheFileStore::TakeOffDiskUse()
{
    if (!m_countedDisk)
        return;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->AddDiskUsage(-static_cast<int64_t>(m_countedDisk));
    m_countedDisk = 0;
}

void CacheFileStore::DeleteFile()
{
    // Only the cache's own files are ever removed; a local or saved file is the user's.
    if (!CountsAsDiskCache())
        return;
    if (const char* path = GetFullPath())
        ::unlink(path);
}

bool CacheFileStore::MakeCacheFile()
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry) {
        errno = ENOENT;
        FailLoad(FileErrorMessage(GetRecord(), "fopen"));
        return false;
    }
    char* extension = GetRecord() ? GetRecord()->GetFileExtension(false) : nullptr;
    char* name = registry->CreateCacheFile(extension);
    const int error = errno;
    delete[] extension;
    if (!name) {
        errno = error;
        FailLoad(FileErrorMessage(GetRecord(), "fopen"));
        return false;
    }
    m_name = name;
    delete[] name;
    return true;
}

bool CacheFileStore::WriteMemoryToFile()
{
    const char* operation = "fopen";
    std::FILE* stream = OpenStream("wb");
    bool ok = stream != nullptr;
    if (ok) {
        operation = "fwrite";
        ok = WriteMemoryData(stream);
        const int error = errno;
        if (std::fclose(stream) != 0 && ok)
            ok = false;
        else
            errno = error;
    }
    if (ok) {
        AddToDiskUse(GetMemorySize());
        return true;
    }
    FailLoad(FileErrorMessage(GetRecord(), operation));
    // The data stays in memory, which alone holds it now.
    if (CountsAsDiskCache()) {
        DeleteFile();
        m_name.clear();
        m_flags &= ~kMemoryMode;
    } else {
        m_flags |= kMemoryMode;
    }
    m_flags &= ~kWriteThrough;
    SetFinished();
    return false;
}

void CacheFileStore::SetFinished()
{
    if (!CatchUpFile())
        return;  // the failed write has finished the store
    // Readers of a finished store read the file.
    DropBlocks();
    m_tail.reset();
    m_previous.reset();
    m_older.reset();
    if (m_stream) {
        const bool othersRead = m_openCount > 1;
        CloseStreamNow();
        if (othersRead)
            m_stream = OpenStream("rb");
        ReleaseStream();
    }
    CacheStore::SetFinished();
    if (!m_name.empty())
        AddToDiskUse(FileSizeOnDisk());
    m_flags |= kComplete;
}

void CacheFileStore::Reopen()
{
    CacheStore::Reopen();
    if (IsFinished() && !m_name.empty())
        TakeOffDiskUse();
    m_flags &= ~kComplete;
}

void CacheFileStore::AddData(const char* bytes, size_t length)
{
    if (IsFinished() || IsReadOnly() || !bytes || !length)
        return;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->TouchRecord(GetRecord());
    // Bytes that go to memory are counted there; only file-only bytes grow the final size.
    bool inMemory = false;
    if (!(IsWriteThrough() && !(m_flags & kMemoryMode))) {
        const uint64_t before = GetMemorySize();
        CacheStore::AddData(bytes, length);
        inMemory = GetMemorySize() > before;
    }
    if (m_name.empty() && GetMemorySize() <= kMemoryOnlyLimit && !IsWriteThrough())
        return;
    bool written = false;
    if (m_name.empty()) {
        if (!MakeCacheFile()) {
            SetFinished();
            return;
        }
        if (HasMemoryData()) {
            m_flags |= kMemoryMode;
            if (!WriteMemoryToFile())
                return;
            written = inMemory;
        }
        if (!(m_flags & kMemoryMode) && !HasReaders() && !IsWriteThrough()) {
            ClearData(false);
            m_flags |= kWriteThrough;
        }
    }
    if ((m_flags & kMemoryMode) && GetMemorySize() > kMemoryCopyLimit) {
        ClearData(true);
        m_flags &= ~kMemoryMode;
        m_flags |= kWriteThrough | kKeepOpen;
    }
    if (written)
        return;
    if (m_stream && !m_streamWritable)
        CloseStreamNow();
    if (!m_stream) {
        m_stream = OpenFile("ab+");
        if (!m_stream) {
            SetFinished();
            return;
        }
        m_streamWritable = true;
        ++m_openCount;
    }
    bool ok;
    if (m_flags & kKeepOpen) {
        ok = AppendToTail(bytes, length);
    } else {
        std::fseek(m_stream, 0, SEEK_END);
        ok = std::fwrite(bytes, 1, length, m_stream) == length && std::fflush(m_stream) == 0;
    }
    if (!ok) {
        WriteFailed();
        return;
    }
    if (!inMemory)
        SetFinalSize(GetFinalSize() + length);
    if (!(m_flags & kKeepOpen))
        ReleaseStream();
}

bool CacheFileStore::AppendToTail(const char* bytes, size_t length)
{
    while (length) {
        if (!m_tail) {
            m_tail.reset(new (std::nothrow) char[kWriteBlock]);
            if (!m_tail) {
                // No room for a tail: the bytes go to the file at once.
                m_previousSize = m_olderSize = 0;
                std::fseek(m_stream, 0, SEEK_END);
                return std::fwrite(bytes, 1, length, m_stream) == length && std::fflush(m_stream) == 0;
            }
        }
        if (!m_tailSize)
            m_tailStart = FileSizeOnDisk();
        const size_t room = kWriteBlock - m_tailSize;
        const size_t piece = length < room ? length : room;
        std::memcpy(m_tail.get() + m_tailSize, bytes, piece);
        m_tailSize += piece;
        bytes += piece;
        length -= piece;
        if (m_tailSize == kWriteBlock && !WriteTail())
            return false;
    }
    return true;
}

bool CacheFileStore::WriteTail()
{
    if (!m_tailSize)
        return true;
    std::FILE* stream = m_stream && m_streamWritable ? m_stream : nullptr;
    std::FILE* own = nullptr;
    if (!stream)
        stream = own = OpenStream("ab+");
    bool ok = stream && std::fwrite(m_tail.get(), 1, m_tailSize, stream) == m_tailSize && std::fflush(stream) == 0;
    const int error = errno;
    if (own && std::fclose(own) != 0)
        ok = false;
    errno = error;
    if (ok) {
        // The two blocks written last stay readable from memory: a reader one or two data
        // messages behind (the socket's next read can come before the receivers' message)
        // needs no file read. The oldest buffer becomes the next tail.
        std::swap(m_older, m_previous);
        m_olderStart = m_previousStart;
        m_olderSize = m_previousSize;
        std::swap(m_tail, m_previous);
        m_previousStart = m_tailStart;
        m_previousSize = m_tailSize;
    } else {
        m_previousSize = m_olderSize = 0;
    }
    m_tailStart += m_tailSize;
    m_tailSize = 0;
    return ok;
}

void CacheFileStore::DropBlocks()
{
    m_tailSize = 0;
    m_previousSize = 0;
    m_olderSize = 0;
}

bool CacheFileStore::CatchUpFile()
{
    if (WriteTail())
        return true;
    WriteFailed();
    return false;
}

void CacheFileStore::WriteFailed()
{
    DropBlocks();
    FailLoad(FileErrorMessage(GetRecord(), "fwrite"));
    CloseStreamNow();
    m_openCount = 0;
    // A cache file that could not be written whole (a full disk) goes at once: nothing may
    // ever serve it as the document.
    if (CountsAsDiskCache()) {
        TakeOffDiskUse();
        DeleteFile();
        m_name.clear();
        m_flags &= ~(kMemoryMode | kWriteThrough);
    }
    SetFinished();
}

size_t CacheFileStore::ReadInto(UrlDataReader* reader, bool& more)
{
    more = false;
    if (!reader)
        return 0;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->TouchRecord(GetRecord());
    if (IsInMemory())
        return CacheStore::ReadInto(reader, more);
    if (!reader->HasRoom()) {
        more = true;
        return reader->GetFill();
    }
    if (!m_stream) {
        const bool readOnly = IsReadOnly() || IsFinished();
        m_stream = OpenFile(readOnly ? "rb" : "ab+");
        if (!m_stream)
            return reader->GetFill();
        m_streamWritable = !readOnly;
    }
    if (!reader->GetReleaseStream()) {
        ++m_openCount;
        reader->SetReleaseStream(true);
    }
    if (m_streamWritable)
        std::fflush(m_stream);
    // The bytes before the tail come from the file, the rest from the tail.
    const int descriptor = ::fileno(m_stream);
    char* block = SharedReadBlock();
    uint64_t position = reader->GetSourcePosition();
    bool atEnd = false;
    for (;;) {
        const char* bytes = block;
        size_t n = 0;
        if (m_tailSize && position >= m_tailStart) {
            const uint64_t inTail = position - m_tailStart;
            if (inTail >= m_tailSize) {
                atEnd = true;
                break;
            }
            bytes = m_tail.get() + inTail;
            n = static_cast<size_t>(m_tailSize - inTail);
        } else if (m_previousSize && position >= m_previousStart && position < m_previousStart + m_previousSize) {
            bytes = m_previous.get() + (position - m_previousStart);
            n = static_cast<size_t>(m_previousStart + m_previousSize - position);
        } else if (m_olderSize && position >= m_olderStart && position < m_olderStart + m_olderSize) {
            bytes = m_older.get() + (position - m_olderStart);
            n = static_cast<size_t>(m_olderStart + m_olderSize - position);
        } else {
            // From the file, up to where the next block in memory starts.
            uint64_t end = UINT64_MAX;
            if (m_olderSize && position < m_olderStart)
                end = m_olderStart;
            else if (m_previousSize && position < m_previousStart)
                end = m_previousStart;
            else if (m_tailSize)
                end = m_tailStart;
            size_t want = kReadBlock;
            if (end - position < want)
                want = static_cast<size_t>(end - position);
            const ssize_t got = ::pread(descriptor, block, want, static_cast<off_t>(position));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                FailLoad(FileErrorMessage(GetRecord(), "fread"));
                return reader->GetFill();
            }
            if (got == 0) {
                atEnd = true;
                break;
            }
            n = static_cast<size_t>(got);
        }
        const size_t taken = reader->ConvertData(bytes, n);
        reader->AdvanceSource(taken);
        position += taken;
        if (taken < n) {
            more = true;
            break;
        }
    }
    if (atEnd && !IsFinished() && MoreWillCome(reader))
        more = true;
    return reader->GetFill();
}

bool CacheFileStore::SaveToFile(const char* path)
{
    if ((m_flags & kMemoryMode) || m_name.empty())
        return CacheStore::SaveToFile(path);
    if (!path || !*path)
        return false;
    if (!CatchUpFile())
        return false;
    const char* own = GetFullPath();
    if (own && SameFile(own, path))
        return true;  // the data is there already; copying would empty the file first
    const std::string source = own ? own : "";
    std::FILE* in = source.empty() ? nullptr : std::fopen(source.c_str(), "rb");
    if (!in) {
        if (source.empty())
            errno = ENOENT;
        FailLoad(FileErrorMessage(GetRecord(), "fopen"));
        return false;
    }
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        FailLoad(FileErrorMessage(GetRecord(), "fopen"));
        std::fclose(in);
        return false;
    }
    std::unique_ptr<char[]> block(new (std::nothrow) char[kCopyBlock]);
    const char* failed = block ? nullptr : "fread";
    while (!failed) {
        const size_t n = std::fread(block.get(), 1, kCopyBlock, in);
        if (n == 0) {
            if (std::ferror(in))
                failed = "fread";
            break;
        }
        if (std::fwrite(block.get(), 1, n, out) != n)
            failed = "fwrite";
    }
    if (!failed && std::fflush(out) != 0)
        failed = "fwrite";
    const int error = errno;
    std::fclose(in);
    if (std::fclose(out) != 0 && !failed)
        failed = "fwrite";
    else
        errno = error;
    if (failed) {
        FailLoad(FileErrorMessage(GetRecord(), failed));
        return false;
    }
    return true;
}

void CacheFileStore::CloseStream()
{
    if (!CatchUpFile())
        return;  // the failed write closed the stream
    CloseStreamNow();
    m_openCount = 0;
}

bool CacheFileStore::SwapOut()
{
    if (!IsFinished())
        return false;
    if (m_name.empty()) {
        if (!HasMemoryData() || (IsReadOnly() && (m_flags & kMemoryMode)))
            return false;
        // A failed swap-out keeps the data in memory and the store as it was.
        UrlRegistry* registry = UrlRegistry::Current();
        char* extension = GetRecord() ? GetRecord()->GetFileExtension(false) : nullptr;
        char* name = registry ? registry->CreateCacheFile(extension) : nullptr;
        delete[] extension;
        if (!name)
            return false;
        m_name = name;
        delete[] name;
        // The registry has just made the file, empty: it is appended to rather than truncated,
        // since a truncation makes the file system push the data to disk when it closes.
        std::FILE* stream = OpenStream("ab");
        bool ok = stream && WriteMemoryData(stream);
        if (stream && std::fclose(stream) != 0)
            ok = false;
        if (!ok) {
            DeleteFile();
            m_name.clear();
            return false;
        }
        AddToDiskUse(GetMemorySize());
    }
    ClearData(false);
    m_flags &= ~kMemoryMode;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->TouchRecord(GetRecord());
    return true;
}

void CacheFileStore::Release()
{
    if (IsTemporary() && !IsKept() && !m_name.empty())
        DropBlocks();  // the file goes below
    CloseStreamNow();
    m_openCount = 0;
    if (IsTemporary() && !IsKept() && !m_name.empty()) {
        TakeOffDiskUse();
        DeleteFile();
        m_name.clear();
    } else if (!m_name.empty()) {
        // A named file stays; only the memory copy goes. A store without a file is not given
        // one here: nothing would refer to it once the name is dropped.
        SwapOut();
        m_name.clear();
    }
    ClearData(false);
}

void CacheFileStore::DeleteData()
{
    DropBlocks();
    CloseStreamNow();
    m_openCount = 0;
    if (!m_name.empty()) {
        if (CountsAsDiskCache()) {
            TakeOffDiskUse();
            DeleteFile();
            m_name.clear();
        } else if (!IsReadOnly()) {
            // A file the user saves to starts again empty; a local file is never touched.
            if (std::FILE* stream = OpenStream("wb"))
                std::fclose(stream);
        }
    }
    FreeData();
    m_flags &= ~kComplete;
    SetFinalSize(0);
}

uint64_t CacheFileStore::GetSize() const
{
    const bool fileMode = !(m_flags & kMemoryMode);
    if (fileMode && !m_name.empty() && !GetFinalSize())
        return FileSizeOnDisk() + m_tailSize;
    if (GetFinalSize() && fileMode)
        return GetFinalSize();
    return GetMemorySize();
}

bool CacheFileStore::HasData() const
{
    if (!(m_flags & kMemoryMode) && !m_name.empty()) {
        const char* path = GetFullPath();
        return path && ::access(path, F_OK) == 0;
    }
    return HasMemoryData();
}

void CacheFileStore::ReleaseStream()
{
    if (!m_stream) {
        m_openCount = 0;
        return;
    }
    if (m_openCount > 0)
        --m_openCount;
    if (m_openCount == 0)
        CloseStreamNow();
}
