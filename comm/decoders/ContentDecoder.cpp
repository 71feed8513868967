// comm/decoders/ContentDecoder.cpp
// Removes one "gzip" or "deflate" coding from a byte stream; decoders chain through a list.
#include "comm/decoders/ContentDecoder.h"

#include "comm/decoders/DecoderSource.h"
#include "core/text/KeywordTable.h"
#include "core/text/ParameterList.h"
#include "core/prefs/Prefs.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/UrlRegistry.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Sorted by name as qstricmp orders them; entry 0 is the value of every other name.
constexpr KeywordEntry kContentCodingNames[] = {
    {nullptr, kCodingUnknown},     {"chunked", kCodingChunked},   {"deflate", kCodingDeflate}, {"gzip", kCodingGzip},
    {"identity", kCodingIdentity}, {"x-deflate", kCodingDeflate}, {"x-gzip", kCodingGzip},
};

constexpr unsigned char kGzipMagic0 = 0x1f;
constexpr unsigned char kGzipMagic1 = 0x8b;
constexpr unsigned char kGzipReservedFlags = 0xe0;
// These bits say which optional header parts are present. The parts follow in the order extra
// field, name, comment, header CRC, which is not the order of the bits.
constexpr unsigned char kGzipHeaderCrc = 0x02;
constexpr unsigned char kGzipExtra = 0x04;
constexpr unsigned char kGzipName = 0x08;
constexpr unsigned char kGzipComment = 0x10;

// The preference counts in kilobytes. With no registry, no preferences, or a value of zero or
// less, the size is 6 * 1024 = 6144 bytes.
size_t DefaultInputCapacity()
{
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    const int kilobytes = prefs ? prefs->GetNetworkBufferSize() : 0;
    return static_cast<size_t>(kilobytes > 0 ? kilobytes : 6) * 1024;
}

// A data reader's stored bytes as the source under a chain.
class ReaderSource : public DecoderSource {
public:
    // The reader is borrowed and is never deleted here.
    explicit ReaderSource(UrlDataReader* reader) : m_reader(reader) {}

    size_t ReadSource(char* out, size_t size, bool& finished) override
    {
        bool more = false;
        const size_t fill = m_reader->ReadData(more);
        // With 5000 bytes stored and room for 2000, 2000 are copied and consumed, and the other
        // 3000 stay in the reader for the next call.
        const size_t taken = fill < size ? fill : size;
        if (taken)
            std::memcpy(out, m_reader->GetBuffer(), taken);
        m_reader->ConsumeData(taken);
        // Looked at after the consumption: the source has ended only when the reader expects
        // nothing more and its buffer is empty too. finished is only ever set to true, so the
        // caller starts it as false.
        m_more = more || m_reader->GetFill() > 0;
        if (!m_more)
            finished = true;
        return taken;
    }

    bool More() const { return m_more; }

private:
    UrlDataReader* m_reader;
    bool m_more = false;
};

}  // namespace

ContentDecoder::ContentDecoder(int coding, size_t inputCapacity) : m_coding(coding)
{
    // Starts as an error, so that a coding other than deflate or gzip fails without touching zlib.
    int result = Z_STREAM_ERROR;
    if (coding == kCodingDeflate) {
        result = inflateInit(&m_stream);
        // The stream is opened for data with a zlib header; Inflate looks at the first two bytes
        // and switches to raw deflate if there is none.
        m_zlibCheckPending = true;
    } else if (coding == kCodingGzip) {
        // A negative window size means raw deflate. The gzip header and trailer are handled by
        // this class, not by zlib.
        result = inflateInit2(&m_stream, -MAX_WBITS);
    }
    if (result != Z_OK) {
        Fail();
        return;
    }
    // Tells the destructor that there is a zlib state to free.
    m_initialised = true;
    m_inputCapacity = inputCapacity ? inputCapacity : DefaultInputCapacity();
    m_input.reset(new (std::nothrow) unsigned char[m_inputCapacity]);
    // Without a buffer the decoder is finished from the start, and Inflate returns 0.
    if (!m_input) {
        m_inputCapacity = 0;
        m_finished = true;
    }
}

