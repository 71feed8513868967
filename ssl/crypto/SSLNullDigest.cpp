// ssl/crypto/SSLNullDigest.cpp
// The shared null digest and its copies.
#include "ssl/crypto/SSLNullDigest.h"

#include <new>

SSLDigest* SSLNullDigest::Create() const
{
    return new (std::nothrow) SSLNullDigest();
}

SSLDigest* SSLNullDigest::Clone() const
{
    return new (std::nothrow) SSLNullDigest();
}

SSLNullDigest& SSLNullDigest::Shared()
{
    static SSLNullDigest shared;
    return shared;
}
