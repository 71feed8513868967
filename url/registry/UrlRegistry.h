// url/registry/UrlRegistry.h
// The one registry of addresses: records filed by name, server entries, resolution and policies.
#pragma once

#include "core/containers/LinkedList.h"
#include "url/registry/CacheTrimTimer.h"
#include "url/registry/ServerTable.h"
#include "url/registry/Url.h"
#include "url/registry/UrlTable.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Authenticator;
class CacheDirTable;
class MessageHandler;
class CookieStore;
struct CookieHeaderMarks;
class Prefs;
class UrlConnectionCounts;
class UrlLoadState;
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
    // Points the registry at another program-wide viewer list (the file types page's copy).
    void SetViewers(ViewerList* viewers) { m_viewers = viewers; }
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

    // Takes the handler off the receivers of every load (a window does so before its handler
    // goes); a load left without receivers stops.
    void RemoveMessageHandler(MessageHandler* handler);

    // Policies.
    bool UseProxy(int type) const;
    bool ConnectionLimitReached(const ServerEntry* server) const;
    static int StatusCodeMessage(int status);

    // The directory in which stored files live, ending in "/" (empty when none).
    const char* GetCacheDirectory() const { return m_cacheDirectory.c_str(); }
    // 0 taken, 1 created, 2 a bad path, one that cannot be made, or one whose lock another
    // program holds, 3 an existing directory that is not empty while acceptNonEmpty is
    // clear. Paths compare exactly. A directory taken is locked (flock on "cache.lock"
    // inside it) for as long as it is the cache directory.
    int SetCacheDirectory(const char* path, bool acceptNonEmpty);
    // Whether the cache directory is a configured one whose lock this registry holds: only
    // then are the cache index read and written there.
    bool HoldsCacheLock() const { return m_cacheLockFd >= 0; }
    // Uses the configured directory; when it is set but cannot be used, or this run saves
    // nothing (SavePolicy), a private directory made with mkdtemp in TMPDIR (else /tmp),
    // removed with its files at exit.
    void ChooseCacheDirectory(const char* configured);
    // The private directory, empty when the configured one is used.
    const std::string& GetPrivateCacheDirectory() const { return m_privateCacheDirectory; }
    // The cache directory followed by the name, in the registry's path buffer (valid until
    // the next call).
    const char* GetCachePath(const char* fileName);
    // Makes a new empty file of the cache directory (mode 0600, never over an existing
    // file) and returns its name (a new[] text), "tmp" or the extension after its counter.
    // Null when no file could be made; errno then tells why. Without a cache directory a
    // private one is made first.
    char* CreateCacheFile(const char* extension);
    // Whether the text is a name that CreateCacheFile hands out: "tlr", five counter
    // characters, "." and an extension of 1 to 8 letters and digits. Stores open no other names
    // inside the cache directory.
    static bool IsCacheFileName(const char* name);
    // The name the next cache file gets ("tlr00000.tmp" at start).
    const char* GetNextFileName() const { return m_nextFileName; }
    void SetNextFileName(const char* name);
    // Advances the next file name's counter (positions 3 to 7) at the position.
    void AdvanceFileName(int position);

    // Bytes of store data held in memory, and of the files of kinds 2 and 3. A change that
    // would overflow is dropped and a count never falls below 0.
    void AddMemoryUsage(int64_t bytes);
    void AddDiskUsage(int64_t bytes);
    int64_t GetMemoryUsage() const { return m_memoryUsage; }
    int64_t GetDiskUsage() const { return m_diskUsage; }

    // Keeps the disk cache's order of use up to date for a record that was used: a store
    // took data or was read, moved to disk, or the record was visited.
    void TouchRecord(UrlRecord* record);

    // The disk cache (UrlRegistryDiskCache.cpp). Limits in bytes: the disk limit from the
    // disk-cache size preference (KB x 1024), the memory limit from the memory cache's
    // document limit (KB x 1000).
    int64_t GetDiskLimit() const { return m_diskLimit; }
    int64_t GetMemoryLimit() const { return m_memoryLimit; }
    // Sets the disk limit and runs the disk pass at once.
    void SetDiskCacheSize(int64_t bytes);
    void SetMemoryLimit(int64_t bytes) { m_memoryLimit = bytes; }
    void SetTrimTimer(CacheTrimTimer* timer) { m_trimTimer = timer ? timer : &m_defaultTrimTimer; }
    void ScheduleDiskTrim();
    void ScheduleMemoryTrim();
    // The handler of MSG_TRIM_CACHE: runs the pending passes; a pass that puts itself off
    // stays pending.
    void CheckCacheSize();
    // The passes answer 1 when they put themselves off (too soon after the last one).
    int TrimDiskCache();
    int TrimMemoryCache();
    bool IsDiskTrimPending() const { return m_diskTrimPending; }
    bool IsMemoryTrimPending() const { return m_memoryTrimPending; }
    // The cache list: every load state with a store, least recently used first, in three
    // segments (in memory; in a file of this run; in a disk-cache file).
    enum CacheSegment : int {
        kSegmentNone,
        kSegmentMemory,
        kSegmentMiddle,
        kSegmentDisk,
        kSegmentTail
    };
    void PlaceInCacheList(UrlLoadState* state);
    void RemoveFromCacheList(UrlLoadState* state);
    const LinkedList& GetCacheList() const { return m_cacheList; }
    int SegmentOf(const UrlLoadState* state) const;
    UrlLoadState* FirstOfSegment(int segment) const;
    // Drops every unused stored copy and deletes every cache file no load state holds.
    void EmptyDiskCache();
    // Files of the cache directory that the cache made (names CreateCacheFile hands out).
    void ScanCacheDirectory(CacheDirTable& table) const;
    static void DeleteListedFiles(const CacheDirTable& table);
    // Unlinks the file (directory "/" name with a directory); nothing for a null or empty
    // name or a path of 4096 bytes or more.
    static void DeleteCacheFile(const char* name, const char* directory);
    // Load states of records nobody uses go (disk-cache copies stay).
    void FreeUnusedResources();
    // "tirel:" and a counter.
    Url MakeGeneratedUrl();

    // The cache index and the visited-link file (UrlRegistryCacheIndex.cpp).
    // Whether the index keeps entries: "Empty On Exit" off, a disk cache size, and one of
    // the three kinds of data allowed on disk.
    bool KeepsCacheEntries() const;
    // Chooses the entries of the index, most recently visited first; every other loaded
    // record loses its load state. The records are held once each for the caller, who
    // releases them with ReleaseRecord.
    void SelectCacheEntries(std::vector<UrlRecord*>& out);
    static void ReleaseRecord(UrlRecord* record);
    // "dcache4.url" in the cache directory (only a configured one whose lock is held);
    // false when it could not be written (the old file is kept).
    bool WriteCacheIndex();
    void ReadCacheIndex();
    // "vlink4.dat" in the user directory.
    bool WriteVisitedLinks();
    void ReadVisitedLinks();
    // Whether the destructor writes both files (on unless a tool that only reads asks).
    void SetWritesFilesAtExit(bool on) { m_writesFilesAtExit = on; }
    // Files a record read from one of the files: a record of the same address that exists
    // already takes its visits and fragments instead, and the read one is deleted.
    void FileReadRecord(UrlRecord* record, bool loaded);

    // Cookies (url/cookies/CookieStore.h). The store is made on first use; the registry saves it
    // when it goes.
    CookieStore& GetCookieStore();
    void HandleSetCookieHeaders(UrlRecord* record, const std::vector<std::pair<std::string, std::string>>& fields);
    bool SetCookie(UrlRecord* record, const char* text, int version);
    std::optional<std::string> GetCookieHeader(UrlRecord* record, bool passwordA, bool passwordB,
                                               CookieHeaderMarks* marks);
    bool SaveCookies();
    void LoadCookies();

    // The authentication flow (url/auth/Authenticator.h), made on first use.
    Authenticator& GetAuthenticator();

