// ssl/handshake/SSLv2HandshakeMessage.h
// One SSL 2.0 handshake message: its type byte and the fields of its body, which runs to the end of the record.
#pragma once

#include "ssl/items/SSLCompositeItem.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/items/SSLv2CipherKind.h"
#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLv2CipherKindList.h"

// The message holds the fields of every type; those of its own type are read and written.
class SSLv2HandshakeMessage : public SSLCompositeItem {
public:
    enum Type : uint32_t {
        ErrorMessage = 0,
        ClientHello = 1,
        ClientMasterKey = 2,
        ClientFinished = 3,
        ServerHello = 4,
        ServerVerify = 5,
        ServerFinished = 6,
        RequestCertificate = 7,
        ClientCertificate = 8,
        NoMessage = 9
    };

    SSLv2HandshakeMessage();

    void SetType(uint32_t type) { m_type = type <= ClientCertificate ? type : NoMessage; }
    uint32_t GetType() const { return m_type; }

    // The bytes left in the record: the whole message is this long.
    void ExpectLength(uint32_t length) override;
    uint32_t Size() const override;
    uint8_t* Encode(uint8_t* destination) const override;
    // Takes bytes until the announced length; then the fields are read. A body whose length
    // fields do not add up to its bytes is (2, 47).
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    bool Finished() const override { return m_taken == m_expected && m_parsed; }
    // An unknown type is (2, 47).
    bool Valid(SSLAlertValue* out = nullptr) const override;

    // ERROR: codes 1, 2, 4, 6 kept, 0 read as 0, any other as 7.
    uint16_t errorCode = 0;
    // CLIENT-HELLO and SERVER-HELLO version: {2, 0} is written 0x00 0x02.
    SSLProtocolVersion version {2, 0};
    SSLv2CipherKindList kinds;
    SSLByteVector16 sessionId;
    SSLByteVector16 challenge;
    // CLIENT-MASTER-KEY.
    SSLv2CipherKind kind;
    SSLByteVector16 clearKey;
    SSLSecretVector16 encryptedKey;
    SSLByteVector16 keyArg;
    // SERVER-HELLO: certificate types 0, 1, 2 kept, any other read as 1.
    uint8_t sessionIdHit = 0;
    uint8_t certificateType = 1;
    SSLByteVector16 certificate;
    SSLByteVector16 connectionId;
    // REQUEST-CERTIFICATE and CLIENT-CERTIFICATE.
    uint8_t authenticationType = 0;
    SSLByteVector16 response;
    // The opaque body of CLIENT-FINISHED (connection id), SERVER-VERIFY (challenge),
    // SERVER-FINISHED (session id) and REQUEST-CERTIFICATE (certificate challenge).
    SSLByteVector16 opaque;

private:
    // The body's encoding into out; false when a field is longer than its length field.
    bool EncodeBody(SSLByteVector& out) const;
    bool ParseBody(const uint8_t* body, uint32_t length);

    uint32_t m_type = NoMessage;
    uint32_t m_expected = 0;
    uint32_t m_taken = 0;
    bool m_parsed = false;
    SSLByteVector m_raw;
};

// The alert a received SSL 2.0 error code raises, and the code an alert goes out as.
SSLAlertValue SSLv2AlertForErrorCode(uint16_t code);
uint16_t SSLv2ErrorCodeForAlert(uint32_t description);
