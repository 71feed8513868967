// fuzz/fuzz_certificates.cpp
// Any bytes as a chain of DER certificates: loading, every question about each certificate, verification.
#include "fuzz/FuzzInput.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Initialised once per process; if it failed, every later input returns here as well.
    static const bool ready = InitSSLGlobals();
    if (!ready || size < 1)
        return 0;
    // The first byte splits the rest into that many certificates of near-equal length.
    const uint32_t pieces = data[0] % 4 + 1;
    // Drops the selector byte so that it is in no certificate. A one-byte input leaves size 0, and
    // all pieces are then empty.
    ++data;
    --size;
    SSLCertificateChain chain;
    chain.Resize(pieces);
    const size_t each = size / pieces;
    for (uint32_t i = 0; i < pieces; ++i) {
        // The last piece also takes the remainder: 11 bytes in 3 pieces give 3, 3 and 5. With
        // fewer bytes than pieces, each is 0 and the last piece gets everything.
        const size_t length = i + 1 == pieces ? size - each * i : each;
        chain.Item(i).AssignBytes(data + each * i, static_cast<uint32_t>(length));
    }
    SSLCertificate certificate;
    certificate.SetChain(chain);
    // Runs one index past the last certificate, so every getter also meets an out-of-range n, even
    // when the chain holds none.
    for (uint32_t n = 0; n <= certificate.Count(); ++n) {
        SSLByteVector out;
        SSLVectorList16 parts;
        certificate.GetSubjectName(n, out);
        certificate.GetSubjectParts(n, parts);
        certificate.GetIssuerName(n, out);
        certificate.GetIssuerParts(n, parts);
        certificate.GetServerName(n, out);
        certificate.GetAltNames(n, parts);
        certificate.GetPublicKeyFingerprint(n, out);
        certificate.GetFingerprint(n, out);
        // The caller owns the returned key, which is freed at the end of each round.
        std::unique_ptr<SSLPublicKey> key(certificate.GetPublicKey(n));
        certificate.GetKeyBits(n);
        certificate.IsSelfSigned(n);
        certificate.GetCertificateType(n);
        certificate.IsOutsideValidity(n);
        SSLCertificateInfo info;
        certificate.GetInfo(n, info);
    }
    SSLAlertValue alert;
    certificate.VerifyChain(alert);
    if (certificate.Count() > 0)
        certificate.VerifyIssuer(chain.Item(chain.Count() - 1), alert);
    // Destroyed before the original, so both destructors run on every input that gets here.
    std::unique_ptr<SSLCertificate> copy(certificate.Clone());
    return 0;
}
