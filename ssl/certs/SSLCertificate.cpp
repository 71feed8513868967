// ssl/certs/SSLCertificate.cpp
// Decoding, naming, fingerprinting and verifying certificate chains over the crypto library.
#include "ssl/certs/SSLCertificate.h"

#include "ssl/certs/CertificateText.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/crypto/SecurityClock.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <new>

namespace {

// The Netscape SSL server name extension, 2.16.840.1.113730.1.12.
constexpr int kNetscapeServerName = NID_netscape_ssl_server_name;

// The length comes from a sizing call with a null output, and write then encodes into the prepared
// buffer. The i2d functions move on the pointer they are given, so a local p is passed. A length
// of zero or less, their answer to a failure, leaves out empty.
void AssignDer(SSLByteVector& out, int length, const auto& write)
{
    out.Resize(0);
    if (length <= 0)
        return;
    out.Resize(static_cast<uint32_t>(length));
    // Resize may fall short of the length asked for, and encoding into a shorter buffer would
    // write past its end. The vector's error is reset, so the caller sees an empty result and no
    // raised error.
    if (out.Length() != static_cast<uint32_t>(length)) {
        out.Resize(0);
        out.ResetError();
        return;
    }
    unsigned char* p = out.Bytes();
    write(&p);
}

// A null name is allowed and gives an empty vector; the name getters pass null when the
// certificate is missing.
void AssignName(SSLByteVector& out, const X509_NAME* name)
{
    out.Resize(0);
    if (!name)
        return;
    AssignDer(out, i2d_X509_NAME(name, nullptr), [&](unsigned char** p) { i2d_X509_NAME(name, p); });
}

std::string ObjectName(const ASN1_OBJECT* object, const char* unknownPrefix)
{
    const int nid = OBJ_obj2nid(object);
    if (nid != NID_undef && OBJ_nid2ln(nid))
        return OBJ_nid2ln(nid);
    // Zero-filled, so that a failed conversion leaves the prefix alone as the name.
    char text[128] = {};
    OBJ_obj2txt(text, sizeof text, object, 1);
    return std::string(unknownPrefix) + text;
}

// BN_bn2bin writes the magnitude without a sign, so the sign is kept apart in the field. The
// number 65537 becomes the bytes 01 00 01; zero has no bytes and leaves the value empty under its
// title. A null number leaves the field as it was.
void AssignNumber(SSLCertificateKeyField& field, const char* title, const BIGNUM* number)
{
    if (!number)
        return;
    field.title = title;
    field.negative = BN_is_negative(number);
    const int length = BN_num_bytes(number);
    field.value.Resize(static_cast<uint32_t>(length));
    if (field.value.Length() == static_cast<uint32_t>(length) && length > 0)
        BN_bn2bin(number, field.value.Bytes());
}

}  // namespace

