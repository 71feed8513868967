// ssl/crypto/SSLDigestHolder.cpp
// Making, copying and releasing a holder's own digest.
#include "ssl/crypto/SSLDigestHolder.h"

#include "ssl/crypto/SSLNullDigest.h"

// Keeps a digest behind a pointer that is never null: m_current is either the owned object or the
// shared null digest, so calls through the holder need no check. Copying and assignment go through
// SetFrom, which makes a new digest from the given one and becomes its parent. Only m_owned is
// ever deleted.
SSLDigestHolder::SSLDigestHolder() : m_current(&SSLNullDigest::Shared())
{
}

SSLDigestHolder::SSLDigestHolder(const SSLDigestHolder& other) : SSLDigestHolder()
{
    SetFrom(other.m_owned, true);
}

SSLDigestHolder::SSLDigestHolder(const SSLDigest* digest) : SSLDigestHolder()
{
    SetFrom(digest, true);
}

SSLDigestHolder& SSLDigestHolder::operator=(const SSLDigestHolder& other)
{
    if (this != &other)
        SetFrom(other.m_owned, true);
    return *this;
}

SSLDigestHolder::~SSLDigestHolder()
{
    Reset();
}

void SSLDigestHolder::Reset()
{
    delete m_owned;
    m_owned = nullptr;
    // Without this, m_current would still point at the deleted digest.
    m_current = &SSLNullDigest::Shared();
}

bool SSLDigestHolder::SetFrom(const SSLDigest* digest, bool copyState)
{
    if (digest == m_owned && digest) {
        // Copying from itself: make the copy before letting the old one go.
        SSLDigest* copy = copyState ? digest->Clone() : digest->Create();
        // On failure here the old digest stays in use; the other branch has already released it.
        if (!copy) {
            RaiseAlert(511, 336);
            return false;
        }
        Reset();
        m_owned = copy;
    } else {
        Reset();
        // A null source counts as success, yet Valid then answers false because nothing is owned.
        if (!digest)
            return true;
        m_owned = copyState ? digest->Clone() : digest->Create();
        if (!m_owned) {
            RaiseAlert(511, 336);
            return false;
        }
    }
    m_current = m_owned;
    m_owned->SetParent(this);
    return true;
}

void SSLDigestHolder::ResetError()
{
    SSLErrorStatus::ResetError();
    if (m_owned)
        m_owned->ResetError();
}

bool SSLDigestHolder::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    return m_owned && m_owned == m_current && m_owned->Valid(out);
}
