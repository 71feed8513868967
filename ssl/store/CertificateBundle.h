// ssl/store/CertificateBundle.h
// Reads certificate bundles: PKCS #7 SignedData (with or without ContentInfo) and certificate sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The decoded content of a bundle: its type and its certificates as DER, in their order.
struct CertificateContainer {
    enum Type {
        None,
        SignedData,
        CertSequence
    };
    Type type = None;
    std::vector<std::vector<uint8_t>> certificates;
};

// The deepest nesting of elements of indefinite length that is measured.
constexpr int kMaxIndefiniteDepth = 32;

// A ContentInfo of type pkcs7-signedData or nsCertSequence at position, which moves past it;
// false (container emptied) for anything else. Every length is checked against the bytes left.
bool DecodeCertificateContainer(CertificateContainer& container, const uint8_t*& position, size_t length);
// A ContentInfo, or failing that a bare SignedData taken as pkcs7-signedData.
bool DecodeContainerOrSignedData(CertificateContainer& container, const uint8_t*& position, size_t length);
// The certificates of a bare SignedData.
bool DecodeSignedData(CertificateContainer& container, const uint8_t*& position, size_t length);
// The length of the contents of an element of indefinite length starting at position (behind its
// header) up to its end-of-contents marker; -1 when it does not end inside the bytes or nests too deep.
long IndefiniteLength(const uint8_t* position, size_t length, int depth = 0);
