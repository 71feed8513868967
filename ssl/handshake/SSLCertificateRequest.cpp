// ssl/handshake/SSLCertificateRequest.cpp
// Encoding and the resumable decoding of the CertificateRequest body.
#include "ssl/handshake/SSLCertificateRequest.h"

// Writes and reads a body made of a one-byte count, that many type bytes and a list of names.
// Decode may run out of input at any point: m_step (0 idle, 1 count, 2 types, 3 names) and
// m_typesRead keep the place for the next call. The step returns to 0 when the names finish or
// fail, and Valid insists on 0, so a half-read body is not accepted.
SSLCertificateRequest::SSLCertificateRequest()
{
    m_names.SetParent(this);
}

uint8_t* SSLCertificateRequest::Encode(uint8_t* destination) const
{
    *destination++ = static_cast<uint8_t>(m_count);
    for (uint32_t i = 0; i < m_count; ++i)
        *destination++ = static_cast<uint8_t>(m_types[i]);
    return m_names.Encode(destination);
}

const uint8_t* SSLCertificateRequest::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (m_step == 0)
        m_step = 1;
    if (m_step == 1) {
        if (remaining == 0)
            return source;
        m_count = *source++;
        --remaining;
        m_typesRead = 0;
        m_step = 2;
    }
    if (m_step == 2) {
        // With a count of 3 and two bytes at hand, m_typesRead stops at 2 and the next call reads
        // just the third.
        while (m_typesRead < m_count && remaining > 0) {
            m_types[m_typesRead++] = TypeFromByte(*source++);
            --remaining;
        }
        if (m_typesRead < m_count)
            return source;
        m_step = 3;
        if (remaining == 0)
            return source;
    }
    source = m_names.Decode(source, remaining);
    if (m_names.IsRaised() || m_names.Finished())
        m_step = 0;
    return source;
}

bool SSLCertificateRequest::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    bool good = m_step == 0;
    for (uint32_t i = 0; good && i < m_count; ++i)
        good = m_types[i] >= 1 && m_types[i] <= 6;
    if (!good) {
        if (out)
            *out = {511, 80};
        return false;
    }
    return m_names.Valid(out);
}

void SSLCertificateRequest::ResetError()
{
    SSLCompositeItem::ResetError();
    m_names.ResetError();
}

void SSLCertificateRequest::Resize(uint32_t typeCount, uint32_t nameCount)
{
    // Encode writes the count as one byte, so 300 is cut to 255.
    m_count = typeCount > 255 ? 255 : typeCount;
    m_names.Resize(nameCount);
}

void SSLCertificateRequest::SetType(uint32_t index, uint32_t type)
{
    if (index < m_count)
        m_types[index] = type;
}
