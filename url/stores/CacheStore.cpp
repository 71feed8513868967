// url/stores/CacheStore.cpp
// The stored data of one load in memory: a small buffer, then pool chunks, read through readers.
#include "url/stores/CacheStore.h"

#include "core/viewers/ContentType.h"
#include "core/memory/MemoryChunk.h"
#include "core/memory/MemoryPool.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/loading/FileErrorMessage.h"
#include "url/loading/LoadErrors.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <cerrno>
#include <cstring>
#include <new>

// Keeps the bytes of one load in a 16384-byte buffer until they outgrow it, then in a pool whose
// contiguous runs are listed in m_chunks. AddData appends, and ReadInto feeds each attached reader
// from the position that reader holds, so several readers can progress independently. SetFinished
// stops further appends and adds the size to the registry's memory use; Reopen, FreeData and the
// destructor take that amount back. Failures go to the record's load state through FailLoad.
CacheStore::CacheStore(UrlRecord* record) : m_record(record)
{
}

CacheStore::~CacheStore()
{
    // With the record null, FailLoad, NotifyReader and MoreWillCome have nothing to act on during
    // the teardown.
    m_record = nullptr;
    if (m_countedMemory) {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->AddMemoryUsage(-static_cast<int64_t>(m_countedMemory));
    }
    // Detach has to take the reader off this list, since the loop fetches the first element again
    // until none is left.
    while (ListElement* e = First())
        static_cast<UrlDataReader*>(e)->Detach();
}

void CacheStore::SetFinished()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_pool)
        m_pool->Close();
    // Without memory data the final size stays as it was, so a size kept by FreeData survives.
    if (HasMemoryData()) {
        m_finalSize = m_size;
        if (UrlRegistry* registry = UrlRegistry::Current()) {
            // Only the difference to what is already counted is added: 5000 bytes with nothing
            // counted add 5000.
            registry->AddMemoryUsage(static_cast<int64_t>(m_size - m_countedMemory));
            m_countedMemory = m_size;
        }
    }
}

void CacheStore::Reopen()
{
    m_finished = false;
    if (m_countedMemory) {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->AddMemoryUsage(-static_cast<int64_t>(m_countedMemory));
        // Back at zero, so that the next SetFinished counts the whole size again, including bytes
        // added in between.
        m_countedMemory = 0;
    }
}

void CacheStore::AddData(const char* bytes, size_t length)
{
    if (m_finished || !bytes || !length)
        return;
    // The buffer is used while the total fits, 16384 included. With 16000 bytes stored, 384 more
    // stay here, but 1000 more make 17000 and start the pool. Once a pool exists, even small
    // pieces go there.
    if (!m_pool && m_size + length <= kBufferSize) {
        if (!m_buffer) {
            m_buffer.reset(new (std::nothrow) char[kBufferSize]);
            if (!m_buffer) {
                FailLoad(kErrorOutOfMemory);
                return;
            }
        }
        std::memcpy(m_buffer.get() + m_size, bytes, length);
        m_size += length;
        return;
    }
    if (!m_pool) {
        m_pool.reset(new (std::nothrow) MemoryPool(MemoryPool::NotAccounted));
        if (!m_pool) {
            FailLoad(kErrorOutOfMemory);
            return;
        }
        // The buffer's bytes become the pool's first data.
        if (m_buffer) {
            // The buffer is held aside until its bytes are in the pool, so that a failed
            // allocation can put it back. On success it must stay null, because ReadInto looks at
            // m_buffer before the pool.
            std::unique_ptr<char[]> old = std::move(m_buffer);
            const uint64_t kept = m_size;
            m_size = 0;
            if (!AppendToPool(old.get(), kept)) {
                // Undoes the move: pool and runs go together, as the runs point into the pool's
                // memory, and the store is again a plain buffer with its old size.
                m_pool.reset();
                m_chunks.clear();
                m_buffer = std::move(old);
                m_size = kept;
                FailLoad(kErrorOutOfMemory);
                return;
            }
            // AppendToPool does not touch m_size; its callers set it.
            m_size = kept;
        }
    }
    const uint64_t before = m_size;
    if (!AppendToPool(bytes, length)) {
        FailLoad(kErrorOutOfMemory);
        return;
    }
    m_size = before + length;
}