// The library calls this during X509_verify_cert. Returning 1 lets the walk go on in spite of the
// error, returning 0 ends it as failed. The alert raised on the object is what RunVerification
// hands to its caller afterwards.
int SSLCertificateVerifyCallback(int ok, X509_STORE_CTX* context)
{
    auto* self = static_cast<SSLCertificate*>(X509_STORE_CTX_get_app_data(context));
    if (!self)
        return ok;
    const int error = X509_STORE_CTX_get_error(context);
    const int depth = X509_STORE_CTX_get_error_depth(context);
    X509* current = X509_STORE_CTX_get_current_cert(context);
    SSLChainEntry scratch;
    SSLChainEntry* entry = &scratch;
    // Depth 0 is the leaf, as in m_entries, and VerifyChain has compared neighbouring names before
    // the walk, so the depth serves as the index. A depth outside the chain marks the last entry:
    // with three certificates, depth 5 marks entry 2. An issuer check marks the scratch entry, so
    // the chain's own marks stay as VerifyChain left them.
    if (!self->m_checkingIssuer && self->m_count > 0)
        entry =
            &self->m_entries[depth >= 0 && static_cast<uint32_t>(depth) < self->m_count ? static_cast<uint32_t>(depth)
                                                                                        : self->m_count - 1];
    // The library calls back with ok set for every certificate that passed; the error it
    // leaves in the context then belongs to an earlier call.
    if (ok)
        return ok;
    switch (error) {
    case X509_V_OK:
        return ok;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        // A self-signed end is a normal finish here, because the store holds no trusted
        // certificates. It becomes the top, and the caller looks for an authority from there.
        if (!self->m_checkingIssuer)
            self->SetTop(current);
        return 1;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        // In an issuer check the candidate was to be that issuer: not finding it fails.
        if (self->m_checkingIssuer && depth == 0) {
            self->RaiseAlert(511, 47);
            return 0;
        }
        // The chain ends without its root. The certificate at the end becomes the top, whose
        // issuer name tells the caller which authority to look for. More than one of these errors
        // can come for the same certificate; SetTop then finds nothing to change.
        entry->issuerMissing = true;
        if (!self->m_checkingIssuer)
            self->SetTop(current);
        return 1;
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
        entry->invalid = true;
        self->RaiseAlert(2, 42);
        return 0;
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
        entry->invalid = true;
        self->RaiseAlert(2, 554);
        return 0;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        // Both date errors mark the entry and let the walk go on, so that signatures further along
        // are still checked. The expiry alert 45 reaches the caller through out even when the
        // verification passes.
        entry->dateWarning = true;
        self->RaiseAlert(1, 317);
        return 1;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        entry->dateWarning = true;
        self->RaiseAlert(2, 45);
        return 1;
    case X509_V_ERR_INVALID_CA:
        // An issuer that may not issue: the certificate that signed without being a CA.
        entry->invalid = true;
        self->RaiseAlert(511, 47);
        return 0;
    default:
        self->RaiseAlert(511, 47);
        return 0;
    }
}

SSLCertificate::~SSLCertificate()
{
    Free();
}

// The entries own their certificates, while m_leaf and the pool m_context only borrow them.
// sk_X509_free therefore frees just the stack, and the top is freed separately because SetTop took
// a reference of its own. The members are set back to null, so a second call does no harm.
void SSLCertificate::Free()
{
    for (SSLChainEntry& entry : m_entries)
        X509_free(entry.certificate);
    m_entries.clear();
    m_count = 0;
    m_leaf = nullptr;
    X509_free(m_top);
    m_top = nullptr;
    sk_X509_free(m_context);
    m_context = nullptr;
    m_fingerprints.Resize(0);
}

// The new reference is taken before the old top is dropped. The top must hold its own, because it
// may be an entry of the chain or a candidate that VerifyIssuer frees right after. When the
// reference can't be taken, the old top stays.
void SSLCertificate::SetTop(X509* certificate)
{
    if (certificate == m_top)
        return;
    if (certificate && X509_up_ref(certificate) != 1)
        return;
    X509_free(m_top);
    m_top = certificate;
}

// The whole queue is emptied, so that no old error is blamed on a later operation. One error from
// the ASN.1 or X.509 part decides the alert, whatever else is queued. False means the queue was
// empty, and the callers then raise an alert of their own.
bool SSLCertificate::RaiseLibraryErrors()
{
    bool any = false;
    bool fromCertificates = false;
    while (const unsigned long error = ERR_get_error()) {
        any = true;
        const int library = ERR_GET_LIB(error);
        if (library == ERR_LIB_ASN1 || library == ERR_LIB_X509 || library == ERR_LIB_X509V3)
            fromCertificates = true;
    }
    if (any)
        RaiseAlert(fromCertificates ? 2 : 511, fromCertificates ? 50 : 80);
    return any;
}

// Fingerprint n belongs to entry n. The slot is made before the digest is taken, so a failed MD5
// leaves an empty slot and the later ones keep their index.
void SSLCertificate::AddFingerprint(const uint8_t* der, uint32_t length)
{
    const uint32_t index = m_fingerprints.Count();
    m_fingerprints.Resize(index + 1);
    if (m_fingerprints.Count() != index + 1)
        return;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(der, length, digest, &size, EVP_md5(), nullptr) == 1)
        m_fingerprints.Item(index).AssignBytes(digest, size);
    else
        ERR_clear_error();
}

