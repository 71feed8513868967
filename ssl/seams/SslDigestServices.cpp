// ssl/seams/SslDigestServices.cpp
// Digest authentication's MD5 and random bytes from the SSL globals.
#include "ssl/seams/SslDigestServices.h"

#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/seams/SslDigestContext.h"
#include "ssl/suites/SSLGlobals.h"

// Supplies MD5 contexts and random bytes from the SSL library, with Ready setting up the globals
// that NewMd5 depends on.
bool SslDigestServices::Ready()
{
    return InitSSLGlobals() && SSLGlobals::Md5Method();
}

std::unique_ptr<DigestContext> SslDigestServices::NewMd5()
{
    if (!Ready())
        return nullptr;
    auto context = std::make_unique<SslDigestContext>(SSLGlobals::Md5Method());
    // An MD5 digest is 16 bytes long, so another size means the holder has no usable MD5 behind
    // it.
    if (context->Size() != 16)
        return nullptr;
    return context;
}

bool SslDigestServices::RandomBytes(uint8_t* buffer, size_t count)
{
    return RandomPool::GetRandomBytes(buffer, count);
}
