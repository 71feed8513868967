// ssl/handshake/SSLHandshakeMessage.cpp
// The handshake message's body factory and its resumable decoding.
#include "ssl/handshake/SSLHandshakeMessage.h"

#include "ssl/handshake/SSLCertificateRequest.h"
#include "ssl/handshake/SSLHandshakeHash.h"
#include "ssl/handshake/SSLWireCodecs.h"
#include "ssl/items/WireFormat.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <algorithm>
#include <new>

// A new message is idle with type 255 and no body, so Finished() is true while Valid() still
// answers false with {511, 80}.
SSLHandshakeMessage::SSLHandshakeMessage() = default;

SSLHandshakeMessage::~SSLHandshakeMessage()
{
    delete m_body;
}

void SSLHandshakeMessage::ResetError()
{
    SSLDataItem::ResetError();
    if (m_body)
        m_body->ResetError();
}

uint32_t SSLHandshakeMessage::Size() const
{
    return 4 + (m_body ? m_body->Size() : 0);
}

// The header is one type byte and a 24-bit body length, the 4 that Size() adds. A message without
// a body writes length 0.
uint8_t* SSLHandshakeMessage::Encode(uint8_t* destination) const
{
    *destination++ = static_cast<uint8_t>(m_type);
    destination = WriteUint24(destination, m_body ? m_body->Size() : 0);
    return m_body ? m_body->Encode(destination) : destination;
}

void SSLHandshakeMessage::CreateBody(uint32_t type)
{
    // A body of the right type is kept, so the typed accessors can be called again without losing
    // its contents. Types 0, 14 and 255 have no body, so a null body is accepted as complete for
    // them.
    if (type == m_type && (m_body || type == 0 || type == 14 || type == kNoMessage))
        return;
    delete m_body;
    m_body = nullptr;
    // The message is emptied before the new body is made. If that fails, the type stays 255 and no
    // stale type is paired with a missing body.
    m_type = kNoMessage;
    m_bodyLength = 0;
    m_step = Idle;
    switch (type) {
    case kNoMessage:
        return;
    case 0:
    case 14:
        m_type = type;
        return;
    case 1:
    case 2:
    case 12:
    case 20:
        m_body = new (std::nothrow) SSLOpaqueBody();
        break;
    case 11:
        m_body = new (std::nothrow) SSLCertificateChain();
        break;
    case 13:
        m_body = new (std::nothrow) SSLCertificateRequest();
        break;
    case 15:
        m_body = new (std::nothrow) SSLHandshakeHash();
        break;
    case 16:
        m_body = new (std::nothrow) SSLOpaqueBody16();
        break;
    default:
        break;
    }
    // Both an unknown type and a failed allocation arrive here with a null body.
    if (!m_body) {
        RaiseAlert(511, 336);
        return;
    }
    m_body->SetParent(this);
    m_type = type;
}

void SSLHandshakeMessage::EndBody()
{
    // Complete when the body took exactly the announced bytes and encodes to as many.
    const uint32_t encoded = m_body ? m_body->Size() : 0;
    // A message without a body passes only with an announced length of 0. A body that took all 10
    // announced bytes but encodes to 8 fails, because the message could not be written back at the
    // same length.
    if (m_bodyTaken == m_bodyLength && encoded == m_bodyLength) {
        m_step = Idle;
        return;
    }
    // If a client hello announces 50 bytes and its body is done after 40, the other 10 are left
    // for the Skipping step.
    if (m_type == 1 && m_bodyLength > m_bodyTaken) {
        m_skip = m_bodyLength - m_bodyTaken;
        m_step = Skipping;
        return;
    }
    m_step = Idle;
    RaiseAlert(2, 47);
}