bool CacheStore::AppendToPool(const char* bytes, size_t length)
{
    while (length) {
        // Each piece fills the free room of the pool's newest chunk; a new chunk starts
        // with a piece of at most the buffer size.
        size_t room = m_pool->NewestAvailable();
        if (room == 0)
            room = kBufferSize;
        const size_t piece = length < room ? length : room;
        auto* target = static_cast<char*>(m_pool->AllocateUnaligned(piece));
        if (!target)
            return false;
        std::memcpy(target, bytes, piece);
        // A piece that directly follows the last run in memory lengthens that run instead of
        // adding one. Readers rely on this: one waiting at the end of the last run finds the new
        // bytes at its old offset.
        if (!m_chunks.empty() && m_chunks.back().data + m_chunks.back().length == target)
            m_chunks.back().length += piece;
        else
            m_chunks.push_back({target, piece});
        bytes += piece;
        length -= piece;
    }
    return true;
}

// The pointers lead into the store's own memory, so the runs are valid only until the data is next
// added to, moved or freed.
std::vector<CacheStore::Run> CacheStore::MemoryRuns() const
{
    std::vector<Run> runs;
    if (m_buffer && m_size)
        runs.push_back({m_buffer.get(), static_cast<size_t>(m_size)});
    for (const Chunk& chunk : m_chunks)
        runs.push_back({chunk.data, chunk.length});
    return runs;
}

size_t CacheStore::ReadInto(UrlDataReader* reader, bool& more)
{
    more = false;
    if (!reader)
        return 0;
    // A full reader takes nothing now; its present fill is the answer, and more tells it to come
    // back.
    if (!reader->HasRoom()) {
        more = HasMemoryData();
        return reader->GetFill();
    }
    if (m_buffer) {
        const uint64_t offset = reader->GetOffset();
        if (offset < m_size) {
            const size_t available = static_cast<size_t>(m_size - offset);
            // ConvertData answers how many source bytes it used, which is what moves the position;
            // the reader's fill is a separate number.
            const size_t taken = reader->ConvertData(m_buffer.get() + offset, available);
            reader->SetPosition(0, offset + taken);
            reader->AdvanceSource(taken);
            // Bytes left over mean the reader stopped early. The message makes its handler read
            // again, since no new data need arrive to trigger that.
            if (taken < available) {
                more = true;
                NotifyReader(reader);
                return reader->GetFill();
            }
        }
        if (!m_finished && MoreWillCome(reader))
            more = true;
        return reader->GetFill();
    }
    if (m_pool) {
        // In the pool a position is a run index plus an offset inside that run. A reader that
        // began in the buffer stands at run 0, and its offset still fits because the buffer's
        // bytes enter the pool first and in order.
        size_t chunk = reader->GetChunk();
        uint64_t offset = reader->GetOffset();
        while (chunk < m_chunks.size()) {
            const Chunk& run = m_chunks[chunk];
            if (offset < run.length) {
                const size_t available = static_cast<size_t>(run.length - offset);
                const size_t taken = reader->ConvertData(run.data + offset, available);
                offset += taken;
                reader->AdvanceSource(taken);
                if (taken < available) {
                    reader->SetPosition(chunk, offset);
                    more = true;
                    NotifyReader(reader);
                    return reader->GetFill();
                }
            }
            // The last run can still grow: the reader stays at its end.
            if (chunk + 1 == m_chunks.size())
                break;
            ++chunk;
            offset = 0;
        }
        // Everything stored has been taken. The position is written back here, as the loop worked
        // on local copies.
        reader->SetPosition(chunk, offset);
        if (!m_finished && MoreWillCome(reader))
            more = true;
        return reader->GetFill();
    }
    if (!m_finished && MoreWillCome(reader))
        more = true;
    return reader->GetFill();
}

uint64_t CacheStore::GetCacheUsage(int category) const
{
    // Data still in the buffer counts as 0: 10000 buffered bytes answer 0, 17000 bytes in the pool
    // answer 17000.
    return category == 0 && m_pool ? m_size : 0;
}

bool CacheStore::WriteMemoryData(std::FILE* stream) const
{
    for (const Run& run : MemoryRuns()) {
        if (std::fwrite(run.data, 1, run.length, stream) != run.length)
            return false;
    }
    // The flush brings out write errors that fwrite may have left hidden in the stream's buffer.
    return std::fflush(stream) == 0;
}

