// fuzz/fuzz_certbundles.cpp
// Any bytes as a certificate bundle: the bundle reader, then every certificate it gives loaded and described.
#include "fuzz/FuzzInput.h"
#include "ssl/certs/CertificateDescription.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/store/CertificateBundle.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = InitSSLGlobals();
    if (!ready)
        return 0;
    CertificateContainer container;
    const uint8_t* position = data;
    const bool decoded = DecodeContainerOrSignedData(container, position, size);
    if (position < data || position > data + size)
        std::abort();
    if (!decoded) {
        if (!container.certificates.empty() || position != data)
            std::abort();
        return 0;
    }
    SSLCertificateChain chain;
    chain.Resize(static_cast<uint32_t>(container.certificates.size()));
    for (size_t i = 0; i < container.certificates.size(); ++i)
        chain.Item(static_cast<uint32_t>(i))
            .AssignBytes(container.certificates[i].data(), static_cast<uint32_t>(container.certificates[i].size()));
    SSLCertificate certificate;
    certificate.SetChain(chain);
    // The chain object may refuse what the library's decoder took (the installer then fails
    // the chain); whatever it took is described.
    for (uint32_t n = 0; n < certificate.Count(); ++n) {
        SSLCertificateInfo info;
        certificate.GetInfo(n, info);
        SSLByteVector description, subject, issuer;
        DescribeCertificate(info, description, subject, issuer);
    }
    SSLAlertValue alert;
    certificate.VerifyChain(alert);
    return 0;
}
