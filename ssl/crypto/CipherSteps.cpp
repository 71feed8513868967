// ssl/crypto/CipherSteps.cpp
// The final block of symmetric encryption and decryption with the SSL padding modes.
#include "ssl/crypto/CipherSteps.h"

#include "ssl/items/WireFormat.h"

#include <openssl/err.h>

#include <cstring>

// Handles the last block by hand, so the context must have its own padding switched off.
// Encryption fills up the pending bytes and writes one block; decryption takes one held-back
// block, checks its padding and returns what remains. Ciphers with a block size of 1 have nothing
// to finish.
bool EncryptFinalWithPadding(EVP_CIPHER_CTX* context, uint8_t* pending, int count, uint8_t* output, int& length,
                             int mode)
{
    length = 0;
    const int block = EVP_CIPHER_CTX_get_block_size(context);
    if (block <= 1)
        return true;
    if (mode == 0 && count == 0)
        return true;
    if (count < 0 || count >= block) {
        ERR_raise(ERR_LIB_EVP, EVP_R_DATA_NOT_MULTIPLE_OF_BLOCK_LENGTH);
        return false;
    }
    // With a block of 8 and 5 bytes pending, mode 2 appends 02 02 02 and the other modes 03 03 03.
    // The pending buffer must have room for a whole block.
    const int value = mode == 2 ? block - count - 1 : block - count;
    std::memset(pending + count, value, static_cast<size_t>(block - count));
    int written = 0;
    if (EVP_CipherUpdate(context, output, &written, pending, block) != 1)
        return false;
    length = written;
    return true;
}

bool DecryptFinalWithPadding(EVP_CIPHER_CTX* context, uint8_t* pending, int count, uint8_t* output, int& length,
                             int mode)
{
    length = 0;
    const int block = EVP_CIPHER_CTX_get_block_size(context);
    if (block <= 1)
        return true;
    if (count != block) {
        ERR_raise(ERR_LIB_EVP, EVP_R_WRONG_FINAL_BLOCK_LENGTH);
        return false;
    }
    uint8_t plain[EVP_MAX_BLOCK_LENGTH];
    int written = 0;
    if (EVP_CipherUpdate(context, plain, &written, pending, block) != 1 || written != block) {
        WipeSecret(plain, sizeof plain);
        return false;
    }
    int keep = block;
    if (mode == 1 || mode == 2) {
        const uint8_t last = plain[block - 1];
        // In mode 2 the last byte doesn't count itself: 2 means three padding bytes, leaving 5 of
        // 8.
        const int n = mode == 1 ? last : last + 1;
        bool good = n <= block;
        for (int i = block - n; good && i < block; ++i)
            good = plain[i] == last;
        if (!good) {
            WipeSecret(plain, sizeof plain);
            ERR_raise(ERR_LIB_EVP, EVP_R_BAD_DECRYPT);
            return false;
        }
        keep = block - n;
    }
    if (keep > 0)
        std::memcpy(output, plain, static_cast<size_t>(keep));
    length = keep;
    WipeSecret(plain, sizeof plain);
    return true;
}
