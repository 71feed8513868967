// ssl/suites/CipherSuiteTable.h
// The constant table of the 17 cipher suites and SSL 2.0 cipher kinds the client can negotiate.
#pragma once

#include <cstdint>

struct CipherSuiteRow {
    uint8_t family;  // 1 SSL 3.0 / TLS suite, 0 SSL 2.0 kind
    uint8_t id[3];
    uint8_t cipherIndex;  // 0 none, 1 RC4, 2 RC2-CBC, 3 DES-CBC, 4 DES-EDE3-CBC
    uint8_t digestIndex;  // 1 MD5, 2 SHA-1
    uint8_t certificateIndex;
    uint8_t publicKeyIndex;
    uint8_t handlerIndex;     // 0 SSL 2.0, 1 RSA export, 2 RSA
    uint8_t keyExchangeKind;  // 1 RSA, 2 RSA under export rules
    uint8_t signatureKind;
    uint16_t keyLength;
    uint16_t exportRsaLimit;
    uint16_t exportKeyBytes;
    const char* description;
    const char* keyExchangeName;
    const char* cipherName;
    const char* digestName;
    uint8_t securityLevel;
};

class CipherSuiteTable {
public:
    static constexpr int kRows = 17;
    static const CipherSuiteRow& Row(int index);
};
