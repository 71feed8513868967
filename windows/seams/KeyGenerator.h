// windows/seams/KeyGenerator.h
// Makes the private key and the signed public-key text a KEYGEN control submits, once the security code exists.
#pragma once

#include <string>

// The security code installs itself here; tests install fakes. Without one no key is made:
// a KEYGEN control adds nothing to its form's data.
class KeyGenerator {
public:
    virtual ~KeyGenerator();
    // A new key of keyBits bits for the challenge text; its public part's text goes to out.
    // False when no key was made.
    virtual bool GeneratePrivateKey(const char* challenge, int keyBits, std::string& out) = 0;

    static void Install(KeyGenerator* generator);
    // The installed generator, or the default that makes none (never null).
    static KeyGenerator* Installed();
};
