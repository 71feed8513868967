// ssl/handshake/SSLv2HandshakeMessage.cpp
// Reading and writing the nine SSL 2.0 handshake messages, and the SSL 2.0 error codes.
#include "ssl/handshake/SSLv2HandshakeMessage.h"

#include <cstring>

namespace {

// A cursor over a message body that checks the bytes left before each read. A read past the end
// returns false and leaves the cursor where it was, so ParseBody() can chain reads with || and &&.
class Reader {
public:
    Reader(const uint8_t* bytes, uint32_t length) : m_p(bytes), m_end(bytes + length) {}
    bool U8(uint8_t& value)
    {
        if (m_end - m_p < 1)
            return false;
        value = *m_p++;
        return true;
    }
    bool U16(uint16_t& value)
    {
        if (m_end - m_p < 2)
            return false;
        // Numbers are high byte first: 01 2C is 300.
        value = static_cast<uint16_t>((m_p[0] << 8) | m_p[1]);
        m_p += 2;
        return true;
    }
    bool Bytes(SSLByteVector& out, uint32_t count)
    {
        if (static_cast<uint32_t>(m_end - m_p) < count)
            return false;
        out.AssignBytes(m_p, count);
        m_p += count;
        // A different length means the vector did not take all the bytes, which counts as a failed
        // read.
        return out.Length() == count;
    }
    bool Kinds(SSLv2CipherKindList& out, uint32_t count)
    {
        // The count is in bytes, three to a cipher kind: 9 gives three kinds, while 10 is refused.
        if (count % 3 != 0 || static_cast<uint32_t>(m_end - m_p) < count)
            return false;
        out.Resize(count / 3);
        if (out.Count() != count / 3)
            return false;
        for (uint32_t i = 0; i < count / 3; ++i, m_p += 3)
            out.Item(i) = SSLv2CipherKind(m_p[0], m_p[1], m_p[2]);
        return true;
    }
    uint32_t Left() const { return static_cast<uint32_t>(m_end - m_p); }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

void Put8(SSLByteVector& out, uint32_t value)
{
    const uint8_t byte = static_cast<uint8_t>(value);
    out.AppendBytes(&byte, 1);
}

void Put16(SSLByteVector& out, uint32_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    out.AppendBytes(bytes, 2);
}

void PutVersion(SSLByteVector& out, const SSLProtocolVersion& version)
{
    // SSL 2.0 is written as 00 02, not as major and minor. Other versions go out major first, so
    // {3, 1} is 03 01. ReadVersion() reverses both forms.
    if (version.Major() == 2 && version.Minor() == 0)
        Put16(out, 2);
    else
        Put16(out, static_cast<uint32_t>(version.Major()) << 8 | version.Minor());
}

void ReadVersion(uint16_t value, SSLProtocolVersion& version)
{
    if (value == 2)
        version.Set(2, 0);
    else
        version.Set(static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

void PutKinds(SSLByteVector& out, const SSLv2CipherKindList& kinds)
{
    for (uint32_t i = 0; i < kinds.Count(); ++i)
        for (int b = 0; b < 3; ++b)
            Put8(out, kinds.Item(i).Byte(b));
}

// A kind list is measured in bytes at three per kind, so 21845 kinds (65535 bytes) fit a 16-bit
// length and 21846 do not.
bool Fits16(uint32_t length)
{
    return length <= 0xFFFF;
}

}  // namespace

SSLv2HandshakeMessage::SSLv2HandshakeMessage() = default;

// Call this before decoding each message. The length includes the type byte, and bytes gathered
// for an earlier message are dropped. Without it, the expected length of a new message is 0 and
// Decode() raises (2, 47).
void SSLv2HandshakeMessage::ExpectLength(uint32_t length)
{
    m_expected = length;
    m_taken = 0;
    m_parsed = false;
    m_raw.Resize(0);
}

bool SSLv2HandshakeMessage::EncodeBody(SSLByteVector& out) const
{
    // Whatever out held is replaced, also when the encoding then fails.
    out.Resize(0);
    switch (m_type) {
    case ErrorMessage:
        Put16(out, errorCode);
        return true;
    case ClientHello:
        if (!Fits16(kinds.Count() * 3))
            return false;
        // All lengths come before the data, and the data follows in the same order; ParseBody()
        // reads the same layout. Two kinds, no session id and a 16-byte challenge make 8 + 6 + 16
        // = 30 bytes, and Size() adds the type byte for 31.
        PutVersion(out, version);
        Put16(out, kinds.Count() * 3);
        Put16(out, sessionId.Length());
        Put16(out, challenge.Length());
        PutKinds(out, kinds);
        out.Append(sessionId);
        out.Append(challenge);
        return true;
    case ClientMasterKey:
        for (int b = 0; b < 3; ++b)
            Put8(out, kind.Byte(b));
        Put16(out, clearKey.Length());
        Put16(out, encryptedKey.Length());
        Put16(out, keyArg.Length());
        out.Append(clearKey);
        out.Append(encryptedKey);
        out.Append(keyArg);
        return true;
    case ServerHello:
        if (!Fits16(kinds.Count() * 3))
            return false;
        // Here the certificate comes before the kinds, in both the lengths and the data, unlike
        // the client hello, where the kinds come first.
        Put8(out, sessionIdHit);
        Put8(out, certificateType);
        PutVersion(out, version);
        Put16(out, certificate.Length());
        Put16(out, kinds.Count() * 3);
        Put16(out, connectionId.Length());
        out.Append(certificate);
        PutKinds(out, kinds);
        out.Append(connectionId);
        return true;
    case RequestCertificate:
        Put8(out, authenticationType);
        // The opaque part has no length field. It runs to the end of the message, so nothing can
        // follow it.
        out.Append(opaque);
        return true;
    case ClientCertificate:
        Put8(out, certificateType);
        Put16(out, certificate.Length());
        Put16(out, response.Length());
        out.Append(certificate);
        out.Append(response);
        return true;
    case ClientFinished:
    case ServerVerify:
    case ServerFinished:
        out.Append(opaque);
        return true;
    default:
        return false;
    }
}

// The body is encoded into a temporary vector just to measure it, so each call costs a full
// encoding. The size is 0 when the body cannot be encoded.
uint32_t SSLv2HandshakeMessage::Size() const
{
    SSLByteVector body;
    return EncodeBody(body) ? 1 + body.Length() : 0;
}

uint8_t* SSLv2HandshakeMessage::Encode(uint8_t* destination) const
{
    SSLByteVector body;
    // When there is nothing to write, the pointer comes back unmoved, in agreement with a Size()
    // of 0.
    if (!destination || !EncodeBody(body))
        return destination;
    *destination++ = static_cast<uint8_t>(m_type);
    // The body can be empty, as with a CLIENT-FINISHED without opaque bytes, and memcpy must not
    // be given a null pointer even for zero bytes.
    if (body.Length() > 0)
        std::memcpy(destination, body.Bytes(), body.Length());
    return destination + body.Length();
}

const uint8_t* SSLv2HandshakeMessage::Decode(const uint8_t* source, uint32_t& remaining)
{
    // The count taken is capped at what is wanted, so m_taken cannot pass m_expected and this
    // subtraction cannot wrap. Bytes beyond the message stay with the caller.
    const uint32_t wanted = m_expected - m_taken;
    const uint32_t count = remaining < wanted ? remaining : wanted;
    if (count > 0) {
        m_raw.AppendBytes(source, count);
        m_taken += count;
        source += count;
        remaining -= count;
    }
    // Parsing waits until the whole message is gathered. m_parsed keeps a further call, which
    // wants no more bytes, from parsing it again.
    if (m_taken == m_expected && !m_parsed) {
        m_parsed = true;
        // A message of length 0 lacks even its type byte. A raw length that differs from the
        // expected one means the bytes were not all stored.
        if (m_expected == 0 || m_raw.Length() != m_expected) {
            m_type = NoMessage;
            RaiseAlert(2, 47);
            return source;
        }
        SetType(m_raw.Bytes()[0]);
        // A type byte above 8 has become NoMessage. Its body is not parsed and no alert is raised
        // here; Valid() reports it.
        if (m_type != NoMessage && !ParseBody(m_raw.Bytes() + 1, m_raw.Length() - 1))
            RaiseAlert(2, 47);
    }
    return source;
}

// For the types with length fields, the lengths must add up exactly to the bytes left before their
// data is read, so both missing and trailing bytes fail. A later failure can leave some fields
// already changed, so use them only when the message is valid.
bool SSLv2HandshakeMessage::ParseBody(const uint8_t* body, uint32_t length)
{
    Reader r(body, length);
    uint8_t b = 0;
    uint16_t v = 0, a = 0, c = 0, d = 0;
    switch (m_type) {
    case ErrorMessage:
        if (!r.U16(v) || r.Left() != 0)
            return false;
        // SSLv2AlertForErrorCode() gives 7 the same {2, 47} as 0.
        errorCode = (v == 0 || v == 1 || v == 2 || v == 4 || v == 6) ? v : 7;
        return true;
    case ClientHello:
        // Three 16-bit lengths can add up to 196605, so the sum is formed in 32 bits.
        if (!r.U16(v) || !r.U16(a) || !r.U16(c) || !r.U16(d) || r.Left() != static_cast<uint32_t>(a) + c + d)
            return false;
        ReadVersion(v, version);
        // Each read moves the cursor, so the order of these calls is the order on the wire. A
        // kinds length that is not a multiple of 3 fails here, after the version has been set.
        return r.Kinds(kinds, a) && r.Bytes(sessionId, c) && r.Bytes(challenge, d);
    case ClientMasterKey: {
        uint8_t k[3];
        if (!r.U8(k[0]) || !r.U8(k[1]) || !r.U8(k[2]) || !r.U16(a) || !r.U16(c) || !r.U16(d) ||
            r.Left() != static_cast<uint32_t>(a) + c + d)
            return false;
        kind = SSLv2CipherKind(k[0], k[1], k[2]);
        return r.Bytes(clearKey, a) && r.Bytes(encryptedKey, c) && r.Bytes(keyArg, d);
    }
    case ServerHello: {
        uint16_t e = 0;
        if (!r.U8(sessionIdHit) || !r.U8(b) || !r.U16(v) || !r.U16(a) || !r.U16(c) || !r.U16(e) ||
            r.Left() != static_cast<uint32_t>(a) + c + e)
            return false;
        certificateType = b <= 2 ? b : 1;
        ReadVersion(v, version);
        return r.Bytes(certificate, a) && r.Kinds(kinds, c) && r.Bytes(connectionId, e);
    }
    case RequestCertificate:
        // Left() is evaluated after the type byte has been read, so a 17-byte body gives 16 opaque
        // bytes.
        return r.U8(authenticationType) && r.Bytes(opaque, r.Left());
    case ClientCertificate:
        if (!r.U8(b) || !r.U16(a) || !r.U16(c) || r.Left() != static_cast<uint32_t>(a) + c)
            return false;
        certificateType = b <= 2 ? b : 1;
        return r.Bytes(certificate, a) && r.Bytes(response, c);
    case ClientFinished:
    case ServerVerify:
    case ServerFinished:
        return r.Bytes(opaque, r.Left());
    default:
        return false;
    }
}

bool SSLv2HandshakeMessage::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    // This covers a new message, which has no type yet, as well as one decoded with an unknown
    // type byte.
    if (m_type == NoMessage) {
        if (out)
            *out = SSLAlertValue {2, 47};
        return false;
    }
    return true;
}

SSLAlertValue SSLv2AlertForErrorCode(uint16_t code)
{
    switch (code) {
    case 1:
        return {2, 296};
    case 2:
        return {1, 41};
    case 4:
        return {1, 42};
    case 6:
        return {1, 43};
    // Code 0, the 7 that stands for unknown codes and other unlisted values end here.
    default:
        return {2, 47};
    }
}

// This is not an exact inverse of SSLv2AlertForErrorCode(). Descriptions 43-46 and 317 all go out
// as 6, which reads back as 43.
uint16_t SSLv2ErrorCodeForAlert(uint32_t description)
{
    switch (description) {
    case 41:
        return 2;
    case 42:
        return 4;
    case 43:
    case 44:
    case 45:
    case 46:
    case 317:
        return 6;
    // Descriptions without a code of their own go out as 1, so 47 would read back as 296.
    default:
        return 1;
    }
}
