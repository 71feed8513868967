// ssl/vectors/SSLCertificateChain.h
// The 3-byte-prefixed chain of DER certificates, none of them empty.
#pragma once

#include "ssl/vectors/SSLVectorList.h"

class SSLCertificateChain : public SSLVectorList24 {
public:
    // The list checks, and no empty certificate in a non-empty chain (else fatal 47).
    bool Valid(SSLAlertValue* out = nullptr) const override;
};