// The old chain is freed before the first decode, so a failure doesn't bring it back. Empty items
// are skipped without taking an index: of the items A, empty, B, the certificate B becomes number
// 1.
void SSLCertificate::SetChain(const SSLCertificateChain& chain)
{
    Free();
    m_context = sk_X509_new_null();
    if (!m_context) {
        RaiseAlert(511, 336);
        return;
    }
    for (uint32_t i = 0; i < chain.Count(); ++i) {
        const SSLByteVector24& item = chain.Item(i);
        if (item.Length() == 0)
            continue;
        // d2i_X509 moves p past the certificate, so the item's start is read again for the
        // fingerprint below.
        const unsigned char* p = item.Bytes();
        X509* certificate = d2i_X509(nullptr, &p, static_cast<long>(item.Length()));
        if (!certificate) {
            if (!RaiseLibraryErrors())
                RaiseAlert(2, 50);
            return;
        }
        // The first certificate is the one to be verified and stays out of the pool, which holds
        // the possible issuers. The pool takes no reference; ownership goes to the entry made
        // below, so a failed push has to free the certificate here.
        if (m_count > 0 && sk_X509_push(m_context, certificate) <= 0) {
            X509_free(certificate);
            RaiseAlert(511, 336);
            return;
        }
        SSLChainEntry entry;
        entry.certificate = certificate;
        m_entries.push_back(entry);
        ++m_count;
        m_leaf = m_entries[0].certificate;
        AddFingerprint(item.Bytes(), item.Length());
    }
    ERR_clear_error();
}

// A single certificate goes through SetChain as a chain of one, so decoding, fingerprint and
// alerts are the same on both ways.
void SSLCertificate::SetCertificate(const SSLByteVector& der)
{
    SSLCertificateChain chain;
    chain.AssignSingle(der);
    SetChain(chain);
}

// Decoding comes first, so that nothing has changed when it fails. A top that came from the old
// certificate keeps its own reference to it and is not replaced here.
void SSLCertificate::ReplaceCertificate(uint32_t n, const SSLByteVector& der)
{
    if (n >= m_count)
        return;
    const unsigned char* p = der.Bytes();
    X509* certificate = der.Length() ? d2i_X509(nullptr, &p, static_cast<long>(der.Length())) : nullptr;
    if (!certificate) {
        if (!RaiseLibraryErrors())
            RaiseAlert(2, 50);
        return;
    }
    X509* old = m_entries[n].certificate;
    // The pool, the entry and m_leaf all borrow or hold the old pointer and are redirected before
    // it is freed. Number 0 isn't in the pool and needs no search there.
    if (n > 0) {
        for (int i = 0; i < sk_X509_num(m_context); ++i)
            if (sk_X509_value(m_context, i) == old)
                sk_X509_set(m_context, i, certificate);
    }
    m_entries[n].certificate = certificate;
    if (n == 0)
        m_leaf = certificate;
    X509_free(old);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(der.Bytes(), der.Length(), digest, &size, EVP_md5(), nullptr) == 1)
        m_fingerprints.Item(n).AssignBytes(digest, size);
    ERR_clear_error();
}

