// ssl/keys/SSLv2KeyManager.h
// SSL 2.0 key material from the master key, challenge and connection id.
#pragma once

#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/keys/SSLKeyManager.h"

// Key manager for SSL 2.0, which derives everything from one MD5 digest and three stored handshake
// values. The interface's SHA-1, transcript, finished and master-secret hooks are empty, so
// calling them changes neither the manager nor the caller's output buffers. Callers must therefore
// not read a result from them.
class SSLv2KeyManager : public SSLKeyManager {
public:
    SSLv2KeyManager();
    SSLv2KeyManager(const SSLv2KeyManager& other);

    void GetVersion(SSLProtocolVersion& version) const override { version.Set(2, 0); }
    SSLMac* CreateMac() const override;
    void SetMd5Method(const SSLDigestHolder& holder) override;
    void SetShaMethod(const SSLDigestHolder&) override {}
    void UpdateHandshakeHashes(const uint8_t*, uint32_t) override {}
    void CertificateVerifyHashes(uint8_t*, uint8_t*) override {}
    void FinishedHash(bool, SSLByteVector&) override {}
    void SetSecret(int kind, const SSLByteVector& vector) override;
    void GetSecret(int kind, SSLByteVector& output) override;
    void ComputeMasterSecret(SSLByteVector&, const SSLByteVector&) override {}
    void ComputeKeys(const SSLByteVector& secret, SSLCipherSpec* clientWrite, SSLCipherSpec* serverWrite,
                     bool exporting, uint16_t exportKeyBytes) override;
    bool CheckAlert(SSLAlertValue& alert) const override;
    // SSL 2.0 has no close_notify alert.
    bool SendsCloseNotify() const override { return false; }
    SSLKeyManager* Create() const override;
    SSLRecord* CreateRecord(int protection) const override;
    // MD5 (master key, "0", challenge, connection id), then "1", ..., 16 bytes a round.
    void ExpandKey(uint32_t length, const SSLByteVector& secret, const char* label, const SSLByteVector& seed,
                   SSLSecretVector& output) override;

private:
    // Pattern for key expansion; it absorbs no data itself.
    SSLDigestHolder m_md5Method;
    // Running hash, fed by ComputeKeys and SetSecret and finished by GetSecret.
    SSLDigestHolder m_response;
    SSLByteVector16 m_challenge;
    SSLByteVector16 m_connectionId;
    // Used as the IV for both directions.
    SSLByteVector16 m_keyArgument;
};