// The steps fall through from one to the next within a call. When the input runs out, m_step and
// the counters keep the position, and the next call resumes there with the following bytes.
const uint8_t* SSLHandshakeMessage::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (m_step == Idle) {
        // Empty input does not start a message, so Finished() stays true.
        if (remaining == 0)
            return source;
        m_step = TypeByte;
        m_taken = 0;
    }
    if (m_step == TypeByte) {
        if (remaining == 0)
            return source;
        const uint32_t type = SSLWireCodecs::ReadHandshakeType(*source++);
        --remaining;
        ++m_taken;
        // Emptying the message first forces a fresh body. CreateBody(type) alone would keep the
        // old body when two messages of the same type follow each other.
        CreateBody(kNoMessage);
        CreateBody(type);
        // An unknown byte is read as 255, which CreateBody() accepts as a request for an empty
        // message without raising anything, so the alert is raised here.
        if (type == kNoMessage) {
            RaiseAlert(511, 336);
            m_step = Idle;
            return source;
        }
        if (IsRaised()) {
            m_step = Idle;
            return source;
        }
        m_step = LengthBytes;
        m_lengthBytes = 0;
        m_bodyLength = 0;
    }
    if (m_step == LengthBytes) {
        // The length comes high byte first and may be split over several calls: 00 01 02 gives
        // 258.
        while (m_lengthBytes < 3 && remaining > 0) {
            m_bodyLength = (m_bodyLength << 8) | *source++;
            --remaining;
            ++m_taken;
            ++m_lengthBytes;
        }
        if (m_lengthBytes < 3)
            return source;
        m_bodyTaken = 0;
        if (!m_body) {
            EndBody();
            return source;
        }
        // The body must know its length before its first byte, since an opaque body has no length
        // prefix of its own.
        if (SSLCompositeItem* composite = dynamic_cast<SSLCompositeItem*>(m_body))
            composite->ExpectLength(m_bodyLength);
        m_step = BodyBytes;
        if (m_bodyLength == 0 && m_body->Finished()) {
            EndBody();
            return source;
        }
    }
    if (m_step == BodyBytes) {
        // The body sees at most the bytes its header announced.
        uint32_t offered = std::min(remaining, m_bodyLength - m_bodyTaken);
        const uint32_t given = offered;
        source = m_body->Decode(source, offered);
        // The body lowers offered by what it took. With 100 bytes remaining and 30 still
        // announced, it is offered 30; if it takes them all, 70 remain for the next message.
        const uint32_t used = given - offered;
        remaining -= used;
        m_bodyTaken += used;
        m_taken += used;
        if (m_body->IsRaised()) {
            m_step = Idle;
            return source;
        }
        // A body that has not started can also report Finished(), as an idle certificate request
        // does. When the input stops right after the header, given is 0, and the first test keeps
        // that from being taken for the end of the body.
        if (m_body->Finished() && (given > 0 || m_bodyTaken == m_bodyLength)) {
            EndBody();
        } else if (m_bodyTaken == m_bodyLength) {
            // The body wants more than its message holds.
            m_step = Idle;
            RaiseAlert(2, 47);
            return source;
        } else {
            return source;
        }
    }
    if (m_step == Skipping) {
        const uint32_t skip = std::min(remaining, m_skip);
        source += skip;
        remaining -= skip;
        m_skip -= skip;
        m_taken += skip;
        if (m_skip == 0)
            m_step = Idle;
    }
    return source;
}

bool SSLHandshakeMessage::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    // A message still being decoded is not valid, nor is an empty one of type 255.
    if (m_step != Idle || !SSLWireCodecs::IsHandshakeType(m_type)) {
        if (out)
            *out = {511, 80};
        return false;
    }
    return !m_body || m_body->Valid(out);
}

// This and the accessors below go through Typed(), which replaces a body of another type with a
// new one. Check GetType() before using them to read a received message. They return null when the
// body could not be made.
SSLOpaqueBody* SSLHandshakeMessage::ClientHello()
{
    return Typed<SSLOpaqueBody>(1);
}

SSLOpaqueBody* SSLHandshakeMessage::ServerHello()
{
    return Typed<SSLOpaqueBody>(2);
}

SSLCertificateChain* SSLHandshakeMessage::Certificate()
{
    return Typed<SSLCertificateChain>(11);
}

SSLOpaqueBody* SSLHandshakeMessage::ServerKeyExchange()
{
    return Typed<SSLOpaqueBody>(12);
}

SSLCertificateRequest* SSLHandshakeMessage::CertificateRequest()
{
    return Typed<SSLCertificateRequest>(13);
}

SSLHandshakeHash* SSLHandshakeMessage::CertificateVerify()
{
    return Typed<SSLHandshakeHash>(15);
}

SSLOpaqueBody16* SSLHandshakeMessage::ClientKeyExchange()
{
    return Typed<SSLOpaqueBody16>(16);
}

SSLOpaqueBody* SSLHandshakeMessage::FinishedMessage()
{
    return Typed<SSLOpaqueBody>(20);
}