// Shared by VerifyChain and VerifyIssuer. The store stays empty and the pool only offers issuers,
// so the verdict on each error is left to SSLCertificateVerifyCallback. The pool remains the
// caller's.
int SSLCertificate::RunVerification(X509* target, STACK_OF(X509) * pool, SSLAlertValue& out)
{
    X509_STORE* store = X509_STORE_new();
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    // The free functions take null, so this one path covers a failed allocation of either object
    // as well as a failed initialisation. Alert 336 is raised when the library left no error of
    // its own.
    if (!store || !context || X509_STORE_CTX_init(context, store, target, pool) != 1) {
        X509_STORE_CTX_free(context);
        X509_STORE_free(store);
        RaiseLibraryErrors();
        if (!Error(&out))
            RaiseAlert(511, 336);
        Error(&out);
        return 0;
    }
    // The chain's certificates are untrusted: every walk ends at a self-signed certificate or
    // at a missing issuer, and the caller decides about trust. Old keys and digests are
    // decoded and checked like any other; self-signatures are checked too.
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context);
    // The parameters belong to the context and are not freed here. Without level 0, a stricter
    // default of the library could refuse short keys and old digests before the callback's rules
    // apply.
    X509_VERIFY_PARAM_set_auth_level(parameters, 0);
    X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_CHECK_SS_SIGNATURE | X509_V_FLAG_USE_CHECK_TIME);
    // Dates are judged by SecurityClock, the same time that IsOutsideValidity uses, and not by the
    // library's own reading of the system clock.
    X509_VERIFY_PARAM_set_time(parameters, SecurityClock::Now());
    // The callback finds this object through the app data. Without it the library's verdict would
    // pass unchanged, and a chain that ends at a missing issuer would fail.
    X509_STORE_CTX_set_app_data(context, this);
    X509_STORE_CTX_set_verify_cb(context, SSLCertificateVerifyCallback);
    const int result = X509_verify_cert(context);
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    if (result != 1) {
        // The callback's alert names the failure; the queue then holds only its details
        // (padding and decoding errors of a bad signature).
        if (Error())
            ERR_clear_error();
        else if (!RaiseLibraryErrors())
            RaiseAlert(511, 47);
        Error(&out);
        return 0;
    }
    ERR_clear_error();
    // A passed verification can still carry an alert, such as an expiry. out is emptied first, so
    // that nothing the caller had in it can be taken for one.
    out = SSLAlertValue();
    Error(&out);
    return 1;
}

// Marks of an earlier run are cleared first, then the order of the chain is checked by names, and
// only then are signatures and dates walked. An empty chain fails with alert 41.
int SSLCertificate::VerifyChain(SSLAlertValue& out)
{
    ResetError();
    for (SSLChainEntry& entry : m_entries) {
        entry.issuerMissing = false;
        entry.invalid = false;
        entry.dateWarning = false;
    }
    if (!m_leaf) {
        RaiseAlert(511, 41);
        Error(&out);
        return 0;
    }
    // Each certificate must name the next one as its issuer: leaf, intermediate, root passes,
    // while leaf, root, intermediate stops at n = 0. Writing n + 1 < m_count also avoids the wrap
    // of m_count - 1 at zero.
    for (uint32_t n = 0; n + 1 < m_count; ++n) {
        if (X509_NAME_cmp(X509_get_issuer_name(m_entries[n].certificate),
                          X509_get_subject_name(m_entries[n + 1].certificate)) != 0) {
            m_entries[n].invalid = true;
            RaiseAlert(511, 298);
            Error(&out);
            return 0;
        }
    }
    m_checkingIssuer = false;
    return RunVerification(m_leaf, m_context, out);
}

