// tests/ssl/tst_SslSuites.cpp
// The cipher-suite descriptors made from the table and the life of the SSL globals.
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "tests/ssl/SslGlobalsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the cipher-suite descriptors built from the table and the shared algorithm objects they
// rely on. MakeCipherSuiteDescriptor hands out a new object that the caller owns, or null when the
// number is out of range or the globals are down. The last test takes the globals through a second
// start, a shutdown and a restart.
class Suites : public SslGlobalsFixture {};

TEST_F(Suites, DescriptorsFollowTheRows)
{
    EXPECT_EQ(CipherSuiteCount(), 17);
    std::unique_ptr<SSLCipherDescriptor> first(MakeCipherSuiteDescriptor(0));
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->description, "0 bit Authentication Only (RSA/SHA)");
    EXPECT_EQ(first->cipher->CipherKind(), 0);
    std::unique_ptr<SSLCipherDescriptor> last(MakeCipherSuiteDescriptor(15));
    ASSERT_TRUE(last);
    EXPECT_STREQ(last->description, "128 bit C4 (RSA/MD5)");
    EXPECT_TRUE(last->IsSSLv2());
    // The count is 17, but descriptors exist only for 0 to 15.
    EXPECT_EQ(MakeCipherSuiteDescriptor(16), nullptr);

    // The variable names count rows from 1, so row 3 is number 2 and row 12 is number 11.
    std::unique_ptr<SSLCipherDescriptor> row3(MakeCipherSuiteDescriptor(2));
    EXPECT_EQ(row3->cipherId, SSLCipherId(0x00, 0x03));
    EXPECT_EQ(row3->v2Kind, SSLv2CipherKind(0x00, 0x00, 0x03));
    EXPECT_TRUE(row3->IsExport());
    EXPECT_FALSE(row3->IsSSLv2());
    std::unique_ptr<SSLCipherDescriptor> row12(MakeCipherSuiteDescriptor(11));
    // This row is known by its three-byte kind, and its id is FF FF. In row 3 the kind is just the
    // id with a zero byte in front.
    EXPECT_EQ(row12->cipherId, SSLCipherId(0xFF, 0xFF));
    EXPECT_EQ(row12->v2Kind, SSLv2CipherKind(0x02, 0x00, 0x80));
    EXPECT_EQ(row12->cipher->CipherKind(), 1);
}

TEST_F(Suites, EveryDescriptorHasItsAlgorithms)
{
    for (int n = 0; n < 16; ++n) {
        std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(n));
        ASSERT_TRUE(d) << n;
        EXPECT_TRUE(d->cipher && d->digest && d->certificate && d->publicKey && d->keyExchange) << n;
        // The length stated in the row and the one the cipher object works with are separate
        // values and have to agree.
        EXPECT_EQ(d->cipher->KeyLength(), d->keyLength) << d->description;
    }
    EXPECT_TRUE(SSLGlobals::TripleDes());
    EXPECT_EQ(static_cast<const SSLDigest*>(SSLGlobals::Md5Method()), SSLGlobals::Digest(1));
}

TEST_F(Suites, InitTwiceAndAgainAfterDestroy)
{
    const SSLDigest* md5 = SSLGlobals::Md5Method();
    EXPECT_TRUE(InitSSLGlobals());
    // A second start succeeds without making new objects, so pointers already handed out stay
    // good.
    EXPECT_EQ(SSLGlobals::Md5Method(), md5);
    DestroySSLGlobals();
    EXPECT_FALSE(SSLGlobals::Ready());
    EXPECT_EQ(SSLGlobals::Md5Method(), nullptr);
    // Without the globals there is no descriptor at all, rather than one with empty algorithm
    // pointers.
    EXPECT_EQ(MakeCipherSuiteDescriptor(0), nullptr);
    EXPECT_TRUE(InitSSLGlobals());
    EXPECT_TRUE(SSLGlobals::Md5Method());
    std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(15));
    EXPECT_TRUE(d);
}

}  // namespace
