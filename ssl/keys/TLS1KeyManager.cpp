// ssl/keys/TLS1KeyManager.cpp
// The TLS 1.0 PRF, master secret, key block, export keys, finished hashes and alert mapping.
#include "ssl/keys/TLS1KeyManager.h"

#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/items/WireFormat.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/TLS1Mac.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <new>

// Replaces the SSL 3.0 derivations with the TLS 1.0 pseudo-random function while keeping the base
// class's stored secrets, running hashes and key block slicing. ExpandKey is the centre: it splits
// the secret, runs PHash once with MD5 and once with SHA-1, and XORs the two streams. The master
// secret, finished hash, key block and export keys are all calls to it, told apart by label and
// seed. The digest setters and the randoms must be in place first.
SSLMac* TLS1KeyManager::CreateMac() const
{
    return new (std::nothrow) TLS1Mac();
}

void TLS1KeyManager::UpdateHandshakeHashes(const uint8_t* bytes, uint32_t length)
{
    if (bytes)
        SSLv3KeyManager::UpdateHandshakeHashes(bytes, length);
}

// Finishes the running hashes directly, where SSLv3Final works on a copy. Copy() provides a second
// manager when the transcript is still needed.
void TLS1KeyManager::CertificateVerifyHashes(uint8_t* md5Output, uint8_t* shaOutput)
{
    m_md5Running->Final(md5Output);
    m_shaRunning->Final(shaOutput);
}

void TLS1KeyManager::SetSecret(int kind, const SSLByteVector& vector)
{
    // The old master secret is wiped before the new one is assigned, so vector must not be
    // m_master itself.
    if (kind == MasterSecret)
        m_master.Wipe(0);
    SSLv3KeyManager::SetSecret(kind, vector);
}

void TLS1KeyManager::PHash(const SSLDigest* method, const uint8_t* secret, uint32_t secretLength, const char* label,
                           const SSLByteVector& seed, uint8_t* output, uint32_t length)
{
    std::unique_ptr<SSLMac> made(CreateMac());
    // The cast relies on CreateMac returning a TLS1Mac, which any override in a subclass must
    // respect.
    TLS1Mac* mac = static_cast<TLS1Mac*>(made.get());
    if (!mac) {
        // CheckAlert turns 336 into description 80 before it is sent.
        RaiseAlert(511, 336);
        return;
    }
    mac->SetMacDigest(method);
    mac->SetMacSecret(secret, secretLength);
    const uint32_t size = mac->DigestSize();
    // Guards the two fixed buffers below, which hold one digest each.
    if (size == 0 || size > EVP_MAX_MD_SIZE) {
        RaiseAlert(511, 80);
        return;
    }
    const uint32_t labelLength = label ? static_cast<uint32_t>(std::strlen(label)) : 0;
    uint8_t a[EVP_MAX_MD_SIZE];
    uint8_t block[EVP_MAX_MD_SIZE];
    // A(1) = HMAC(label + seed); output block i = HMAC(A(i) + label + seed).
    mac->BeginHmac();
    mac->FeedHmac(reinterpret_cast<const uint8_t*>(label), labelLength);
    mac->FeedHmac(seed.Bytes(), seed.Length());
    mac->EndHmac(a);
    for (uint32_t done = 0; done < length;) {
        mac->BeginHmac();
        mac->FeedHmac(a, size);
        mac->FeedHmac(reinterpret_cast<const uint8_t*>(label), labelLength);
        mac->FeedHmac(seed.Bytes(), seed.Length());
        mac->EndHmac(block);
        // The last block may be used in part: 48 bytes take 20, 20 and 8 from SHA-1, but three
        // full blocks from MD5.
        const uint32_t take = std::min(size, length - done);
        // XOR lets the second PHash call combine with the first, so the caller must zero the
        // output beforehand.
        for (uint32_t i = 0; i < take; ++i)
            output[done + i] ^= block[i];
        done += take;
        mac->BeginHmac();
        mac->FeedHmac(a, size);
        // Steps to A(i+1) in place; this works because the old value has already been absorbed.
        mac->EndHmac(a);
    }
    WipeSecret(a, sizeof a);
    WipeSecret(block, sizeof block);
    if (mac->Error())
        RaiseFrom(*mac);
}

