// ssl/keys/TLS1Mac.cpp
// HMAC over the MAC's digest, for TLS records and the TLS pseudo-random function.
#include "ssl/keys/TLS1Mac.h"

#include "ssl/items/WireFormat.h"

#include <openssl/evp.h>

#include <new>

// Provides HMAC as three steps, BeginHmac, FeedHmac and EndHmac, so PHash can feed several pieces
// without joining them. SetMacSecret prepares both padded keys once, and each later HMAC starts
// from them. SetMacDigest must come before it, because a long secret is hashed with that digest.
// ComputeMac uses the same steps for records.
TLS1Mac::TLS1Mac()
{
    m_inner.SetParent(this);
    m_outer.SetParent(this);
}

TLS1Mac::TLS1Mac(const TLS1Mac& other)
    : SSLMac(other),
      m_inner(other.m_inner),
      m_outer(other.m_outer),
      m_innerPad(other.m_innerPad),
      m_outerPad(other.m_outerPad)
{
    // The copied digests must report errors to this object.
    m_inner.SetParent(this);
    m_outer.SetParent(this);
}

void TLS1Mac::SetMacDigest(const SSLDigest* digest)
{
    SSLMac::SetMacDigest(digest);
    m_inner.SetFrom(digest, false);
    m_outer.SetFrom(digest, false);
}

const uint8_t* TLS1Mac::SetMacSecret(const uint8_t* bytes, uint32_t length)
{
    SSLMac::SetMacSecret(bytes, length);
    SSLSecretVector16 key;
    // HMAC replaces a key longer than the pad with its digest.
    if (length > kPadSize) {
        SSLDigest& hash = *m_hash.Current();
        hash.DigestBytes(bytes, length, key);
    } else {
        key.AssignBytes(bytes, length);
    }
    m_innerPad.Resize(kPadSize);
    m_outerPad.Resize(kPadSize);
    if (m_innerPad.Length() == kPadSize && m_outerPad.Length() == kPadSize) {
        for (uint32_t i = 0; i < kPadSize; ++i) {
            // A shorter key is extended with zeros to the full pad size.
            const uint8_t k = i < key.Length() ? key.Bytes()[i] : 0;
            m_innerPad.Bytes()[i] = k ^ 0x36;
            m_outerPad.Bytes()[i] = k ^ 0x5c;
        }
    }
    // The key manager reads its next key block item from here.
    return bytes + length;
}

void TLS1Mac::BeginHmac()
{
    m_inner->Init();
    m_inner->UpdateVector(m_innerPad);
}

void TLS1Mac::FeedHmac(const uint8_t* bytes, uint32_t length)
{
    m_inner->Update(bytes, length);
}

uint8_t* TLS1Mac::EndHmac(uint8_t* output)
{
    uint8_t inner[EVP_MAX_MD_SIZE];
    // The inner digest must be finished before the outer one can absorb it.
    m_inner->Final(inner);
    m_outer->Init();
    m_outer->UpdateVector(m_outerPad);
    m_outer->Update(inner, m_inner->DigestSize());
    WipeSecret(inner, sizeof inner);
    return m_outer->Final(output);
}

void TLS1Mac::ComputeMac(uint64_t sequence, const SSLProtocolVersion& version, uint8_t contentType, uint32_t length,
                         const uint8_t* data, const uint8_t*, uint32_t, SSLByteVector& output)
{
    // 8 bytes of sequence number, 1 of type, 2 of version and 2 of length.
    uint8_t header[13];
    uint8_t* p = WriteSequenceNumber(header, sequence);
    *p++ = contentType;
    *p++ = version.Major();
    *p++ = version.Minor();
    WriteUint16(p, length);
    BeginHmac();
    FeedHmac(header, sizeof header);
    FeedHmac(data, length);
    // EndHmac writes to a raw pointer, so the output needs its full size first.
    output.Resize(m_outer->DigestSize());
    if (output.IsRaised() || output.Length() != m_outer->DigestSize()) {
        output.Resize(0);
        return;
    }
    if (output.Length())
        EndHmac(output.Bytes());
}

SSLMac* TLS1Mac::CreateMac() const
{
    TLS1Mac* mac = new (std::nothrow) TLS1Mac();
    // The new MAC has the digest but no secret; CloneMac keeps the secret and pads.
    if (mac)
        mac->SetMacDigest(m_hash.Owned());
    return mac;
}

SSLMac* TLS1Mac::CloneMac() const
{
    return new (std::nothrow) TLS1Mac(*this);
}
