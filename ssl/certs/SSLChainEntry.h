// ssl/certs/SSLChainEntry.h
// One certificate of a decoded chain with what verification found out about it.
#pragma once

#include <openssl/x509.h>

#include <cstdint>

// The certificate is owned by the chain object that holds the entry.
struct SSLChainEntry {
    X509* certificate = nullptr;
    uint32_t reserved = 0;
    bool issuerMissing = false;
    bool invalid = false;
    bool dateWarning = false;
    uint32_t reserved2 = 0;
    uint32_t reserved3 = 0;
};
