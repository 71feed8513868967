// tests/net/tst_DigestServices.cpp
// Installs the libcrypto stand-in for the SSL layer's Digest services, and checks the seam without one.
#include "tests/net/CryptoDigestServices.h"
#include "url/auth/AuthDigest.h"

#include <gtest/gtest.h>

namespace {

// Every net test that answers a Digest challenge runs with the stand-in installed.
tirel::test::CryptoDigestServices g_services;
const bool g_installed = (DigestServices::Install(&g_services), true);

TEST(DigestServices, WithoutServicesDigestIsNotOffered)
{
    ASSERT_TRUE(g_installed);
    DigestServices::Install(nullptr);
    EXPECT_FALSE(InitCryptoLibrary());
    uint8_t random[4];
    EXPECT_FALSE(GetRandomBytes(random, sizeof random));
    AuthDigest digest;
    EXPECT_FALSE(digest.IsReady());
    EXPECT_FALSE(digest.HexDigest().IsSet());
    DigestServices::Install(&g_services);
    EXPECT_TRUE(InitCryptoLibrary());
}

TEST(DigestServices, InstalledServicesGiveMd5)
{
    AuthDigest digest;
    digest.UpdateString("abc");
    EXPECT_STREQ(digest.HexDigest().CStr(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
