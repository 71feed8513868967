// ssl/keys/SSLv2Mac.cpp
// The SSL 2.0 record MAC.
#include "ssl/keys/SSLv2Mac.h"

#include "ssl/items/WireFormat.h"

#include <new>

// Computes the SSL 2.0 record MAC in a single hash pass, ignoring the version and content type.
void SSLv2Mac::ComputeMac(uint64_t sequence, const SSLProtocolVersion&, uint8_t, uint32_t length, const uint8_t* data,
                          const uint8_t* padding, uint32_t paddingLength, SSLByteVector& output)
{
    SSLDigest& hash = *m_hash.Current();
    uint8_t number[4];
    // Only the low 32 bits count: sequence 0x100000005 is hashed as 5.
    WriteUint32(number, static_cast<uint32_t>(sequence));
    hash.Init();
    hash.UpdateVector(m_secret);
    hash.Update(data, length);
    if (padding && paddingLength)
        hash.Update(padding, paddingLength);
    hash.Update(number, 4);
    hash.FinalToVector(output);
}

SSLMac* SSLv2Mac::CreateMac() const
{
    // Shares the digest type but not the secret, whereas CloneMac copies the whole object.
    SSLv2Mac* mac = new (std::nothrow) SSLv2Mac();
    if (mac)
        mac->SetMacDigest(m_hash.Owned());
    return mac;
}

SSLMac* SSLv2Mac::CloneMac() const
{
    return new (std::nothrow) SSLv2Mac(*this);
}
