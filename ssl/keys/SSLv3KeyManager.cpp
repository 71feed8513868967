// ssl/keys/SSLv3KeyManager.cpp
// SSL 3.0 master secret, key block, export keys, finished hashes and alert mapping.
#include "ssl/keys/SSLv3KeyManager.h"

#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/items/WireFormat.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLv3Mac.h"
#include "ssl/records/SSLv3ProtectedRecord.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>

// Derives SSL 3.0 secrets and keys and keeps the MD5 and SHA-1 hashes of the handshake. The digest
// setters come first; handshake bytes then feed both running hashes while SetSecret stores the
// randoms and the master secret. ComputeMasterSecret only returns its result, so the caller must
// hand it back through SetSecret before the finished or verify hashes are taken. ComputeKeys asks
// KeyBlock for one block and cuts it up for the two cipher specs. KeyBlock and ExportKeys are
// virtual, so the TLS manager changes the derivation but keeps the slicing.
SSLv3KeyManager::SSLv3KeyManager()
{
    for (SSLErrorStatus* part : std::initializer_list<SSLErrorStatus*> {
             &m_md5Method, &m_shaMethod, &m_md5Running, &m_shaRunning, &m_serverRandom, &m_clientRandom, &m_master})
        part->SetParent(this);
}

SSLv3KeyManager::SSLv3KeyManager(const SSLv3KeyManager& other)
    : SSLKeyManager(other),
      m_md5Method(other.m_md5Method),
      m_shaMethod(other.m_shaMethod),
      m_md5Running(other.m_md5Running),
      m_shaRunning(other.m_shaRunning),
      m_serverRandom(other.m_serverRandom),
      m_clientRandom(other.m_clientRandom),
      m_master(other.m_master)
{
    // The copied hashes and secrets must report to this manager, not to the source of the copy.
    for (SSLErrorStatus* part : std::initializer_list<SSLErrorStatus*> {
             &m_md5Method, &m_shaMethod, &m_md5Running, &m_shaRunning, &m_serverRandom, &m_clientRandom, &m_master})
        part->SetParent(this);
}

SSLMac* SSLv3KeyManager::CreateMac() const
{
    return new (std::nothrow) SSLv3Mac();
}

// Keeps one digest as a pattern for derivations and starts another over the handshake. Setting it
// again restarts the MD5 transcript.
void SSLv3KeyManager::SetMd5Method(const SSLDigestHolder& holder)
{
    m_md5Method.SetFrom(holder.Owned(), false);
    m_md5Running.SetFrom(holder.Owned(), false);
    m_md5Running->Init();
}

void SSLv3KeyManager::SetShaMethod(const SSLDigestHolder& holder)
{
    m_shaMethod.SetFrom(holder.Owned(), false);
    m_shaRunning.SetFrom(holder.Owned(), false);
    m_shaRunning->Init();
}

void SSLv3KeyManager::UpdateHandshakeHashes(const uint8_t* bytes, uint32_t length)
{
    if (!bytes)
        return;
    m_md5Running->Update(bytes, length);
    m_shaRunning->Update(bytes, length);
}

// Finishes a transcript hash in two passes, keyed with the master secret. The work is done on a
// copy, so the running hash can take further handshake messages afterwards.
void SSLv3KeyManager::SSLv3Final(const SSLDigestHolder& running, const char* sender, uint8_t* output)
{
    SSLDigestHolder copy(running);
    SSLDigest& hash = *copy.Current();
    const uint32_t pads = SSLv3Mac::PadCount(hash.DigestKind());
    uint8_t inner[EVP_MAX_MD_SIZE];
    // The sender is four characters without the terminating null; the certificate verify hash
    // passes null and leaves it out. There is no Init before this, since the copy must carry on
    // from the transcript.
    if (sender)
        hash.Update(reinterpret_cast<const uint8_t*>(sender), 4);
    hash.UpdateVector(m_master);
    hash.UpdatePad(0x36, pads);
    hash.Final(inner);
    // The outer pass starts afresh, without the transcript, and takes in only the inner result.
    hash.Init();
    hash.UpdateVector(m_master);
    hash.UpdatePad(0x5c, pads);
    hash.Update(inner, hash.DigestSize());
    hash.Final(output);
    WipeSecret(inner, sizeof inner);
    // The copy is local, so its error is handed to the manager, where FinishedHash looks for it.
    if (copy.Error())
        RaiseFrom(copy);
}

void SSLv3KeyManager::CertificateVerifyHashes(uint8_t* md5Output, uint8_t* shaOutput)
{
    SSLv3Final(m_md5Running, nullptr, md5Output);
    SSLv3Final(m_shaRunning, nullptr, shaOutput);
}

