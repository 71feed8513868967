// fuzz/fuzz_authchallenge.cpp
// Parses any authentication challenge and Authentication-Info value, and answers a Digest challenge from it.
#include "fuzz/FuzzInput.h"
#include "ssl/seams/SslDigestServices.h"
#include "url/auth/AuthChallenge.h"
#include "url/auth/AuthDigest.h"
#include "url/auth/AuthEntry.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/DigestAuthEntry.h"
#include "url/auth/DigestVerification.h"
#include "url/names/UrlScheme.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts: the challenge (WWW-Authenticate or Proxy-Authenticate value), a second
    // challenge of the same server, and an Authentication-Info value.
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 3);
    // The SSL layer's MD5, as the program installs it.
    static SslDigestServices services;
    static const bool crypto = (DigestServices::Install(&services), InitCryptoLibrary());
    (void)crypto;
    AuthChallenge challenge;
    if (!challenge.Parse(parts[0]))
        return 0;
    AuthChallenge info;
    info.ParseParameters(parts[2]);
    const int kind = AuthChallenge::SchemeKind(challenge.Scheme());
    if (kind != AUTH_DIGEST)
        return 0;
    const std::string realm = challenge.Get("realm").value_or("");
    DigestAuthEntry entry(challenge, AUTH_DIGEST, URL_HTTP, 80, realm.c_str(), "user", "secret");
    DigestVerification server;
    DigestVerification proxy;
    AuthRequest request;
    request.method = "GET";
    request.path = "/dir/index.html";
    request.serverBlock = &server;
    request.proxyBlock = &proxy;
    entry.GetAuthorization(request);
    entry.CheckAuthenticationInfo(request, parts[2].c_str());
    entry.TakeAuthenticationInfo(parts[2].c_str());
    AuthChallenge again;
    if (again.Parse(parts[1])) {
        entry.ParseChallenge(again);
        entry.GetAuthorization(request);
    }
    return 0;
}
