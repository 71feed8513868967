// url/loading/UrlDataReader.cpp
// How a document reads a load's stored data: position, its own buffer and the content decoders.
#include "url/loading/UrlDataReader.h"

#include "comm/decoders/ContentDecoder.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "url/stores/CacheStore.h"
#include "url/loading/CharsetConverterFactory.h"
#include "url/loading/InputConverter.h"
#include "url/loading/LoadErrors.h"
#include "url/registry/Url.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <cstring>
#include <new>

namespace {

// Decoding readers that wait for more stored data look again after this many milliseconds.
constexpr int kDecodedDataDelayMs = 50;

}  // namespace

UrlDataReader::UrlDataReader(UrlRecord* record, MessageHandler* handler, bool convertCharset)
    : m_record(record),
      m_handler(handler),
      m_convertCharset(convertCharset)
{
}

UrlDataReader::~UrlDataReader()
{
    // The raw reader is listed by the same store as this reader, and its own destructor takes it
    // off that list, so it goes while the store pointer is still set.
    m_decoders.Clear();
    m_rawReader.reset();
    // This needs m_store, so it has to run before Detach clears the pointer.
    if (m_releaseStream && m_store)
        m_store->ReleaseStream();
    Detach();
    if (m_buffer)
        std::memset(m_buffer.get(), 0, kBufferSize);
}

void UrlDataReader::Detach()
{
    Unlink();
    m_store = nullptr;
}

// The buffer is allocated at first need. A failed allocation gives false instead of throwing, so
// callers have to test the answer before they write.
bool UrlDataReader::EnsureBuffer()
{
    if (!m_buffer)
        m_buffer.reset(new (std::nothrow) char[kBufferSize]);
    return m_buffer != nullptr;
}

// The buffer must exist already. Only the part that fits is taken: with 65400 bytes held, 7 are
// free, so a piece of 100 bytes answers 7 and the caller has to offer the other 93 again.
size_t UrlDataReader::CopyIntoBuffer(const char* bytes, size_t length)
{
    const size_t room = kBufferSize - m_fill;
    const size_t n = length < room ? length : room;
    if (n)
        std::memcpy(m_buffer.get() + m_fill, bytes, n);
    m_fill += n;
    return n;
}

size_t UrlDataReader::ConvertData(const char* bytes, size_t length)
{
    if (!length || !EnsureBuffer() || m_fill >= kBufferSize)
        return 0;
    if (!m_convertCharset)
        return CopyIntoBuffer(bytes, length);
    if (!m_converterMade) {
        // The document's character set is chosen from its first data.
        m_converterMade = true;
        if (CharsetConverterFactory* factory = CharsetConverterFactory::Installed())
            m_converter.reset(factory->CreateCharsetConverter(GetUrl(), bytes, length));
    }
    if (!m_converter)
        return CopyIntoBuffer(bytes, length);
    size_t consumed = 0;
    const size_t written = m_converter->Convert(bytes, length, m_buffer.get() + m_fill, kBufferSize - m_fill, consumed);
    // The count is capped at the free room, since a fill above kBufferSize would make the unsigned
    // room calculations wrap.
    m_fill += written < kBufferSize - m_fill ? written : kBufferSize - m_fill;
    // The answer counts input bytes taken, not bytes written, so it can differ from the growth of
    // m_fill.
    return consumed < length ? consumed : length;
}

size_t UrlDataReader::ReadData(bool& more)
{
    more = false;
    // A detached reader still hands over what its buffer holds.
    if (!m_store)
        return m_fill;
    if (!m_decoders.Empty())
        return ReadDecoded(more);
    const size_t fill = m_store->ReadInto(this, more);
    // The converter is flushed only once the store is finished and handed out; before that, later
    // bytes may complete a character it holds back.
    if (more || !m_converter || !m_store->IsFinished())
        return fill;
    return FlushConverter(more);
}

size_t UrlDataReader::FlushConverter(bool& more)
{
    // The data has ended: the converter hands over what it still holds.
    if (!EnsureBuffer())
        return m_fill;
    const size_t room = kBufferSize - m_fill;
    if (!room) {
        more = true;
        return m_fill;
    }
    const size_t written = m_converter->Flush(m_buffer.get() + m_fill, room);
    m_fill += written < room ? written : room;
    // A flush that fills the room exactly may have left bytes behind, so another read is asked
    // for.
    if (written >= room)
        more = true;
    return m_fill;
}

