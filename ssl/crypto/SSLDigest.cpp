// ssl/crypto/SSLDigest.cpp
// The helpers every digest offers over its own operations.
#include "ssl/crypto/SSLDigest.h"

#include "ssl/vectors/SSLByteVector.h"

#include <cstring>

// Builds one-call conveniences on the virtual Init, Update and Final of a concrete digest.
// DigestBytes runs the whole cycle, restarting the state first, while the Update variants only add
// to a running hash and need one already started.
void SSLDigest::FinalDigestInfo(SSLByteVector& vector)
{
    vector.Resize(0);
}

void SSLDigest::FinalToVector(SSLByteVector& vector)
{
    vector.Resize(DigestSize());
    // A failed resize leaves the vector empty, not partly filled. A digest of size 0 also ends
    // empty, without a call to Final.
    if (!vector.IsRaised() && vector.Length() == DigestSize()) {
        if (DigestSize())
            Final(vector.Bytes());
    } else {
        vector.Resize(0);
    }
}

void SSLDigest::DigestBytes(const uint8_t* bytes, uint32_t length, SSLByteVector& vector)
{
    Init();
    Update(bytes, length);
    FinalToVector(vector);
}

void SSLDigest::DigestVector(const SSLByteVector& input, SSLByteVector& output)
{
    DigestBytes(input.Bytes(), input.Length(), output);
}

void SSLDigest::UpdateVector(const SSLByteVector& vector)
{
    Update(vector.Bytes(), vector.Length());
}

void SSLDigest::UpdatePad(uint8_t value, uint32_t count)
{
    uint8_t pad[64];
    std::memset(pad, value, sizeof pad);
    while (count > 0) {
        // Larger counts take several rounds: 100 feeds 64 bytes and then 36.
        const uint32_t piece = count < sizeof pad ? count : static_cast<uint32_t>(sizeof pad);
        Update(pad, piece);
        count -= piece;
    }
}

void SSLDigest::UpdateString(const char* text)
{
    if (text)
        Update(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
}
