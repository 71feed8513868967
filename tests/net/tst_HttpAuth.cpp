// tests/net/tst_HttpAuth.cpp
// Credentials: base64 and Basic texts, challenge parsing, Digest (RFC 2617) with MD5 and MD5-sess.
#include "url/auth/AuthChallenge.h"
#include "url/auth/AuthCredentials.h"
#include "url/auth/AuthDigest.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/BasicAuthEntry.h"
#include "url/auth/DigestAuthEntry.h"
#include "url/auth/DigestVerification.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the raw-buffer encoder on a string. The tests below also use it to build expected values,
// after the table in the first test has pinned its results.
std::string Base64(const std::string& text)
{
    // Every started group of three bytes gives four characters, and one more byte is reserved.
    // "foob" has 4 bytes, so (4 + 2) / 3 = 2 groups, 8 characters and a buffer of 9.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const size_t n = Base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data());
    // The encoder returns the number of characters written, and the string is cut to that, which
    // removes the spare byte.
    out.resize(n);
    return out;
}

TEST(Base64, EncodesWithPadding)
{
    // The "foobar" prefixes go through all three remainders: two padding signs, one and none. The
    // bytes from 0xfd up would give other text if they were taken as signed. The NUL pair needs
    // its length given, because the literal alone would end at the first NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Base64(input), expected) << testing::PrintToString(input);
}

TEST(BasicCredentials, UserColonPasswordInBase64)
{
    EXPECT_EQ(MakeBasicCredentials("Aladdin", "open sesame").View(), "QWgmTVQrizupeAZnTFYvy4DjXS==");
    EXPECT_EQ(MakeBasicCredentials("", "pw").View(), Base64(":pw"));  // an empty user still builds it
    // A missing password counts as an empty one, but a missing user gives no credentials at all.
    EXPECT_EQ(MakeBasicCredentials("u", nullptr).View(), Base64("u:"));
    EXPECT_FALSE(MakeBasicCredentials(nullptr, "pw").IsSet());
    // The limit is on user, colon and password together: 2000 + 1 + 2095 = 4096 bytes still fit,
    // and one more byte leaves the result unset.
    const std::string user(2000, 'u');
    EXPECT_TRUE(MakeBasicCredentials(user.c_str(), std::string(2095, 'p').c_str()).IsSet());   // 4096 bytes
    EXPECT_FALSE(MakeBasicCredentials(user.c_str(), std::string(2096, 'p').c_str()).IsSet());  // 4097
}

TEST(BasicCredentials, EntriesHoldTheReadyValue)
{
    BasicAuthEntry basic(80, "r", AUTH_BASIC, URL_HTTP, "Aladdin", "open sesame");
    EXPECT_EQ(basic.GetAuthorization(AuthRequest()).View(), "Basic QWgmTVQrizupeAZnTFYvy4DjXS==");
    // The new password must reach the value the entry hands out, so the header text cannot stay
    // the one made at construction.
    basic.SetPassword("other");
    EXPECT_EQ(basic.GetAuthorization(AuthRequest()).View(), "Basic " + Base64("Aladdin:other"));
    // An FTP login entry gives the bare password, with no scheme word and no base64.
    BasicAuthEntry ftp(21, nullptr, AUTH_FTP_LOGIN, URL_FTP, "anna", "secret");
    EXPECT_EQ(ftp.GetAuthorization(AuthRequest()).View(), "secret");
    // "u", the colon and 4095 characters make 4097 bytes, one over the limit for Basic, so the
    // entry has nothing to send.
    BasicAuthEntry tooLong(80, "r", AUTH_BASIC, URL_HTTP, "u", std::string(4095, 'p').c_str());
    EXPECT_FALSE(tooLong.GetAuthorization(AuthRequest()).IsSet());
}

