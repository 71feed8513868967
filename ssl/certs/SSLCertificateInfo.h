// ssl/certs/SSLCertificateInfo.h
// The display record of one certificate (or of a key without certificate) for the description texts.
#pragma once

#include "ssl/vectors/SSLVectorList.h"

#include <string>
#include <vector>

// One record of the public key: a title and the number's magnitude, most significant byte first.
struct SSLCertificateKeyField {
    bool negative = false;
    std::string title;
    SSLByteVector16 value;
};

struct SSLCertificateExtension {
    bool critical = false;
    std::string name;
    std::string text;
    SSLByteVector16 raw;
};

class SSLCertificateInfo {
public:
    // Back to an empty record.
    void Clear()
    {
        version = 0;
        subjectParts.Resize(0);
        issuerParts.Resize(0);
        serial.clear();
        notBefore.clear();
        notAfter.clear();
        fingerprint.Resize(0);
        signatureAlgorithm.clear();
        signature.Resize(0);
        keyOnly = false;
        keyName.clear();
        keyFingerprint.Resize(0);
        nickname.clear();
        keyId.Resize(0);
        publicKeyAlgorithm.clear();
        keyFields.clear();
        extensions.clear();
    }

    uint32_t version = 0;
    SSLVectorList16 subjectParts;
    SSLVectorList16 issuerParts;
    std::string serial;
    std::string notBefore;
    std::string notAfter;
    SSLByteVector16 fingerprint;
    std::string signatureAlgorithm;
    SSLByteVector signature;
    // A private key without certificate: only the key name and fingerprint are filled.
    bool keyOnly = false;
    std::string keyName;
    SSLByteVector16 keyFingerprint;
    // The store entry's nickname and key id, copied in by the security manager.
    std::string nickname;
    SSLByteVector16 keyId;
    std::string publicKeyAlgorithm;
    std::vector<SSLCertificateKeyField> keyFields;
    std::vector<SSLCertificateExtension> extensions;
};
