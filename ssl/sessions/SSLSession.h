// ssl/sessions/SSLSession.h
// One SSL session that later connections to the same server and port may resume.
#pragma once

#include "core/containers/ListElement.h"
#include "ssl/items/SSLCipherId.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/items/SSLv2CipherKind.h"
#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLCertificateChain.h"

class SSLCipherDescriptor;
class ServerEntry;

// Listed in its port's SSLSessionCache while resumable or in use; connection states hold
// references. A session nobody holds that cannot be resumed any more is deleted.
class SSLSession : public ListElement {
public:
    SSLSession(ServerEntry* server, uint16_t port);
    ~SSLSession() override;

    // Null once the server entry is gone (the session may outlive it in a connection).
    ServerEntry* server;
    uint16_t port;
    SSLByteVector8 sessionId;
    SSLCipherId cipherId;
    SSLv2CipherKind v2Kind;
    SSLProtocolVersion version;
    uint32_t compression = 0;
    SSLCertificateChain serverChain;
    SSLCertificateChain clientChain;
    // 48 bytes under SSL 3.0/TLS; the master key under SSL 2.0. Wiped with the session.
    SSLSecretVector16 masterSecret;
    SSLByteVector16 keyArgument;
    uint16_t keyArgumentLength = 0;
    bool emptyCertificateSent = false;
    bool emptyCertificateAllowed = true;
    bool resumable = true;
    bool valid = false;
    uint32_t references = 0;
    const SSLCipherDescriptor* descriptor = nullptr;
    uint32_t securityLevel = 10;
    SSLByteVector8 description;

    // Deletes the session when nobody holds it and it cannot be resumed; true when deleted.
    static bool DeleteIfUnused(SSLSession* session);
    // Drops one reference (the pointer becomes null) and deletes an unused, spent session.
    static void Release(SSLSession*& session);
};
