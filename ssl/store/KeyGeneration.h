// ssl/store/KeyGeneration.h
// KEYGEN form fields: key sizes, a new RSA key stored under the security password, and the signed public key text.
#pragma once

#include "ssl/crypto/PublicKeySteps.h"

#include <cstdint>

class SecurityManager;

// The progress answer of a key search: always go on.
int KeygenProgress(int stage, int count, void* argument);

// A new key pair buffer (freed with free by the caller): the 20-byte key identifier (SHA-1 of the
// PKCS #1 public key) and the PKCS #1 private key behind it, whose length goes to length. The out
// text receives the base64 signed public key and challenge, NUL-terminated; null when the key
// cannot be made or the text does not fit into size bytes.
uint8_t* KeygenGenerateKeyPair(int keyType, unsigned bits, const char* challenge, char* text, unsigned size,
                               unsigned* length, KeyGenerationCallback progress, void* argument);

// Generates a key, stores it as a new personal entry under the security password and saves the
// store; 1 on success, else 0 with the store unchanged.
int StorePrivateKey(SecurityManager& manager, int keyType, unsigned bits, const char* challenge, char* text,
                    unsigned size, KeyGenerationCallback progress, void* argument);

// What the form code calls on submit: 1 when the key was made and stored and text holds the
// field's value, 0 otherwise (also while another generation runs).
int GeneratePrivateKey(const char* challenge, uint16_t bits, char* text, unsigned size);
