// fuzz/fuzz_cookies.cpp
// Feeds any texts to the cookie store: Set-Cookie values for an address, then the Cookie value for another.
#include "fuzz/FuzzInput.h"
#include "url/cookies/CookieStore.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts: the address that sets the cookies, the address that asks for them, then the
    // Set-Cookie2 and Set-Cookie values.
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 4);
    static UrlRegistry* registry = new UrlRegistry();

    const Url setter = registry->GetUrl(parts[0].c_str());
    const Url asker = registry->GetUrl(parts[1].c_str());
    CookieStore store(nullptr);
    store.HandleSetCookieHeaders(setter.GetRep(), {{"Set-Cookie2", parts[2]}, {"Set-Cookie", parts[3]}});
    store.SetCookie(setter.GetRep(), parts[3].c_str(), 0);
    store.GetCookieHeader(asker.GetRep(), false, false);
    store.GetCookieHeader(setter.GetRep(), true, true);
    return 0;
}
