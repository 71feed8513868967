// ssl/connection/SSLConnectionState.h
// One set of connection parameters (current or pending): session, key manager and the two directions' cipher specs.
#pragma once

#include "ssl/items/SSLCipherId.h"
#include "ssl/items/SSLErrorStatus.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/items/SSLv2CipherKind.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

#include <memory>

class SSLKeyManager;
class SSLSession;

class SSLConnectionState : public SSLErrorStatus {
public:
    SSLConnectionState();
    // Drops the session reference (a session nobody holds that cannot be resumed goes).
    ~SSLConnectionState() override;

    SSLSession* session = nullptr;
    SSLByteVector16 clientRandom;
    SSLByteVector16 serverRandom;
    SSLProtocolVersion negotiatedVersion;
    SSLCipherId cipherId;
    SSLv2CipherKind v2Kind;
    SSLProtocolVersion offeredVersion;
    uint8_t compression = 0;

    // Owned; null until a version is chosen.
    SSLKeyManager* KeyManager() const { return m_keyManager.get(); }
    void SetKeyManager(SSLKeyManager* manager);

    SSLCipherSpec* ReadSpec() const { return m_read.get(); }
    SSLCipherSpec* WriteSpec() const { return m_write.get(); }
    // Hand the spec over (the state keeps none of that direction until a new one is set).
    std::unique_ptr<SSLCipherSpec> TakeSpec(bool write);
    void SetSpec(bool write, std::unique_ptr<SSLCipherSpec> spec);
    SSLProtocolVersion readVersion;
    SSLProtocolVersion writeVersion;

private:
    std::unique_ptr<SSLKeyManager> m_keyManager;
    std::unique_ptr<SSLCipherSpec> m_read;
    std::unique_ptr<SSLCipherSpec> m_write;
};
