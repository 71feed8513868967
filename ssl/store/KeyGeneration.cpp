// ssl/store/KeyGeneration.cpp
// Makes the RSA key of a KEYGEN field, stores its private half and writes the signed public key and challenge.
#include "ssl/store/KeyGeneration.h"

#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityClock.h"
#include "ssl/items/WireFormat.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The key pair buffer comes from malloc: wiped, then freed the same way.
void WipeAndFreePair(uint8_t* pair, size_t length)
{
    // Freeing alone would leave the private key's bytes in the heap. The length must cover the
    // whole buffer, key id included.
    WipeSecret(pair, length);
    std::free(pair);
}

constexpr int kRsaKeyType = 6;
// The pair buffer starts with this many bytes of key id, 20 for SHA-1; the private key's DER
// follows directly.
constexpr uint32_t kKeyIdLength = SHA_DIGEST_LENGTH;
// True while a key is being made, so that a nested GeneratePrivateKey call returns 0 instead of
// starting a second one.
bool g_generating = false;

// The signed public key and challenge, base64 in lines of 64, into text with its NUL.
bool WriteSignedKey(EVP_PKEY* key, const char* challenge, char* text, unsigned size)
{
    NETSCAPE_SPKI* spki = NETSCAPE_SPKI_new();
    if (!spki)
        return false;
    bool ok = NETSCAPE_SPKI_set_pubkey(spki, key) == 1;
    if (ok && challenge && *challenge)
        ok = ASN1_STRING_set(spki->spkac->challenge, challenge, static_cast<int>(std::strlen(challenge))) == 1;
    // Signing comes last because the signature covers both the public key and the challenge.
    if (ok)
        ok = NETSCAPE_SPKI_sign(spki, key, EVP_md5()) > 0;
    // Starting from null makes OpenSSL allocate the buffer, which is why it is released with
    // OPENSSL_free.
    unsigned char* der = nullptr;
    const int derLength = ok ? i2d_NETSCAPE_SPKI(spki, &der) : -1;
    NETSCAPE_SPKI_free(spki);
    if (derLength <= 0)
        return false;
    BIO* memory = BIO_new(BIO_s_mem());
    BIO* base64 = BIO_new(BIO_f_base64());
    bool written = false;
    if (memory && base64) {
        BIO* chain = BIO_push(base64, memory);
        // The flush is needed: the base64 filter holds back an incomplete group and its padding
        // until then.
        written = BIO_write(chain, der, derLength) == derLength && BIO_flush(chain) == 1;
        char* data = nullptr;
        const long length = BIO_get_mem_data(memory, &data);
        // The NUL needs room too: 100 characters of base64 fit only when size is at least 101. A
        // text that does not fit fails as a whole and is never cut.
        written = written && length >= 0 && static_cast<unsigned long>(length) + 1 <= size;
        if (written) {
            std::memcpy(text, data, static_cast<size_t>(length));
            text[length] = '\0';
        }
        // Frees both BIOs, so data, which points into the memory BIO, must be copied before this.
        BIO_free_all(chain);
    } else {
        BIO_free(memory);
        BIO_free(base64);
    }
    OPENSSL_free(der);
    return written;
}

}  // namespace

int KeygenProgress(int, int, void*)
{
    return 0;
}

