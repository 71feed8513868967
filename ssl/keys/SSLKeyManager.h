// ssl/keys/SSLKeyManager.h
// What differs between SSL 2.0, SSL 3.0 and TLS 1.0 in turning secrets into keys.
#pragma once

#include "ssl/items/SSLCompositeItem.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

class SSLCipherSpec;
class SSLDigestHolder;
class SSLMac;
class SSLRecord;

class SSLKeyManager : public SSLCompositeItem {
public:
    // Kinds of SetSecret and GetSecret.
    enum SecretKind {
        ServerRandom = 1,  // SSL 2.0: connection id
        ClientRandom = 2,  // SSL 2.0: challenge
        MasterSecret = 3,
        KeyArgument = 4,           // SSL 2.0 only
        CertificateChallenge = 5,  // SSL 2.0: fed into the client-certificate response hash
        ServerCertificate = 6,
        CertificateResponse = 7  // SSL 2.0 GetSecret: DigestInfo of that hash
    };

    virtual void GetVersion(SSLProtocolVersion& version) const = 0;
    virtual SSLMac* CreateMac() const = 0;
    // A new record of the version's format: protection 0 a plaintext record, else one whose
    // body is ciphertext. Null when it cannot be allocated.
    virtual SSLRecord* CreateRecord(int protection) const = 0;
    virtual void SetMd5Method(const SSLDigestHolder& holder) = 0;
    virtual void SetShaMethod(const SSLDigestHolder& holder) = 0;
    virtual void UpdateHandshakeHashes(const uint8_t* bytes, uint32_t length) = 0;
    virtual void CertificateVerifyHashes(uint8_t* md5Output, uint8_t* shaOutput) = 0;
    virtual void FinishedHash(bool isClient, SSLByteVector& output) = 0;
    virtual void SetSecret(int kind, const SSLByteVector& vector) = 0;
    virtual void GetSecret(int kind, SSLByteVector& output);
    virtual void ComputeMasterSecret(SSLByteVector& output, const SSLByteVector& premaster) = 0;
    virtual void ComputeKeys(const SSLByteVector& secret, SSLCipherSpec* clientWrite, SSLCipherSpec* serverWrite,
                             bool exporting, uint16_t exportKeyBytes) = 0;
    // Maps the alert onto what the version can send; true when it can send it as changed.
    virtual bool CheckAlert(SSLAlertValue& alert) const = 0;
    virtual bool SendsCloseNotify() const = 0;
    virtual SSLKeyManager* Create() const = 0;
    // length bytes of the version's expansion of the secret (label and seed as the version
    // uses them) into output; empty on failure.
    virtual void ExpandKey(uint32_t length, const SSLByteVector& secret, const char* label, const SSLByteVector& seed,
                           SSLSecretVector& output) = 0;
};
