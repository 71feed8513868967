// ssl/crypto/SSLLibDigest.cpp
// MD5 and SHA-1 over the crypto library, with snapshot results and DigestInfo wrapping.
#include "ssl/crypto/SSLLibDigest.h"

#include "ssl/crypto/LibraryErrors.h"
#include "ssl/crypto/PublicKeySteps.h"
#include "ssl/items/WireFormat.h"
#include "ssl/vectors/SSLByteVector.h"

#include <openssl/objects.h>

#include <new>

// Runs a library digest in m_state and reads results by finishing a copy of it in m_scratch, so
// input can go on after a result. The constructor takes its own reference on the description,
// allocates both contexts and calls Init, so a new object accepts input at once. CheckLibrary
// turns pending library errors into the object's alert.
SSLLibDigest::SSLLibDigest(const EVP_MD* description)
{
    if (description && EVP_MD_up_ref(const_cast<EVP_MD*>(description)) == 1)
        m_description = const_cast<EVP_MD*>(description);
    if (!m_description) {
        SetAlert(511, 80);
        return;
    }
    m_state = EVP_MD_CTX_new();
    m_scratch = EVP_MD_CTX_new();
    if (!m_state || !m_scratch)
        RaiseAlert(511, 336);
    else
        Init();
}

// Takes over only the description: the new digest starts empty, whereas Clone also carries the
// running state across.
SSLLibDigest::SSLLibDigest(const SSLLibDigest& other) : SSLLibDigest(other.m_description)
{
}

SSLLibDigest::~SSLLibDigest()
{
    // Freeing a context cleanses it in the library.
    EVP_MD_CTX_free(m_scratch);
    EVP_MD_CTX_free(m_state);
    EVP_MD_free(m_description);
}

void SSLLibDigest::CheckLibrary()
{
    if (DrainLibraryErrors() != LibraryErrorKind::None)
        RaiseAlert(511, 80);
}

uint16_t SSLLibDigest::DigestSize() const
{
    return m_description ? static_cast<uint16_t>(EVP_MD_get_size(m_description)) : 0;
}

int SSLLibDigest::DigestKind() const
{
    if (!m_description)
        return 0;
    switch (EVP_MD_get_type(m_description)) {
    case NID_md5:
        return 1;
    case NID_sha1:
    case NID_sha:
        return 2;
    default:
        return 0;
    }
}

void SSLLibDigest::Init()
{
    if (!m_description || !m_state)
        return;
    EVP_MD_CTX_reset(m_state);
    EVP_DigestInit_ex(m_state, m_description, nullptr);
    CheckLibrary();
}

const uint8_t* SSLLibDigest::Update(const uint8_t* bytes, uint32_t length)
{
    // Empty input never reaches the library, so bytes may be null when length is 0.
    if (m_state && m_description && length)
        EVP_DigestUpdate(m_state, bytes, length);
    CheckLibrary();
    return bytes + length;
}

uint8_t* SSLLibDigest::Final(uint8_t* output)
{
    if (!m_state || !m_scratch || !m_description)
        return output;
    unsigned int size = 0;
    // A finished context takes no more updates, so the copy is finished and m_state stays open. If
    // the copy fails, size stays 0 and the returned pointer equals output.
    if (EVP_MD_CTX_copy_ex(m_scratch, m_state) == 1)
        EVP_DigestFinal_ex(m_scratch, output, &size);
    CheckLibrary();
    return output + size;
}

void SSLLibDigest::FinalDigestInfo(SSLByteVector& vector)
{
    uint8_t result[EVP_MAX_MD_SIZE];
    const uint16_t size = DigestSize();
    if (!m_description || size == 0 || size > sizeof result) {
        vector.Resize(0);
        return;
    }
    Final(result);
    const int type = EVP_MD_get_type(m_description);
    uint32_t length = 0;
    // This first call has no output buffer and only asks for the length; the second one writes
    // into a vector of exactly that length.
    if (EncodeDigestInfo(type, result, size, nullptr, &length) == 0) {
        CheckLibrary();
        vector.Resize(0);
        WipeSecret(result, sizeof result);
        return;
    }
    vector.Resize(length);
    if (vector.IsRaised() || vector.Length() != length)
        vector.Resize(0);
    else
        EncodeDigestInfo(type, result, size, vector.Bytes(), &length);
    // The digest may come from secret input, so each path that filled the stack buffer clears it
    // before returning.
    WipeSecret(result, sizeof result);
}

bool SSLLibDigest::Valid(SSLAlertValue* out) const
{
    // Pending library errors are looked at before the stored alert, so they decide the reported
    // value.
    if (DrainLibraryErrors() != LibraryErrorKind::None) {
        if (out)
            *out = {511, 80};
        return false;
    }
    if (Error(out))
        return false;
    if (!m_description || !m_state) {
        if (out)
            *out = {511, 80};
        return false;
    }
    return true;
}

SSLDigest* SSLLibDigest::Create() const
{
    return new (std::nothrow) SSLLibDigest(m_description);
}

SSLDigest* SSLLibDigest::Clone() const
{
    SSLLibDigest* copy = new (std::nothrow) SSLLibDigest(m_description);
    // The constructor already started the copy as an empty hash; this replaces that with the state
    // reached so far, and both then go on independently.
    if (copy && copy->m_state && m_state) {
        EVP_MD_CTX_copy_ex(copy->m_state, m_state);
        copy->CheckLibrary();
    }
    return copy;
}