ContentDecoder::~ContentDecoder()
{
    if (m_initialised)
        inflateEnd(&m_stream);
}

int ContentDecoder::LookupCoding(const char* name)
{
    if (!name)
        return kCodingUnknown;
    return KeywordLookup(name, kContentCodingNames, sizeof kContentCodingNames / sizeof kContentCodingNames[0]);
}

// Codings are listed in the order they were applied and must be undone from the last. For "gzip,
// deflate" the list is gzip, then deflate: the caller reads from gzip, which refills itself from
// deflate, which reads the source. Names other than deflate and gzip and their x- forms add no
// decoder.
void ContentDecoder::CreateChain(LinkedList& list, const char* codingValue)
{
    list.Clear();
    if (!codingValue)
        return;
    ParameterList items;
    items.Parse(codingValue, 1);  // items separated by commas
    for (const Parameter* item = items.FirstParameter(); item; item = item->Next()) {
        // The first token of the item names the coding.
        const char* p = item->name ? item->name : "";
        while (*p == ' ' || *p == '\t')
            ++p;
        // The token ends at a blank, a semicolon or an equals sign, so "gzip;x" is looked up as
        // "gzip".
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t' && *end != ';' && *end != '=')
            ++end;
        const std::string token(p, end);
        const int coding = LookupCoding(token.c_str());
        if (coding == kCodingDeflate || coding == kCodingGzip) {
            auto* decoder = new (std::nothrow) ContentDecoder(coding);
            if (decoder)
                decoder->AppendTo(&list);
        }
    }
}

// The whole chain is searched, because a failure further down reaches the first decoder only as
// the end of its input.
bool ContentDecoder::ChainFailed(const ContentDecoder* first)
{
    for (const ContentDecoder* d = first; d; d = d->NextDecoder()) {
        if (d->m_failed)
            return true;
    }
    return false;
}

// A failed decoder is also finished, which ends the loops that test only m_finished.
void ContentDecoder::Fail()
{
    m_finished = true;
    m_failed = true;
}

// Takes only what fits and returns that count; with room for 144 bytes and 500 offered, the result
// is 144 and the caller has to offer the other 356 again.
size_t ContentDecoder::FeedInput(const char* bytes, size_t length)
{
    const size_t n = length < InputRoom() ? length : InputRoom();
    if (n)
        std::memcpy(m_input.get() + m_inputCount, bytes, n);
    m_inputCount += n;
    return n;
}

// Moves the rest to the front, so that unread input always starts at index 0. The two ranges may
// overlap, hence memmove. An n at or above the count empties the buffer.
void ContentDecoder::DropInput(size_t n)
{
    if (n >= m_inputCount) {
        m_inputCount = 0;
        return;
    }
    std::memmove(m_input.get(), m_input.get() + n, m_inputCount - n);
    m_inputCount -= n;
}