// Needs a top, which VerifyChain sets. On success the candidate becomes the new top, so a further
// call can go one step higher; on failure the top stays and out gets the alert.
int SSLCertificate::VerifyIssuer(const SSLByteVector& der, SSLAlertValue& out)
{
    ResetError();
    if (!m_top) {
        RaiseAlert(511, 47);
        Error(&out);
        return 0;
    }
    const unsigned char* p = der.Bytes();
    X509* candidate = der.Length() ? d2i_X509(nullptr, &p, static_cast<long>(der.Length())) : nullptr;
    ERR_clear_error();
    if (!candidate) {
        RaiseAlert(511, 80);
        Error(&out);
        return 0;
    }
    // The candidate must name the top's issuer and its key must verify the top's signature;
    // the walk over a context of the candidate alone then checks dates and the CA mark.
    int result = 0;
    if (X509_NAME_cmp(X509_get_issuer_name(m_top), X509_get_subject_name(candidate)) != 0) {
        RaiseAlert(511, 47);
    } else if (X509_verify(m_top, X509_get0_pubkey(candidate)) != 1) {
        ERR_clear_error();
        RaiseAlert(2, 554);
    } else {
        STACK_OF(X509)* pool = sk_X509_new_null();
        if (!pool || sk_X509_push(pool, candidate) <= 0) {
            RaiseAlert(511, 336);
        } else {
            // The flag tells the callback to leave the chain's marks and the top alone, and to
            // fail when the candidate isn't found as issuer. It is taken back right after the run,
            // because the callback reads it in every verification of this object.
            m_checkingIssuer = true;
            result = RunVerification(m_top, pool, out);
            m_checkingIssuer = false;
        }
        sk_X509_free(pool);
    }
    if (result == 1) {
        // SetTop takes its own reference, so the X509_free below ends just this method's hold on
        // the candidate.
        SetTop(candidate);
    } else {
        Error(&out);
    }
    X509_free(candidate);
    return result;
}

void SSLCertificate::GetTopIssuerName(SSLByteVector& out) const
{
    AssignName(out, m_top ? X509_get_issuer_name(m_top) : nullptr);
}

void SSLCertificate::GetTopSubjectParts(SSLVectorList16& out) const
{
    if (m_top)
        CertificateText::NameParts(X509_get_subject_name(m_top), out);
    else
        out.Resize(0);
}

void SSLCertificate::GetSubjectName(uint32_t n, SSLByteVector& out) const
{
    AssignName(out, At(n) ? X509_get_subject_name(At(n)) : nullptr);
}

void SSLCertificate::GetSubjectParts(uint32_t n, SSLVectorList16& out) const
{
    if (At(n))
        CertificateText::NameParts(X509_get_subject_name(At(n)), out);
    else
        out.Resize(0);
}

void SSLCertificate::GetIssuerName(uint32_t n, SSLByteVector& out) const
{
    AssignName(out, At(n) ? X509_get_issuer_name(At(n)) : nullptr);
}

void SSLCertificate::GetIssuerParts(uint32_t n, SSLVectorList16& out) const
{
    if (At(n))
        CertificateText::NameParts(X509_get_issuer_name(At(n)), out);
    else
        out.Resize(0);
}

void SSLCertificate::GetServerName(uint32_t n, SSLByteVector& out) const
{
    out.Resize(0);
    X509* certificate = At(n);
    if (!certificate)
        return;
    // The -1 starts the search before the first extension. An extension that is present but can't
    // be decoded falls through to the common name.
    const int index = X509_get_ext_by_NID(certificate, kNetscapeServerName, -1);
    if (index >= 0) {
        // The extension's octets are an encoded IA5String; its contents are the name.
        const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(X509_get_ext(certificate, index));
        const unsigned char* p = ASN1_STRING_get0_data(value);
        ASN1_IA5STRING* text = d2i_ASN1_IA5STRING(nullptr, &p, ASN1_STRING_length(value));
        if (text) {
            out.AssignBytes(ASN1_STRING_get0_data(text), static_cast<uint32_t>(ASN1_STRING_length(text)));
            ASN1_IA5STRING_free(text);
            return;
        }
        ERR_clear_error();
    }
    const X509_NAME* subject = X509_get_subject_name(certificate);
    const int cn = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (cn >= 0) {
        const ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, cn));
        out.AssignBytes(ASN1_STRING_get0_data(data), static_cast<uint32_t>(ASN1_STRING_length(data)));
    }
}