TEST(AuthChallengeParse, SchemeAndParameters)
{
    AuthChallenge c;
    // The text mixes the awkward forms: a comma and escaped quotes inside a quoted value, a blank
    // before a comma, a comma list in quotes, and a name without a value.
    ASSERT_TRUE(c.Parse("Digest realm=\"a, \\\"b\\\"\", nonce=abc ,qop=\"auth,auth-int\", stale=TRUE, flag"));
    EXPECT_EQ(c.Scheme(), "Digest");
    EXPECT_EQ(AuthChallenge::SchemeKind(c.Scheme()), AUTH_DIGEST);
    // Names are found whatever their case. The fallback "-" tells a missing parameter from an
    // empty one: "flag" is present and gives "".
    EXPECT_EQ(c.Get("REALM").value_or("-"), "a, \"b\"");
    EXPECT_EQ(c.Get("nonce").value_or("-"), "abc");
    EXPECT_EQ(c.Get("qop").value_or("-"), "auth,auth-int");
    EXPECT_EQ(c.Get("stale").value_or("-"), "TRUE");
    EXPECT_EQ(c.Get("flag").value_or("-"), "");
    EXPECT_FALSE(c.Has("opaque"));

    // The same object is parsed again. Each call must replace the scheme of the one before.
    ASSERT_TRUE(c.Parse("  basic   realm=x"));
    EXPECT_EQ(AuthChallenge::SchemeKind(c.Scheme()), AUTH_BASIC);
    ASSERT_TRUE(c.Parse("NTLM"));
    // A scheme without a known kind still parses. It is the kind 0 that tells the caller it cannot
    // be used.
    EXPECT_EQ(AuthChallenge::SchemeKind(c.Scheme()), 0);
}

TEST(AuthChallengeParse, OversizedValuesAreSkipped)
{
    AuthChallenge c;
    // One character over the limit, since the realm of 1024 below is accepted. An oversized value
    // is not shortened: Parse returns false and the parameter is absent.
    const std::string big(1025, 'r');
    EXPECT_FALSE(c.Parse("Basic realm=\"" + big + "\""));
    EXPECT_FALSE(c.Has("realm"));
    EXPECT_FALSE(c.Parse("Digest realm=x, nonce=" + big));
    EXPECT_FALSE(c.Parse("Digest realm=x, opaque=" + big));
    EXPECT_TRUE(c.Parse("Digest realm=\"" + std::string(1024, 'r') + "\""));
    EXPECT_TRUE(c.Parse("Basic realm=x, other=" + big));  // only realm, nonce and opaque count
    // Other parameters escape the 1024 limit, as the 1025 characters just above show, but a text
    // with 8200 of them is refused all the same.
    EXPECT_FALSE(c.Parse("Basic realm=x, other=" + std::string(8200, 'o')));
}

// RFC 2617, section 3.5.
constexpr const char kExample[] =
    "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
    "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";

// Holds one verification block for the server and one for the proxy, new for each test.
// Authorization passes both to the entry, so a test can see which one was filled and with what.
class DigestTest : public testing::Test {
protected:
    // The digests need the library ready, so this comes before a test makes an entry.
    void SetUp() override { ASSERT_TRUE(InitCryptoLibrary()); }

    static AuthChallenge Challenge(const std::string& text)
    {
        AuthChallenge c;
        EXPECT_TRUE(c.Parse(text));
        return c;
    }

    std::string Authorization(DigestAuthEntry& entry, const char* method = "GET", const char* path = "/dir/index.html")
    {
        AuthRequest request;
        request.method = method;
        request.path = path;
        request.serverBlock = &server;
        request.proxyBlock = &proxy;
        return std::string(entry.GetAuthorization(request).View());
    }

    static std::string Field(const std::string& header, const std::string& name)
    {
        const size_t at = header.find(" " + name + "=");
        if (at == std::string::npos)
            return "<none>";
        // Skips the blank, the name and the "=". For " nc=00000001" that is 4 characters.
        size_t start = at + name.size() + 2;
        if (header[start] == '"')
            return header.substr(start + 1, header.find('"', start + 1) - start - 1);
        // For the last field no comma is found. The count is then far larger than what is left,
        // and substr stops at the end of the header.
        return header.substr(start, header.find(',', start) - start);
    }

    DigestVerification server;
    DigestVerification proxy;
};

