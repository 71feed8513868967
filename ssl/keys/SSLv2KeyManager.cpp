// ssl/keys/SSLv2KeyManager.cpp
// SSL 2.0 key material, the client-certificate response hash and alert mapping.
#include "ssl/keys/SSLv2KeyManager.h"

#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLv2Mac.h"
#include "ssl/records/SSLv2Record.h"

#include <initializer_list>
#include <new>

// Turns an SSL 2.0 master key into cipher keys, MAC secrets and IVs, and builds the hash behind
// the client-certificate response. SetMd5Method comes first, because both jobs need the digest.
// SetSecret then stores the challenge, connection id and key argument, and ComputeKeys expands
// them through ExpandKey into the two cipher specs. ComputeKeys also feeds the key material into
// m_response, so the certificate inputs must follow it, and GetSecret finishes that hash last.
SSLv2KeyManager::SSLv2KeyManager()
{
    for (SSLErrorStatus* part : std::initializer_list<SSLErrorStatus*> {&m_md5Method, &m_response, &m_challenge,
                                                                        &m_connectionId, &m_keyArgument})
        part->SetParent(this);
}

SSLv2KeyManager::SSLv2KeyManager(const SSLv2KeyManager& other)
    : SSLKeyManager(other),
      m_md5Method(other.m_md5Method),
      m_response(other.m_response),
      m_challenge(other.m_challenge),
      m_connectionId(other.m_connectionId),
      m_keyArgument(other.m_keyArgument)
{
    // Parents the copied parts to the new manager, so that none is left tied to the one copied
    // from.
    for (SSLErrorStatus* part : std::initializer_list<SSLErrorStatus*> {&m_md5Method, &m_response, &m_challenge,
                                                                        &m_connectionId, &m_keyArgument})
        part->SetParent(this);
}

SSLMac* SSLv2KeyManager::CreateMac() const
{
    return new (std::nothrow) SSLv2Mac();
}

// Gives m_md5Method as the pattern for ExpandKey's local digests and starts m_response as a
// running hash. Calling it again restarts the response and drops what it had absorbed.
void SSLv2KeyManager::SetMd5Method(const SSLDigestHolder& holder)
{
    m_md5Method.SetFrom(holder.Owned(), false);
    m_response.SetFrom(holder.Owned(), false);
    m_response->Init();
}

void SSLv2KeyManager::SetSecret(int kind, const SSLByteVector& vector)
{
    switch (kind) {
    case ServerRandom:
        m_connectionId.Assign(vector);
        break;
    case ClientRandom:
        m_challenge.Assign(vector);
        break;
    case KeyArgument:
        m_keyArgument.Assign(vector);
        break;
    case CertificateChallenge:
    case ServerCertificate:
        // Hashed at once rather than stored, so the order of calls decides the response.
        m_response->UpdateVector(vector);
        break;
    default:
        break;
    }
}

void SSLv2KeyManager::GetSecret(int kind, SSLByteVector& output)
{
    // Finishes the running hash itself, not a copy, so ask only after all inputs are in.
    if (kind == CertificateResponse)
        m_response->FinalDigestInfo(output);
    else
        output.Resize(0);
}

void SSLv2KeyManager::ExpandKey(uint32_t length, const SSLByteVector& secret, const char*, const SSLByteVector&,
                                SSLSecretVector& output)
{
    output.Resize(0);
    // The round number is hashed as one ASCII digit, so '9' ends the range: ten rounds of 16
    // bytes.
    if (length > 10 * 16) {
        RaiseAlert(511, 80);
        return;
    }
    // Each round writes a full 16 bytes, so 20 bytes need a 32-byte buffer, cut back to 20 at the
    // end.
    const uint32_t rounded = (length + 15) / 16 * 16;
    output.Resize(rounded);
    if (output.IsRaised() || output.Length() != rounded) {
        output.Resize(0);
        return;
    }
    SSLDigestHolder md5(m_md5Method.Owned());
    if (md5->DigestSize() != 16) {
        output.Resize(0);
        return;
    }
    for (uint32_t round = 0; round * 16 < length; ++round) {
        const uint8_t digit = static_cast<uint8_t>('0' + round);
        md5->Init();
        md5->UpdateVector(secret);
        md5->Update(&digit, 1);
        md5->UpdateVector(m_challenge);
        md5->UpdateVector(m_connectionId);
        md5->Final(output.Bytes() + 16 * round);
    }
    output.Resize(length);
    if (md5.Error())
        output.Resize(0);
}

void SSLv2KeyManager::ComputeKeys(const SSLByteVector& secret, SSLCipherSpec* clientWrite, SSLCipherSpec* serverWrite,
                                  bool, uint16_t)
{
    if (!clientWrite || !serverWrite || !clientWrite->Cipher() || !serverWrite->Cipher())
        return;
    SSLSymmetricCipher* client = clientWrite->Cipher();
    SSLSymmetricCipher* server = serverWrite->Cipher();
    const uint32_t k = client->KeyLength();
    SSLSecretVector material;
    // ExpandKey ignores its label and seed here; the second secret only fills the parameter.
    ExpandKey(2 * k, secret, nullptr, secret, material);
    if (material.Length() != 2 * k)
        return;
    // The client-read key is the server's write key; the next k bytes the client's.
    const uint8_t* readKey = material.Bytes();
    const uint8_t* writeKey = material.Bytes() + k;
    if (serverWrite->Mac())
        serverWrite->Mac()->SetMacSecret(readKey, k);
    if (clientWrite->Mac())
        clientWrite->Mac()->SetMacSecret(writeKey, k);
    if (k > 0) {
        server->SetKey(readKey);
        client->SetKey(writeKey);
    }
    // Both directions start from the same IV, the stored key argument.
    if (client->IVLength() > 0 && m_keyArgument.Length() >= client->IVLength()) {
        client->SetIV(m_keyArgument.Bytes());
        server->SetIV(m_keyArgument.Bytes());
    }
    // Must precede the certificate challenge and server certificate in the hash.
    m_response->UpdateVector(material);
}

bool SSLv2KeyManager::CheckAlert(SSLAlertValue& alert) const
{
    switch (alert.description) {
    case 41:
    case 42:
    case 43:
        return true;
    case 296:
        alert.level = 2;
        return true;
    default:
        alert.level = 2;
        return false;
    }
}

SSLKeyManager* SSLv2KeyManager::Create() const
{
    return new (std::nothrow) SSLv2KeyManager();
}

SSLRecord* SSLv2KeyManager::CreateRecord(int) const
{
    return new (std::nothrow) SSLv2Record();
}