size_t UrlDataReader::ReadDecoded(bool& more)
{
    if (!EnsureBuffer())
        return 0;
    // The raw reader converts no characters and keeps its own position in the store, apart from
    // this reader's.
    if (!m_rawReader) {
        m_rawReader.reset(new (std::nothrow) UrlDataReader(m_record, m_handler));
        if (!m_rawReader)
            return m_fill;
        m_store->AttachReader(m_rawReader.get());
    }
    auto* first = static_cast<ContentDecoder*>(m_decoders.First());
    bool end = false;
    bool available = false;
    if (!m_convertCharset) {
        m_fill += ContentDecoder::ReadFromReader(first, m_buffer.get() + m_fill, kBufferSize - m_fill,
                                                 m_rawReader.get(), end, available);
    } else {
        // Decoded bytes go through the character converter as stored ones do; what it cannot
        // take yet (its output did not fit) waits for the next read.
        TakeDecodedHold();
        // Older decoded bytes have to leave first; decoding more now would put newer text in front
        // of them.
        if (!m_decodedHold.empty()) {
            more = true;
            return m_fill;
        }
        // The hold is sized to the free room to give the decoder space to write, then cut to the
        // count it really produced.
        const size_t room = kBufferSize - m_fill;
        m_decodedHold.resize(room);
        m_decodedHold.resize(
            ContentDecoder::ReadFromReader(first, m_decodedHold.data(), room, m_rawReader.get(), end, available));
        TakeDecodedHold();
    }
    // After a failure the reader is detached, but its buffer stays, so text decoded earlier can
    // still be taken.
    if (ContentDecoder::ChainFailed(first)) {
        ReportDecodingFailure();
        more = false;
        m_rawReader.reset();
        Detach();
        return m_fill;
    }
    more = !end && available;
    if (!m_decodedHold.empty()) {
        more = true;
        return m_fill;
    }
    if (end && m_converter)
        return FlushConverter(more);
    // The reminder is only for a buffer with free room; a full one has to be consumed first.
    if (more && m_fill < kBufferSize && m_handler) {
        const UrlLoadState* state = m_record ? m_record->GetLoadState() : nullptr;
        const quintptr inlineLoad = state && state->GetInline() ? 1 : 0;
        // One reminder at a time: a reader read again and again before it fires would else
        // pile up a timer per read.
        RemoveDelayedMessages(m_handler, MSG_URL_DATA_LOADED, reinterpret_cast<quintptr>(m_record), inlineLoad);
        PostDelayedMessage(m_handler, MSG_URL_DATA_LOADED, reinterpret_cast<quintptr>(m_record), inlineLoad,
                           kDecodedDataDelayMs);
    }
    return m_fill;
}

void UrlDataReader::TakeDecodedHold()
{
    if (m_decodedHold.empty())
        return;
    const size_t taken = ConvertData(m_decodedHold.data(), m_decodedHold.size());
    m_decodedHold.erase(0, taken);
}

// Once the load has ended its receiver list is cleared, so the message goes straight to this
// reader's handler. A running load fails through its state, which tells its receivers.
void UrlDataReader::ReportDecodingFailure()
{
    if (!m_record)
        return;
    if (m_record->GetLoadStatus(false) != URL_LOADING) {
        PostMessage(m_handler, MSG_URL_LOADING_FAILED, reinterpret_cast<quintptr>(m_record), kErrorDecoding);
        return;
    }
    if (UrlLoadState* state = m_record->GetLoadState())
        state->SetError(kErrorDecoding);
}

void UrlDataReader::ConsumeData(uint64_t n)
{
    // This branch also covers a reader without a buffer: its fill is 0, so memmove is not reached
    // with a null pointer.
    if (n >= m_fill) {
        m_fill = 0;
    } else {
        std::memmove(m_buffer.get(), m_buffer.get() + n, m_fill - n);
        m_fill -= static_cast<size_t>(n);
    }
    m_consumed += n;
}

Url UrlDataReader::GetUrl() const
{
    return Url(m_record);
}

bool UrlDataReader::AllRead() const
{
    if (!m_record)
        return true;
    if (!m_buffer || m_consumed < m_record->DataPresent(false))
        return false;
    return m_record->GetLoadStatus(false) != URL_LOADING;
}
