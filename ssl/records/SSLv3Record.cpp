// ssl/records/SSLv3Record.cpp
// The SSL 3.0 and TLS 1.0 record header, block padding and its check.
#include "ssl/records/SSLv3Record.h"

#include "ssl/records/SSLv3ProtectedRecord.h"

#include <new>

// Handles the five-byte header of SSL 3.0 and TLS 1.0 records and the block padding behind their
// bodies. DecodeHeader gathers the header in a member array across calls and then sets type,
// version and length together. The version it stores later selects the rule CheckPadding applies.
// FillPadding and PaddingLength are mirror images: one writes n bytes of n - 1, the other reads
// the last byte and adds one.
const uint8_t* SSLv3Record::DecodeHeader(const uint8_t* source, uint32_t& remaining, bool& complete,
                                         uint32_t& bodyLength)
{
    complete = false;
    while (remaining > 0 && m_headerStep < 5) {
        m_header[m_headerStep++] = *source++;
        --remaining;
        m_readPosition = static_cast<uint32_t>(m_headerStep);
    }
    if (m_headerStep < 5)
        return source;
    m_headerStep = 0;
    SetContentType(m_header[0]);
    SetVersion(SSLProtocolVersion(m_header[1], m_header[2]));
    // The length is big-endian: 0x01 0x02 announces 258 bytes.
    bodyLength = (uint32_t(m_header[3]) << 8) | m_header[4];
    complete = true;
    return source;
}

uint8_t* SSLv3Record::EncodeHeader(uint8_t* destination, uint32_t bodyLength) const
{
    *destination++ = static_cast<uint8_t>(GetContentType());
    *destination++ = GetVersion().Major();
    *destination++ = GetVersion().Minor();
    *destination++ = static_cast<uint8_t>(bodyLength >> 8);
    *destination++ = static_cast<uint8_t>(bodyLength);
    return destination;
}

SSLRecord* SSLv3Record::CreateProtectedRecord() const
{
    SSLRecord* record = new (std::nothrow) SSLv3ProtectedRecord();
    if (!record)
        const_cast<SSLv3Record*>(this)->RaiseAlert(511, 336);
    return record;
}

SSLRecord* SSLv3Record::CreatePlainRecord() const
{
    SSLRecord* record = new (std::nothrow) SSLv3Record();
    if (!record)
        const_cast<SSLv3Record*>(this)->RaiseAlert(511, 336);
    return record;
}

uint32_t SSLv3Record::FillPadding(uint8_t shortfall, uint32_t blockSize, uint8_t* buffer)
{
    // A full block is added when nothing is short, because the receiver reads the last byte as a
    // length in any case. With blocks of 8, a shortfall of 3 writes 2 2 2, and a shortfall of 0
    // writes eight bytes of 7.
    const uint32_t n = shortfall != 0 ? shortfall : blockSize;
    for (uint32_t i = 0; i < n && i < 256; ++i)
        buffer[i] = static_cast<uint8_t>(n - 1);
    return n;
}

uint32_t SSLv3Record::PaddingLength() const
{
    // The extra one counts the length byte itself. An empty body gives 0, which CheckPadding
    // refuses.
    return Length() == 0 ? 0 : uint32_t(Bytes()[Length() - 1]) + 1;
}

SSLRecord::PaddingVerdict SSLv3Record::CheckPadding(uint32_t plainLength, uint32_t blockSize, uint32_t macSize,
                                                    uint32_t& padding) const
{
    // This bound also keeps the loop below inside the decrypted bytes, and ruling out 0 keeps
    // padding - 1 from wrapping.
    if (padding == 0 || padding + macSize > plainLength)
        return PaddingVerdict::BadMac;
    const bool tls = GetVersion().Major() == 3 && GetVersion().Minor() >= 1;
    // SSL 3.0 does not define the content of the padding bytes, so only their number can be
    // checked.
    if (!tls)
        return padding <= blockSize ? PaddingVerdict::Good : PaddingVerdict::BadMac;
    // Called on the decrypted record, whose last bytes are the padding. Every byte
    // is looked at, whatever the first mismatch, so the time does not depend on where it is.
    const uint8_t* end = Bytes() + plainLength;
    // Mismatching bits are collected by OR: for a padding of 4 each byte should be 3, and a stray
    // 7 leaves 4 here, hence BadMac.
    uint8_t difference = 0;
    for (uint32_t i = 1; i <= padding; ++i)
        difference |= static_cast<uint8_t>(end[-static_cast<int64_t>(i)] ^ (padding - 1));
    return difference == 0 ? PaddingVerdict::Good : PaddingVerdict::BadMac;
}
