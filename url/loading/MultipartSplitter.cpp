// url/loading/MultipartSplitter.cpp
// Cuts a multipart body at its boundary lines into parts, each with its own content type.
#include "url/loading/MultipartSplitter.h"

#include "comm/sockets/CommLayer.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

#include <QByteArrayAlgorithms>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The value of the first "Content-Type:" line of a header block, or nothing.
bool FindContentType(std::string_view block, std::string& type)
{
    size_t p = 0;
    while (p < block.size()) {
        size_t eol = block.find('\n', p);
        if (eol == std::string_view::npos)
            eol = block.size();
        std::string_view line = block.substr(p, eol - p);
        p = eol + 1;
        size_t s = 0;
        while (s < line.size() && IsBlank(line[s]))
            ++s;
        line.remove_prefix(s);
        // The length test keeps the comparison of 13 characters inside the line; the name matches
        // in any case.
        if (line.size() < 13 || qstrnicmp(line.data(), "Content-Type:", 13) != 0)
            continue;
        line.remove_prefix(13);
        s = 0;
        while (s < line.size() && IsBlank(line[s]))
            ++s;
        size_t e = s;
        // The value stops at the first blank, semicolon or line end, so "text/html; charset=x"
        // yields "text/html". A NUL byte stops it too, because strchr also finds the terminator.
        while (e < line.size() && !std::strchr("\r\n ;\t", line[e]))
            ++e;
        type.assign(line.substr(s, e - s));
        return true;
    }
    return false;
}

}  // namespace

// The delimiter is kept with its two leading dashes: "abc" becomes "--abc". Without a boundary,
// m_boundary stays at "--", which marks it as not yet known until FindBoundary reads it from the
// body.
MultipartSplitter::MultipartSplitter(MessageHandler* receiver, const char* boundary, quintptr identifier)
    : m_receiver(receiver),
      m_identifier(identifier),
      m_boundary("--"),
      m_boundaryFromBody(!boundary || !*boundary)
{
    if (boundary)
        m_boundary += boundary;
    m_buffer.reserve(5000);
}

MultipartSplitter::~MultipartSplitter() = default;

void MultipartSplitter::Post(uint16_t msg)
{
    PostMessage(m_receiver, msg, m_identifier, 0);
}

// Removes bytes from the front and shifts m_nextPart with them, so 25 becomes 15 after dropping
// 10. m_available is left alone; callers must adjust it themselves.
void MultipartSplitter::Drop(size_t n)
{
    n = std::min(n, m_buffer.size());
    m_buffer.erase(0, n);
    if (m_nextPart != kNone)
        m_nextPart = m_nextPart >= n ? m_nextPart - n : 0;
}

size_t MultipartSplitter::ProcessData(CommLayer* request)
{
    size_t got = 0;
    if (request)
        Process([request](char* block, size_t size) { return request->ReadData(block, size); }, &got);
    return got;
}

void MultipartSplitter::ProcessBytes(const char* bytes, size_t length)
{
    while (length > 0) {
        const size_t piece = std::min(length, kReadSize);
        size_t got = 0;
        Process(
            [bytes, piece](char* block, size_t size) {
                const size_t n = std::min(piece, size);
                std::memcpy(block, bytes, n);
                return n;
            },
            &got);
        // Process takes nothing once an error is set, so the loop must stop here or it would never
        // end.
        if (got == 0)
            break;
        bytes += got;
        length -= got;
    }
}

// Takes one block, then advances the state: find the delimiter, parse the next part's headers, and
// post what the receiver may now do. After an error nothing more is read or posted.
void MultipartSplitter::Process(const std::function<size_t(char*, size_t)>& read, size_t* got)
{
    *got = 0;
    if (m_error)
        return;
    char block[kReadSize];
    const size_t n = read(block, sizeof block);
    *got = n;
    m_buffer.append(block, n);
    if (m_nextPart == kNone && !m_newPartPending && !m_finalSeen && FindBoundary())
        m_partComplete = true;
    // The next headers are parsed only when the current part is fully read, because StartPart
    // drops everything in front of the new data.
    if (m_nextPart != kNone && m_available == 0 && !m_finalSeen) {
        const size_t data = ParsePartHeaders(m_nextPart);
        if (data != kNone)
            StartPart(data);
    }
    // Nothing grows without bound: a body that never reaches a boundary, or a header
    // block that never ends, stops the load.
    if (!m_error && m_buffer.size() > kMaxBuffered)
        m_error = kErrorTooLarge;
    if (m_error)
        return;
    if (m_available > 0) {
        // The part ends only once its data is read.
        if (!m_dataAnnounced)
            Post(MSG_MULTIPART_PART_DATA);
        // One data message is outstanding at a time; ReadData clears the flag.
        m_dataAnnounced = true;
        return;
    }
    if (m_partStarted && m_partComplete && !m_endAnnounced) {
        Post(MSG_MULTIPART_END);
        m_endAnnounced = true;
    }
    MaybeFinish();
}

