// ssl/crypto/SSLNullCipher.cpp
// The null cipher's copying updates.
#include "ssl/crypto/SSLNullCipher.h"

#include <cstring>
#include <new>

// Passes data through unchanged behind the cipher interface. Both directions are the same copy, so
// the decrypt calls forward to the encrypt ones. Nothing is held back between calls, so an
// update's output is as long as its input.
uint8_t* SSLNullCipher::EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                                      uint32_t& outputLength)
{
    // memmove allows the buffers to overlap, and work in place needs no copy.
    if (inputLength && input != output)
        std::memmove(output, input, inputLength);
    outputLength = inputLength;
    return output + inputLength;
}

uint8_t* SSLNullCipher::EncryptFinal(uint8_t* output, uint32_t& outputLength, int)
{
    outputLength = 0;
    return output;
}

uint8_t* SSLNullCipher::DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                                      uint32_t& outputLength)
{
    return EncryptUpdate(input, inputLength, output, outputLength);
}

uint8_t* SSLNullCipher::DecryptFinal(uint8_t* output, uint32_t& outputLength, int mode)
{
    return EncryptFinal(output, outputLength, mode);
}

SSLSymmetricCipher* SSLNullCipher::Clone() const
{
    // There is no key or position to carry over, so a fresh object is a complete clone.
    return new (std::nothrow) SSLNullCipher();
}

SSLNullCipher& SSLNullCipher::Shared()
{
    static SSLNullCipher shared;
    return shared;
}