// Works through the header one step at a time and can stop after any byte: the step, counter and
// flags are members, so the next call goes on from there. True means that the body, or data to
// pass through, comes next; false means that more input is needed or the header is bad, which
// m_failed tells apart.
bool ContentDecoder::ParseGzipHeader()
{
    size_t at = 0;
    bool complete = false;
    while (!complete && !m_failed) {
        if (m_step == GzipStep::Magic) {
            // Two bytes decide; one byte at the very end of the data is not gzip either.
            if (m_inputCount - at < 2 && !(m_sourceFinished && m_inputCount - at == 1))
                break;
            if (m_inputCount - at >= 2 && m_input[at] == kGzipMagic0 && m_input[at + 1] == kGzipMagic1) {
                at += 2;
                m_step = GzipStep::Method;
                continue;
            }
            // The bytes looked at are not counted in at, so they stay in the buffer and are passed
            // on unchanged.
            m_step = GzipStep::PassThrough;
            complete = true;
            break;
        }
        // Steps that skip an absent part need no byte; the others wait for one.
        const bool needsByte = !((m_step == GzipStep::ExtraLengthLow && !(m_gzipFlags & kGzipExtra)) ||
                                 (m_step == GzipStep::Name && !(m_gzipFlags & kGzipName)) ||
                                 (m_step == GzipStep::Comment && !(m_gzipFlags & kGzipComment)) ||
                                 (m_step == GzipStep::HeaderCrc && !(m_gzipFlags & kGzipHeaderCrc)) ||
                                 (m_step == GzipStep::Extra && m_counter == 0));
        // With no flags set, the header is complete after its 2 + 1 + 1 + 6 = 10 bytes: the
        // remaining steps fall through to the body without waiting for an eleventh byte.
        if (needsByte && at == m_inputCount)
            break;
        // The 0 stands in only for steps that skip an absent part, and they do not use it.
        const unsigned char byte = at < m_inputCount ? m_input[at] : 0;
        switch (m_step) {
        case GzipStep::Method:
            ++at;
            // The step still moves on after a failure, but the loop condition then ends the parse
            // with false.
            if (byte != Z_DEFLATED)
                Fail();
            m_step = GzipStep::Flags;
            break;
        case GzipStep::Flags:
            ++at;
            if (byte & kGzipReservedFlags)
                Fail();
            m_gzipFlags = byte;
            m_counter = 0;
            m_step = GzipStep::FixedFields;
            break;
        // Six bytes are passed over without being used; the counter was set to 0 with the flags.
        case GzipStep::FixedFields:
            ++at;
            if (++m_counter == 6)
                m_step = GzipStep::ExtraLengthLow;
            break;
        case GzipStep::ExtraLengthLow:
            if (!(m_gzipFlags & kGzipExtra)) {
                m_step = GzipStep::Name;
                break;
            }
            ++at;
            // The length comes low byte first: 0x34 and then 0x12 give 0x1234, or 4660 bytes to
            // skip.
            m_counter = byte;
            m_step = GzipStep::ExtraLengthHigh;
            break;
        case GzipStep::ExtraLengthHigh:
            ++at;
            m_counter |= static_cast<uint32_t>(byte) << 8;
            m_step = GzipStep::Extra;
            break;
        case GzipStep::Extra: {
            // Skips what is buffered and keeps the remainder in the counter: of 300 bytes with 100
            // at hand, 200 are left for the next call.
            const size_t skip = m_counter < m_inputCount - at ? m_counter : m_inputCount - at;
            at += skip;
            m_counter -= static_cast<uint32_t>(skip);
            if (m_counter == 0)
                m_step = GzipStep::Name;
            break;
        }
        // Both texts end with a zero byte and are skipped in the same way.
        case GzipStep::Name:
        case GzipStep::Comment: {
            const unsigned char flag = m_step == GzipStep::Name ? kGzipName : kGzipComment;
            const GzipStep next = m_step == GzipStep::Name ? GzipStep::Comment : GzipStep::HeaderCrc;
            if (!(m_gzipFlags & flag)) {
                m_step = next;
                m_counter = 0;
                break;
            }
            const void* zero = std::memchr(m_input.get() + at, 0, m_inputCount - at);
            if (!zero) {
                // Without a zero the whole buffer is used up and the step stays, so a text may be
                // longer than the buffer.
                at = m_inputCount;
                break;
            }
            at = static_cast<size_t>(static_cast<const unsigned char*>(zero) - m_input.get()) + 1;
            m_step = next;
            // HeaderCrc counts its two bytes from 0.
            m_counter = 0;
            break;
        }
        case GzipStep::HeaderCrc:
            if (!(m_gzipFlags & kGzipHeaderCrc)) {
                m_step = GzipStep::Body;
                complete = true;
                break;
            }
            // The two bytes are skipped and not compared with anything.
            ++at;
            if (++m_counter == 2) {
                m_step = GzipStep::Body;
                complete = true;
            }
            break;
        default:
            complete = true;
            break;
        }
    }
    // Used bytes go even if the header is incomplete, which makes room for the rest of it.
    DropInput(at);
    if (complete && m_step == GzipStep::Body)
        m_crc = crc32(0L, Z_NULL, 0);
    return complete;
}

