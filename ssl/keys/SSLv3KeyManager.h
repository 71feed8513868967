// ssl/keys/SSLv3KeyManager.h
// SSL 3.0 key derivation: master secret, key block, export keys, finished and verify hashes.
#pragma once

#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/keys/SSLKeyManager.h"

class SSLSymmetricCipher;

class SSLv3KeyManager : public SSLKeyManager {
public:
    SSLv3KeyManager();
    SSLv3KeyManager(const SSLv3KeyManager& other);

    void GetVersion(SSLProtocolVersion& version) const override { version.Set(3, 0); }
    SSLMac* CreateMac() const override;
    void SetMd5Method(const SSLDigestHolder& holder) override;
    void SetShaMethod(const SSLDigestHolder& holder) override;
    void UpdateHandshakeHashes(const uint8_t* bytes, uint32_t length) override;
    void CertificateVerifyHashes(uint8_t* md5Output, uint8_t* shaOutput) override;
    void FinishedHash(bool isClient, SSLByteVector& output) override;
    void SetSecret(int kind, const SSLByteVector& vector) override;
    void ComputeMasterSecret(SSLByteVector& output, const SSLByteVector& premaster) override;
    void ComputeKeys(const SSLByteVector& secret, SSLCipherSpec* clientWrite, SSLCipherSpec* serverWrite,
                     bool exporting, uint16_t exportKeyBytes) override;
    bool CheckAlert(SSLAlertValue& alert) const override;
    bool SendsCloseNotify() const override { return true; }
    SSLKeyManager* Create() const override;
    SSLRecord* CreateRecord(int protection) const override;
    // SHA-1 ('A', 'BB', ... , secret, seed) then MD5 (secret, that), 16 bytes a round.
    void ExpandKey(uint32_t length, const SSLByteVector& secret, const char* label, const SSLByteVector& seed,
                   SSLSecretVector& output) override;

    const SSLSecretVector16& Master() const { return m_master; }

protected:
    // The key block's seed: server random then client random.
    void KeyBlockSeed(SSLSecretVector& seed) const;
    // The key block of the version (length bytes from the master secret).
    virtual void KeyBlock(uint32_t length, const SSLByteVector& secret, SSLSecretVector& block);
    // The export keys and IVs of the version from the key block's key bytes.
    virtual void ExportKeys(const uint8_t* clientKeyBytes, const uint8_t* serverKeyBytes, uint16_t exportKeyBytes,
                            SSLSymmetricCipher* client, SSLSymmetricCipher* server);
    // The SSL 3.0 construction over a copy of a running hash: sender, master, pad1; then pad2.
    void SSLv3Final(const SSLDigestHolder& running, const char* sender, uint8_t* output);

    SSLDigestHolder m_md5Method;
    SSLDigestHolder m_shaMethod;
    SSLDigestHolder m_md5Running;
    SSLDigestHolder m_shaRunning;
    SSLSecretVector16 m_serverRandom;
    SSLSecretVector16 m_clientRandom;
    SSLSecretVector16 m_master;
};
