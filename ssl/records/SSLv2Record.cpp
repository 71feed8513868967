// ssl/records/SSLv2Record.cpp
// The SSL 2.0 record header, its padding and the padding check.
#include "ssl/records/SSLv2Record.h"

#include <new>

// Reads and writes the SSL 2.0 record header, whose top bit tells the two-byte form from the
// three-byte one that adds an escape flag and a padding length. The form flags are shared state:
// decoding sets them, and encoding and the size limit follow them. FillPadding may switch a record
// to the long form, so it has to run before the header is sized or written.
SSLv2Record::SSLv2Record()
{
    m_contentType = 509;
    m_version.Set(2, 0);
    m_macFirst = true;
}

const uint8_t* SSLv2Record::DecodeHeader(const uint8_t* source, uint32_t& remaining, bool& complete,
                                         uint32_t& bodyLength)
{
    complete = false;
    // The partial word and the step count live in members, so a header split across calls resumes
    // where it stopped.
    while (remaining > 0 && m_headerStep < 2) {
        m_headerWord = static_cast<uint16_t>((m_headerWord << 8) | *source++);
        --remaining;
        ++m_headerStep;
        m_readPosition = static_cast<uint32_t>(m_headerStep);
    }
    if (m_headerStep < 2)
        return source;
    // With the top bit set, 15 bits give the length: 0x80 0x05 announces 5 body bytes.
    if (m_headerWord & 0x8000) {
        m_threeByteHeader = false;
        m_escape = false;
        m_paddingLength8 = 0;
        bodyLength = m_headerWord & 0x7FFF;
    } else {
        // The step stays at 2 here, so the next call skips the loop and goes straight to the third
        // byte. For example, 0x40 0x10 0x03 gives escape, 16 body bytes and 3 of padding.
        if (remaining == 0)
            return source;
        m_threeByteHeader = true;
        m_escape = (m_headerWord & 0x4000) != 0;
        m_paddingLength8 = *source++;
        --remaining;
        bodyLength = m_headerWord & 0x3FFF;
    }
    m_headerStep = 0;
    m_headerWord = 0;
    complete = true;
    return source;
}

uint8_t* SSLv2Record::EncodeHeader(uint8_t* destination, uint32_t bodyLength) const
{
    if (!m_threeByteHeader) {
        const uint32_t word = (bodyLength & 0x7FFF) | 0x8000;
        *destination++ = static_cast<uint8_t>(word >> 8);
        *destination++ = static_cast<uint8_t>(word);
        return destination;
    }
    const uint32_t word = (bodyLength & 0x3FFF) | (m_escape ? 0x4000 : 0);
    *destination++ = static_cast<uint8_t>(word >> 8);
    *destination++ = static_cast<uint8_t>(word);
    *destination++ = m_paddingLength8;
    return destination;
}

bool SSLv2Record::HeaderFits(uint32_t bodyLength) const
{
    return bodyLength <= (m_threeByteHeader ? kLongHeaderMaximum : kShortHeaderMaximum);
}

SSLRecord* SSLv2Record::CreateProtectedRecord() const
{
    SSLv2Record* record = new (std::nothrow) SSLv2Record();
    if (!record) {
        const_cast<SSLv2Record*>(this)->RaiseAlert(511, 336);
        return nullptr;
    }
    record->m_escape = m_escape;
    // The short form has no bit for the escape, so an escape forces the long one.
    record->m_threeByteHeader = m_threeByteHeader || m_escape;
    return record;
}

SSLRecord* SSLv2Record::CreatePlainRecord() const
{
    SSLv2Record* record = new (std::nothrow) SSLv2Record();
    if (!record) {
        const_cast<SSLv2Record*>(this)->RaiseAlert(511, 336);
        return nullptr;
    }
    record->m_threeByteHeader = m_threeByteHeader;
    record->m_escape = m_escape;
    record->m_paddingLength8 = m_paddingLength8;
    return record;
}

uint32_t SSLv2Record::FillPadding(uint8_t shortfall, uint32_t, uint8_t* buffer)
{
    m_paddingLength8 = shortfall;
    // An escape needs the third byte even when there is nothing to pad.
    if (shortfall == 0 && !m_escape)
        return 0;
    m_threeByteHeader = true;
    for (uint32_t i = 0; i < shortfall; ++i)
        buffer[i] = shortfall;
    return shortfall;
}

SSLRecord::PaddingVerdict SSLv2Record::CheckPadding(uint32_t plainLength, uint32_t, uint32_t, uint32_t& padding) const
{
    // Padding must leave at least one byte: of 8 decrypted bytes, 7 may be padding, while 8 is
    // Malformed.
    return padding < plainLength ? PaddingVerdict::Good : PaddingVerdict::Malformed;
}
