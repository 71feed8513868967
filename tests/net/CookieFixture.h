// tests/net/CookieFixture.h
// Test fixture of the cookie tests: the URL fixture with a fixed clock and short calls to the store.
#pragma once

#include "NetFixture.h"

#include "url/cookies/CookieStore.h"
#include "url/registry/UrlRecord.h"

#include <ctime>
#include <optional>
#include <string>

namespace tirel::test {

// Cookies are set and read for addresses through the registry's store; the store's clock
// stands still at kNow unless a test moves it.
class CookieFixture : public NetFixture {
protected:
    static constexpr time_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC
    static inline time_t s_now = kNow;
    static time_t Clock() { return s_now; }

    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        s_now = kNow;
        registry->GetCookieStore().SetClock(&Clock);
    }

    CookieStore& Store() { return registry->GetCookieStore(); }

    bool Set(const char* address, const std::string& text, int version = 0)
    {
        const Url url = registry->GetUrl(address);
        return Store().SetCookie(url.GetRep(), text.c_str(), version);
    }

    // The Cookie value for the address, "<none>" when none is sent.
    std::string Header(const char* address, CookieHeaderMarks* marks = nullptr)
    {
        const Url url = registry->GetUrl(address);
        std::optional<std::string> value = Store().GetCookieHeader(url.GetRep(), false, false, marks);
        return value ? *value : "<none>";
    }

    // One line per stored cookie, in cookie-file order: "DOMAIN /PATH NAME=VALUE [marks]".
    std::string Dump()
    {
        std::string out;
        for (const std::string& line : Store().DescribeCookies())
            out += line.substr(7) + "\n";  // without "cookie "
        return out;
    }
};

}  // namespace tirel::test
