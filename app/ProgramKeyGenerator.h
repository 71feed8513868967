// app/ProgramKeyGenerator.h
// The program's KEYGEN key maker: a new key stored in the security store, its signed public part for the form.
#pragma once

#include "windows/seams/KeyGenerator.h"

// Makes the key with the security library (stored as a personal entry under the security
// password); nothing is sent when no key could be made.
class ProgramKeyGenerator : public KeyGenerator {
public:
    bool GeneratePrivateKey(const char* challenge, int keyBits, std::string& out) override;
};
