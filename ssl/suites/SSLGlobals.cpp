// ssl/suites/SSLGlobals.cpp
// Making and ending the SSL globals, and turning suite rows into descriptors.
#include "ssl/suites/SSLGlobals.h"

#include "ssl/crypto/LibraryErrors.h"
#include "ssl/crypto/SSLCipher.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLNullCipher.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/suites/CipherSuiteTable.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLKeyExchangeHandler.h"

#include <openssl/provider.h>

#include <new>

namespace {

// Holds one shared set of algorithm objects and builds cipher descriptors that point into it.
// InitSSLGlobals fills the set, MakeCipherSuiteDescriptor combines table rows with it, and
// DestroySSLGlobals empties it again. An algorithm that could not be made stays null, and the rows
// naming it drop out instead of making the set-up fail. Descriptors do not own these objects, so
// they must not be used after DestroySSLGlobals.
struct Globals {
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* standard = nullptr;
    SSLSymmetricCipher* ciphers[5] = {};
    SSLLibDigest* digests[3] = {};
    SSLCertificate* certificate = nullptr;
    SSLPublicKey* publicKey = nullptr;
    bool ready = false;
};

Globals g;

// Returns null when the providers do not offer the cipher or memory runs out.
SSLSymmetricCipher* MakeCipher(const char* name)
{
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    SSLCipher* prototype = cipher ? new (std::nothrow) SSLCipher(cipher) : nullptr;
    // Gives up the reference obtained by the fetch, so the prototype must not depend on it; null
    // is accepted. Draining afterwards keeps a failed fetch from leaving errors in the library's
    // queue for a later call to find.
    EVP_CIPHER_free(cipher);
    DrainLibraryErrors();
    return prototype;
}

SSLLibDigest* MakeDigest(const char* name)
{
    EVP_MD* digest = EVP_MD_fetch(nullptr, name, nullptr);
    SSLLibDigest* method = digest ? new (std::nothrow) SSLLibDigest(digest) : nullptr;
    EVP_MD_free(digest);
    DrainLibraryErrors();
    return method;
}

bool RowUsable(const CipherSuiteRow& row)
{
    return SSLGlobals::Cipher(row.cipherIndex) && SSLGlobals::Digest(row.digestIndex) &&
        SSLGlobals::Certificate(row.certificateIndex) && SSLGlobals::PublicKey(row.publicKeyIndex);
}

}  // namespace

// Returns true even if some algorithms are missing. Once ready is set, a missing one is not tried
// again until DestroySSLGlobals has run.
bool InitSSLGlobals()
{
    if (g.ready)
        return true;
    // The library's own set-up runs on first use; the providers hold RC2, RC4 and DES.
    if (!g.legacy)
        g.legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    // Loading a provider explicitly turns off OpenSSL's automatic fallback to the default one, so
    // it has to be loaded by name beside "legacy".
    if (!g.standard)
        g.standard = OSSL_PROVIDER_load(nullptr, "default");
    DrainLibraryErrors();
    g.ciphers[0] = &SSLNullCipher::Shared();
    const char* cipherNames[] = {nullptr, "RC4", "RC2-CBC", "DES-CBC", "DES-EDE3-CBC"};
    for (int i = 1; i <= 4; ++i)
        if (!g.ciphers[i])
            g.ciphers[i] = MakeCipher(cipherNames[i]);
    if (!g.digests[1])
        g.digests[1] = MakeDigest("MD5");
    if (!g.digests[2])
        g.digests[2] = MakeDigest("SHA1");
    if (!g.publicKey)
        g.publicKey = SSLPublicKey::NewOfKind(6);
    if (!g.certificate)
        g.certificate = new (std::nothrow) SSLCertificate();
    g.ready = true;
    return true;
}

// The algorithm objects go before the providers that implement them are unloaded. All slots are
// nulled, so a second call does no harm and InitSSLGlobals can start over.
void DestroySSLGlobals()
{
    for (int i = 1; i <= 4; ++i) {
        delete g.ciphers[i];
        g.ciphers[i] = nullptr;
    }
    // Slot 0 points to the shared null cipher, which is not owned here and is only forgotten, not
    // deleted.
    g.ciphers[0] = nullptr;
    for (SSLLibDigest*& digest : g.digests) {
        delete digest;
        digest = nullptr;
    }
    delete g.publicKey;
    g.publicKey = nullptr;
    delete g.certificate;
    g.certificate = nullptr;
    if (g.legacy)
        OSSL_PROVIDER_unload(g.legacy);
    if (g.standard)
        OSSL_PROVIDER_unload(g.standard);
    g.legacy = nullptr;
    g.standard = nullptr;
    g.ready = false;
}

