// url/registry/UrlRegistry.cpp
// The one registry of addresses: records filed by name, server entries, resolution and policies.
#include "url/registry/UrlRegistry.h"
#include "url/loading/UrlLoadState.h"

#include "comm/sockets/CommEvent.h"
#include "comm/http/ConnectionQueue.h"
#include "comm/http/HttpConnection.h"
#include "comm/sockets/SocketConnectionCounts.h"
#include "core/files/SavePolicy.h"
#include "core/prefs/Prefs.h"
#include "core/text/TextUtilities.h"
#include "url/auth/Authenticator.h"
#include "url/cookies/CookieStore.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlAnchor.h"
#include "url/names/UrlNames.h"
#include "url/registry/UrlRecord.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlServices.h"

#include <QByteArrayAlgorithms>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

UrlRegistry* g_registry = nullptr;

constexpr size_t kInitialScratch = 8448;
constexpr int kMaxCacheExtension = 8;
constexpr long kDefaultLinkExpiry = (10L * 24 + 10) * 3600;  // ten days and ten hours

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DirectoryIsEmpty(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    bool empty = true;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

// Adds to a usage count without overflow and never below 0.
void AddClamped(int64_t& count, int64_t bytes)
{
    if (bytes > 0 && count > INT64_MAX - bytes)
        return;
    count += bytes;
    if (count < 0)
        count = 0;
}

}  // namespace

UrlRegistry::UrlRegistry(Prefs* prefs, ViewerList* viewers)
    : m_prefs(prefs),
      m_viewers(viewers),
      m_urlTable(8192),
      m_loadedTable(1024)
{
    if (!g_registry)
        g_registry = this;
    m_connectionCounts = SocketConnectionCounts::Instance();
    EnsureScratch(kInitialScratch - 1);
    if (m_prefs) {
        m_diskLimit = static_cast<int64_t>(m_prefs->GetSizeH()) * 1024;
        m_memoryLimit = static_cast<int64_t>(m_prefs->GetDocument()) * 1000;
    }
    ChooseCacheDirectory(m_prefs ? m_prefs->GetCacheDirectory() : nullptr);
}

UrlRegistry::~UrlRegistry()
{
    // The communication layers go while the server entries they name still exist.
    if (g_registry == this) {
        DeleteConnectionQueues();
        FreeHttpReceiveBuffer();
        SocketCommCleanup();
        UrlLoadState::FreeSharedReadBuffer();
    }
    // A run that saves nothing leaves the cookie file as it is.
    if (m_cookies && SavePolicy::SavingAllowed())
        m_cookies->SaveCookies();
    // Passes that would run from the stores going now are not wanted any more.
    m_shuttingDown = true;
    if (SavePolicy::SavingAllowed() && m_writesFilesAtExit) {
        WriteCacheIndex();
        WriteVisitedLinks();
    }
    m_authenticator.reset();  // its queue holds Urls of records
    // The tables go first, then the shared empty parts, and the server entries last, with
    // the base. The load states go before the tables release their records: a state can
    // hold a Url of another loaded record (a redirect), and two records redirecting to each
    // other would otherwise keep each other alive. Without its state a record is filed in
    // the URL table (or, made as unique, may end at once).
    while (ListElement* e = m_loadedTable.First()) {
        auto* record = static_cast<UrlRecord*>(e);
        if (!record->DeleteLoadState() && m_loadedTable.Files(record)) {
            // Not moved out by losing its state: release it here.
            m_loadedTable.Remove(record);
            if (record->DropRef() <= 0)
                delete record;
        }
    }
    while (ListElement* e = m_urlTable.First()) {
        auto* record = static_cast<UrlRecord*>(e);
        m_urlTable.Remove(record);
        if (record->DropRef() <= 0)
            delete record;
    }
    UrlRecord::FreeEmpty();
    UrlAnchor::FreeEmpty();
    m_cacheList.Clear();  // empty by now: every load state went with its record
    ReleaseCacheLock();
    RemovePrivateCacheDirectory();
    if (g_registry == this)
        g_registry = nullptr;
}