void MultipartSplitter::StartPart(size_t data)
{
    // Everything before the new part's data goes; its data now starts the buffer.
    Drop(data);
    m_nextPart = kNone;
    // While this is set, no boundary search runs and no data is handed out, until TakeNewPart
    // clears it.
    m_newPartPending = true;
    m_available = 0;
    m_atLineStart = true;
}

void MultipartSplitter::MaybeFinish()
{
    // The final end waits until no part is pending and no data is unread, and is posted once.
    if (m_finalEndPosted || m_newPartPending || m_nextPart != kNone || m_available > 0)
        return;
    // Either the closing delimiter was seen, or the input ended and the buffer is drained.
    if (!m_finalSeen && !(m_ended && m_buffer.empty()))
        return;
    m_finalSeen = true;
    m_endAnnounced = true;
    m_finalEndPosted = true;
    m_buffer.clear();
    Post(MSG_MULTIPART_END);
}

// Tells whether the unfinished line at pos could still grow into a delimiter line. With "--abc",
// the texts "--a" and "--abc-" could, but "--abcd" could not and may be delivered as data at once.
bool MultipartSplitter::MayBeBoundary(size_t pos) const
{
    const std::string_view text(m_buffer.data() + pos, m_buffer.size() - pos);
    if (m_boundaryFromBody && m_boundary == "--")
        return text.empty() || text[0] == '-';
    if (text.size() <= m_boundary.size())
        return std::string_view(m_boundary).substr(0, text.size()) == text;
    if (text.substr(0, m_boundary.size()) != m_boundary)
        return false;
    const std::string_view rest = text.substr(m_boundary.size());
    for (std::string_view ending : {"\r\n", "\n", "--\r\n", "--\n"})
        if (ending.substr(0, rest.size()) == rest)
            return true;
    return false;
}

// Resumes at m_available, since the bytes before it are already known to be part data, and moves
// it forward over data. True means the current part ends at m_available; the first delimiter
// answers false because it completes no part.
bool MultipartSplitter::FindBoundary()
{
    size_t p = m_available;
    bool lineStart = m_atLineStart;
    bool found = false;
    while (p < m_buffer.size()) {
        size_t eol = m_buffer.find('\n', p);
        // At the end of the body the last line needs no line end.
        if (eol == std::string::npos && m_ended && lineStart)
            eol = m_buffer.size();
        // In the middle of a line no delimiter can start, so the search skips to the next line.
        if (!lineStart) {
            if (eol == std::string::npos) {
                p = m_buffer.size();
                break;
            }
            p = eol + 1;
            lineStart = true;
            continue;
        }
        if (eol == std::string::npos) {
            // An unfinished line that may be a boundary line waits for its line end.
            if (!m_ended && MayBeBoundary(p))
                break;
            p = m_buffer.size();
            lineStart = false;
            break;
        }
        size_t lineEnd = eol;
        if (lineEnd > p && m_buffer[lineEnd - 1] == '\r')
            --lineEnd;
        const std::string_view line(m_buffer.data() + p, lineEnd - p);
        bool delimiter = false;
        bool closing = false;
        if (m_boundaryFromBody && m_boundary == "--") {
            // Without a boundary parameter the first line that starts with "--" (and is
            // more than that) names it.
            if (line.size() > 2 && line.substr(0, 2) == "--") {
                m_boundary.assign(line);
                delimiter = true;
            }
        } else if (line.substr(0, std::min(line.size(), m_boundary.size())) == m_boundary) {
            const std::string_view rest = line.substr(m_boundary.size());
            delimiter = rest.empty();
            closing = rest == "--";
        }
        if (!delimiter && !closing) {
            p = std::min(eol + 1, m_buffer.size());
            continue;
        }
        if (!m_firstDelimiterSeen) {
            // The preamble is never delivered.
            m_firstDelimiterSeen = true;
            if (closing) {
                m_buffer.clear();
                m_finalSeen = true;
                m_available = 0;
                return false;
            }
            // The delimiter line goes along with the preamble, so the first part's headers begin
            // at offset 0.
            Drop(std::min(eol + 1, m_buffer.size()));
            m_available = 0;
            m_nextPart = 0;
            m_atLineStart = true;
            return false;
        }
        // For "hello\r\n--abc\r\n" at the start of the buffer, m_available becomes 7 and
        // m_nextPart 14, just past the delimiter line.
        m_available = p;
        if (closing) {
            m_finalSeen = true;
            m_buffer.resize(p);  // the epilogue goes
        } else {
            m_nextPart = std::min(eol + 1, m_buffer.size());
        }
        found = true;
        lineStart = true;
        return found;
    }
    m_available = p;
    // Remembers whether the next search starts on a fresh line or inside one whose beginning has
    // already been passed.
    m_atLineStart = lineStart;
    if (!m_firstDelimiterSeen) {
        // Preamble lines are dropped as they are passed.
        Drop(m_available);
        m_available = 0;
    }
    return found;
}

