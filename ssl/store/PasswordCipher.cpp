// ssl/store/PasswordCipher.cpp
// Encrypting and checking with the security password.
#include "ssl/store/PasswordCipher.h"

#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

#include <cstring>
#include <memory>

// Each text goes into the hash that gives the salt, so a value encrypted under one text fails the
// check in Decrypt under the other. Changing a string makes everything stored under it count as a
// wrong password.
const char PasswordCipher::kPasswordCheckText[] = "Tirel security password check";
const char PasswordCipher::kPrivateKeyCheckText[] = "Tirel private key check";

namespace {

// The salt depends on the plaintext and so doubles as its check value: Decrypt runs this again
// over what it decrypted and compares.
bool MakeSalt(const SSLByteVector& password, const char* text, const SSLByteVector& plaintext, SSLByteVector& salt)
{
    if (!SSLGlobals::ShaMethod())
        return false;
    SSLDigestHolder holder(SSLGlobals::ShaMethod());
    SSLDigest& digest = *holder.Current();
    digest.Init();
    digest.Update(password.Bytes(), password.Length());
    digest.Update(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
    digest.Update(plaintext.Bytes(), plaintext.Length());
    SSLSecretVector full;
    digest.FinalToVector(full);
    // Guards the copy below, which takes bytes 0 to 7 of the digest.
    if (full.Length() < 8)
        return false;
    salt.AssignBytes(full.Bytes(), 8);
    return salt.Length() == 8;
}

std::unique_ptr<SSLSymmetricCipher> KeyedCipher(const SSLByteVector& password, const SSLByteVector& salt)
{
    const SSLSymmetricCipher* prototype = SSLGlobals::TripleDes();
    if (!prototype)
        return nullptr;
    // The prototype is shared, so the key goes into a clone of it.
    std::unique_ptr<SSLSymmetricCipher> cipher(prototype->Clone());
    if (!cipher)
        return nullptr;
    cipher->SetKeyFromPassword(1, password, salt, 1);
    if (cipher->Error())
        return nullptr;
    return cipher;
}

}  // namespace

bool PasswordCipher::Encrypt(const SSLByteVector& plaintext, const SSLByteVector& password, const char* text,
                             SSLByteVector& ciphertext, SSLByteVector& salt)
{
    ciphertext.Resize(0);
    salt.Resize(0);
    if (!MakeSalt(password, text, plaintext, salt))
        return false;
    std::unique_ptr<SSLSymmetricCipher> cipher = KeyedCipher(password, salt);
    if (!cipher) {
        // The salt is already filled at this point; it is emptied so that a failure leaves both
        // outputs empty.
        salt.Resize(0);
        return false;
    }
    cipher->EncryptVector(plaintext, ciphertext, 1);
    if (cipher->Error() || ciphertext.Error()) {
        ciphertext.Resize(0);
        salt.Resize(0);
        return false;
    }
    return true;
}

int PasswordCipher::Decrypt(const SSLByteVector& ciphertext, const SSLByteVector& salt, const SSLByteVector& password,
                            const char* text, SSLByteVector& plaintext)
{
    plaintext.Resize(0);
    // Tested ahead of KeyedCipher, whose null would turn into -1. UnlockPrivateKeys prompts again
    // on -1 but gives up on -2.
    if (!SSLGlobals::TripleDes())
        return -2;
    std::unique_ptr<SSLSymmetricCipher> cipher = KeyedCipher(password, salt);
    if (!cipher)
        return -1;
    cipher->DecryptVector(ciphertext, plaintext, 1);
    SSLSecretVector check;
    // A wrong password can still produce acceptable padding by chance; the recomputed salt then
    // differs from the stored one.
    if (cipher->Error() || !MakeSalt(password, text, plaintext, check) || !check.Equal(salt)) {
        plaintext.Wipe(0);
        plaintext.Resize(0);
        return -1;
    }
    return 0;
}