UrlRegistry* UrlRegistry::Current()
{
    return g_registry;
}

long UrlRegistry::LinkExpirySeconds() const
{
    return m_prefs ? m_prefs->GetLinkExpirySeconds() : kDefaultLinkExpiry;
}

bool UrlRegistry::VisitStillCounts(time_t& visited)
{
    if (!visited)
        return false;
    const long expiry = g_registry ? g_registry->LinkExpirySeconds() : kDefaultLinkExpiry;
    if (std::time(nullptr) - visited > expiry) {
        visited = 0;
        return false;
    }
    return true;
}

bool UrlRegistry::UseAbsoluteFtpPath() const
{
    return m_prefs && m_prefs->GetUseAbsoluteFTPPath();
}

bool UrlRegistry::TrustServerTypes() const
{
    return m_prefs && m_prefs->GetTrustServerTypes();
}

int UrlRegistry::SpoofUserAgentId() const
{
    return m_prefs ? m_prefs->GetSpoofUserAgentID() : 2;
}

int UrlRegistry::SpoofVersionCode() const
{
    return m_prefs ? m_prefs->GetSpoofVersionCode() : 1;
}

void UrlRegistry::ChooseCacheDirectory(const char* configured)
{
    // A run that saves nothing keeps its cache apart from the configuration folder, which
    // another running program may be using.
    if (!SavePolicy::SavingAllowed()) {
        MakePrivateCacheDirectory();
        return;
    }
    if (configured && *configured && SetCacheDirectory(configured, true) != 2)
        return;
    if (!configured || !*configured)
        return;
    // The configured directory cannot be used: fall back to a private directory of our
    // own, never to a shared and guessable name.
    MakePrivateCacheDirectory();
}

bool UrlRegistry::MakePrivateCacheDirectory()
{
    ReleaseCacheLock();
    if (!m_privateCacheDirectory.empty()) {
        m_cacheDirectory = m_privateCacheDirectory + "/";
        return true;
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary == '/' ? temporary : "/tmp") + "/tlrXXXXXX";
    if (!::mkdtemp(pattern.data()))
        return false;
    m_privateCacheDirectory = pattern;
    m_cacheDirectory = m_privateCacheDirectory + "/";
    return true;
}

