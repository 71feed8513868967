// url/UrlRegistry.h
// The one registry of addresses: records filed by name, server entries, resolution and policies.
#pragma once

#include "url/ServerTable.h"
#include "url/Url.h"
#include "url/UrlTable.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CookieStore;
struct CookieHeaderMarks;
class Prefs;
class UrlConnectionCounts;
class UrlRecord;
class ViewerList;

// Created once at start-up; every address becomes a Url through it. The registry is itself
// the table of server entries. Not reentrant: resolved names lie in its scratch buffers and
// stay valid only until the next call.
class UrlRegistry : public ServerTable {
public:
    // The preferences and the viewer list (both may be null: the keys' defaults apply and
    // no content type is known) are read, never owned.
    explicit UrlRegistry(Prefs* prefs = nullptr, ViewerList* viewers = nullptr);
    ~UrlRegistry() override;

    // The registry of the program, null when none exists.
    static UrlRegistry* Current();

    Prefs* GetPrefs() const { return m_prefs; }
    ViewerList* GetViewers() const { return m_viewers; }
    void SetConnectionCounts(UrlConnectionCounts* counts) { m_connectionCounts = counts; }

    // Preference values, or their defaults without preferences.
    long LinkExpirySeconds() const;
    // Whether a visited time counts: set and not older than the link expiry of the
    // program's registry (its default without one). An expired time is cleared.
    static bool VisitStillCounts(time_t& visited);
    bool UseAbsoluteFtpPath() const;
    bool TrustServerTypes() const;
    int SpoofUserAgentId() const;
    int SpoofVersionCode() const;

    // Server entries.
    ServerEntry* FindServer(const char* name, bool create) { return FindOrAdd(name, create); }
    ServerEntry* FindServerHostPort(const char* text, uint16_t* port, bool create)
    {
        return FindOrAddHostPort(text, port, create);
    }

    // Record tables.
    UrlRecord* FindOrCreateRecord(UrlTable& table, const char* text, bool create);
    void MoveToLoadedTable(UrlRecord* record);
    void MoveToUrlTable(UrlRecord* record);
    void RemoveRecord(UrlRecord* record);
    UrlTable& GetUrlTable() { return m_urlTable; }
    UrlTable& GetLoadedTable() { return m_loadedTable; }

    // Making Urls. GetUrl takes an absolute text whose fragment follows the first "#".
    Url GetUrl(const char* text);
    // Resolved against the base; a "javascript:" text is never split at "#".
    Url GetResolvedUrl(const Url* base, const char* text, bool unique);
    Url MakeUrl(const Url* base, const char* text, const char* fragment, bool unique);
    // Grows the three scratch buffers to at least size bytes; false when that failed.
    bool EnsureScratch(size_t size);
    size_t ScratchSize() const { return m_scratchSize; }

    // The text resolved against the base record (null: none); typeOut gets its scheme type.
    const char* ResolveName(const UrlRecord* base, const char* text, int* typeOut);
    static int GetSchemeOfText(char* text);
    static int CompleteAddress(const char* text, char* destination, int size, char* scratch);

    // Policies.
    bool UseProxy(int type) const;
    bool ConnectionLimitReached(const ServerEntry* server) const;
    static int StatusCodeMessage(int status);

    // The directory in which stored files live, ending in "/" (empty when none).
    const char* GetCacheDirectory() const { return m_cacheDirectory.c_str(); }
    // 0 taken, 1 created, 2 a bad path or one that cannot be made, 3 an existing directory
    // that is not empty while acceptNonEmpty is clear.
    int SetCacheDirectory(const char* path, bool acceptNonEmpty);
    // Uses the configured directory; when it is set but cannot be used, a private
    // directory made with mkdtemp (removed at exit when the cache left it empty).
    void ChooseCacheDirectory(const char* configured);
    // Keeps the disk cache's order of use up to date for a record that was used.
    void TouchCacheOrder(UrlRecord* record);

    // Cookies (url/CookieStore.h). The store is made on first use; the registry saves it
    // when it goes.
    CookieStore& GetCookieStore();
    void HandleSetCookieHeaders(UrlRecord* record, const std::vector<std::pair<std::string, std::string>>& fields);
    bool SetCookie(UrlRecord* record, const char* text, int version);
    std::optional<std::string> GetCookieHeader(UrlRecord* record, bool passwordA, bool passwordB,
                                               CookieHeaderMarks* marks);
    bool SaveCookies();
    void LoadCookies();

private:
    Prefs* m_prefs;
    ViewerList* m_viewers;
    UrlConnectionCounts* m_connectionCounts = nullptr;
    UrlTable m_urlTable;
    UrlTable m_loadedTable;
    std::vector<char> m_scratch[3];
    size_t m_scratchSize = 0;
    std::string m_cacheDirectory;
    std::string m_privateCacheDirectory;  // made with mkdtemp, removed at exit when empty
    std::unique_ptr<CookieStore> m_cookies;
};
