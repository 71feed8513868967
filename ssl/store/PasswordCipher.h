// ssl/store/PasswordCipher.h
// Password-based encryption of the store's check value and private keys: triple DES under a salted password.
#pragma once

class SSLByteVector;

class PasswordCipher {
public:
    // The fixed texts mixed into the salt of the check value and of each private key.
    static const char kPasswordCheckText[];
    static const char kPrivateKeyCheckText[];

    // Salt := the first 8 bytes of SHA-1 (password, text, plaintext); key and IV from password
    // and salt (one MD5 round of the library's key derivation); triple-DES-CBC with padding mode 1.
    // False when triple DES is missing or the cipher failed (outputs empty).
    static bool Encrypt(const SSLByteVector& plaintext, const SSLByteVector& password, const char* text,
                        SSLByteVector& ciphertext, SSLByteVector& salt);
    // 0 correct, -1 wrong password (or damaged ciphertext), -2 without triple DES; the plaintext
    // is emptied unless the result is 0.
    static int Decrypt(const SSLByteVector& ciphertext, const SSLByteVector& salt, const SSLByteVector& password,
                       const char* text, SSLByteVector& plaintext);
};
