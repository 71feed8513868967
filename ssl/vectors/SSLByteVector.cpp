// ssl/vectors/SSLByteVector.cpp
// Storage, copying, wire encoding, piecemeal decoding and file blocks of byte vectors.
#include "ssl/vectors/SSLByteVector.h"

#include "ssl/items/WireFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Implements a byte buffer that owns or borrows its storage and reads and writes itself with an
// optional length prefix. Assigning and appending go through Resize, which enforces the maximum
// and reports trouble by raising an alert, so callers test IsRaised or the length afterwards.
// Decode can be interrupted between any two bytes: m_decodeState, m_lengthRead and m_readPosition
// carry its progress from call to call, and owned storage grows only as bytes arrive. ReadBlock
// and WriteBlock use the same prefix routines for files.
constexpr uint32_t kMinimumAllocation = 64;
constexpr uint32_t kReadChunk = 50000;
constexpr uint32_t kWriteChunk = 32768;

// Bytes between the position of a seekable file and its end; false when it cannot be told.
bool BytesLeft(std::FILE* file, uint64_t& left)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file);
    // Measuring moved the position to the end, so it is put back before the caller goes on
    // reading.
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here)
        return false;
    left = static_cast<uint64_t>(end - here);
    return true;
}

}  // namespace

SSLByteVector::SSLByteVector(uint32_t width, uint32_t maximum, bool secret)
    : m_secret(secret),
      m_maximum(std::min(maximum, kLargestMaximum)),
      m_width(width)
{
}

// The copy owns its bytes even when the source borrows an external buffer, because m_external
// keeps its default of false. Assign brings over the bytes and the secret mark.
SSLByteVector::SSLByteVector(const SSLByteVector& other)
    : SSLDataItem(other),
      m_noPrefix(other.m_noPrefix),
      m_maximum(other.m_maximum),
      m_growth(other.m_growth),
      m_width(other.m_width)
{
    Assign(other);
}

