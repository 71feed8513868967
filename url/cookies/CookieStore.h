// url/cookies/CookieStore.h
// The registry's cookies: accepting Set-Cookie texts, building Cookie values, and the cookie file.
#pragma once

#include "url/cookies/CookieDomainNode.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class HttpHeaderList;
class Prefs;
class UrlRecord;

// What a Cookie value carried, for the load that sends it.
struct CookieHeaderMarks {
    bool version1Sent = false;
    bool passwordASeen = false;
    bool passwordBSeen = false;
};

// Cookies are filed in a tree of domain labels, each with a tree of path components. Every
// rule violation refuses a cookie silently. The first operation reads the cookie file; the
// owner saves it (SaveCookies) before the store goes.
class CookieStore {
public:
    static constexpr int kMaxCookies = 300;
    static constexpr int kMaxPerDomain = 20;
    static constexpr size_t kMaxFieldValue = 4096;
    static constexpr size_t kMaxHeaderLength = 4999;
    static constexpr uint32_t kFileApplicationVersion = 0x2000;
    static constexpr const char* kFileName = "cookies4.dat";
    static constexpr const char* kOldFileName = "cookies.dat";

    // The preferences give the cookie mode, the password tracking switch and the user
    // directory of the cookie file; without them the mode is 3 and there is no file.
    explicit CookieStore(Prefs* prefs);
    ~CookieStore();
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    // Takes the "Set-Cookie2" and "Set-Cookie" fields (name, value) of a response for the
    // record: Set-Cookie2 values are split at commas and stored as version 1, Set-Cookie
    // values whole as version 0, anything else is dropped.
    void HandleSetCookieHeaders(UrlRecord* record, const std::vector<std::pair<std::string, std::string>>& fields);
    // The same for a response's pending cookie list.
    void HandleSetCookieHeaders(UrlRecord* record, const HttpHeaderList& fields);
    // Accepts one cookie text for the record; true when it was stored (an expired cookie
    // counts: it removed its stored namesake).
    bool SetCookie(UrlRecord* record, const char* text, int version);
    // The Cookie value for a request of the record, or none. The password flags mark the
    // cookies sent when password tracking is on.
    std::optional<std::string> GetCookieHeader(UrlRecord* record, bool passwordA, bool passwordB,
                                               CookieHeaderMarks* marks = nullptr);

    // Reads the cookie file of the user directory once: cookies4.dat, or the older
    // cookies.dat when that is missing.
    void LoadCookies();
    bool IsLoaded() const { return m_loaded; }
    // Writes cookies4.dat in the user directory when cookies were loaded. False when the file
    // could not be written; the old file is then kept.
    bool SaveCookies();
    // The same for a given directory (tools and tests).
    void LoadCookiesFrom(const std::string& directory);
    bool SaveCookiesTo(const std::string& directory);

    int Count() const { return m_count; }
    int Mode() const;
    // Every stored cookie in the order of the cookie file, with its domain and its path
    // (with the leading "/").
    void ForEachCookie(
        const std::function<void(const std::string& domain, const std::string& path, const StoredCookie&)>& visit);
    // One line per stored cookie in the order of the cookie file, for tools:
    // "cookie DOMAIN /PATH NAME=VALUE", then " secure", " host-only", " v1" and " session"
    // (not saved) as they apply.
    std::vector<std::string> DescribeCookies();
    // The clock of the store (tests give their own); seconds since 1970, UTC.
    void SetClock(time_t (*clock)());

private:
    struct Received;

    time_t Now() const { return m_clock(); }
    bool TrackPasswords() const;
    std::string Directory() const;
    bool ParseCookie(UrlRecord* record, const std::string& text, int version, Received& cookie) const;
    // Files the cookie; an expired one only removes its namesake. True when it changed the store.
    bool StoreCookie(Received& cookie);
    void EnforceLimits(CookieDomainNode* domain, StoredCookie* fresh);
    void CollectFromDomain(CookieDomainNode* domain, const std::string& path, bool exact, bool secureRequest,
                           uint16_t port, bool thirdPartyLoad, bool passwordA, bool passwordB, std::string& out,
                           CookieHeaderMarks& marks);

    bool ReadRecordFile(const std::string& directory);
    void ReadOldFile(const std::string& directory);

    Prefs* m_prefs;
    time_t (*m_clock)();
    CookieDomainNode m_root;
    int m_count = 0;
    bool m_loaded = false;
};
