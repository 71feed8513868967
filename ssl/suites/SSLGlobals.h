// ssl/suites/SSLGlobals.h
// The process-wide algorithm objects the suite rows refer to, and the descriptors made from them.
#pragma once

#include <openssl/types.h>

class SSLCertificate;
class SSLCipherDescriptor;
class SSLDigest;
class SSLLibDigest;
class SSLPublicKey;
class SSLSymmetricCipher;

// Loads the "legacy" and "default" providers and makes the prototypes once; true when ready.
bool InitSSLGlobals();
// Deletes the prototypes (not the static null cipher and handlers) and unloads the providers.
void DestroySSLGlobals();
int CipherSuiteCount();
// The n-th usable row among rows 1 to 16 as a new descriptor, or null past the last.
SSLCipherDescriptor* MakeCipherSuiteDescriptor(int n);

class SSLGlobals {
public:
    static bool Ready();
    // Entry 0 is the null cipher; entries 1-4 RC4, RC2-CBC, DES-CBC, DES-EDE3-CBC (null when missing).
    static const SSLSymmetricCipher* Cipher(int index);
    // Entries 1 MD5, 2 SHA-1.
    static const SSLDigest* Digest(int index);
    static const SSLCertificate* Certificate(int index);
    static const SSLPublicKey* PublicKey(int index);
    static const SSLLibDigest* Md5Method();
    static const SSLLibDigest* ShaMethod();
    static const SSLSymmetricCipher* TripleDes();
    static const SSLCertificate* CertificatePrototype();
};
