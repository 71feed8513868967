// ssl/keys/SSLCipherSpec.h
// The protection state of one direction: its cipher, its MAC and its sequence number.
#pragma once

#include "ssl/items/SSLErrorStatus.h"

#include <cstdint>

class SSLMac;
class SSLSymmetricCipher;

class SSLCipherSpec : public SSLErrorStatus {
public:
    SSLCipherSpec() = default;
    SSLCipherSpec(const SSLCipherSpec&) = delete;
    SSLCipherSpec& operator=(const SSLCipherSpec&) = delete;
    ~SSLCipherSpec() override;

    // Takes ownership of the objects (the old ones are deleted).
    void SetCipher(SSLSymmetricCipher* cipher);
    void SetMac(SSLMac* mac);
    SSLSymmetricCipher* Cipher() const { return m_cipher; }
    SSLMac* Mac() const { return m_mac; }
    uint64_t SequenceNumber() const { return m_sequence; }
    void SetSequenceNumber(uint64_t sequence) { m_sequence = sequence; }

private:
    SSLSymmetricCipher* m_cipher = nullptr;
    SSLMac* m_mac = nullptr;
    uint64_t m_sequence = 0;
};