// The decoded list belongs to this method and is freed at the end, after the bytes have been
// copied out.
void SSLCertificate::GetAltNames(uint32_t n, SSLVectorList16& out) const
{
    out.Resize(0);
    X509* certificate = At(n);
    if (!certificate)
        return;
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    ERR_clear_error();
    if (!names)
        return;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
        if (name->type != GEN_DNS)
            continue;
        // The next free index, not i, is used, because other kinds of name are passed over: for a
        // mail address, then DNS names a and b, a lands at 0 and b at 1.
        const uint32_t index = out.Count();
        out.Resize(index + 1);
        if (out.Count() == index + 1)
            out.Item(index).AssignBytes(ASN1_STRING_get0_data(name->d.dNSName),
                                        static_cast<uint32_t>(ASN1_STRING_length(name->d.dNSName)));
    }
    GENERAL_NAMES_free(names);
}

// The digest covers the contents of the key's BIT STRING, without its tag and length and without
// the algorithm identifier.
void SSLCertificate::GetPublicKeyFingerprint(uint32_t n, SSLByteVector& out) const
{
    out.Resize(0);
    X509* certificate = At(n);
    const ASN1_BIT_STRING* key = certificate ? X509_get0_pubkey_bitstr(certificate) : nullptr;
    if (!key)
        return;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(ASN1_STRING_get0_data(key), static_cast<size_t>(ASN1_STRING_length(key)), digest, &size, EVP_sha1(),
                   nullptr) == 1)
        out.AssignBytes(digest, size);
    ERR_clear_error();
}

void SSLCertificate::GetFingerprint(uint32_t n, SSLByteVector& out) const
{
    out.Resize(0);
    if (n < m_count)
        out.Assign(m_fingerprints.Item(n));
}

void SSLCertificate::GetEncoded(uint32_t n, SSLByteVector& out) const
{
    out.Resize(0);
    X509* certificate = At(n);
    if (certificate)
        AssignDer(out, i2d_X509(certificate, nullptr), [&](unsigned char** p) { i2d_X509(certificate, p); });
}

SSLPublicKey* SSLCertificate::GetPublicKey(uint32_t n) const
{
    X509* certificate = At(n);
    // X509_get_pubkey gives a counted reference, which is handed to the new SSLPublicKey.
    // GetKeyBits gets by with a borrowed one, because it keeps nothing.
    EVP_PKEY* key = certificate ? X509_get_pubkey(certificate) : nullptr;
    ERR_clear_error();
    if (!key)
        return nullptr;
    return new (std::nothrow) SSLPublicKey(key);
}

// Counts whole bytes, so an RSA key of 645 bits, 81 bytes long, gives 648. Use EVP_PKEY_get_bits
// where the exact length matters.
int SSLCertificate::GetKeyBits(uint32_t n) const
{
    X509* certificate = At(n);
    EVP_PKEY* key = certificate ? X509_get0_pubkey(certificate) : nullptr;
    ERR_clear_error();
    return key ? EVP_PKEY_get_size(key) * 8 : 0;
}

// Compares the two names alone; no signature is checked here.
bool SSLCertificate::IsSelfSigned(uint32_t n) const
{
    X509* certificate = At(n);
    return certificate && X509_NAME_cmp(X509_get_subject_name(certificate), X509_get_issuer_name(certificate)) == 0;
}

int SSLCertificate::GetCertificateType(uint32_t n) const
{
    X509* certificate = At(n);
    if (!certificate)
        return 511;
    // The type is read from the algorithm identifier, so it is found even for a key that can't be
    // decoded.
    const X509_PUBKEY* key = X509_get_X509_PUBKEY(certificate);
    ASN1_OBJECT* algorithm = nullptr;
    if (!key || X509_PUBKEY_get0_param(&algorithm, nullptr, nullptr, nullptr, key) != 1)
        return 511;
    const int keyNid = OBJ_obj2nid(algorithm);
    if (keyNid == NID_rsaEncryption || keyNid == NID_rsa)
        return 1;
    if (keyNid == NID_dsa || keyNid == NID_dsa_2)
        return 2;
    // For a DH key the type also depends on how the certificate itself was signed; a signature
    // outside both lists gives 511.
    if (keyNid == NID_dhKeyAgreement) {
        const int signature = X509_get_signature_nid(certificate);
        if (signature == NID_md2WithRSAEncryption || signature == NID_md5WithRSAEncryption ||
            signature == NID_shaWithRSAEncryption || signature == NID_sha1WithRSAEncryption)
            return 3;
        if (signature == NID_dsaWithSHA || signature == NID_dsaWithSHA1 || signature == NID_dsaWithSHA1_2)
            return 4;
    }
    return 511;
}