// Takes over only the bytes and the secret mark. Maximum, prefix width and prefix setting stay
// those of the target, so a source longer than the target's maximum raises an alert and leaves the
// old bytes.
SSLByteVector& SSLByteVector::operator=(const SSLByteVector& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

SSLByteVector::~SSLByteVector()
{
    // Borrowed storage belongs to its provider, so it is let go without being deleted.
    if (m_external) {
        m_bytes = nullptr;
        m_external = false;
        m_length = 0;
        return;
    }
    Resize(0);
}

// Wipes the whole capacity and not just m_length, since a vector that shrank can still hold secret
// bytes behind its end. m_length is not touched, so the caller must bring it into line with the
// new storage.
void SSLByteVector::FreeStorage()
{
    if (m_bytes && !m_external) {
        if (m_secret)
            WipeSecret(m_bytes, m_capacity);
        delete[] m_bytes;
    }
    m_bytes = nullptr;
    m_capacity = 0;
}

void SSLByteVector::Resize(uint32_t length)
{
    // Borrowed storage cannot be reallocated, so only the length changes; whoever supplied the
    // buffer must have made it large enough.
    if (m_external) {
        if (length > m_maximum)
            RaiseAlert(511, 47);
        else
            m_length = length;
        return;
    }
    if (length == m_length)
        return;
    if (length > m_maximum) {
        RaiseAlert(511, 47);
        return;
    }
    if (length > m_capacity) {
        // Added in 64 bits because a length near the maximum plus m_growth would wrap in 32. With
        // a growth of 16, length 10 allocates 64 bytes and length 100 allocates 116.
        const uint64_t wanted = std::max<uint64_t>(uint64_t(length) + m_growth, kMinimumAllocation);
        uint8_t* storage = new (std::nothrow) uint8_t[wanted];
        if (!storage) {
            RaiseAlert(511, 336);
            return;
        }
        // The old bytes must be copied before FreeStorage wipes or deletes them.
        if (m_length)
            std::memcpy(storage, m_bytes, m_length);
        FreeStorage();
        m_bytes = storage;
        m_capacity = static_cast<uint32_t>(std::min<uint64_t>(wanted, 0xFFFFFFFFu));
    }
    m_length = length;
    // Shrinking to 0 gives the storage back; shrinking to any other length keeps the capacity for
    // later growth.
    if (length == 0)
        FreeStorage();
}

// Returns the position behind the bytes taken, or source unchanged when the resize failed or an
// alert is raised, so a caller walking through a buffer does not move past bytes that were not
// stored.
const uint8_t* SSLByteVector::AssignBytes(const uint8_t* source, uint32_t count)
{
    Resize(count);
    if (IsRaised() || m_length != count)
        return source;
    if (count)
        std::memmove(m_bytes, source, count);
    return source + count;
}

void SSLByteVector::AssignString(const char* text)
{
    AssignBytes(reinterpret_cast<const uint8_t*>(text), text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

void SSLByteVector::Assign(const SSLByteVector& other)
{
    if (this == &other)
        return;
    // The mark is added before the bytes arrive and is never removed here, so a vector that once
    // held secret bytes is still wiped after receiving ordinary ones.
    m_secret = m_secret || other.m_secret;
    AssignBytes(other.m_bytes, other.m_length);
}

bool SSLByteVector::Equal(const SSLByteVector& other) const
{
    return m_length == other.m_length && (m_length == 0 || std::memcmp(m_bytes, other.m_bytes, m_length) == 0);
}

// Overwrites in place and never changes the length. With 10 bytes stored, writing 5 at offset 8
// stores 2 and returns source + 2.
const uint8_t* SSLByteVector::WriteAt(uint32_t offset, const uint8_t* source, uint32_t count)
{
    if (offset > m_length)
        return source;
    const uint32_t n = std::min(count, m_length - offset);
    if (n)
        std::memcpy(m_bytes + offset, source, n);
    return source + n;
}

// Bytes asked for beyond the end read as zero: with 10 bytes stored, reading 5 at offset 8 gives 2
// bytes and 3 zeros. An offset greater than the length leaves destination untouched.
uint8_t* SSLByteVector::ReadAt(uint32_t offset, uint8_t* destination, uint32_t count) const
{
    if (offset > m_length)
        return destination;
    const uint32_t n = std::min(count, m_length - offset);
    if (n)
        std::memcpy(destination, m_bytes + offset, n);
    if (count > n)
        std::memset(destination + n, 0, count - n);
    return destination + count;
}

uint32_t SSLByteVector::CopyRange(uint32_t destinationOffset, const SSLByteVector& source, uint32_t sourceOffset,
                                  uint32_t count)
{
    if (destinationOffset > m_length || sourceOffset > source.m_length)
        return 0;
    // Room in this vector limits the count first; whatever the source then cannot supply is filled
    // with zeros and still counted in the result.
    count = std::min(count, m_length - destinationOffset);
    const uint32_t n = std::min(count, source.m_length - sourceOffset);
    // The source may be this same vector with overlapping ranges, which memmove allows and memcpy
    // does not.
    if (n)
        std::memmove(m_bytes + destinationOffset, source.m_bytes + sourceOffset, n);
    if (count > n)
        std::memset(m_bytes + destinationOffset + n, 0, count - n);
    return count;
}

void SSLByteVector::Concatenate(const SSLByteVector& a, const SSLByteVector& b)
{
    // Either side may be this vector: copy the sources first.
    std::vector<uint8_t> first(a.m_bytes, a.m_bytes + a.m_length);
    std::vector<uint8_t> second(b.m_bytes, b.m_bytes + b.m_length);
    const uint64_t total = uint64_t(first.size()) + second.size();
    if (total > m_maximum) {
        RaiseAlert(511, 47);
    } else {
        Resize(static_cast<uint32_t>(total));
        if (!IsRaised()) {
            if (!first.empty())
                std::memcpy(m_bytes, first.data(), first.size());
            if (!second.empty())
                std::memcpy(m_bytes + first.size(), second.data(), second.size());
        }
    }
    // The temporary copies hold the same secret bytes, so both are wiped whether or not the result
    // fitted.
    if (a.m_secret || b.m_secret)
        WipeSecret(first.data(), first.size()), WipeSecret(second.data(), second.size());
}

void SSLByteVector::Append(const SSLByteVector& other)
{
    // Growing may free the storage that is being read from, so appending a vector to itself works
    // from a copy.
    if (&other == this) {
        SSLByteVector copy(other);
        AppendBytes(copy.m_bytes, copy.m_length);
        return;
    }
    AppendBytes(other.m_bytes, other.m_length);
}

void SSLByteVector::AppendBytes(const uint8_t* source, uint32_t count)
{
    if (!source || count == 0)
        return;
    const uint32_t old = m_length;
    // Summed in 64 bits, so a total beyond 32 bits cannot wrap round and pass the check.
    if (uint64_t(old) + count > m_maximum) {
        RaiseAlert(511, 47);
        return;
    }
    Resize(old + count);
    if (!IsRaised() && m_length == old + count)
        std::memcpy(m_bytes + old, source, count);
}

void SSLByteVector::AppendString(const char* text)
{
    if (text)
        AppendBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
}

int SSLByteVector::AppendFormat(const char* format, ...)
{
    if (!format)
        return -1;
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring pass uses up the first argument list, so the writing pass needs its own copy.
    va_copy(again, arguments);
    const int count = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (count > 0) {
        // Formatted into a buffer of its own size first, so nothing is written past any storage.
        std::vector<char> text(static_cast<size_t>(count) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        AppendBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(count));
        if (m_secret)
            WipeSecret(text.data(), text.size());
    }
    va_end(again);
    return count;
}

void SSLByteVector::Wipe(uint8_t value)
{
    if (!m_bytes)
        return;
    // Borrowed storage has a recorded capacity of 0, so its length is the only known bound.
    if (value == 0)
        WipeSecret(m_bytes, m_external ? m_length : m_capacity);
    else
        std::memset(m_bytes, value, m_external ? m_length : m_capacity);
}

void SSLByteVector::SetExternalBuffer(uint8_t* storage)
{
    if (m_external) {
        if (storage) {
            m_bytes = storage;
            return;
        }
        // Ending the borrowed mode gives the vector storage of its own with the same length but
        // none of the old contents. The length is set to 0 first, or Resize would return early
        // without allocating.
        const uint32_t length = m_length;
        m_bytes = nullptr;
        m_external = false;
        m_length = 0;
        m_capacity = 0;
        Resize(length);
        return;
    }
    if (!storage)
        return;
    if (m_bytes)
        delete[] m_bytes;
    // The length is kept and the old bytes are not copied over, so the new storage must already
    // hold at least m_length bytes.
    m_bytes = storage;
    m_capacity = 0;
    m_external = true;
}

// Must agree with what Encode writes, prefix included, since it tells how much room an encoding
// takes.
uint32_t SSLByteVector::Size() const
{
    return m_length + (m_noPrefix ? 0 : m_width);
}

uint8_t* SSLByteVector::Encode(uint8_t* destination) const
{
    if (!m_noPrefix)
        destination = WriteLength(destination, m_length);
    return EncodeData(destination);
}

uint8_t* SSLByteVector::EncodeData(uint8_t* destination) const
{
    if (m_length)
        std::memcpy(destination, m_bytes, m_length);
    return destination + m_length;
}

// Writes the prefix even when m_noPrefix is set, unlike Encode.
uint8_t* SSLByteVector::WriteLengthPrefix(uint8_t* destination) const
{
    return WriteLength(destination, m_length);
}

bool SSLByteVector::ReserveForDecode(uint32_t needed)
{
    if (needed <= m_capacity)
        return true;
    // Doubling keeps the number of copies low for small pieces, and the next line stops it at the
    // announced length. For 1000 announced bytes arriving 10 at a time, the capacity goes 64, 128,
    // 256, 512, 1000.
    uint64_t wanted = std::max<uint64_t>({uint64_t(needed), uint64_t(m_capacity) * 2, kMinimumAllocation});
    wanted = std::min<uint64_t>(wanted, std::max(m_lengthRead, needed));
    uint8_t* storage = new (std::nothrow) uint8_t[wanted];
    if (!storage) {
        RaiseAlert(511, 336);
        return false;
    }
    if (m_length)
        std::memcpy(storage, m_bytes, m_length);
    FreeStorage();
    m_bytes = storage;
    m_capacity = static_cast<uint32_t>(wanted);
    return true;
}

// State 0 is idle, states from 1 to below 3 are inside the prefix, and 3 takes the data. remaining
// is lowered by what was consumed, so bytes behind the vector stay with the caller.
const uint8_t* SSLByteVector::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (m_decodeState == 0 && m_noPrefix) {
        m_decodeState = 3;
        m_readPosition = 0;
        m_lengthRead = m_length;
        m_growing = false;
        // Without prefix the length was set beforehand; it is read into as it stands.
        if (m_lengthRead == 0) {
            m_decodeState = 0;
            return source;
        }
    }
    if (m_decodeState < 0) {
        m_decodeState = 0;
        return source;
    }
    do {
        if (m_decodeState < 3) {
            if (m_decodeState == 0) {
                m_decodeState = 1;
                m_lengthRead = 0;
            }
            // A prefix may be split between calls. The value so far, the step and the counter are
            // all members, so the next call resumes where this one ran out.
            while (m_decodeState < 3 && remaining > 0)
                source = ReadLength(source, remaining, m_lengthRead, m_decodeState, 1, m_counter);
            if (m_decodeState < 3)
                return source;
            m_readPosition = 0;
            if (m_lengthRead > m_maximum) {
                // Refused before anything is allocated for it.
                RaiseAlert(511, 47);
                m_decodeState = 0;
                return source;
            }
            if (m_external) {
                m_length = m_lengthRead;
                m_growing = false;
            } else {
                Resize(0);
                m_length = 0;
                m_growing = true;
            }
            if (m_lengthRead == 0) {
                // An empty vector is complete with its prefix.
                m_decodeState = 0;
                return source;
            }
        }
        if (m_decodeState == 3) {
            if (!m_growing) {
                source = CopyBounded(source, remaining, m_bytes, m_readPosition, m_lengthRead);
            } else {
                const uint32_t take = std::min(remaining, m_lengthRead - m_readPosition);
                if (take > 0) {
                    if (!ReserveForDecode(m_readPosition + take)) {
                        m_decodeState = 0;
                        return source;
                    }
                    source = CopyBounded(source, remaining, m_bytes, m_readPosition, m_lengthRead);
                    // The length follows the bytes received, so an interrupted vector shows only
                    // what has really arrived.
                    m_length = m_readPosition;
                }
            }
            if (m_readPosition >= m_lengthRead)
                m_decodeState = 0;
        }
    } while (m_decodeState != 0 && remaining > 0);
    return source;
}

// Enters the data state directly, which bypasses the start in Decode that would take the current
// length as the expected one. Call it before each bare item, as Decode falls back to state 0 when
// done.
void SSLByteVector::BeginBareDecode(uint32_t length)
{
    m_noPrefix = true;
    m_readPosition = 0;
    m_lengthRead = length;
    if (length > m_maximum) {
        RaiseAlert(511, 47);
        m_decodeState = 0;
        return;
    }
    if (m_external) {
        m_length = length;
        m_growing = false;
    } else {
        Resize(0);
        m_growing = true;
    }
    // A length of 0 is complete at once and needs no call to Decode.
    m_decodeState = length ? 3 : 0;
}

bool SSLByteVector::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    // Any state other than 0 means the input ended in the middle of the prefix or the data.
    if (m_decodeState != 0) {
        if (out)
            *out = {511, 80};
        return false;
    }
    return true;
}

const uint8_t* SSLByteVector::ReadLength(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step,
                                         int32_t base, uint32_t& counter)
{
    switch (m_width) {
    case 1:
        if (remaining > 0 && step == base) {
            value = *source++;
            --remaining;
            // Jumps two steps because callers take base + 2 as complete: with base 1, the step
            // goes from 1 to 3.
            step = base + 2;
        } else if (step == base + 1) {
            // A one-byte prefix has no partial state; resume as a fresh read.
            step = base;
        }
        return source;
    case 2:
        return ReadUint16Step(source, remaining, value, step, base, counter);
    case 3:
        return ReadUint24Step(source, remaining, value, step, base, counter);
    default:
        return ReadUint32Step(source, remaining, value, step, base, counter);
    }
}

uint8_t* SSLByteVector::WriteLength(uint8_t* destination, uint32_t length) const
{
    switch (m_width) {
    case 1:
        *destination++ = static_cast<uint8_t>(length);
        return destination;
    case 2:
        return WriteUint16(destination, length);
    case 3:
        return WriteUint24(destination, length);
    default:
        return WriteUint32(destination, length);
    }
}

bool SSLByteVector::ReadBlock(std::FILE* file, SSLAlertValue* out)
{
    auto fail = [&] {
        m_decodeState = 0;
        RaiseAlert(511, 80);
        if (out)
            *out = {511, 80};
        return false;
    };
    if (!file)
        return fail();
    // Without a prefix the file does not give a length, so the current one says how much to read
    // and must be set beforehand.
    uint32_t length = m_length;
    if (!m_noPrefix) {
        uint8_t prefix[4];
        if (std::fread(prefix, 1, m_width, file) != m_width)
            return fail();
        uint32_t remaining = m_width;
        // Starts at 1 with base 1, as in Decode, so a step of 3 means the prefix is complete.
        int32_t step = 1;
        uint32_t value = 0;
        const uint8_t* p = prefix;
        while (step < 3 && remaining > 0)
            p = ReadLength(p, remaining, value, step, 1, m_counter);
        if (step < 3)
            return fail();
        length = value;
    }
    if (length > m_maximum)
        return fail();
    uint64_t left = 0;
    // If the file cannot be measured, reading goes ahead and a short read is caught in the loop
    // below.
    if (BytesLeft(file, left) && length > left)
        return fail();
    // Grown chunk by chunk, so a file that cannot be measured still never makes a large
    // allocation that its bytes do not fill.
    Resize(0);
    uint32_t done = 0;
    while (done < length) {
        // A block of 120000 bytes is read as 50000, 50000 and 20000.
        const uint32_t chunk = std::min(kReadChunk, length - done);
        Resize(done + chunk);
        if (IsRaised() || m_length != done + chunk)
            return fail();
        if (std::fread(m_bytes + done, 1, chunk, file) != chunk)
            return fail();
        done += chunk;
    }
    m_decodeState = 0;
    return true;
}

void SSLByteVector::WriteBlock(std::FILE* file) const
{
    if (!file)
        return;
    if (!m_noPrefix) {
        uint8_t prefix[4];
        const uint8_t* end = WriteLength(prefix, m_length);
        std::fwrite(prefix, 1, static_cast<size_t>(end - prefix), file);
    }
    for (uint32_t done = 0; done < m_length;) {
        // A vector of 70000 bytes is written as 32768, 32768 and 4464.
        const uint32_t chunk = std::min(kWriteChunk, m_length - done);
        std::fwrite(m_bytes + done, 1, chunk, file);
        done += chunk;
    }
}