private:
    // A private directory made with mkdtemp becomes the cache directory.
    void ReleaseCacheLock();
    // Resolves the moved-to addresses read from the index.
    void ResolveReadMovedTo();
    // The record loses its load state and is filed in the URL table (unless unique).
    static void DropLoadState(UrlRecord* record);
    bool MakePrivateCacheDirectory();
    void RemovePrivateCacheDirectory();

    Prefs* m_prefs;
    ViewerList* m_viewers;
    UrlConnectionCounts* m_connectionCounts = nullptr;
    UrlTable m_urlTable;
    UrlTable m_loadedTable;
    std::vector<char> m_scratch[3];
    size_t m_scratchSize = 0;
    // The last resolution: pages name one address many times in a row (links into one page
    // with different fragments), and resolving is a pure function of these inputs.
    struct LastResolution {
        bool valid = false;
        bool keepFtpClimb = false;
        int baseType = 0;
        std::string base;
        std::string text;
        std::string result;
        int type = 0;
    };
    LastResolution m_lastResolution;
    std::string m_cacheDirectory;
    std::string m_privateCacheDirectory;  // made with mkdtemp, removed with its files at exit
    std::unique_ptr<CookieStore> m_cookies;
    std::unique_ptr<Authenticator> m_authenticator;
    std::string m_pathBuffer;
    char m_nextFileName[13] = "tlr00000.tmp";
    int64_t m_memoryUsage = 0;
    int64_t m_diskUsage = 0;
    int m_cacheLockFd = -1;

    // Disk cache.
    int64_t m_diskLimit = 2048000;
    int64_t m_memoryLimit = 2000000;
    bool m_memoryTrimRunning = false;
    bool m_diskTrimRunning = false;
    bool m_memoryTrimPending = false;
    bool m_diskTrimPending = false;
    bool m_shuttingDown = false;
    bool m_writesFilesAtExit = true;
    time_t m_lastDiskTrim = 0;
    time_t m_lastMemoryTrim = 0;
    LinkedList m_cacheList;
    std::unordered_map<const UrlLoadState*, int> m_segments;
    UrlLoadState* m_memorySegment = nullptr;
    UrlLoadState* m_middleSegment = nullptr;
    UrlLoadState* m_diskSegment = nullptr;
    unsigned long m_generatedCounter = 0;
    CacheTrimTimer m_defaultTrimTimer;
    CacheTrimTimer* m_trimTimer = &m_defaultTrimTimer;
};

// Advances one character of a generated name with carry, between the lowest and the
// highest position (inclusive): "-" and "_" become "0", "9" becomes "A", "Z" and "z" become
// "0" and carry to the position below; the carry out of the lowest position is dropped.
void IncrementFileName(char* name, int highest, int lowest, int position);
