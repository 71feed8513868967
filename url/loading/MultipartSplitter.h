// url/loading/MultipartSplitter.h
// Cuts a multipart body at its boundary lines into parts, each with its own content type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QtGlobal>

class CommLayer;
class MessageHandler;

// Sits between the HTTP request and the load of a multipart response (a server-pushed
// "x-mixed-replace" stream, say). Every arrival of data is passed to ProcessData; the load
// reads the current part's bytes through ReadData. The receiver is told, with the
// identifier as par1: MSG_MULTIPART_NEW_PART when a part's headers have been read,
// MSG_MULTIPART_PART_DATA when bytes of the current part wait (once until they are read),
// MSG_MULTIPART_END when a part ended or the closing boundary was read.
//
// A part's data keeps the line end before the next boundary line. A line that may still
// turn out to be a boundary line is held back until its line end arrives. A part header
// block above kMaxHeaderBlock bytes, or more than kMaxBuffered bytes held without a
// boundary, stops the splitter with GetError() 32864.
class MultipartSplitter {
public:
    static constexpr size_t kReadSize = 4096;
    static constexpr size_t kMaxHeaderBlock = 16384;
    static constexpr size_t kMaxBuffered = 4 * 1024 * 1024;
    static constexpr int kErrorTooLarge = 32864;

    // The boundary parameter of the response's type (null or empty: the first line of the
    // body that starts with "--" becomes the boundary).
    MultipartSplitter(MessageHandler* receiver, const char* boundary, quintptr identifier);
    ~MultipartSplitter();
    MultipartSplitter(const MultipartSplitter&) = delete;
    MultipartSplitter& operator=(const MultipartSplitter&) = delete;

    // Reads up to kReadSize bytes of the request and splits what is buffered; the number of
    // bytes read.
    size_t ProcessData(CommLayer* request);
    // The same for bytes at hand (fed in pieces of at most kReadSize bytes).
    void ProcessBytes(const char* bytes, size_t length);
    // Copies up to size bytes of the current part; count gets the number copied.
    void ReadData(char* destination, size_t size, size_t* count);
    // On MSG_MULTIPART_NEW_PART: the new part's content type (null when no part is pending).
    const char* TakeNewPart();
    // A part is pending, bytes of the current part wait, or the closing boundary has not
    // been read.
    bool HasMoreData() const;
    // The body ended (the request is complete): the bytes held back are the current part's.
    void SetEnded();

    bool FinalBoundarySeen() const { return m_finalSeen; }
    int GetError() const { return m_error; }
    const std::string& GetBoundary() const { return m_boundary; }
    size_t BufferedBytes() const { return m_buffer.size(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // One arrival of data: the bytes are buffered and split.
    void Process(const std::function<size_t(char*, size_t)>& read, size_t* got);
    // Scans the lines after the available bytes; true when the current part ended at a
    // boundary line found in the buffer.
    bool FindBoundary();
    // Whether an unfinished line (from pos to the end) may still become a boundary line.
    bool MayBeBoundary(size_t pos) const;
    // Reads the headers of the next part at pos; the position of its data, or kNone when
    // the header block is not complete (or the body ends there).
    size_t ParsePartHeaders(size_t pos);
    // The headers of a part were read: its data (from data on) starts the buffer.
    void StartPart(size_t data);
    // Posts the last MSG_MULTIPART_END once the closing boundary was read (or the body
    // ended) and nothing waits.
    void MaybeFinish();
    // Drops n bytes from the front of the buffer; the positions follow.
    void Drop(size_t n);
    void Post(uint16_t msg);

    MessageHandler* m_receiver;
    quintptr m_identifier;
    std::string m_boundary;
    bool m_boundaryFromBody;  // the first line starting with "--" becomes the boundary
    std::string m_buffer;
    size_t m_available = 0;     // front bytes of the current part that may be read
    size_t m_nextPart = kNone;  // where the next part's headers begin
    bool m_newPartPending = false;
    bool m_atLineStart = true;  // the scan position is at the start of a line
    bool m_firstDelimiterSeen = false;
    bool m_partStarted = false;  // a part's headers have been read
    bool m_partComplete = true;
    bool m_finalSeen = false;
    bool m_dataAnnounced = false;
    bool m_endAnnounced = true;
    bool m_finalEndPosted = false;
    bool m_ended = false;
    int m_error = 0;
    std::string m_contentType;
};