// Counts table rows, not usable suites, so it is an upper limit: MakeCipherSuiteDescriptor can
// describe at most 16 of the 17.
int CipherSuiteCount()
{
    return CipherSuiteTable::kRows;
}

// Describes the n-th usable row, counted from 0, in a new object that the caller owns; null when n
// is out of range, the globals are not ready or memory runs out. With every algorithm present, n =
// 0 gives row 1 and n = 15 row 16. Without RC2, row 2 drops out and n = 1 gives row 3.
SSLCipherDescriptor* MakeCipherSuiteDescriptor(int n)
{
    if (n < 0 || !g.ready)
        return nullptr;
    // Row 0 is never described; a row naming a missing algorithm is skipped, and the usable
    // rows keep their order.
    int seen = -1;
    int rowIndex = 0;
    for (int i = 1; i < CipherSuiteTable::kRows; ++i) {
        // The && keeps seen from advancing on unusable rows. As row 0 is never a result, rowIndex
        // 0 can stand for not found.
        if (RowUsable(CipherSuiteTable::Row(i)) && ++seen == n) {
            rowIndex = i;
            break;
        }
    }
    if (rowIndex == 0)
        return nullptr;
    const CipherSuiteRow& row = CipherSuiteTable::Row(rowIndex);
    SSLCipherDescriptor* d = new (std::nothrow) SSLCipherDescriptor();
    if (!d)
        return nullptr;
    if (row.family == 1) {
        d->cipherId = SSLCipherId(row.id[0], row.id[1]);
        // The leading 0 makes IsSSLv2 false; the SSL 2.0 rows all have a non-zero first byte.
        d->v2Kind = SSLv2CipherKind(0, row.id[0], row.id[1]);
    } else {
        // SSL 2.0 kinds have no two-byte id; 0xFFFF equals none of the suite ids in the table.
        d->cipherId = SSLCipherId(0xFF, 0xFF);
        d->v2Kind = SSLv2CipherKind(row.id[0], row.id[1], row.id[2]);
    }
    d->cipher = SSLGlobals::Cipher(row.cipherIndex);
    d->digest = SSLGlobals::Digest(row.digestIndex);
    d->certificate = SSLGlobals::Certificate(row.certificateIndex);
    d->publicKey = SSLGlobals::PublicKey(row.publicKeyIndex);
    d->keyExchange = SSLKeyExchangeHandler::ByIndex(row.handlerIndex);
    d->keyExchangeKind = row.keyExchangeKind;
    d->signatureKind = row.signatureKind;
    d->keyLength = row.keyLength;
    d->exportRsaLimit = row.exportRsaLimit;
    d->exportKeyBytes = row.exportKeyBytes;
    d->description = row.description;
    d->keyExchangeName = row.keyExchangeName;
    d->cipherName = row.cipherName;
    d->digestName = row.digestName;
    d->securityLevel = row.securityLevel;
    return d;
}

bool SSLGlobals::Ready()
{
    return g.ready;
}

const SSLSymmetricCipher* SSLGlobals::Cipher(int index)
{
    return index >= 0 && index <= 4 ? g.ciphers[index] : nullptr;
}

const SSLDigest* SSLGlobals::Digest(int index)
{
    // Index 0 gives null, as digest slots start at 1, whereas cipher index 0 is valid and means
    // the null cipher.
    return index >= 1 && index <= 2 ? g.digests[index] : nullptr;
}

const SSLCertificate* SSLGlobals::Certificate(int index)
{
    return index == 1 ? g.certificate : nullptr;
}

const SSLPublicKey* SSLGlobals::PublicKey(int index)
{
    return index == 1 ? g.publicKey : nullptr;
}

// Null before InitSSLGlobals, after DestroySSLGlobals or when the digest could not be fetched.
const SSLLibDigest* SSLGlobals::Md5Method()
{
    return g.digests[1];
}

const SSLLibDigest* SSLGlobals::ShaMethod()
{
    return g.digests[2];
}

const SSLSymmetricCipher* SSLGlobals::TripleDes()
{
    return g.ciphers[4];
}

const SSLCertificate* SSLGlobals::CertificatePrototype()
{
    return g.certificate;
}