TEST_F(DigestTest, Rfc2617WorkedExampleWithMd5)
{
    DigestAuthEntry entry(Challenge(kExample), AUTH_DIGEST, URL_HTTP, 80, "testrealm@host.com", "Mufasa",
                          "Circle Of Life");
    ASSERT_EQ(entry.GetState(), DigestAuthEntry::Ready);
    EXPECT_TRUE(entry.UsesQop());
    // The entry makes its own client nonce, which would change the response. Fixing it to the
    // value of the worked example makes the whole header comparable.
    entry.SetClientNonce("0a4f113b");
    EXPECT_EQ(Authorization(entry),
              "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", uri=\"/dir/index.html\", algorithm=MD5, "
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", cnonce=\"0a4f113b\", "
              "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", qop=auth, nc=00000001, "
              "response=\"6629fae49393a05397450978507c4ef1\"");
    // The origin login fills the server block and leaves the proxy block alone. The count 1
    // matches nc=00000001 in the header.
    EXPECT_TRUE(server.filled);
    EXPECT_EQ(server.nonceCount, 1u);
    EXPECT_FALSE(proxy.filled);
}

TEST_F(DigestTest, Rfc2617WorkedExampleWithMd5Sess)
{
    DigestAuthEntry entry(Challenge(std::string(kExample) + ", algorithm=MD5-sess"), AUTH_DIGEST, URL_HTTP, 80,
                          "testrealm@host.com", "Mufasa", "Circle Of Life");
    entry.SetClientNonce("0a4f113b");
    const std::string first = Authorization(entry);
    EXPECT_EQ(Field(first, "algorithm"), "MD5-SESS");
    EXPECT_EQ(Field(first, "response"), "8e3825c57e897f5a0dec6c2d4e5059d0");
    // Each call to Authorization uses up one count. With everything else unchanged, nc 2 alone
    // gives a different response.
    EXPECT_EQ(Field(Authorization(entry), "response"), "d16df0df0d92cef8935129145e21b5e1");  // nc 2

    // A stale challenge brings a new nonce and client nonce; the session key stays the one
    // made from the first nonce and client nonce.
    const std::string ha1 = std::string(server.ha1.View());
    entry.ParseChallenge(Challenge("Digest realm=\"testrealm@host.com\", qop=auth, nonce=\"fresh\", "
                                   "algorithm=MD5-sess, stale=true"));
    Authorization(entry);
    // The new nonce is in use while ha1 is unchanged. A key made again from "fresh" would differ
    // here.
    EXPECT_EQ(server.ha1.View(), ha1);
    EXPECT_EQ(server.nonce.View(), "fresh");
}

TEST_F(DigestTest, WithoutQopTheResponseUsesNonceAndHa2Only)
{
    // This challenge offers neither qop nor opaque. The header must then have no cnonce, no nc and
    // no opaque, and the response differs from the one with qop for the same user, realm and
    // nonce.
    DigestAuthEntry entry(
        Challenge("Digest realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\""), AUTH_DIGEST,
        URL_HTTP, 80, "testrealm@host.com", "Mufasa", "Circle Of Life");
    const std::string header = Authorization(entry);
    EXPECT_EQ(Field(header, "response"), "670fd8c2df070c60b045671b8b24ff02");
    EXPECT_EQ(Field(header, "cnonce"), "<none>");
    EXPECT_EQ(Field(header, "nc"), "<none>");
    EXPECT_EQ(Field(header, "opaque"), "<none>");
}

