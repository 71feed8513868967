// ssl/store/SSLCertificateEntry.h
// One stored certificate: a personal one with its encrypted private key, or an authority with its flags.
#pragma once

#include "core/containers/ListElement.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class SSLCertificate;

class SSLCertificateEntry : public ListElement {
public:
    SSLCertificateEntry();
    ~SSLCertificateEntry() override;

    // The entry's fields as one store file holds them (the version decides the authority flags);
    // false at the first field that does not read.
    bool Read(std::FILE* file, bool personal, uint32_t version);
    void Write(std::FILE* file, bool personal) const;
    // The parsed certificate, made from the DER on first use; null when it does not decode.
    SSLCertificate* Certificate();
    // Drops the parsed certificate (after the DER changed).
    void ResetCertificate();
    // A new entry with the stored fields (not the parsed certificate, the list links or the
    // run-only mark); null when it cannot be made.
    std::unique_ptr<SSLCertificateEntry> Copy() const;

    SSLByteVector16 nickname;
    SSLByteVector16 subject;
    uint16_t certificateType = 0;
    SSLByteVector24 certificate;
    // Personal entries.
    SSLByteVector16 keySalt;
    SSLSecretVector16 encryptedKey;
    SSLByteVector16 keyId;
    // Authority entries.
    uint16_t warn = 1;
    uint16_t deny = 0;
    uint16_t builtIn = 0;
    // An authority a tool added for its run (--authority): kept out of the store files.
    bool forRunOnly = false;

private:
    std::unique_ptr<SSLCertificate> m_parsed;
};