void UrlRegistry::RemovePrivateCacheDirectory()
{
    if (m_privateCacheDirectory.empty())
        return;
    // Only this run's cache files lie in the folder mkdtemp made for it, and no later run
    // finds them there.
    if (DIR* dir = ::opendir(m_privateCacheDirectory.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlink((m_privateCacheDirectory + "/" + entry->d_name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(m_privateCacheDirectory.c_str());
    m_privateCacheDirectory.clear();
}

int UrlRegistry::SetCacheDirectory(const char* path, bool acceptNonEmpty)
{
    if (!path || !*path || std::strlen(path) > 4091)
        return 2;
    std::string directory = path;
    if (directory.back() != '/')
        directory += '/';
    // Linux names are case-sensitive: only the very same path is the same directory.
    if (!m_cacheDirectory.empty() && directory == m_cacheDirectory)
        return 0;
    int answer = 0;
    if (IsDirectory(directory)) {
        if (!acceptNonEmpty && !DirectoryIsEmpty(directory))
            return 3;
    } else {
        if (!MakeDirectoryPath(directory.c_str()) || !IsDirectory(directory))
            return 2;
        answer = 1;
    }
    // Two programs sharing one cache directory would delete each other's files: the
    // directory is used only while this registry holds its lock.
    const int fd = ::open((directory + "cache.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return 2;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 2;
    }
    ReleaseCacheLock();
    m_cacheLockFd = fd;
    m_cacheDirectory = directory;
    return answer;
}

void UrlRegistry::ReleaseCacheLock()
{
    if (m_cacheLockFd >= 0)
        ::close(m_cacheLockFd);
    m_cacheLockFd = -1;
}

const char* UrlRegistry::GetCachePath(const char* fileName)
{
    m_pathBuffer = m_cacheDirectory;
    if (fileName)
        m_pathBuffer += fileName;
    return m_pathBuffer.c_str();
}

bool UrlRegistry::IsCacheFileName(const char* name)
{
    if (!name || qstrncmp(name, "tlr", 3) != 0)
        return false;
    for (int i = 3; i < 8; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '-' && name[i] != '_')
            return false;
    }
    if (name[8] != '.' || !name[9])
        return false;
    for (const char* p = name + 9; *p; ++p) {
        if (!std::isalnum(static_cast<unsigned char>(*p)) || p - name >= 9 + kMaxCacheExtension)
            return false;
    }
    return true;
}

void UrlRegistry::SetNextFileName(const char* name)
{
    if (IsCacheFileName(name) && std::strlen(name) == 12)
        std::memcpy(m_nextFileName, name, 13);
}

void UrlRegistry::AdvanceFileName(int position)
{
    IncrementFileName(m_nextFileName, 7, 3, position);
}

char* UrlRegistry::CreateCacheFile(const char* extension)
{
    if (m_cacheDirectory.empty() && !MakePrivateCacheDirectory())
        return nullptr;
    // The extension replaces "tmp" when it is a plain run of letters and digits.
    std::string suffix = "tmp";
    if (extension && *extension) {
        std::string candidate = extension;
        const bool plain = candidate.size() <= kMaxCacheExtension &&
            std::all_of(candidate.begin(), candidate.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        if (plain)
            suffix = candidate;
    }
    // At most one full cycle of the counter: after that every name was tried.
    constexpr long kNameCount = 36L * 36 * 36 * 36 * 36;
    for (long tries = 0; tries < kNameCount; ++tries) {
        std::string name(m_nextFileName, 9);
        name += suffix;
        const std::string path = m_cacheDirectory + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int error = errno;
        AdvanceFileName(7);
        if (fd >= 0) {
            ::close(fd);
            char* copy = new (std::nothrow) char[name.size() + 1];
            if (copy)
                std::memcpy(copy, name.c_str(), name.size() + 1);
            return copy;
        }
        // A name in use is skipped; refused access goes on only while the directory itself
        // can be written (else every name would be refused alike).
        if (error != EEXIST && !(error == EACCES && ::access(m_cacheDirectory.c_str(), W_OK) == 0)) {
            errno = error;
            return nullptr;
        }
    }
    errno = EEXIST;
    return nullptr;
}

void UrlRegistry::AddMemoryUsage(int64_t bytes)
{
    AddClamped(m_memoryUsage, bytes);
    ScheduleMemoryTrim();
}

void UrlRegistry::AddDiskUsage(int64_t bytes)
{
    AddClamped(m_diskUsage, bytes);
    if (m_diskUsage > m_diskLimit + m_diskLimit / 20)
        ScheduleDiskTrim();
}

void IncrementFileName(char* name, int highest, int lowest, int position)
{
    while (name && position >= lowest && position <= highest) {
        char& c = name[position];
        if (c == '-' || c == '_') {
            c = '0';
            return;
        }
        if (c == '9') {
            c = 'A';
            return;
        }
        if (c == 'Z' || c == 'z') {
            c = '0';
            --position;  // carry; dropped below the lowest position
            continue;
        }
        ++c;
        return;
    }
}

// Record tables.

UrlRecord* UrlRegistry::FindOrCreateRecord(UrlTable& table, const char* text, bool create)
{
    if (!text)
        return nullptr;
    if (UrlRecord* found = table.FindRecord(text))
        return found;
    if (!create)
        return nullptr;
    auto* record = new (std::nothrow) UrlRecord(text);
    if (!record)
        return nullptr;
    // Texts that print alike (an empty password, say) share the record of their name,
    // also while that record is loading and so filed in the loaded table.
    UrlRecord* same = table.FindRecord(record->GetKey());
    if (!same && &table == &m_urlTable)
        same = m_loadedTable.FindRecord(record->GetKey());
    if (same) {
        delete record;
        return same;
    }
    table.Insert(record);
    return record;
}

void UrlRegistry::MoveToLoadedTable(UrlRecord* record)
{
    // Only a record that a table holds a reference for moves; one made outside the tables
    // stays outside them.
    if (!record || !m_urlTable.Files(record))
        return;
    m_urlTable.Remove(record);
    m_loadedTable.Insert(record);
}

void UrlRegistry::MoveToUrlTable(UrlRecord* record)
{
    if (!record || !m_loadedTable.Files(record))
        return;
    m_loadedTable.Remove(record);
    if (!record->IsUnique())
        m_urlTable.Insert(record);
    else
        record->m_droppedTableRef = true;
}

void UrlRegistry::RemoveRecord(UrlRecord* record)
{
    if (m_urlTable.Files(record))
        m_urlTable.Remove(record);
    else if (m_loadedTable.Files(record))
        m_loadedTable.Remove(record);
}

// Making Urls.

Url UrlRegistry::GetUrl(const char* text)
{
    if (!text)
        return Url();
    const char* hash = std::strchr(text, '#');
    if (!hash)
        return MakeUrl(nullptr, text, nullptr, false);
    const std::string name(text, hash);
    const std::string fragment(hash + 1);
    return MakeUrl(nullptr, name.c_str(), fragment.c_str(), false);
}

Url UrlRegistry::GetResolvedUrl(const Url* base, const char* text, bool unique)
{
    if (!text)
        return Url();
    const char* hash = std::strchr(text, '#');
    if (!hash || qstrnicmp(text, "javascript:", 11) == 0)
        return MakeUrl(base, text, nullptr, unique);
    const std::string name(text, hash);
    const std::string fragment(hash + 1);
    return MakeUrl(base, name.c_str(), fragment.c_str(), unique);
}

Url UrlRegistry::MakeUrl(const Url* base, const char* text, const char* fragment, bool unique)
{
    const UrlRecord* baseRecord = base && !base->IsEmpty() ? base->GetRep() : nullptr;
    const char* resolved = ResolveName(baseRecord, text, nullptr);
    if (!resolved)
        return Url();
    const std::string name = resolved;
    UrlRecord* record = nullptr;
    if (unique) {
        record = new (std::nothrow) UrlRecord(name.c_str());
        if (!record)
            return Url();
        record->SetFlag(URL_FLAG_UNIQUE, true);
        m_urlTable.Insert(record);
    } else {
        record = m_loadedTable.FindRecord(name.c_str());
        if (!record)
            record = FindOrCreateRecord(m_urlTable, name.c_str(), true);
        if (!record)
            return Url();
    }
    return Url(record, fragment);
}

bool UrlRegistry::EnsureScratch(size_t size)
{
    if (m_scratchSize >= size && m_scratchSize)
        return true;
    const size_t grown = (size | 255) + 1;
    try {
        for (std::vector<char>& buffer : m_scratch)
            buffer.resize(grown);
    } catch (const std::bad_alloc&) {
        for (std::vector<char>& buffer : m_scratch)
            std::vector<char>().swap(buffer);
        m_scratchSize = 0;
        return false;
    }
    m_scratchSize = grown;
    return true;
}

const char* UrlRegistry::ResolveName(const UrlRecord* base, const char* text, int* typeOut)
{
    // The text is copied first: it may be a printed name, and printing the base's name
    // reuses the buffer it lies in.
    const std::string copy = text ? text : "";
    std::string baseName;
    int baseType = URL_NONE;
    if (base && !UrlRecord::IsEmptyRecord(base)) {
        baseName = base->Name(URL_NAME_FULL);
        baseType = base->GetType();
    }
    const bool keepFtpClimb = !UseAbsoluteFtpPath();
    LastResolution& last = m_lastResolution;
    if (!last.valid || last.keepFtpClimb != keepFtpClimb || last.baseType != baseType || last.text != copy ||
        last.base != baseName) {
        last.valid = false;
        last.result = ResolveUrlName(baseName.c_str(), baseType, copy.c_str(), &last.type, keepFtpClimb);
        last.keepFtpClimb = keepFtpClimb;
        last.baseType = baseType;
        last.base = baseName;
        last.text = copy;
        last.valid = true;
    }
    if (typeOut)
        *typeOut = last.type;
    const std::string& result = last.result;
    if (!EnsureScratch(result.size() + 1))
        return nullptr;
    std::memcpy(m_scratch[0].data(), result.c_str(), result.size() + 1);
    return m_scratch[0].data();
}

int UrlRegistry::GetSchemeOfText(char* text)
{
    return UrlSchemeOfText(text);
}

int UrlRegistry::CompleteAddress(const char* text, char* destination, int size, char* scratch)
{
    return CompleteUrlAddress(text, destination, size, scratch);
}

// Policies.

bool UrlRegistry::UseProxy(int type) const
{
    if (!m_prefs)
        return false;
    switch (type) {
    case URL_HTTP:
        return m_prefs->GetHTTPProxy() != nullptr;
    case URL_FTP:
        return m_prefs->GetFTPProxy() != nullptr;
    case URL_GOPHER:
        return m_prefs->GetGopherProxy() != nullptr;
    case URL_WAIS:
        return m_prefs->GetWAISProxy() != nullptr;
    case URL_HTTPS:
        return m_prefs->GetHTTPSProxy() != nullptr;
    default:
        return false;
    }
}

bool UrlRegistry::ConnectionLimitReached(const ServerEntry* server) const
{
    const int perServer = m_prefs ? m_prefs->GetMaxConnectionsServer() : 8;
    const int total = m_prefs ? m_prefs->GetMaxConnectionsTotal() : 20;
    if (server && server->GetConnectionCount() > perServer)
        return true;
    if (!m_connectionCounts)
        return false;
    return m_connectionCounts->OpenConnections() > total || m_connectionCounts->WaitingConnections() > 0;
}

int UrlRegistry::StatusCodeMessage(int status)
{
    return HttpStatusMessage(status);
}

CookieStore& UrlRegistry::GetCookieStore()
{
    if (!m_cookies)
        m_cookies = std::make_unique<CookieStore>(m_prefs);
    return *m_cookies;
}

void UrlRegistry::HandleSetCookieHeaders(UrlRecord* record,
                                         const std::vector<std::pair<std::string, std::string>>& fields)
{
    GetCookieStore().HandleSetCookieHeaders(record, fields);
}

bool UrlRegistry::SetCookie(UrlRecord* record, const char* text, int version)
{
    return GetCookieStore().SetCookie(record, text, version);
}

std::optional<std::string> UrlRegistry::GetCookieHeader(UrlRecord* record, bool passwordA, bool passwordB,
                                                        CookieHeaderMarks* marks)
{
    return GetCookieStore().GetCookieHeader(record, passwordA, passwordB, marks);
}

bool UrlRegistry::SaveCookies()
{
    return !m_cookies || m_cookies->SaveCookies();
}

void UrlRegistry::LoadCookies()
{
    GetCookieStore().LoadCookies();
}

Authenticator& UrlRegistry::GetAuthenticator()
{
    if (!m_authenticator)
        m_authenticator = std::make_unique<Authenticator>(*this);
    return *m_authenticator;
}

void UrlRegistry::RemoveMessageHandler(MessageHandler* handler)
{
    if (!handler)
        return;
    // Collected first: stopping a load may move its record between the tables.
    std::vector<Url> records;
    for (ListElement* element = m_loadedTable.First(); element; element = m_loadedTable.Next()) {
        auto* record = static_cast<UrlRecord*>(element);
        if (record->GetLoadState() && record->HasMessageHandler(handler))
            records.emplace_back(record);
    }
    for (const Url& url : records)
        if (UrlLoadState* state = url.GetRep()->GetLoadState())
            state->RemoveMessageHandler(handler);
}
