// ssl/crypto/SSLCipherBase.cpp
// Whole-vector encryption and decryption over the cipher interface.
#include "ssl/crypto/SSLCipherBase.h"

#include "ssl/vectors/SSLByteVector.h"

// Passes whole vectors through the begin, update and final calls of a derived cipher. The output
// is first sized for the largest result, then cut to the bytes both calls report; if that sizing
// fails, it is left empty and the cipher is not touched.
uint32_t SSLCipherBase::RoundUpToBlocks(uint32_t n) const
{
    if (!IsBlockCipher())
        return n;
    const uint32_t in = InputBlockSize();
    const uint32_t out = OutputBlockSize();
    if (in == 0)
        return 0;
    // The sum is made in 64 bits so that an n near the 32-bit limit cannot wrap. With blocks of 8,
    // n = 13 gives 20 / 8 = 2 blocks, or 16 bytes.
    return static_cast<uint32_t>((uint64_t(n) + in - 1) / in * out);
}

void SSLCipherBase::EncryptVector(const SSLByteVector& input, SSLByteVector& output, int paddingMode)
{
    // Padding adds at least one byte, so 16 input bytes with blocks of 8 need room for 24.
    const uint32_t extra = paddingMode != 0 && IsBlockCipher() ? 1 : 0;
    output.Resize(RoundUpToBlocks(input.Length() + extra));
    if (output.IsRaised()) {
        output.Resize(0);
        return;
    }
    BeginEncrypt();
    uint32_t produced = 0;
    uint8_t* end = EncryptUpdate(input.Bytes(), input.Length(), output.Bytes(), produced);
    uint32_t last = 0;
    EncryptFinal(end, last, paddingMode);
    output.Resize(produced + last);
}

void SSLCipherBase::DecryptVector(const SSLByteVector& input, SSLByteVector& output, int paddingMode)
{
    output.Resize(input.Length() + 2u * InputBlockSize());
    if (output.IsRaised()) {
        output.Resize(0);
        return;
    }
    BeginDecrypt();
    uint32_t produced = 0;
    uint8_t* end = DecryptUpdate(input.Bytes(), input.Length(), output.Bytes(), produced);
    uint32_t last = 0;
    DecryptFinal(end, last, paddingMode);
    output.Resize(produced + last);
}

bool SSLCipherBase::VerifyVectors(const SSLByteVector& first, const SSLByteVector& second)
{
    return Verify(first.Bytes(), first.Length(), second.Bytes(), second.Length());
}

bool SSLCipherBase::Verify(const uint8_t*, uint32_t, const uint8_t*, uint32_t)
{
    return false;
}