bool CacheStore::SaveToFile(const char* path)
{
    if (!path || !*path || !HasMemoryData())
        return false;
    std::FILE* stream = std::fopen(path, "wb");
    if (!stream) {
        FailLoad(FileErrorMessage(m_record, "fopen"));
        return false;
    }
    const bool written = WriteMemoryData(stream);
    // fclose can change errno, so the write's value is saved first. After a failed write it is
    // restored for FileErrorMessage; if only the close failed, the value fclose left is used.
    const int error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!written || !closed) {
        errno = written ? errno : error;
        FailLoad(FileErrorMessage(m_record, "fwrite"));
        return false;
    }
    return true;
}

bool CacheStore::UseDiskCache() const
{
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    // Without preferences or a record there is nothing to forbid the disk cache.
    if (!prefs || !m_record)
        return true;
    switch (m_record->GetContentType()) {
    case ContentHtml:
    case ContentXml:
    case ContentText:
        return prefs->GetCacheDocsField() != 0;
    case ContentWbmp:
    case ContentGif:
    case ContentJpeg:
    case ContentXbm:
    case ContentBmp:
    case ContentCpr:
        return prefs->GetCacheFigsField() != 0;
    default:
        return prefs->GetCacheOther() != 0;
    }
}

void CacheStore::FreeData()
{
    // Returning here keeps the final size: a second call would otherwise overwrite it with 0.
    if (!HasMemoryData()) {
        m_finished = false;
        return;
    }
    if (m_countedMemory) {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->AddMemoryUsage(-static_cast<int64_t>(m_countedMemory));
        m_countedMemory = 0;
    }
    m_buffer.reset();
    m_pool.reset();
    m_chunks.clear();
    // Must come before m_size is cleared, so that GetSize can still answer the size of the dropped
    // data.
    m_finalSize = m_size;
    m_size = 0;
    m_finished = false;
    // Readers that stood in the memory data start again at the front of what comes next.
    for (ListElement* e = First(); e; e = e->NextElement())
        static_cast<UrlDataReader*>(e)->SetPosition(0, 0);
}

void CacheStore::ClearData(bool force)
{
    if (!force && HasReaders())
        return;
    // FreeData resets the finished flag, so it is saved and put back; a finished store whose data
    // was dropped still refuses AddData.
    const bool finished = m_finished;
    FreeData();
    m_finished = finished;
}

void CacheStore::AttachReader(UrlDataReader* reader)
{
    if (!reader)
        return;
    // The reader leaves its former store first, because it can be linked into only one list at a
    // time.
    reader->Detach();
    reader->m_store = this;
    reader->AppendTo(this);
}

void CacheStore::TakeOver(CacheStore& other)
{
    // The pool and the runs pointing into it move together, so no bytes are copied and the
    // readers' positions stay valid. The record and this store's finished flag are not changed.
    m_buffer = std::move(other.m_buffer);
    m_pool = std::move(other.m_pool);
    m_chunks = std::move(other.m_chunks);
    other.m_chunks.clear();
    m_size = other.m_size;
    m_finalSize = other.m_finalSize;
    // The counted amount moves with the data. The registry's total stays the same, and the other
    // store's destructor does not subtract it again.
    m_countedMemory = other.m_countedMemory;
    other.m_size = 0;
    other.m_finalSize = 0;
    other.m_countedMemory = 0;
    other.m_finished = false;
    // AttachReader takes each reader off the other list, which is what ends the loop.
    while (ListElement* e = other.First())
        AttachReader(static_cast<UrlDataReader*>(e));
}

void CacheStore::FailLoad(int messageId) const
{
    if (!messageId || !m_record)
        return;
    if (UrlLoadState* state = m_record->GetLoadState())
        state->SetError(messageId);
}

void CacheStore::NotifyReader(const UrlDataReader* reader) const
{
    if (!reader->GetHandler() || !m_record)
        return;
    const UrlLoadState* state = m_record->GetLoadState();
    PostMessage(reader->GetHandler(), MSG_URL_DATA_LOADED, reinterpret_cast<quintptr>(m_record),
                state && state->GetInline() ? 1 : 0);
}

bool CacheStore::MoreWillCome(const UrlDataReader* reader) const
{
    // A reader without a handler cannot be told about later data, so it is not promised more even
    // while the record is loading.
    return reader->GetHandler() && m_record && m_record->GetLoadStatus(false) == URL_LOADING;
}