// A date that can't be read doesn't count against the certificate. Both limits belong to the
// validity: with an end of 1000, the time 1000 is still inside and 1001 is outside.
bool SSLCertificate::IsOutsideValidity(uint32_t n) const
{
    X509* certificate = At(n);
    if (!certificate)
        return false;
    long long before = 0, after = 0;
    const long long now = SecurityClock::Now();
    const bool haveBefore = CertificateText::DateSeconds(X509_get0_notBefore(certificate), before);
    const bool haveAfter = CertificateText::DateSeconds(X509_get0_notAfter(certificate), after);
    return (haveBefore && before > now) || (haveAfter && after < now);
}

SSLCertificate* SSLCertificate::CreateEmpty() const
{
    return new (std::nothrow) SSLCertificate();
}

// The chain is encoded and decoded again, so the copy shares no X509 object with this one. The top
// and the verification marks are not carried over; VerifyChain has to run on the copy for them.
SSLCertificate* SSLCertificate::Clone() const
{
    SSLCertificate* copy = CreateEmpty();
    if (!copy || m_count == 0)
        return copy;
    SSLCertificateChain chain;
    chain.Resize(m_count);
    // The loop also tests the count, so that a Resize that fell short isn't indexed beyond its
    // end.
    for (uint32_t i = 0; i < m_count && chain.Count() == m_count; ++i)
        GetEncoded(i, chain.Item(i));
    copy->SetChain(chain);
    // The fingerprints are those of the bytes as received, which a re-encoding may not repeat.
    copy->m_fingerprints.Assign(m_fingerprints);
    return copy;
}