void SSLv3KeyManager::FinishedHash(bool isClient, SSLByteVector& output)
{
    // 16 bytes of MD5 followed by 20 of SHA-1.
    output.Resize(36);
    if (output.IsRaised() || output.Length() != 36) {
        output.Resize(0);
        return;
    }
    const char* sender = isClient ? "CLNT" : "SRVR";
    SSLv3Final(m_md5Running, sender, output.Bytes());
    SSLv3Final(m_shaRunning, sender, output.Bytes() + 16);
    // Tests the manager as a whole, so an error raised earlier empties the output too.
    if (Error())
        output.Resize(0);
}

void SSLv3KeyManager::SetSecret(int kind, const SSLByteVector& vector)
{
    switch (kind) {
    case ServerRandom:
        m_serverRandom.Assign(vector);
        break;
    case ClientRandom:
        m_clientRandom.Assign(vector);
        break;
    case MasterSecret:
        m_master.Assign(vector);
        break;
    default:
        break;
    }
}

void SSLv3KeyManager::ExpandKey(uint32_t length, const SSLByteVector& secret, const char*, const SSLByteVector& seed,
                                SSLSecretVector& output)
{
    output.Resize(0);
    // Up to 26 rounds ('A' to 'Z'): 416 bytes, more than any key block needs.
    if (length > 26 * 16) {
        RaiseAlert(511, 80);
        return;
    }
    // MD5 writes 16 bytes at a time and the last round may run past length, hence the spare 16.
    // For 100 bytes, seven rounds write 112 into a buffer of 116.
    output.Resize(length + 16);
    if (output.IsRaised() || output.Length() != length + 16) {
        output.Resize(0);
        return;
    }
    // Fresh digests, so that the running handshake hashes stay untouched.
    SSLDigestHolder sha(m_shaMethod.Owned());
    SSLDigestHolder md5(m_md5Method.Owned());
    uint8_t inner[EVP_MAX_MD_SIZE];
    uint8_t letters[26];
    uint32_t done = 0;
    for (uint32_t round = 1; done < length; ++round) {
        // Round 1 hashes "A", round 2 "BB", round 3 "CCC", which makes each round's output differ.
        std::memset(letters, 'A' + static_cast<int>(round) - 1, round);
        sha->Init();
        sha->Update(letters, round);
        sha->UpdateVector(secret);
        sha->UpdateVector(seed);
        sha->Final(inner);
        md5->Init();
        md5->UpdateVector(secret);
        md5->Update(inner, sha->DigestSize());
        md5->Final(output.Bytes() + done);
        done += 16;
    }
    WipeSecret(inner, sizeof inner);
    // Clears surplus key bytes from the last round before the vector is shortened.
    std::memset(output.Bytes() + length, 0, 16);
    if (sha.Error() || md5.Error() || md5->DigestSize() != 16) {
        output.Resize(0);
        return;
    }
    output.Resize(length);
}

// Three rounds of ExpandKey give the 48 bytes. The seed is client random then server random, the
// reverse of the key block's; swapping them would break agreement with the peer.
void SSLv3KeyManager::ComputeMasterSecret(SSLByteVector& output, const SSLByteVector& premaster)
{
    SSLSecretVector seed;
    seed.Concatenate(m_clientRandom, m_serverRandom);
    SSLSecretVector block;
    ExpandKey(48, premaster, nullptr, seed, block);
    // Marks the output as secret before any key bytes are copied into it.
    output.SetSecret(true);
    if (block.Length() == 48)
        output.Assign(block);
    else
        output.Resize(0);
}

void SSLv3KeyManager::KeyBlockSeed(SSLSecretVector& seed) const
{
    seed.Concatenate(m_serverRandom, m_clientRandom);
}

void SSLv3KeyManager::KeyBlock(uint32_t length, const SSLByteVector& secret, SSLSecretVector& block)
{
    SSLSecretVector seed;
    KeyBlockSeed(seed);
    ExpandKey(length, secret, nullptr, seed, block);
}

