// ssl/keys/SSLMac.cpp
// The MAC's digest and secret.
#include "ssl/keys/SSLMac.h"

// Ties the hash and secret to the MAC as their parent, in copies too, so their alerts reach it.
SSLMac::SSLMac()
{
    m_hash.SetParent(this);
    m_secret.SetParent(this);
}

SSLMac::SSLMac(const SSLMac& other) : SSLDigest(other), m_hash(other.m_hash), m_secret(other.m_secret)
{
    m_hash.SetParent(this);
    m_secret.SetParent(this);
}

void SSLMac::SetMacDigest(const SSLDigest* digest)
{
    m_hash.SetFrom(digest, false);
}

const uint8_t* SSLMac::SetMacSecret(const uint8_t* bytes, uint32_t length)
{
    m_secret.AssignBytes(bytes, length);
    // Returns the position after the secret, ready for the next key field.
    return bytes + length;
}