void TLS1KeyManager::ExpandKey(uint32_t length, const SSLByteVector& secret, const char* label,
                               const SSLByteVector& seed, SSLSecretVector& output)
{
    output.Resize(0);
    output.Resize(length);
    if (output.IsRaised() || output.Length() != length) {
        output.Resize(0);
        return;
    }
    if (length == 0)
        return;
    std::memset(output.Bytes(), 0, length);
    const uint32_t n = secret.Length();
    // An odd length makes the halves share the middle byte. A 48-byte secret splits 24 and 24; a
    // 5-byte one gives bytes 0 to 2 and 2 to 4.
    const uint32_t half = (n + 1) / 2;
    const uint8_t* first = secret.Bytes();
    const uint8_t* second = n ? secret.Bytes() + (n - half) : nullptr;
    // Remembers an earlier error, so that only a failure in these two calls empties the output.
    const bool hadError = Error();
    PHash(m_md5Method.Owned(), first, half, label, seed, output.Bytes(), length);
    PHash(m_shaMethod.Owned(), second, half, label, seed, output.Bytes(), length);
    if (!hadError && Error())
        output.Resize(0);
}

void TLS1KeyManager::ComputeMasterSecret(SSLByteVector& output, const SSLByteVector& premaster)
{
    SSLSecretVector seed;
    seed.Concatenate(m_clientRandom, m_serverRandom);
    SSLSecretVector block;
    ExpandKey(48, premaster, "master secret", seed, block);
    output.SetSecret(true);
    if (block.Length() == 48)
        output.Assign(block);
    else
        output.Resize(0);
}

// Hashes both transcripts into a 36-byte seed, 16 from MD5 and 20 from SHA-1, then expands the
// master secret to 12 bytes. The label separates client from server. It finishes the running
// hashes themselves.
void TLS1KeyManager::FinishedHash(bool isClient, SSLByteVector& output)
{
    SSLSecretVector seed;
    seed.Resize(36);
    if (seed.Length() != 36) {
        output.Resize(0);
        return;
    }
    m_md5Running->Final(seed.Bytes());
    m_shaRunning->Final(seed.Bytes() + 16);
    SSLSecretVector result;
    ExpandKey(12, m_master, isClient ? "client finished" : "server finished", seed, result);
    output.Assign(result);
    if (output.Error() || result.Length() != 12 || Error())
        output.Resize(0);
}

void TLS1KeyManager::KeyBlock(uint32_t length, const SSLByteVector& secret, SSLSecretVector& block)
{
    SSLSecretVector seed;
    KeyBlockSeed(seed);
    ExpandKey(length, secret, "key expansion", seed, block);
}

// Expands each side's export key bytes to a full key. Unlike SSL 3.0, both sides use the client
// random first, and the labels keep them apart.
void TLS1KeyManager::ExportKeys(const uint8_t* clientKeyBytes, const uint8_t* serverKeyBytes, uint16_t e,
                                SSLSymmetricCipher* client, SSLSymmetricCipher* server)
{
    SSLSecretVector seed;
    seed.Concatenate(m_clientRandom, m_serverRandom);
    const uint32_t k = client->KeyLength();
    const uint32_t v = client->IVLength();
    SSLSecretVector part;
    SSLSecretVector key;
    part.AssignBytes(clientKeyBytes, e);
    ExpandKey(k, part, "client write key", seed, key);
    if (key.Length() == k)
        client->SetKey(key.Bytes());
    part.AssignBytes(serverKeyBytes, e);
    ExpandKey(k, part, "server write key", seed, key);
    if (key.Length() == k)
        server->SetKey(key.Bytes());
    if (v > 0) {
        SSLSecretVector empty;
        // One block holds both IVs: with v = 8, bytes 0 to 7 go to the client and 8 to 15 to the
        // server.
        ExpandKey(2 * v, empty, "IV block", seed, key);
        if (key.Length() == 2 * v) {
            client->SetIV(key.Bytes());
            server->SetIV(key.Bytes() + v);
        }
    }
}

// Passes the listed TLS alerts unchanged apart from a level of 511, which becomes 2. Internal
// codes 296 and 336 become 40 and 80; an unlisted code returns false.
bool TLS1KeyManager::CheckAlert(SSLAlertValue& alert) const
{
    if (alert.level == 511)
        alert.level = 2;
    switch (alert.description) {
    case 0:
    case 10:
    case 20:
    case 21:
    case 22:
    case 30:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 60:
    case 70:
    case 71:
    case 80:
    case 90:
    case 100:
        return true;
    case 296:
        alert.level = 2;
        alert.description = 40;
        return true;
    case 336:
        alert.level = 2;
        alert.description = 80;
        return true;
    default:
        alert.level = 2;
        return false;
    }
}

SSLKeyManager* TLS1KeyManager::Create() const
{
    return new (std::nothrow) TLS1KeyManager();
}

// Carries over secrets and running hashes, while Create returns a blank manager.
TLS1KeyManager* TLS1KeyManager::Copy() const
{
    return new (std::nothrow) TLS1KeyManager(*this);
}
