// ssl/keys/TLS1KeyManager.h
// TLS 1.0 key derivation over the PRF of MD5 and SHA-1 HMACs.
#pragma once

#include "ssl/keys/SSLv3KeyManager.h"

class TLS1KeyManager : public SSLv3KeyManager {
public:
    TLS1KeyManager() = default;
    TLS1KeyManager(const TLS1KeyManager& other) = default;

    void GetVersion(SSLProtocolVersion& version) const override { version.Set(3, 1); }
    SSLMac* CreateMac() const override;
    void UpdateHandshakeHashes(const uint8_t* bytes, uint32_t length) override;
    void CertificateVerifyHashes(uint8_t* md5Output, uint8_t* shaOutput) override;
    void FinishedHash(bool isClient, SSLByteVector& output) override;
    void SetSecret(int kind, const SSLByteVector& vector) override;
    void ComputeMasterSecret(SSLByteVector& output, const SSLByteVector& premaster) override;
    bool CheckAlert(SSLAlertValue& alert) const override;
    SSLKeyManager* Create() const override;
    // The TLS PRF: P_MD5 of the secret's first half XOR P_SHA1 of its last half.
    void ExpandKey(uint32_t length, const SSLByteVector& secret, const char* label, const SSLByteVector& seed,
                   SSLSecretVector& output) override;
    // A copy of the manager with its secrets and running hashes.
    virtual TLS1KeyManager* Copy() const;

protected:
    void KeyBlock(uint32_t length, const SSLByteVector& secret, SSLSecretVector& block) override;
    void ExportKeys(const uint8_t* clientKeyBytes, const uint8_t* serverKeyBytes, uint16_t exportKeyBytes,
                    SSLSymmetricCipher* client, SSLSymmetricCipher* server) override;

private:
    // P_hash (secret, label + seed) to length bytes, XORed into output.
    void PHash(const SSLDigest* method, const uint8_t* secret, uint32_t secretLength, const char* label,
               const SSLByteVector& seed, uint8_t* output, uint32_t length);
};