// Collects eight bytes, over several calls if need be, counting from the 0 that Inflate sets at
// the end of the body. False asks for more input. True means the trailer was complete, which
// includes a CRC mismatch, so the caller must test m_failed as well.
bool ContentDecoder::ReadGzipTrailer()
{
    while (m_counter < 8 && m_inputCount) {
        m_trailer[m_counter++] = m_input[0];
        DropInput(1);
    }
    if (m_counter < 8)
        return false;
    // Stored low byte first: 78 56 34 12 in hexadecimal is 0x12345678.
    const uint32_t stored = static_cast<uint32_t>(m_trailer[0]) | static_cast<uint32_t>(m_trailer[1]) << 8 |
        static_cast<uint32_t>(m_trailer[2]) << 16 | static_cast<uint32_t>(m_trailer[3]) << 24;
    // The length field is not checked: only the CRC says the data is damaged.
    if (stored != m_crc) {
        Fail();
        return true;
    }
    // Another member may follow.
    inflateReset(&m_stream);
    m_step = GzipStep::Magic;
    m_counter = 0;
    return true;
}

// Makes one call to zlib with all buffered input and keeps what zlib leaves unread. The bytes
// produced are returned even if the call fails, so output decoded before damaged data still
// reaches the caller.
size_t ContentDecoder::RunInflate(char* out, size_t size, bool& streamEnd, bool& stalled)
{
    m_stream.next_in = m_input.get();
    m_stream.avail_in = static_cast<uInt>(m_inputCount);
    m_stream.next_out = reinterpret_cast<Bytef*>(out);
    m_stream.avail_out = static_cast<uInt>(size);
    const int result = inflate(&m_stream, Z_SYNC_FLUSH);
    const size_t produced = size - m_stream.avail_out;
    const size_t used = m_inputCount - m_stream.avail_in;
    DropInput(used);
    // The checksum covers the decoded bytes, not the compressed ones, and is compared in
    // ReadGzipTrailer.
    if (m_coding == kCodingGzip && produced)
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(produced));
    streamEnd = result == Z_STREAM_END;
    // Z_BUF_ERROR only says that no progress was possible and is not a failure. The second case
    // keeps the caller's loop from spinning on calls that neither read nor write.
    stalled = result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && used == 0);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        Fail();
    return produced;
}

