// url/loading/UrlDataReader.h
// How a document reads a load's stored data: position, its own buffer and the content decoders.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CacheStore;
class InputConverter;
class MessageHandler;
class Url;
class UrlRecord;

// Listed by the store it is attached to. Data is handed over into the reader's own buffer
// (ReadData) and taken from its front (ConsumeData). With decoders, a second raw reader reads
// the stored bytes and the chain decodes them into this reader's buffer, so raw bytes never
// overwrite decoded ones.
class UrlDataReader : public ListElement {
public:
    static constexpr size_t kBufferSize = 65407;

    // Detached, chunk 1, offset 0, nothing consumed, no buffer. With convertCharset the
    // bytes go through the document's character converter (made on the first data); without
    // one the bytes are copied unchanged.
    UrlDataReader(UrlRecord* record, MessageHandler* handler, bool convertCharset = false);
    // Deletes the decoders and the raw reader, releases the store's stream when it holds
    // it, leaves the store and zeroes its buffer.
    ~UrlDataReader() override;

    // Takes bytes into the free part of the buffer; answers how many it took.
    virtual size_t ConvertData(const char* bytes, size_t length);

    // Fills the buffer from the store and answers the unread bytes in it; more is set when
    // further data is available or will come.
    size_t ReadData(bool& more);
    // Drops the first n bytes of the buffer (all of them when n is at least the fill) and
    // counts n as consumed.
    void ConsumeData(uint64_t n);
    // The record without fragment.
    Url GetUrl() const;
    // Whether everything the record stores has been consumed and no more will come.
    bool AllRead() const;
    bool HasRoom() const { return !m_buffer || m_fill < kBufferSize; }

    UrlRecord* GetRecord() const { return m_record; }
    CacheStore* GetStore() const { return m_store; }
    MessageHandler* GetHandler() const { return m_handler; }
    const char* GetBuffer() const { return m_buffer.get(); }
    // The character converter, once the first data made it (null before, or without one).
    const InputConverter* GetConverter() const { return m_converter.get(); }
    size_t GetFill() const { return m_fill; }
    uint64_t GetConsumed() const { return m_consumed; }
    // The content decoders (ContentDecoder), first the one that produces this reader's data.
    LinkedList& GetDecoders() { return m_decoders; }
    bool HasDecoders() const { return !m_decoders.Empty(); }
    // Leaves the store's list; the store pointer becomes null.
    void Detach();

    // Where the reader stands in a store's memory data: a run index from 0 and the offset in
    // it.
    size_t GetChunk() const { return m_chunk; }
    uint64_t GetOffset() const { return m_offset; }
    void SetPosition(size_t chunk, uint64_t offset)
    {
        m_chunk = chunk;
        m_offset = offset;
    }
    // Bytes of the store handed to ConvertData so far (where a file store reads on).
    uint64_t GetSourcePosition() const { return m_sourcePosition; }
    void AdvanceSource(uint64_t n) { m_sourcePosition += n; }
    // Set by a file store on the first read: the reader holds the store's stream open.
    bool GetReleaseStream() const { return m_releaseStream; }
    void SetReleaseStream(bool on) { m_releaseStream = on; }

private:
    friend class CacheStore;

    bool EnsureBuffer();
    size_t CopyIntoBuffer(const char* bytes, size_t length);
    size_t ReadDecoded(bool& more);
    // At the end of the data: the converter's held bytes go into the buffer.
    size_t FlushConverter(bool& more);
    // Converts what it can of the decoded bytes that wait.
    void TakeDecodedHold();
    void ReportDecodingFailure();

    UrlRecord* m_record;
    CacheStore* m_store = nullptr;
    MessageHandler* m_handler;
    LinkedList m_decoders;
    std::unique_ptr<UrlDataReader> m_rawReader;
    std::unique_ptr<InputConverter> m_converter;
    bool m_convertCharset;
    bool m_converterMade = false;
    bool m_releaseStream = false;
    uint64_t m_consumed = 0;
    size_t m_chunk = 0;
    uint64_t m_offset = 0;
    uint64_t m_sourcePosition = 0;
    std::unique_ptr<char[]> m_buffer;
    size_t m_fill = 0;
    std::string m_decodedHold;  // decoded bytes the converter has not taken yet
};
