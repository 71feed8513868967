// ssl/crypto/SSLDigestHolder.h
// Owns a digest made from a prototype, or points at the shared null digest when it has none.
#pragma once

#include "ssl/crypto/SSLDigest.h"

class SSLDigestHolder : public SSLErrorStatus {
public:
    SSLDigestHolder();
    SSLDigestHolder(const SSLDigestHolder& other);
    // A fresh digest of the object's kind (a method prototype gives a new digest).
    explicit SSLDigestHolder(const SSLDigest* digest);
    SSLDigestHolder& operator=(const SSLDigestHolder& other);
    ~SSLDigestHolder() override;

    void Reset();
    // Makes its own digest from the object: Clone with copyState, else Create. False with
    // {511, 336} when that fails.
    bool SetFrom(const SSLDigest* digest, bool copyState = true);
    SSLDigest* Current() const { return m_current; }
    SSLDigest* operator->() const { return m_current; }
    SSLDigest* Owned() const { return m_owned; }

    void ResetError() override;
    bool Valid(SSLAlertValue* out = nullptr) const;

private:
    SSLDigest* m_owned = nullptr;
    SSLDigest* m_current;
};
