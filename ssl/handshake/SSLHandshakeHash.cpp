// ssl/handshake/SSLHandshakeHash.cpp
// Computing, signing, encoding and checking the handshake hash.
#include "ssl/handshake/SSLHandshakeHash.h"

#include "ssl/crypto/SSLDigest.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/items/WireFormat.h"

#include <cstring>

SSLHandshakeHash::SSLHandshakeHash(uint32_t kind) : m_kind(kind)
{
    m_signature.SetParent(this);
}

SSLHandshakeHash::SSLHandshakeHash(SSLPublicKey* key, const SSLDigest* md5Method, const SSLDigest* shaMethod,
                                   uint32_t kind)
    : SSLHandshakeHash(kind)
{
    SetKey(key, md5Method, shaMethod);
}

// The hash owns its key, so the key is deleted here. The digests are wiped before their memory is
// released.
SSLHandshakeHash::~SSLHandshakeHash()
{
    delete m_key;
    WipeSecret(m_digests, sizeof m_digests);
}

uint32_t SSLHandshakeHash::Size() const
{
    if (m_kind == None)
        return 0;
    // Once a signature is held, its real length counts. With neither key nor signature the raw
    // digests are sent, so the size is 2 + 36 = 38 for Rsa and 2 + 20 = 22 for Dsa. With a key but
    // no signature yet, the size is worked out from the key's block size, so it can be asked for
    // before Sign().
    if (m_signature.Length() != 0 || !m_key)
        return 2 + (m_signature.Length() ? m_signature.Length() : DigestLength());
    return 2 + m_key->RoundUpToBlocks(DigestLength());
}

uint8_t* SSLHandshakeHash::Encode(uint8_t* destination) const
{
    if (m_kind == None)
        return destination;
    // This branch writes the raw digests behind a two-byte length, the same bytes that Size()
    // counts for a hash without key and signature.
    if (!m_key && m_signature.Length() == 0) {
        destination = WriteUint16(destination, DigestLength());
        std::memcpy(destination, m_digests, DigestLength());
        return destination + DigestLength();
    }
    return m_signature.Encode(destination);
}

const uint8_t* SSLHandshakeHash::Decode(const uint8_t* source, uint32_t& remaining)
{
    // Kind None takes no bytes from the wire, and Finished() is true for it from the start.
    if (m_kind == None)
        return source;
    return m_signature.Decode(source, remaining);
}

bool SSLHandshakeHash::Valid(SSLAlertValue* out) const
{
    return !Error(out) && m_signature.Valid(out);
}

void SSLHandshakeHash::ResetError()
{
    SSLCompositeItem::ResetError();
    m_signature.ResetError();
}

void SSLHandshakeHash::SetKey(SSLPublicKey* key, const SSLDigest* md5Method, const SSLDigest* shaMethod)
{
    // Passing the key already held must not delete it, because the same pointer is stored again
    // below.
    if (key != m_key)
        delete m_key;
    m_key = key;
    if (m_key)
        m_key->SetParent(this);
    m_md5.SetFrom(md5Method, false);
    m_sha.SetFrom(shaMethod, false);
    // Each digest present is initialised here, so SetKey() belongs before the first Update().
    if (m_md5.Current())
        m_md5->Init();
    if (m_sha.Current())
        m_sha->Init();
}

void SSLHandshakeHash::Update(const uint8_t* bytes, uint32_t length)
{
    if (m_kind == Rsa && m_md5.Current())
        m_md5->Update(bytes, length);
    if ((m_kind == Rsa || m_kind == Dsa) && m_sha.Current())
        m_sha->Update(bytes, length);
}

void SSLHandshakeHash::Finish()
{
    // Rsa places the MD5 result in bytes 0-15 and the SHA result in bytes 16-35. Dsa has SHA
    // alone, in bytes 0-19. DigestLength() and SetDigests() rely on the same layout.
    if (m_kind == Rsa) {
        if (m_md5.Current())
            m_md5->Final(m_digests);
        if (m_sha.Current())
            m_sha->Final(m_digests + 16);
    } else if (m_kind == Dsa && m_sha.Current()) {
        m_sha->Final(m_digests);
    }
    Sign();
}

// For Dsa the md5 argument is not read. Sign() runs at the end, so the signature follows the
// digests just stored.
void SSLHandshakeHash::SetDigests(const uint8_t* md5, const uint8_t* sha)
{
    if (m_kind == Rsa) {
        std::memcpy(m_digests, md5, 16);
        std::memcpy(m_digests + 16, sha, 20);
    } else if (m_kind == Dsa) {
        std::memcpy(m_digests, sha, 20);
    }
    Sign();
}

void SSLHandshakeHash::Sign()
{
    if (m_kind == None)
        return;
    SSLByteVector16 value;
    value.AssignBytes(m_digests, DigestLength());
    // Without a key the digests themselves become the signature, which lets Verify() compare two
    // unsigned hashes byte for byte.
    if (!m_key) {
        m_signature.Assign(value);
        return;
    }
    m_key->SetPrivate(true);
    m_key->EncryptVector(value, m_signature, 0);
    SSLAlertValue alert;
    // An error in the key is raised on this hash as well, so the caller need not look at the key.
    if (m_key->Error(&alert))
        RaiseAlertValue(alert);
}

bool SSLHandshakeHash::Verify(const SSLHandshakeHash& received, SSLErrorStatus* alert)
{
    bool good = Valid() && received.Valid() && received.m_kind == m_kind;
    // The digests must already be set by Finish() or SetDigests(). With a key, the received
    // signature is checked against this side's digests; without one, the two signatures must be
    // equal. Two hashes of kind None have nothing to compare.
    if (good && m_kind != None) {
        if (m_key)
            good =
                m_key->Verify(m_digests, DigestLength(), received.m_signature.Bytes(), received.m_signature.Length());
        else
            good = m_signature.Equal(received.m_signature);
    }
    if (!good)
        RaiseAlertWith(2, 47, alert);
    return good;
}