// Looks for the blank line ending the header block at pos and answers the offset of the data
// behind it, or kNone while the block is incomplete, too large or replaced by a closing delimiter.
// On success it also posts the new part.
size_t MultipartSplitter::ParsePartHeaders(size_t pos)
{
    size_t data = kNone;
    if (m_buffer.compare(pos, 2, "\r\n") == 0)
        data = pos + 2;  // an empty header block
    else if (m_buffer.compare(pos, 1, "\n") == 0)
        data = pos + 1;
    else {
        // Whichever blank line comes first ends the block, with either line ending. In "A:
        // b\r\n\r\nX" the match is at 5, so the data starts at 8.
        const size_t crlf = m_buffer.find("\n\r\n", pos);
        const size_t lf = m_buffer.find("\n\n", pos);
        if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf))
            data = crlf + 3;
        else if (lf != std::string::npos)
            data = lf + 2;
    }
    if (data == kNone) {
        size_t p = pos;
        while (p < m_buffer.size() && (IsBlank(m_buffer[p]) || m_buffer[p] == '\r' || m_buffer[p] == '\n'))
            ++p;
        // A closing delimiter may directly follow a delimiter; then no further part starts. Its
        // line end is required, so a partly received line waits for more input.
        const std::string closing = m_boundary + "--";
        if (m_buffer.compare(p, closing.size(), closing) == 0 &&
            (m_buffer.compare(p + closing.size(), 2, "\r\n") == 0 ||
             m_buffer.compare(p + closing.size(), 1, "\n") == 0)) {
            m_finalSeen = true;
            m_nextPart = kNone;
            m_buffer.resize(pos);
            return kNone;
        }
        if (m_buffer.size() - pos > kMaxHeaderBlock)
            m_error = kErrorTooLarge;
        return kNone;
    }
    if (data - pos > kMaxHeaderBlock) {
        m_error = kErrorTooLarge;
        return kNone;
    }
    std::string type;
    // A part without a content type keeps that of the part before it; only when there is none yet
    // does "text/plain" apply.
    if (FindContentType(std::string_view(m_buffer.data() + pos, data - pos), type))
        m_contentType = type;
    else if (m_contentType.empty())
        m_contentType = "text/plain";
    // The previous part's end must reach the receiver before the new part is announced, unless it
    // was already posted.
    if (m_partStarted && !m_endAnnounced)
        Post(MSG_MULTIPART_END);
    m_endAnnounced = false;
    Post(MSG_MULTIPART_NEW_PART);
    m_partStarted = true;
    m_partComplete = false;
    return data;
}

// Hands out data of the current part only, never past its delimiter, and posts the message for
// whatever comes next. A count of 0 can mean that a new part must be taken first.
void MultipartSplitter::ReadData(char* destination, size_t size, size_t* count)
{
    *count = 0;
    m_dataAnnounced = false;
    if (m_error)
        return;
    if (m_buffer.empty() || !m_partStarted) {
        MaybeFinish();
        return;
    }
    if (m_newPartPending)
        return;  // the load takes the new part first
    // After TakeNewPart the bytes behind the headers have not been searched yet, so this read may
    // be the first to set m_available.
    if (m_nextPart == kNone && !m_finalSeen && FindBoundary())
        m_partComplete = true;
    const size_t n = std::min(m_available, size);
    // With a null destination the bytes are still counted and dropped.
    if (n && destination)
        std::memcpy(destination, m_buffer.data(), n);
    *count = n;
    m_available -= n;
    // The offsets move together: reading 4 bytes with m_available 7 and m_nextPart 14 leaves 3 and
    // 10.
    Drop(n);
    if (m_nextPart != kNone && m_available == 0) {
        if (!m_endAnnounced) {
            m_endAnnounced = true;
            Post(MSG_MULTIPART_END);
        }
        if (!m_finalSeen) {
            const size_t data = ParsePartHeaders(m_nextPart);
            if (data != kNone)
                StartPart(data);
        }
    } else if (m_available > 0) {
        // The caller's buffer was too small for all of it, so another read is requested.
        Post(MSG_MULTIPART_PART_DATA);
        m_dataAnnounced = true;
    }
    MaybeFinish();
}

// Releases the pending part and answers its content type, or null when none is pending. The
// pointer refers to m_contentType, so it must be used before another part's headers are parsed.
const char* MultipartSplitter::TakeNewPart()
{
    if (!m_newPartPending)
        return nullptr;
    m_newPartPending = false;
    if (!m_dataAnnounced) {
        // Posted even though no data has been searched yet: the read it prompts does that search.
        Post(MSG_MULTIPART_PART_DATA);
        m_dataAnnounced = true;
    }
    return m_contentType.c_str();
}

bool MultipartSplitter::HasMoreData() const
{
    // Stays true with an empty buffer until the closing delimiter or the end of the input has been
    // handled.
    return m_newPartPending || m_nextPart != kNone || m_available > 0 || !m_finalSeen;
}

// Only records the end. The next Process or ReadData acts on it, accepting a last line without a
// line end and posting the final message once the buffer is empty.
void MultipartSplitter::SetEnded()
{
    m_ended = true;
}
