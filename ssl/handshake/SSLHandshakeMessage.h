// ssl/handshake/SSLHandshakeMessage.h
// One SSL 3.0/TLS handshake message: type, 24-bit length and a body made for the type, decoded piecemeal.
#pragma once

#include "ssl/handshake/SSLOpaqueBody.h"
#include "ssl/items/SSLCompositeItem.h"

class SSLCertificateChain;
class SSLCertificateRequest;
class SSLConnectionState;
class SSLHandshakeHash;

class SSLHandshakeMessage : public SSLDataItem {
public:
    static constexpr uint32_t kNoMessage = 255;

    SSLHandshakeMessage();
    SSLHandshakeMessage(const SSLHandshakeMessage&) = delete;
    SSLHandshakeMessage& operator=(const SSLHandshakeMessage&) = delete;
    ~SSLHandshakeMessage() override;

    void ResetError() override;
    uint32_t Size() const override;
    // Resumable: type, length, then exactly the announced body bytes. A body that ends before
    // its length, or needs more than it, is (2, 47); a client hello's extra bytes are skipped.
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    uint8_t* Encode(uint8_t* destination) const override;
    bool Finished() const override { return m_step == Idle; }
    bool Valid(SSLAlertValue* out = nullptr) const override;

    // Makes the body of the type (nothing when the message already has it); 255 empties the
    // message. An unknown type leaves no body and raises (511, 336).
    void CreateBody(uint32_t type);
    uint32_t GetType() const { return m_type; }
    // The length of the header of the message being decoded, or of the last one decoded.
    uint32_t BodyLength() const { return m_bodyLength; }
    // Bytes of the message taken so far while a decode is in progress.
    uint32_t BytesTaken() const { return m_taken; }
    void SetConnectionState(SSLConnectionState* state) { m_connectionState = state; }
    SSLConnectionState* ConnectionState() const { return m_connectionState; }

    SSLOpaqueBody* ClientHello();
    SSLOpaqueBody* ServerHello();
    SSLCertificateChain* Certificate();
    // Raw bytes until the key exchange processors read their parameters.
    SSLOpaqueBody* ServerKeyExchange();
    SSLCertificateRequest* CertificateRequest();
    SSLHandshakeHash* CertificateVerify();
    SSLOpaqueBody16* ClientKeyExchange();
    // The Finished message's body (Finished itself answers whether a decode is done).
    SSLOpaqueBody* FinishedMessage();
    SSLDataItem* Body() const { return m_body; }

private:
    enum Step {
        Idle = 0,
        TypeByte = 1,
        LengthBytes = 2,
        BodyBytes = 4,
        Skipping = 6
    };

    template <typename T>
    T* Typed(uint32_t type)
    {
        CreateBody(type);
        return m_type == type ? static_cast<T*>(m_body) : nullptr;
    }
    void EndBody();

    uint32_t m_skip = 0;
    Step m_step = Idle;
    uint32_t m_type = kNoMessage;
    uint32_t m_bodyLength = 0;
    SSLDataItem* m_body = nullptr;
    uint32_t m_lengthBytes = 0;
    uint32_t m_bodyTaken = 0;
    uint32_t m_taken = 0;
    SSLConnectionState* m_connectionState = nullptr;
};
