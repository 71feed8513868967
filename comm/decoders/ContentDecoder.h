// comm/decoders/ContentDecoder.h
// Removes one "gzip" or "deflate" coding from a byte stream; decoders chain through a list.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class DecoderSource;
class UrlDataReader;

// Coding values of ContentCodingNames.
enum ContentCoding : int {
    kCodingUnknown = 0,
    kCodingIdentity = 1,
    kCodingChunked = 2,
    kCodingDeflate = 3,
    kCodingGzip = 5,
};

// The first decoder of a chain produces the decoded data; each pulls its input from the
// next one, and the last from the source. Each has its own input buffer, so bytes read from
// below never overwrite bytes already decoded. A gzip decoder reads the 8-byte trailer
// (CRC-32 and length) before it counts as finished, so a wrong CRC is always reported, and
// decodes members that follow one another. Data declared gzip that does not begin with the
// gzip magic is passed through unchanged; deflate data may come with or without its zlib
// header.
class ContentDecoder : public ListElement {
public:
    // deflate (zlib or raw data) or gzip; any other coding makes a failed decoder. The input
    // buffer holds inputCapacity bytes, 0 taking "Network Buffer Size" (KB) of "Performance".
    explicit ContentDecoder(int coding, size_t inputCapacity = 0);
    ~ContentDecoder() override;

    // The coding of a name, ignoring case: "chunked" 2, "deflate" and "x-deflate" 3, "gzip"
    // and "x-gzip" 5, "identity" 1, anything else 0.
    static int LookupCoding(const char* name);
    // Clears the list and appends a decoder for each deflate or gzip coding of a
    // comma-separated value (the first token of each item); identity, chunked and unknown
    // codings add nothing.
    static void CreateChain(LinkedList& list, const char* codingValue);
    // Whether any decoder of the chain from first on has failed.
    static bool ChainFailed(const ContentDecoder* first);
    // Decodes through the chain into out, refilling from the source below the last decoder
    // (none: the source is finished). Answers the bytes produced.
    static size_t ReadFromSource(ContentDecoder* first, char* out, size_t size, DecoderSource* source);
    // The same over a data reader's stored bytes, consuming what it takes from the reader.
    // end is set once the chain has come to the end of its data; more while it has not and
    // the reader has data or more will come.
    static size_t ReadFromReader(ContentDecoder* first, char* out, size_t size, UrlDataReader* reader, bool& end,
                                 bool& more);

    // Decodes from the input buffer into out; answers the bytes written.
    size_t Inflate(char* out, size_t size);

    int GetCoding() const { return m_coding; }
    bool IsFinished() const { return m_finished; }
    bool IsFailed() const { return m_failed; }
    bool IsSourceFinished() const { return m_sourceFinished; }
    void SetSourceFinished() { m_sourceFinished = true; }
    // Room in the input buffer, and taking bytes into it (for callers that feed it).
    size_t InputRoom() const { return m_inputCapacity - m_inputCount; }
    size_t FeedInput(const char* bytes, size_t length);
    ContentDecoder* NextDecoder() const { return static_cast<ContentDecoder*>(NextElement()); }

private:
    // Steps of the gzip framing around the deflate data.
    enum class GzipStep : uint8_t {
        Magic,
        Method,
        Flags,
        FixedFields,  // time, extra flags, system
        ExtraLengthLow,
        ExtraLengthHigh,
        Extra,
        Name,
        Comment,
        HeaderCrc,
        Body,
        PassThrough,
        Trailer,
    };

    static size_t ReadThrough(ContentDecoder* decoder, char* out, size_t size, DecoderSource* source);
    void Refill(DecoderSource* source);
    void Fail();
    void DropInput(size_t n);
    // Consumes header bytes; false while more input is needed.
    bool ParseGzipHeader();
    // Consumes trailer bytes; false while more input is needed.
    bool ReadGzipTrailer();
    // Runs inflate once over the input into out; the bytes written.
    size_t RunInflate(char* out, size_t size, bool& streamEnd, bool& stalled);

    bool m_sourceFinished = false;
    bool m_finished = false;
    bool m_failed = false;
    int m_coding;
    bool m_initialised = false;
    std::unique_ptr<unsigned char[]> m_input;
    size_t m_inputCapacity = 0;
    size_t m_inputCount = 0;
    z_stream m_stream {};
    GzipStep m_step = GzipStep::Magic;
    uint8_t m_gzipFlags = 0;
    uint32_t m_counter = 0;
    uint32_t m_crc = 0;
    unsigned char m_trailer[8] = {};
    bool m_zlibCheckPending = false;
};