TEST_F(DigestTest, NonceCountsPerNonce)
{
    DigestAuthEntry entry(Challenge(kExample), AUTH_DIGEST, URL_HTTP, 80, "testrealm@host.com", "Mufasa", "pw");
    EXPECT_EQ(entry.GetClientNonce().size(), DigestAuthEntry::kClientNonceLength);
    EXPECT_EQ(Field(Authorization(entry), "nc"), "00000001");
    EXPECT_EQ(Field(Authorization(entry), "nc"), "00000002");
    // Kept so that the check after the stale challenge can show that a new nonce brings a new
    // client nonce as well.
    const std::string firstClientNonce = entry.GetClientNonce();

    // A stale challenge: a new nonce, counted from 1 again.
    entry.ParseChallenge(Challenge("Digest realm=\"testrealm@host.com\", qop=auth, nonce=\"n2\", stale=\"true\""));
    const std::string stale = Authorization(entry);
    EXPECT_EQ(Field(stale, "nonce"), "n2");
    EXPECT_EQ(Field(stale, "nc"), "00000001");
    EXPECT_NE(entry.GetClientNonce(), firstClientNonce);

    // A next nonce from Authentication-Info: the same.
    Authorization(entry);
    // The Authorization call just before raised the count to 2. The 1 seen after this call is
    // therefore a real restart.
    entry.TakeAuthenticationInfo("nextnonce=\"n3\"");
    const std::string next = Authorization(entry);
    EXPECT_EQ(Field(next, "nonce"), "n3");
    EXPECT_EQ(Field(next, "nc"), "00000001");
}

TEST_F(DigestTest, UnknownAlgorithmOrNoNameLeavesNothingToSend)
{
    DigestAuthEntry unknown(Challenge("Digest realm=r, nonce=n, algorithm=SHA-512"), AUTH_DIGEST, URL_HTTP, 80, "r",
                            "u", "p");
    // An algorithm the entry does not know makes it Unusable, and its authorization text is empty,
    // not a header the server could not check.
    EXPECT_EQ(unknown.GetState(), DigestAuthEntry::Unusable);
    EXPECT_EQ(Authorization(unknown), "");

    // User, colon and password make 1 + 1 + 4095 = 4097 bytes here and 4096 for the entry named
    // longest. Only the shorter one gives a header.
    DigestAuthEntry tooLong(Challenge("Digest realm=r, nonce=n"), AUTH_DIGEST, URL_HTTP, 80, "r", "u",
                            std::string(4095, 'p').c_str());
    EXPECT_EQ(Authorization(tooLong), "");
    DigestAuthEntry longest(Challenge("Digest realm=r, nonce=n"), AUTH_DIGEST, URL_HTTP, 80, "r", "u",
                            std::string(4094, 'p').c_str());
    EXPECT_NE(Authorization(longest), "");

    // A line break in the user name would end the header line early and start another, so nothing
    // is sent.
    DigestAuthEntry broken(Challenge("Digest realm=r, nonce=n"), AUTH_DIGEST, URL_HTTP, 80, "r", "us\r\ner", "p");
    EXPECT_EQ(Authorization(broken), "");
    // A quote or backslash is allowed, but each gets a backslash in front so that the quoted value
    // does not end early.
    DigestAuthEntry quoted(Challenge("Digest realm=r, nonce=n"), AUTH_DIGEST, URL_HTTP, 80, "r", "a\"b\\c", "p");
    EXPECT_NE(Authorization(quoted).find("username=\"a\\\"b\\\\c\""), std::string::npos);
}

TEST_F(DigestTest, ProxyCredentialsOnATunnelNameHostAndPort)
{
    DigestAuthEntry entry(Challenge("Digest realm=p, nonce=n"), AUTH_DIGEST | AUTH_PROXY, URL_HTTPS, 3128, "p", "u",
                          "pw");
    AuthRequest request;
    request.method = "GET";
    request.path = "/x";
    // With a tunnel, the proxy sees a CONNECT to host and port and not the GET for "/x". The
    // digest must cover what the proxy sees, so method and path of the request play no part in it.
    request.tunnel = true;
    request.host = "secure.test";
    request.port = 443;
    request.serverBlock = &server;
    request.proxyBlock = &proxy;
    const std::string header(entry.GetAuthorization(request).View());
    EXPECT_EQ(Field(header, "uri"), "secure.test:443");
    // AUTH_PROXY in the entry's kind picks the proxy block. The server block stays free for the
    // origin's own login.
    EXPECT_TRUE(proxy.filled);
    EXPECT_FALSE(server.filled);
    AuthDigest d;
    // The expected response is worked out by hand: first user:realm:password, then method:uri,
    // then the two joined around the nonce "n". The one digest object serves all three, because it
    // starts afresh after HexDigest.
    d.UpdateString("u:p:pw");
    const std::string ha1(d.HexDigest().View());
    d.UpdateString("CONNECT:secure.test:443");
    const std::string ha2(d.HexDigest().View());
    d.UpdateString(ha1 + ":n:" + ha2);
    EXPECT_EQ(Field(header, "response"), std::string(d.HexDigest().View()));
}

