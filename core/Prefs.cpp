// core/Prefs.cpp
// The preferences object: construction, reading, committing, directories and proxies.
#include "core/Prefs.h"

#include "core/PrefsFile.h"
#include "core/PrefsServices.h"
#include "core/TextUtilities.h"
#include "core/UiColors.h"

#include <QCoreApplication>
#include <QDir>
#include <QByteArrayAlgorithms>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the preferences in memory, filled from a store of user, global and fixed files. ReadAll
// loads the store, reads directories, button set and proxies in turn, and then unloads the user
// and global files. Paths of data files, cache and help derive from the configuration directory,
// so they are worked out again when it changes. Setters backed by the store write first and change
// the member only if the write succeeded. UseProxyForHost finally combines the no-proxy list and
// its flags into one answer per host and port.
const char* const UserPrefs = "User Prefs";
const char* const ProxySection = "Proxy";
const char* const DefaultHelpDirectory = "/usr/share/tirel/help";

bool IsWhite(char c)
{
    // The cast is needed because isspace is undefined for negative char values, which bytes above
    // 127 can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trim(const char* text)
{
    std::string_view view(text ? text : "");
    while (!view.empty() && IsWhite(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsWhite(view.back()))
        view.remove_suffix(1);
    return std::string(view);
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a directory counts; any failure counts as no
    // directory.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Case-insensitive match where '*' stands for any run of characters, over the
// whole subject.
bool WildcardMatch(std::string_view subject, std::string_view pattern)
{
    size_t s = 0, p = 0, starP = std::string_view::npos, starS = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (s < subject.size()) {
        // The star is tested before the plain comparison, so a '*' in the subject cannot use it up
        // as an ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starS = s;
        } else if (p < pattern.size() && same(pattern[p], subject[s])) {
            ++p;
            ++s;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "a.b.com" and "*.com", the star first takes "a", fails at "b" against "c", and
            // grows until it holds "a.b". Retrying only the last star is enough, as earlier ones
            // gain nothing by growing.
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    // The subject is used up here, and leftover stars can stand for nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string JoinPath(const std::optional<std::string>& directory, const char* name)
{
    // Without a directory the bare name is returned, which is then relative to the working
    // directory.
    if (!directory || directory->empty())
        return name;
    std::string path = *directory;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

// Lower-cases the host part of a proxy address; the user name and password
// in front of an '@' keep their case.
void LowerProxyHost(std::string& server)
{
    // The last '@' divides, so one inside a password does no harm: "Joe@Proxy:80" becomes
    // "Joe@proxy:80".
    size_t at = server.rfind('@');
    for (size_t i = at == std::string::npos ? 0 : at + 1; i < server.size(); ++i)
        server[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(server[i])));
}

// The proxy address as stored in a file: credentials are kept out of it.
std::string WithoutCredentials(const std::string& server)
{
    size_t at = server.rfind('@');
    return at == std::string::npos ? server : server.substr(at + 1);
}

struct ProxyKeys
{
    const char* server;
    const char* use;
    const char* environment;
};

// Rows are indexed by ProxyScheme, so their order must follow the enumeration, as must the
// argument arrays in the methods that take all five schemes.
const ProxyKeys proxyKeys[Prefs::ProxySchemeCount] = {
    {"HTTP server", "Use HTTP", "http_proxy"},
    {"HTTPS server", "Use HTTPS", "https_proxy"},
    {"FTP server", "Use FTP", "ftp_proxy"},
    {"Gopher server", "Use GOPHER", "gopher_proxy"},
    {"WAIS server", "Use WAIS", "wais_proxy"},
};

// One cached code for all Prefs objects; empty means it has to be looked up.
std::optional<std::string> languageCode;

} // namespace

Prefs::Prefs(const char* userFile, const char* globalFile, const char* fixedFile)
    : m_userIniPath(userFile ? userFile : "")
    , m_store(std::make_unique<PrefsFile>())
{
    m_store->SetUserPath(userFile ? m_userIniPath.c_str() : nullptr);
    if (globalFile)
        m_store->SetGlobalPath(globalFile);
    if (fixedFile)
        m_store->SetFixedPath(fixedFile);
    // This only loads the files. The members take their values from them in ReadAll.
    m_store->LoadAll();
}

Prefs::~Prefs()
{
    m_buttonSetFile.reset();
    m_store.reset();
}

void Prefs::ReadAll(const char*)
{
    // Loaded again because an earlier ReadAll ended by unloading the user and global files.
    m_store->LoadAll();
    ReadUserDirectory();
    // Comes after ReadUserDirectory, which derives a help directory of its own, so that the
    // preference can replace it.
    ReadHelpDirectory();
    ReadButtonDirectory();
    ReadButtonSet();
    // Needs the button directory and the set name from the two calls before.
    OpenButtonSet();
    ReadProxyServers();
    ReadNoProxyServers();
    ReadProxyUseFlags();
    m_store->UnloadUserAndGlobal();
}

bool Prefs::Commit()
{
    return m_store->Commit();
}

std::optional<std::string> Prefs::ReadTrimmed(const char* section, const char* key, const char* defaultValue)
{
    const char* value = m_store->ReadString(section, key, defaultValue);
    // No value at all stays distinct from an empty one.
    if (!value)
        return std::nullopt;
    return Trim(value);
}

int Prefs::GetUserAgentLanguage(char* buffer) const
{
    if (buffer)
        buffer[0] = '\0';
    return 0;
}

// --- Configuration directory and derived paths ---

std::string Prefs::HomeConfigDirectory() const
{
    return QDir::homePath().toStdString() + "/.tirel";
}

void Prefs::ReadUserDirectory()
{
    std::string home = HomeConfigDirectory();
    // The home directory is the default for a missing key, and also the fallback for a blank value
    // or a path that cannot be made.
    std::string directory = ReadTrimmed(UserPrefs, "Tirel Directory", home.c_str()).value_or("");
    if (directory.empty() || !MakeDirectoryPath(directory.c_str()))
        directory = home;
    // Checked again because the directory may be the fallback by now. If that fails too, the
    // configuration directory is unset and JoinPath yields bare file names.
    if (MakeDirectoryPath(directory.c_str()))
        m_configDirectory = directory;
    else
        m_configDirectory.reset();
    // These three use m_configDirectory and must run after it is settled.
    ReadCacheDirectory();
    DeriveHelpDirectory();
    DeriveDataFilePaths();
}

int Prefs::SetUserDirectory(const char* path)
{
    // A refused write leaves the directory and everything derived from it as they were.
    int written = m_store->WriteString(UserPrefs, "Tirel Directory", path);
    if (!written)
        return 0;
    std::string directory = Trim(path);
    if (MakeDirectoryPath(directory.c_str()))
        m_configDirectory = directory;
    else
        m_configDirectory.reset();
    ReadCacheDirectory();
    DeriveHelpDirectory();
    DeriveDataFilePaths();
    return written;
}

void Prefs::ReadCacheDirectory()
{
    std::string directory = ReadTrimmed(UserPrefs, "Cache Directory4", "").value_or("");
    // A blank or unusable setting falls back to "cache4" in the configuration directory.
    if (directory.empty() || !MakeDirectoryPath(directory.c_str()))
        directory = JoinPath(m_configDirectory, "cache4");
    m_cacheDirectory = directory;
    if (m_services)
        m_services->SetCacheDirectory(m_cacheDirectory->c_str());
}

void Prefs::DeriveHelpDirectory()
{
    // Help pages are only read: a folder that is not there is dropped, never made.
    if (m_helpDirectory && !IsDirectory(*m_helpDirectory))
        m_helpDirectory.reset();
    if (!m_helpDirectory) {
        std::string directory = JoinPath(m_configDirectory, "help");
        // The shared help is taken only if it exists and the user's own does not. If neither
        // exists, the path in the configuration directory is kept.
        if (!IsDirectory(directory) && IsDirectory(DefaultHelpDirectory))
            directory = DefaultHelpDirectory;
        m_helpDirectory = directory;
    }
    m_helpDirectory = LocalizeHelpDirectory(*m_helpDirectory);
}

void Prefs::ReadHelpDirectory()
{
    std::string directory = ReadTrimmed(UserPrefs, "Help Directory", DefaultHelpDirectory).value_or("");
    // A missing key yields the default, so only a blank value gets here empty; the directory
    // derived before then stays.
    if (!directory.empty())
        m_helpDirectory = LocalizeHelpDirectory(directory);
}

std::optional<std::string> Prefs::LocalizeHelpDirectory(const std::string& directory) const
{
    std::string language = GetLanguageCode();
    if (language == "en")
        return directory;
    // The full code is tried first, then its part before the separator, then the directory itself.
    std::string candidate = directory + "/" + language;
    if (IsDirectory(candidate))
        return candidate;
    // The shorter form drops the region or variant of the language part only.
    std::string_view part(language);
    size_t cut = part.rfind('-');
    if (cut == std::string_view::npos)
        cut = part.rfind('_');
    if (cut == std::string_view::npos)
        cut = part.rfind('@');
    // A separator at the very start would leave no language, so it is not used.
    if (cut != std::string_view::npos && cut > 0) {
        // Keeps directory, slash and the first cut characters: "/h" with "pt_B" has cut 2, so 2 +
        // 1 + 2 = 5 characters remain, "/h/pt".
        candidate.resize(directory.size() + 1 + cut);
        if (IsDirectory(candidate))
            return candidate;
    }
    return directory;
}

// Must run again after each change of the configuration directory, since the paths are stored, not
// computed on demand.
void Prefs::DeriveDataFilePaths()
{
    m_windowsFile = JoinPath(m_configDirectory, "tirel.win");
    m_directoryFile = JoinPath(m_configDirectory, "tirel.dir");
    m_globalHistoryFile = JoinPath(m_configDirectory, "global.dat");
    m_buttonDataFile = JoinPath(m_configDirectory, "button.dat");
    m_viewerFile = JoinPath(m_configDirectory, "viewers.dat");
}

void Prefs::SetGlobalHistoryFile(const char* path)
{
    if (path)
        m_globalHistoryFile = Trim(path);
    else
        m_globalHistoryFile.reset();
}

int Prefs::GetPluginPath(char* buffer, int size) const
{
    if (!buffer || size < 1)
        return 0;
    // One byte is reserved for the terminator: a size of 5 copies at most 4 characters. The result
    // is the copied length, so a cut path cannot be told from it alone.
    size_t length = std::min(std::strlen(PluginPath()), static_cast<size_t>(size - 1));
    std::memcpy(buffer, PluginPath(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

const char* Prefs::GetLanguageCode()
{
    // The translation itself supplies the code. Before the application object exists nothing is
    // cached, so "en" is returned for now and a later call can still find the real language.
    if (!languageCode && QCoreApplication::instance()) {
        QByteArray code = QCoreApplication::translate("Language", "en").toLatin1().left(4);
        languageCode = Trim(code.constData());
    }
    return languageCode ? languageCode->c_str() : "en";
}

// For use after a change of translation. Pointers that GetLanguageCode returned from the cache are
// invalid afterwards.
void Prefs::ForgetLanguageCode()
{
    languageCode.reset();
}

void Prefs::ReadButtonDirectory()
{
    std::string directory = ReadTrimmed(UserPrefs, "Button Directory", "/usr/share/tirel/buttons").value_or("");
    if (directory.empty())
        m_buttonDirectory.reset();
    else
        m_buttonDirectory = directory;
}

void Prefs::ReadButtonSet()
{
    m_buttonSet = ReadTrimmed(UserPrefs, "Button Set", "buttons.ini");
}

int Prefs::SetButtonDirectory(const char* path)
{
    int written = m_store->WriteString(UserPrefs, "Button Directory", path);
    if (written) {
        std::string directory = Trim(path);
        if (directory.empty())
            m_buttonDirectory.reset();
        else
            m_buttonDirectory = directory;
    }
    return written;
}

int Prefs::SetButtonSet(const char* name)
{
    int written = m_store->WriteString(UserPrefs, "Button Set", name);
    if (written)
        m_buttonSet = Trim(name);
    return written;
}

void Prefs::OpenButtonSet()
{
    // Replaces the set opened before, so it has to run after the directory or name has changed for
    // the change to show.
    m_buttonSetFile = std::make_unique<PrefsFile>();
    std::string path = JoinPath(m_buttonDirectory, m_buttonSet ? m_buttonSet->c_str() : "");
    // With either part missing no path is set, but the file object exists all the same and lookups
    // go to it.
    if (m_buttonDirectory && m_buttonSet)
        m_buttonSetFile->SetUserPath(path.c_str());
    m_buttonSetFile->LoadAll();
}

QString Prefs::GetButtonImagePath(const char* section, const char* key)
{
    // Opens the set on first use if ReadAll has not done so.
    if (!m_buttonSetFile && m_buttonDirectory && m_buttonSet)
        OpenButtonSet();
    if (!m_buttonSetFile || !m_buttonDirectory)
        return QString();
    const char* value = m_buttonSetFile->Read(section, key);
    if (!value)
        return QString();
    return QString::fromLocal8Bit(JoinPath(m_buttonDirectory, value).c_str());
}

// --- Proxies ---

std::optional<std::string> Prefs::NormalizeProxyServer(const char* text)
{
    std::string result;
    for (const char* c = text; c && *c; ++c) {
        if (IsWhite(*c))
            continue;
        if (*c == ':' && c[1] == '/') {
            // A scheme prefix and its separator disappear, however many slashes follow.
            while (c[1] == ':' || c[1] == '/')
                ++c;
            result.clear();
            continue;
        }
        if (*c == '/')
            continue;
        result += *c;
    }
    // Nothing left means no server, not an empty one.
    if (result.empty())
        return std::nullopt;
    return result;
}

void Prefs::ReadProxyServers()
{
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme) {
        const char* environment = std::getenv(proxyKeys[scheme].environment);
        std::string defaultValue;
        if (environment && std::strncmp(environment, "http://", 7) == 0)
            defaultValue = environment + 7;
        const char* value = m_store->ReadString(ProxySection, proxyKeys[scheme].server, defaultValue.c_str());
        m_proxyServer[scheme] = NormalizeProxyServer(value);
        if (m_proxyServer[scheme])
            LowerProxyHost(*m_proxyServer[scheme]);
    }
}

void Prefs::ReadProxyUseFlags()
{
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme) {
        // The mere presence of the variable turns the default on, whatever it contains.
        int defaultValue = std::getenv(proxyKeys[scheme].environment) ? 1 : 0;
        m_proxyUse[scheme] = m_store->ReadInt(ProxySection, proxyKeys[scheme].use, defaultValue);
    }
}

void Prefs::ReadNoProxyServers()
{
    // Copied, so that the text does not depend on the store while SetNoProxyServers writes the
    // same key.
    std::string list = m_store->ReadString(ProxySection, "No Proxy Servers", "");
    m_noProxyCheck = m_store->ReadInt(ProxySection, "No Proxy Servers Check", 1);
    m_proxyLocalNames = m_store->ReadInt(ProxySection, "Use Proxy On Local Names Check", 0);
    if (list.empty())
        return;
    // Written back so that the user file ends up with the normalised form; a
    // list that the fixed file sets cannot be written, and is used all the same.
    SetNoProxyServers(list.c_str(), m_noProxyCheck, m_proxyLocalNames);
    m_noProxyList = NormalizeNoProxyList(list.c_str());
}

// The scheme must be in range, as it is not checked. For "joe@Proxy:80" memory keeps
// "joe@proxy:80" while the file gets "proxy:80". Null or blank text stores an empty string and
// unsets the server.
int Prefs::SetProxyServer(ProxyScheme scheme, const char* text)
{
    std::optional<std::string> server = NormalizeProxyServer(text);
    if (server)
        LowerProxyHost(*server);
    // User names and passwords stay in memory; the file gets the host alone.
    std::string stored = server ? WithoutCredentials(*server) : std::string();
    int written = m_store->WriteString(ProxySection, proxyKeys[scheme].server, stored.c_str());
    if (written)
        m_proxyServer[scheme] = server;
    return written;
}

void Prefs::SetProxyServers(const char* http, const char* https, const char* ftp, const char* gopher,
                            const char* wais)
{
    const char* servers[ProxySchemeCount] = {http, https, ftp, gopher, wais};
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme)
        SetProxyServer(static_cast<ProxyScheme>(scheme), servers[scheme]);
}

std::optional<std::string> Prefs::NormalizeNoProxyList(const char* list)
{
    if (!list || !*list)
        return std::nullopt;
    std::string joined;
    // NextToken wants a writable buffer, so it works on a copy; position carries its progress from
    // call to call.
    std::string work(list);
    int position = 0;
    bool end = false;
    while (char* token = NextToken(work.data(), " \n\t,;", position, end)) {
        if (auto entry = NormalizeProxyServer(token))
            joined += *entry + ",";
    }
    if (!joined.empty())
        joined.pop_back();
    return joined;
}

void Prefs::SetNoProxyServers(const char* list, int check, int localNames)
{
    std::optional<std::string> result = NormalizeNoProxyList(list);
    // Each of the three writes is judged alone, so one refused setting does not hold back the
    // others.
    if (m_store->WriteString(ProxySection, "No Proxy Servers", result ? result->c_str() : ""))
        m_noProxyList = result;
    if (m_store->WriteInt(ProxySection, "No Proxy Servers Check", check))
        m_noProxyCheck = check;
    if (m_store->WriteInt(ProxySection, "Use Proxy On Local Names Check", localNames))
        m_proxyLocalNames = localNames;
}

void Prefs::SetProxyUseFlags(int http, int https, int ftp, int gopher, int wais)
{
    const int flags[ProxySchemeCount] = {http, https, ftp, gopher, wais};
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme) {
        if (m_store->WriteInt(ProxySection, proxyKeys[scheme].use, flags[scheme]))
            m_proxyUse[scheme] = flags[scheme];
    }
}

void Prefs::GetProxyUseFlags(int* http, int* https, int* ftp, int* gopher, int* wais) const
{
    int* out[ProxySchemeCount] = {http, https, ftp, gopher, wais};
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme) {
        // A caller may pass null for flags it does not need.
        if (out[scheme])
            *out[scheme] = m_proxyUse[scheme];
    }
}

const char* Prefs::GetProxy(ProxyScheme scheme) const
{
    // The range test must come first, since it guards the array access behind it.
    if (scheme < 0 || scheme >= ProxySchemeCount || !m_proxyUse[scheme])
        return nullptr;
    return Text(m_proxyServer[scheme]);
}

const char* Prefs::NextNoProxyEntry(bool restart)
{
    if (!m_noProxyList || m_noProxyList->empty() || !m_noProxyCheck)
        return nullptr;
    // A walk has to begin with restart, which takes a fresh lower-case copy and resets the cursor.
    // Returned entries point into that copy, so a new walk invalidates them, and only one can run
    // at a time.
    if (restart) {
        m_noProxyCursor = 0;
        m_noProxyWork = *m_noProxyList;
        for (char& c : m_noProxyWork)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool end = false;
    return NextToken(m_noProxyWork.data(), " ;,\r\n\t", m_noProxyCursor, end);
}

int Prefs::UseProxyForHost(const char* host, unsigned port)
{
    if (!m_proxyLocalNames && host && !std::strchr(host, '.'))
        return 0;
    if (host && qstricmp(host, "127.0.0.1") == 0)
        return 0;
    const char* entry = NextNoProxyEntry(true);
    // With no active list, or no host to compare, nothing can be exempt.
    if (!entry || !host)
        return 1;
    const std::string portText = std::to_string(port);
    for (; entry; entry = NextNoProxyEntry(false)) {
        std::string_view text(entry);
        size_t colon = text.find(':');
        std::string_view pattern = text.substr(0, colon);
        if (!WildcardMatch(host, pattern))
            continue;
        // An entry without ports, or with nothing after the colon, exempts the host on every port.
        if (colon == std::string_view::npos || colon + 1 == text.size())
            return 0;
        std::string_view ports = text.substr(colon + 1);
        // Ports are separated by '|', as commas and semicolons already separate entries. With
        // "a.com:80|8000-8100" and port 8080, "80" does not match, but 8080 lies in the range, so
        // the answer is 0.
        for (size_t start = 0; start <= ports.size();) {
            size_t end = ports.find('|', start);
            if (end == std::string_view::npos)
                end = ports.size();
            std::string item(ports.substr(start, end - start));
            start = end + 1;
            if (item.empty())
                continue;
            size_t dash = item.find('-');
            if (dash == std::string::npos) {
                // A single port may hold wildcards too: "80*" covers 80 and 8080.
                if (WildcardMatch(portText, item))
                    return 0;
                continue;
            }
            std::string low = item.substr(0, dash);
            // Skips a run of dashes, so "8000--8100" reads like "8000-8100".
            size_t highStart = item.find_first_not_of('-', dash);
            std::string high = highStart == std::string::npos ? std::string() : item.substr(highStart);
            if (low.empty() && high.empty())
                continue;
            // Both bounds are inclusive and either may be missing: "-1023" covers everything up to
            // 1023, "9000-" everything from 9000. A lone dash was skipped above.
            if (!low.empty() && std::strtol(low.c_str(), nullptr, 10) > static_cast<long>(port))
                continue;
            if (high.empty() || static_cast<long>(port) <= std::strtol(high.c_str(), nullptr, 10))
                return 0;
        }
    }
    // Reached when no entry matched both host and port; a match of the host alone does not end the
    // search.
    return 1;
}
