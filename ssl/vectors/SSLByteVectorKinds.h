// ssl/vectors/SSLByteVectorKinds.h
// The kinds of byte vector: prefix width, largest length and whether the bytes are secret.
#pragma once

#include "ssl/vectors/SSLByteVector.h"

// Fixes prefix width, maximum and secrecy as template arguments, so each combination is a type of
// its own. Copying builds the kind afresh and passes the bytes through Assign, so unlike the base
// copy constructor it does not carry over the source's prefix-less setting.
template <uint32_t KindWidth, uint32_t KindMaximum, bool KindSecret>
class SSLByteVectorKind : public SSLByteVector {
public:
    SSLByteVectorKind() : SSLByteVector(KindWidth, KindMaximum, KindSecret) {}
    SSLByteVectorKind(const SSLByteVectorKind& other) : SSLByteVector(KindWidth, KindMaximum, KindSecret)
    {
        Assign(other);
    }
    SSLByteVectorKind& operator=(const SSLByteVectorKind& other)
    {
        Assign(other);
        return *this;
    }
};

using SSLByteVector8 = SSLByteVectorKind<1, 255, false>;
using SSLByteVector16 = SSLByteVectorKind<2, 65535, false>;
using SSLByteVector24 = SSLByteVectorKind<3, 0xFFFFFF, false>;
using SSLSecretVector = SSLByteVectorKind<4, SSLByteVector::kLargestMaximum, true>;
using SSLSecretVector16 = SSLByteVectorKind<2, 65535, true>;
