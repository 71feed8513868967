// ssl/keys/SSLv3Mac.cpp
// The SSL 3.0 record MAC.
#include "ssl/keys/SSLv3Mac.h"

#include "ssl/items/WireFormat.h"

#include <openssl/evp.h>

#include <new>

// Computes the SSL 3.0 record MAC as two nested hashes, both keyed with the secret and a run of
// pad bytes. PadCount picks the run's length by digest and also serves the key manager's handshake
// hashes.
uint32_t SSLv3Mac::PadCount(int digestKind)
{
    return digestKind == 1 ? 48 : digestKind == 2 ? 40 : 0;
}

void SSLv3Mac::ComputeMac(uint64_t sequence, const SSLProtocolVersion&, uint8_t contentType, uint32_t length,
                          const uint8_t* data, const uint8_t*, uint32_t, SSLByteVector& output)
{
    SSLDigest& hash = *m_hash.Current();
    const uint32_t pads = PadCount(hash.DigestKind());
    // A digest kind without a defined pad length yields an empty MAC.
    if (pads == 0) {
        output.Resize(0);
        return;
    }
    // 8 bytes of sequence number, 1 of content type and 2 of length; the version is not covered.
    uint8_t header[11];
    uint8_t* p = WriteSequenceNumber(header, sequence);
    *p++ = contentType;
    WriteUint16(p, length);
    uint8_t inner[EVP_MAX_MD_SIZE];
    hash.Init();
    hash.UpdateVector(m_secret);
    hash.UpdatePad(0x36, pads);
    hash.Update(header, sizeof header);
    hash.Update(data, length);
    hash.Final(inner);
    // The same digest object is reused, so the inner result must be saved first.
    hash.Init();
    hash.UpdateVector(m_secret);
    hash.UpdatePad(0x5c, pads);
    hash.Update(inner, hash.DigestSize());
    hash.FinalToVector(output);
    WipeSecret(inner, sizeof inner);
}

SSLMac* SSLv3Mac::CreateMac() const
{
    SSLv3Mac* mac = new (std::nothrow) SSLv3Mac();
    if (mac)
        mac->SetMacDigest(m_hash.Owned());
    return mac;
}

SSLMac* SSLv3Mac::CloneMac() const
{
    return new (std::nothrow) SSLv3Mac(*this);
}
