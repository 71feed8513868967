// ssl/certs/SSLCertificate.h
// One chain of decoded X.509 certificates: names, keys, fingerprints, texts and verification.
#pragma once

#include "ssl/certs/SSLChainEntry.h"
#include "ssl/items/SSLCompositeItem.h"
#include "ssl/vectors/SSLVectorList.h"

#include <openssl/x509.h>

#include <vector>

class SSLCertificateChain;
class SSLCertificateInfo;
class SSLPublicKey;

// Every failure is an alert raised on the object. Operations that take an index answer empty,
// zero or 511 (the type) for an index at or beyond the count.
class SSLCertificate : public SSLCompositeItem {
public:
    SSLCertificate() = default;
    SSLCertificate(const SSLCertificate&) = delete;
    SSLCertificate& operator=(const SSLCertificate&) = delete;
    ~SSLCertificate() override;

    // Each item the DER of one certificate; a decode failure keeps those before it.
    virtual void SetChain(const SSLCertificateChain& chain);
    virtual void SetCertificate(const SSLByteVector& der);
    // Certificate n decoded afresh from der; on failure the old one stays.
    virtual void ReplaceCertificate(uint32_t n, const SSLByteVector& der);
    // 1 when the chain holds (out gets any warning or expiry alert), 0 with an alert.
    virtual int VerifyChain(SSLAlertValue& out);
    // 1 when der's key verifies the top certificate's signature; the top then becomes der.
    virtual int VerifyIssuer(const SSLByteVector& der, SSLAlertValue& out);
    virtual void GetTopIssuerName(SSLByteVector& out) const;
    // The subject name parts of the top certificate (empty list without top).
    virtual void GetTopSubjectParts(SSLVectorList16& out) const;
    virtual uint32_t Count() const { return m_count; }
    virtual void GetSubjectName(uint32_t n, SSLByteVector& out) const;
    virtual void GetSubjectParts(uint32_t n, SSLVectorList16& out) const;
    virtual void GetIssuerName(uint32_t n, SSLByteVector& out) const;
    virtual void GetIssuerParts(uint32_t n, SSLVectorList16& out) const;
    virtual void GetInfo(uint32_t n, SSLCertificateInfo& info);
    // The Netscape server-name extension's text, else the first common name, else empty.
    virtual void GetServerName(uint32_t n, SSLByteVector& out) const;
    // The dNS names of the subjectAltName extension, in order.
    virtual void GetAltNames(uint32_t n, SSLVectorList16& out) const;
    // SHA-1 of the subject public key bits: the key id pairing a certificate with a private key.
    virtual void GetPublicKeyFingerprint(uint32_t n, SSLByteVector& out) const;
    // MD5 of the DER as received.
    virtual void GetFingerprint(uint32_t n, SSLByteVector& out) const;
    // The DER encoding of certificate n.
    virtual void GetEncoded(uint32_t n, SSLByteVector& out) const;
    // A new key owned by the caller, null for a bad n or an undecodable key.
    virtual SSLPublicKey* GetPublicKey(uint32_t n) const;
    virtual int GetKeyBits(uint32_t n) const;
    virtual bool IsSelfSigned(uint32_t n) const;
    // 1 RSA, 2 DSA, 3 DH with an RSA signature, 4 DH with a DSA signature, else 511.
    virtual int GetCertificateType(uint32_t n) const;
    virtual bool IsOutsideValidity(uint32_t n) const;
    virtual SSLCertificate* CreateEmpty() const;
    virtual SSLCertificate* Clone() const;

    const SSLChainEntry* Entry(uint32_t n) const { return n < m_count ? &m_entries[n] : nullptr; }
    X509* Top() const { return m_top; }

private:
    friend int SSLCertificateVerifyCallback(int ok, X509_STORE_CTX* context);
    void Free();
    X509* At(uint32_t n) const { return n < m_count ? m_entries[n].certificate : nullptr; }
    void SetTop(X509* certificate);
    // Raises the queued library errors as one alert: {2, 50} from ASN.1 or X.509, else {511, 80}.
    bool RaiseLibraryErrors();
    // 1 with the verification passed, 0 otherwise; the alert goes to out.
    int RunVerification(X509* target, STACK_OF(X509) * pool, SSLAlertValue& out);
    void AddFingerprint(const uint8_t* der, uint32_t length);

    uint32_t m_count = 0;
    X509* m_leaf = nullptr;
    X509* m_top = nullptr;
    std::vector<SSLChainEntry> m_entries;
    STACK_OF(X509) * m_context = nullptr;
    SSLVectorList16 m_fingerprints;
    // The depth at which the running verification stands in the chain; -1 for an issuer check.
    bool m_checkingIssuer = false;
};