// Fills the record from top to bottom and stops after the key algorithm when the key can't be
// decoded; the key fields, extensions and signature then stay empty.
void SSLCertificate::GetInfo(uint32_t n, SSLCertificateInfo& info)
{
    info.Clear();
    X509* certificate = At(n);
    if (!certificate)
        return;
    // The encoding counts versions from zero, so the stored 2 is shown as version 3.
    info.version = static_cast<uint32_t>(X509_get_version(certificate) + 1);
    info.serial = CertificateText::Serial(X509_get0_serialNumber(certificate));
    CertificateText::NameParts(X509_get_subject_name(certificate), info.subjectParts);
    CertificateText::NameParts(X509_get_issuer_name(certificate), info.issuerParts);
    info.notBefore = CertificateText::Date(X509_get0_notBefore(certificate));
    info.notAfter = CertificateText::Date(X509_get0_notAfter(certificate));
    info.fingerprint.Assign(m_fingerprints.Item(n));
    const X509_PUBKEY* publicKey = X509_get_X509_PUBKEY(certificate);
    ASN1_OBJECT* keyAlgorithm = nullptr;
    const unsigned char* keyBits = nullptr;
    int keyLength = 0;
    if (publicKey && X509_PUBKEY_get0_param(&keyAlgorithm, &keyBits, &keyLength, nullptr, publicKey) == 1)
        info.publicKeyAlgorithm = ObjectName(keyAlgorithm, "UNKNOWN ");
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    if (!key) {
        ERR_clear_error();
        return;
    }
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA) {
        const char* titles[] = {"Modulus:", "Exponent:",  "privateExponent:", "prime1:",
                                "prime2:",  "exponent1:", "exponent2:",       "coefficient:"};
        const char* names[] = {
            "n", "e", "d", "rsa-factor1", "rsa-factor2", "rsa-exponent1", "rsa-exponent2", "rsa-coefficient1"};
        BIGNUM* private_d = nullptr;
        // Asking for the private exponent tells the two kinds of key apart. A certificate's key
        // has none, and a 1024-bit one gets the title "Public-Key (1024 bit):".
        const bool isPrivate = EVP_PKEY_get_bn_param(key, "d", &private_d) == 1;
        BN_free(private_d);
        SSLCertificateKeyField header;
        char title[64];
        std::snprintf(title, sizeof title, "%s (%d bit):", isPrivate ? "Private-Key" : "Public-Key",
                      EVP_PKEY_get_bits(key));
        header.title = title;
        info.keyFields.push_back(std::move(header));
        // Eight records are added behind the header whatever the key holds, so each number has a
        // fixed position. For a public key, 1 is the modulus, 2 the exponent, and 3 to 8 stay
        // without title. The arrays titles and names must keep the same order.
        for (int i = 0; i < 8; ++i) {
            SSLCertificateKeyField field;
            BIGNUM* number = nullptr;
            if (EVP_PKEY_get_bn_param(key, names[i], &number) == 1)
                AssignNumber(field, titles[i], number);
            BN_free(number);
            info.keyFields.push_back(std::move(field));
        }
    } else {
        // For other algorithms the key's raw bits are given as they stand in the certificate.
        SSLCertificateKeyField field;
        field.title = "Unsupported key algorithm ";
        if (keyBits && keyLength > 0)
            field.value.AssignBytes(keyBits, static_cast<uint32_t>(keyLength));
        info.keyFields.push_back(std::move(field));
    }
    // Asking for numbers the key doesn't have leaves errors in the library's queue.
    ERR_clear_error();
    for (int i = 0; i < X509_get_ext_count(certificate); ++i) {
        X509_EXTENSION* extension = X509_get_ext(certificate, i);
        SSLCertificateExtension record;
        record.critical = X509_EXTENSION_get_critical(extension) != 0;
        const ASN1_OBJECT* object = X509_EXTENSION_get_object(extension);
        record.name = ObjectName(object, "Unknown Extension Object ID ");
        const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(extension);
        record.raw.AssignBytes(ASN1_STRING_get0_data(value), static_cast<uint32_t>(ASN1_STRING_length(value)));
        // The text extensions hold an IA5String encoded inside their octets. If it can't be
        // decoded, the text stays empty, but the raw octets are already in the record. Extensions
        // outside this list are given by their raw octets.
        switch (OBJ_obj2nid(object)) {
        case NID_netscape_base_url:
        case NID_netscape_revocation_url:
        case NID_netscape_ca_revocation_url:
        case NID_netscape_renewal_url:
        case NID_netscape_ca_policy_url:
        case NID_netscape_ssl_server_name:
        case NID_netscape_comment: {
            const unsigned char* p = ASN1_STRING_get0_data(value);
            if (ASN1_IA5STRING* text = d2i_ASN1_IA5STRING(nullptr, &p, ASN1_STRING_length(value))) {
                record.text =
                    CertificateText::Escape(ASN1_STRING_get0_data(text), static_cast<size_t>(ASN1_STRING_length(text)));
                ASN1_IA5STRING_free(text);
            }
            break;
        }
        case NID_netscape_cert_type:
            record.text = "[not-implemented]";
            break;
        default:
            break;
        }
        info.extensions.push_back(std::move(record));
    }
    ERR_clear_error();
    const X509_ALGOR* signatureAlgorithm = nullptr;
    const ASN1_BIT_STRING* signature = nullptr;
    // Both pointers are borrowed from the certificate, so the name and the bytes are copied into
    // the record.
    X509_get0_signature(&signature, &signatureAlgorithm, certificate);
    if (signatureAlgorithm) {
        const ASN1_OBJECT* object = nullptr;
        X509_ALGOR_get0(&object, nullptr, nullptr, signatureAlgorithm);
        info.signatureAlgorithm = ObjectName(object, "Unknown Signature Algorithm");
    }
    if (signature)
        info.signature.AssignBytes(ASN1_STRING_get0_data(signature),
                                   static_cast<uint32_t>(ASN1_STRING_length(signature)));
}
