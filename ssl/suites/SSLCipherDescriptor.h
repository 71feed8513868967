// ssl/suites/SSLCipherDescriptor.h
// One negotiable suite or SSL 2.0 kind: its ids, algorithm objects, sizes and texts.
#pragma once

#include "core/containers/ListElement.h"
#include "ssl/items/SSLCipherId.h"
#include "ssl/items/SSLv2CipherKind.h"

class SSLCertificate;
class SSLDigest;
class SSLKeyExchangeHandler;
class SSLPublicKey;
class SSLSymmetricCipher;

class SSLCipherDescriptor : public ListElement {
public:
    SSLCipherId cipherId;
    // {0, id} for an SSL 3.0 / TLS suite; a non-zero first byte marks an SSL 2.0 kind.
    SSLv2CipherKind v2Kind;
    // Objects of the SSL globals, not owned.
    const SSLSymmetricCipher* cipher = nullptr;
    const SSLDigest* digest = nullptr;
    const SSLCertificate* certificate = nullptr;
    const SSLPublicKey* publicKey = nullptr;
    const SSLKeyExchangeHandler* keyExchange = nullptr;
    uint32_t keyExchangeKind = 0;
    uint32_t signatureKind = 0;
    uint16_t keyLength = 0;
    uint16_t exportRsaLimit = 0;
    uint16_t exportKeyBytes = 0;
    const char* description = nullptr;
    const char* keyExchangeName = nullptr;
    const char* cipherName = nullptr;
    const char* digestName = nullptr;
    uint32_t securityLevel = 0;

    bool IsSSLv2() const { return v2Kind.Byte(0) != 0; }
    // Export rules hold exactly when the suite limits its secret key bytes.
    bool IsExport() const { return exportKeyBytes != 0; }
};
