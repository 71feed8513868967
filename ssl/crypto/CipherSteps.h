// ssl/crypto/CipherSteps.h
// The final block of symmetric encryption and decryption with the SSL padding modes.
#pragma once

#include <openssl/evp.h>

#include <cstdint>

// Padding modes: 0 none (a partial block is filled with its shortfall), 1 every pad byte holds
// the pad length, 2 SSL 3.0 / TLS padding (every pad byte and the length byte hold the length).
//
// pending holds the `count` bytes of a block not yet given to the library (count < block).
// Encrypting: for a block of 1, or mode 0 without pending bytes, nothing is written; else the
// block is filled and encrypted and `block` bytes are written. False on a library failure.
bool EncryptFinalWithPadding(EVP_CIPHER_CTX* context, uint8_t* pending, int count, uint8_t* output, int& length,
                             int mode);
// pending must hold exactly one whole block (else the wrong-final-block-length error is
// recorded). It is decrypted and unpadded by the mode; a bad pad records the bad-decrypt error.
bool DecryptFinalWithPadding(EVP_CIPHER_CTX* context, uint8_t* pending, int count, uint8_t* output, int& length,
                             int mode);