// Decodes from the buffered input only and never fetches more; that is left to ReadThrough. It
// stops when out is full, the input runs short or the decoder is finished.
size_t ContentDecoder::Inflate(char* out, size_t size)
{
    size_t produced = 0;
    while (!m_finished && produced < size) {
        if (m_coding == kCodingGzip) {
            if (m_step == GzipStep::Trailer) {
                if (!ReadGzipTrailer()) {
                    // A trailer cut off by the end of the data: what was decoded stands.
                    if (m_sourceFinished)
                        m_finished = true;
                    break;
                }
                if (m_failed)
                    break;
                // If the source may still deliver, the loop goes on to look for another header,
                // and the end is noticed in a later call.
                if (m_inputCount == 0 && m_sourceFinished) {
                    m_finished = true;
                    break;
                }
                continue;
            }
            if (m_step != GzipStep::Body && m_step != GzipStep::PassThrough) {
                if (!ParseGzipHeader()) {
                    // The data ended inside a header or right after a complete member, so nothing
                    // more can come.
                    if (!m_failed && m_inputCount == 0 && m_sourceFinished)
                        m_finished = true;
                    break;
                }
                continue;
            }
            if (m_step == GzipStep::PassThrough) {
                const size_t n = m_inputCount < size - produced ? m_inputCount : size - produced;
                std::memcpy(out + produced, m_input.get(), n);
                DropInput(n);
                produced += n;
                if (m_inputCount == 0) {
                    if (m_sourceFinished)
                        m_finished = true;
                    break;
                }
                continue;
            }
        }
        // Done once, before the first inflate call. The usual start 0x78 0x9c is 30876 = 31 * 996
        // and keeps the zlib format. The test waits for two bytes unless the source has ended.
        if (m_zlibCheckPending) {
            if (m_inputCount < 2 && !m_sourceFinished)
                break;
            // A zlib header is a 16-bit big-endian multiple of 31; anything else is raw
            // deflate data, which the server sent without the header.
            if (m_inputCount >= 2 && ((m_input[0] << 8) | m_input[1]) % 31 != 0)
                inflateReset2(&m_stream, -MAX_WBITS);
            m_zlibCheckPending = false;
        }
        // Once the source has ended, zlib is called even without input, since it may still hold
        // output that did not fit earlier.
        if (m_inputCount == 0 && !m_sourceFinished)
            break;
        bool streamEnd = false;
        bool stalled = false;
        produced += RunInflate(out + produced, size - produced, streamEnd, stalled);
        if (m_failed)
            break;
        if (streamEnd) {
            // For gzip the trailer comes next and perhaps another member; for deflate the end of
            // the stream is the end of the data, and input after it is not read.
            if (m_coding == kCodingGzip) {
                m_step = GzipStep::Trailer;
                m_counter = 0;
                continue;
            }
            m_finished = true;
            break;
        }
        if (stalled) {
            // No progress: either the output is full, or the input is used up. At the end of
            // the data a stream cut short ends with what it gave.
            if (produced < size && m_inputCount == 0 && m_sourceFinished)
                m_finished = true;
            break;
        }
    }
    return produced;
}

// Adds to the input behind what is already there. The bytes come from the next decoder if there is
// one, otherwise from the source. With neither, the bytes already buffered are the last ones.
void ContentDecoder::Refill(DecoderSource* source)
{
    if (m_sourceFinished || !m_input)
        return;
    const size_t room = InputRoom();
    if (!room)
        return;
    char* target = reinterpret_cast<char*>(m_input.get()) + m_inputCount;
    if (ContentDecoder* next = NextDecoder()) {
        // The next decoder writes its output straight into this input buffer and may refill itself
        // in turn, down to the last one, which reads the source.
        m_inputCount += ReadThrough(next, target, room, source);
        if (next->IsFinished())
            m_sourceFinished = true;
    } else if (source) {
        bool finished = false;
        m_inputCount += source->ReadSource(target, room, finished);
        if (finished)
            m_sourceFinished = true;
    } else {
        m_sourceFinished = true;
    }
}

// Uses up buffered input first and refills at most once, so a result below size, even 0, does not
// mean the end; the caller has to ask IsFinished.
size_t ContentDecoder::ReadThrough(ContentDecoder* decoder, char* out, size_t size, DecoderSource* source)
{
    if (!decoder || decoder->m_finished || size == 0)
        return 0;
    size_t produced = decoder->Inflate(out, size);
    if (produced < size && !decoder->m_finished) {
        decoder->Refill(source);
        produced += decoder->Inflate(out + produced, size - produced);
    }
    return produced;
}

size_t ContentDecoder::ReadFromSource(ContentDecoder* first, char* out, size_t size, DecoderSource* source)
{
    return ReadThrough(first, out, size, source);
}

size_t ContentDecoder::ReadFromReader(ContentDecoder* first, char* out, size_t size, UrlDataReader* reader, bool& end,
                                      bool& more)
{
    end = false;
    more = false;
    if (!first)
        return 0;
    ReaderSource source(reader);
    // Without a reader, the decoders finish with the input they already hold.
    const size_t produced = reader ? ReadThrough(first, out, size, &source) : ReadThrough(first, out, size, nullptr);
    end = first->IsFinished();
    // True even when nothing was produced this time, which tells the caller to try again. A
    // failure in the first decoder counts as the end, as Fail also marks it finished.
    more = !end;
    return produced;
}
