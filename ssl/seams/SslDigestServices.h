// ssl/seams/SslDigestServices.h
// Digest authentication's MD5 and random bytes from the SSL globals (the net library's seam).
#pragma once

#include "url/auth/DigestServices.h"

class SslDigestServices : public DigestServices {
public:
    bool Ready() override;
    std::unique_ptr<DigestContext> NewMd5() override;
    bool RandomBytes(uint8_t* buffer, size_t count) override;
};