// Stretches the short export key bytes to full keys with MD5 over those bytes and both randoms.
// The client's values put the client random first and the server's put the server random first, so
// the two directions differ.
void SSLv3KeyManager::ExportKeys(const uint8_t* clientKeyBytes, const uint8_t* serverKeyBytes, uint16_t e,
                                 SSLSymmetricCipher* client, SSLSymmetricCipher* server)
{
    SSLDigestHolder md5(m_md5Method.Owned());
    uint8_t result[EVP_MAX_MD_SIZE] = {};
    auto derive = [&](const uint8_t* bytes, uint32_t count, const SSLByteVector& first, const SSLByteVector& second) {
        md5->Init();
        if (bytes)
            md5->Update(bytes, count);
        md5->UpdateVector(first);
        md5->UpdateVector(second);
        md5->Final(result);
    };
    // One MD5 result of 16 bytes supplies each key or IV, so longer ones cannot be served.
    const bool fits = client->KeyLength() <= 16 && client->IVLength() <= 16;
    if (!fits) {
        RaiseAlert(511, 80);
        return;
    }
    derive(clientKeyBytes, e, m_clientRandom, m_serverRandom);
    client->SetKey(result);
    derive(serverKeyBytes, e, m_serverRandom, m_clientRandom);
    server->SetKey(result);
    if (client->IVLength() > 0) {
        // IVs come from the two randoms alone, with no key bytes.
        derive(nullptr, 0, m_clientRandom, m_serverRandom);
        client->SetIV(result);
        derive(nullptr, 0, m_serverRandom, m_clientRandom);
        server->SetIV(result);
    }
    WipeSecret(result, sizeof result);
}

// Cuts the key block in a fixed order: client MAC secret, server MAC secret, client key, server
// key, client IV, server IV. Both ends must cut it alike. The client cipher's sizes are used for
// both directions.
void SSLv3KeyManager::ComputeKeys(const SSLByteVector& secret, SSLCipherSpec* clientWrite, SSLCipherSpec* serverWrite,
                                  bool exporting, uint16_t exportKeyBytes)
{
    if (!clientWrite || !serverWrite || !clientWrite->Cipher() || !serverWrite->Cipher() || !clientWrite->Mac() ||
        !serverWrite->Mac())
        return;
    SSLSymmetricCipher* client = clientWrite->Cipher();
    SSLSymmetricCipher* server = serverWrite->Cipher();
    const uint32_t m = clientWrite->Mac()->DigestSize();
    const uint32_t k = client->KeyLength();
    const uint32_t v = client->IVLength();
    const uint32_t e = exportKeyBytes;
    // With a 20-byte MAC, 24-byte key and 8-byte IV this is 2 * 52 = 104 bytes. An export suite
    // with a 16-byte MAC and 5 key bytes takes 2 * 21 = 42, as its IVs are derived separately.
    const uint32_t length = 2 * (m + (exporting ? e : k + v));
    SSLSecretVector block;
    KeyBlock(length, secret, block);
    // On failure neither cipher spec has been touched.
    if (block.Length() != length)
        return;
    const uint8_t* p = block.Bytes();
    // Each setter returns the position after the bytes it used, which is where the next item
    // starts.
    p = clientWrite->Mac()->SetMacSecret(p, m);
    p = serverWrite->Mac()->SetMacSecret(p, m);
    if (!exporting) {
        if (k > 0) {
            p = client->SetKey(p);
            p = server->SetKey(p);
        }
        if (v > 0) {
            p = client->SetIV(p);
            server->SetIV(p);
        }
    } else if (k > 0) {
        // Here p is at the client's e key bytes, with the server's right behind them.
        ExportKeys(p, p + e, exportKeyBytes, client, server);
    }
}

// Rewrites alerts that SSL 3.0 lacks as ones it has; the result tells whether the alert may be
// sent. For example, level 511 with description 48 becomes level 2 with 46 and returns true, while
// description 80 becomes 47 and returns false.
bool SSLv3KeyManager::CheckAlert(SSLAlertValue& alert) const
{
    if (alert.level == 511)
        alert.level = 2;
    auto fatal = [&](uint32_t description, bool sendable) {
        alert.level = 2;
        alert.description = description;
        return sendable;
    };
    switch (alert.description) {
    case 0:
    case 10:
    case 20:
    case 30:
    case 40:
    case 44:
    case 45:
    case 46:
    case 47:
    case 41:
    case 42:
    case 43:
        return true;
    case 21:
        return fatal(20, true);
    case 22:
    case 50:
    case 80:
    case 90:
    case 100:
        return fatal(47, false);
    case 48:
    case 49:
        alert.description = 46;
        return true;
    case 51:
        return fatal(42, true);
    case 60:
    case 70:
    case 71:
    case 296:
        return fatal(40, true);
    case 317:
        alert.description = 45;
        return true;
    default:
        return fatal(47, false);
    }
}

SSLKeyManager* SSLv3KeyManager::Create() const
{
    return new (std::nothrow) SSLv3KeyManager();
}

SSLRecord* SSLv3KeyManager::CreateRecord(int protection) const
{
    SSLRecord* record = protection ? new (std::nothrow) SSLv3ProtectedRecord() : new (std::nothrow) SSLv3Record();
    if (record) {
        SSLProtocolVersion version;
        // GetVersion is virtual, so a TLS manager using this method stamps its records 3.1.
        GetVersion(version);
        record->SetVersion(version);
    }
    return record;
}