TEST_F(DigestTest, AuthenticationInfoIsChecked)
{
    DigestAuthEntry entry(Challenge(kExample), AUTH_DIGEST, URL_HTTP, 80, "testrealm@host.com", "Mufasa",
                          "Circle Of Life");
    entry.SetClientNonce("0a4f113b");
    // Fills the server block with the nonce, client nonce and count that were sent. The checks
    // below compare the answer with those.
    Authorization(entry);
    AuthRequest request;
    request.serverBlock = &server;
    const std::string good = "qop=auth, rspauth=\"376602cfd2f4e8e5e78b948a85263e85\", cnonce=\"0a4f113b\", nc=00000001";
    EXPECT_EQ(entry.CheckAuthenticationInfo(request, good.c_str()), 1);
    // From here each refused text spoils one thing in the good one: the rspauth value, the qop,
    // the cnonce, the count, and last a count left out. An unknown extra parameter does no harm.
    EXPECT_EQ(entry.CheckAuthenticationInfo(request, "qop=auth, rspauth=\"00\", cnonce=\"0a4f113b\", nc=00000001"), 0);
    EXPECT_EQ(entry.CheckAuthenticationInfo(request, (good + ", x=1").c_str()), 1);
    EXPECT_EQ(entry.CheckAuthenticationInfo(request,
                                            "qop=auth-int, rspauth=\"376602cfd2f4e8e5e78b948a85263e85\", "
                                            "cnonce=\"0a4f113b\", nc=00000001"),
              0);
    EXPECT_EQ(entry.CheckAuthenticationInfo(request,
                                            "qop=auth, rspauth=\"376602cfd2f4e8e5e78b948a85263e85\", "
                                            "cnonce=\"other\", nc=00000001"),
              0);
    EXPECT_EQ(entry.CheckAuthenticationInfo(request,
                                            "qop=auth, rspauth=\"376602cfd2f4e8e5e78b948a85263e85\", "
                                            "cnonce=\"0a4f113b\", nc=00000002"),
              0);
    EXPECT_EQ(entry.CheckAuthenticationInfo(request,
                                            "qop=auth, rspauth=\"376602cfd2f4e8e5e78b948a85263e85\", "
                                            "cnonce=\"0a4f113b\""),
              0);
    // Without rspauth the answer is accepted; its next nonce is taken even when a check fails.
    EXPECT_EQ(entry.CheckAuthenticationInfo(request, "nextnonce=\"after\""), 1);
    EXPECT_EQ(entry.GetNonce(), "after");
    // The nonce "after" has not been sent with a request yet, so its count is 0 and the next
    // authorization would be number 1.
    EXPECT_EQ(entry.GetNonceCount(), 0u);
    EXPECT_EQ(entry.CheckAuthenticationInfo(request, "nextnonce=\"later\", rspauth=\"bad\""), 0);
    EXPECT_EQ(entry.GetNonce(), "later");
}

TEST(SecretTextTest, CopiesAndJoins)
{
    SecretText a("abc");
    SecretText b = a;
    EXPECT_EQ(b.View(), "abc");
    // Parts are joined in order with nothing between them, and an empty part adds nothing.
    SecretText joined = SecretText::Concat({"x", b.View(), "", "y"});
    EXPECT_EQ(joined.View(), "xabcy");
    joined.Clear();
    EXPECT_FALSE(joined.IsSet());
    // After Clear the text is unset, yet CStr still gives an empty string and not a null pointer.
    EXPECT_STREQ(joined.CStr(), "");
    SecretText moved = std::move(b);
    EXPECT_EQ(moved.View(), "abc");
    EXPECT_FALSE(SecretText().IsSet());
    // Set and empty are different states: a text made from "" is set, a default one is not.
    EXPECT_TRUE(SecretText("").IsSet());
}

}  // namespace
