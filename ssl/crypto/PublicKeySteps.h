// ssl/crypto/PublicKeySteps.h
// RSA steps of the system's own: encryption with a padding tail, DigestInfo, cancellable keygen.
#pragma once

#include <openssl/evp.h>

#include <cstdint>

// 0x00 0x02, a random non-zero padding (ending in the tail when one is given), 0x00, the input,
// raised to the public exponent. The result is the modulus length k, or -1 on failure (an input
// longer than k - 11 records the data-too-large error).
int PublicEncryptWithTail(uint32_t length, const uint8_t* input, uint8_t* output, EVP_PKEY* key, const uint8_t* tail,
                          uint32_t tailLength);

// The DER DigestInfo of a digest (digest type a library NID); with a null output only the length
// is computed. 0 for a type without object identifier (the library error is recorded).
uint32_t EncodeDigestInfo(int digestType, const uint8_t* digest, uint32_t digestLength, uint8_t* output,
                          uint32_t* length);

// Answers per call of the library's progress report (0 per candidate, 1 per round passed, 2 per
// rejected prime, 3 when p or q is found); a non-zero answer stops the generation.
using KeyGenerationCallback = int (*)(int stage, int count, void* argument);

// A new RSA key of the bits, or null. A cancelling answer is kept in the cancel flag, which
// every generation clears first.
EVP_PKEY* GenerateRSAKey(int bits, unsigned long publicExponent, KeyGenerationCallback callback, void* argument);
int KeyGenerationCancelFlag();