// Returns a malloc buffer of key id and private DER, or null with text empty. The length output
// counts only the DER: for 1190 bytes the buffer has 1210, and the caller must wipe and free all
// of them.
uint8_t* KeygenGenerateKeyPair(int keyType, unsigned bits, const char* challenge, char* text, unsigned size,
                               unsigned* length, KeyGenerationCallback progress, void* argument)
{
    if (text && size > 0)
        text[0] = '\0';
    if (length)
        *length = 0;
    if (keyType != kRsaKeyType || bits == 0 || !text || size == 0)
        return nullptr;
    EVP_PKEY* key = GenerateRSAKey(static_cast<int>(bits), 65537, progress, argument);
    if (!key)
        return nullptr;
    uint8_t* pair = nullptr;
    size_t pairLength = 0;
    unsigned char* publicDer = nullptr;
    const int publicLength = i2d_PublicKey(key, &publicDer);
    // A null output only measures, so the buffer can be allocated at its exact size.
    const int privateLength = i2d_PrivateKey(key, nullptr);
    if (publicLength > 0 && privateLength > 0) {
        pairLength = kKeyIdLength + static_cast<size_t>(privateLength);
        pair = static_cast<uint8_t*>(std::malloc(pairLength));
    }
    bool ok = pair != nullptr;
    if (ok) {
        // The key id is the SHA-1 of the encoded public key, so it can be computed again from the
        // public half alone.
        SHA1(publicDer, static_cast<size_t>(publicLength), pair);
        // i2d_PrivateKey moves the pointer it is given past what it wrote, so it gets a copy and
        // pair keeps the start.
        unsigned char* cursor = pair + kKeyIdLength;
        ok = i2d_PrivateKey(key, &cursor) == privateLength;
    }
    OPENSSL_free(publicDer);
    ok = ok && WriteSignedKey(key, challenge, text, size);
    EVP_PKEY_free(key);
    // Leaves no OpenSSL errors queued for a later, unrelated call to pick up.
    ERR_clear_error();
    if (!ok) {
        if (pair)
            WipeAndFreePair(pair, pairLength);
        text[0] = '\0';
        return nullptr;
    }
    if (length)
        *length = static_cast<unsigned>(privateLength);
    return pair;
}

int StorePrivateKey(SecurityManager& manager, int keyType, unsigned bits, const char* challenge, char* text,
                    unsigned size, KeyGenerationCallback progress, void* argument)
{
    unsigned privateLength = 0;
    uint8_t* pair = KeygenGenerateKeyPair(keyType, bits, challenge, text, size, &privateLength, progress, argument);
    if (!pair)
        return 0;
    SSLByteVector keyId;
    keyId.AssignBytes(pair, kKeyIdLength);
    SSLSecretVector privateDer;
    privateDer.AssignBytes(pair + kKeyIdLength, privateLength);
    // Both halves have been copied into vectors by now, so the raw buffer goes before the slower
    // store work.
    WipeAndFreePair(pair, kKeyIdLength + privateLength);
    const time_t now = SecurityClock::Now();
    char when[64] = "";
    ctime_r(&now, when);
    // ctime_r ends its text with a newline, which must not get into the nickname.
    when[std::strcspn(when, "\n")] = '\0';
    // The translated text's two fields are filled as text, never used as a format.
    QString label = QCoreApplication::translate("SSL6", "%u Bit Private Key. Generated %s.");
    label.replace(QLatin1String("%u"), QString::number(bits));
    label.replace(QLatin1String("%s"), QString::fromLocal8Bit(when));
    const std::string nickname = label.toStdString();
    // The store is read again first, so a key stored by another window in the meantime stays.
    manager.LoadStore(SecurityManager::PersonalFile);
    if (manager.StorePersonalKey(privateDer, keyId, nickname.c_str()))
        return 1;
    // Without a stored private half the signed public key is useless, so the caller gets no text
    // to send.
    text[0] = '\0';
    return 0;
}

// Returns 1 when the key is stored, else 0. The early returns leave text untouched, while a
// failure inside StorePrivateKey empties it.
int GeneratePrivateKey(const char* challenge, uint16_t bits, char* text, unsigned size)
{
    if (g_generating)
        return 0;
    SecurityManager* manager = SecurityManager::LiveOrCreate();
    if (!manager || manager->SSLUnavailable())
        return 0;
    // Seeding has to come before the key is generated, since the key's strength rests on the
    // random pool.
    RandomPool::SeedFromCacheFiles();
    g_generating = true;
    const int result = StorePrivateKey(*manager, kRsaKeyType, bits, challenge, text, size, KeygenProgress, nullptr);
    g_generating = false;
    return result;
}
