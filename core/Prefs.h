// core/Prefs.h
// The preferences object: every setting read once into cached values, written back through the store.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>

class PrefsFile;
class PrefsServices;
class UiColors;

// Getters answer from cached values and never touch the files. Setters write
// through the store and cache only when the write succeeded, so a setter
// returns 0 and leaves the cached value when the fixed file sets the key.
// Setters do not commit; Commit writes the user file.
class Prefs
{
public:
    enum ProxyScheme { ProxyHttp, ProxyHttps, ProxyFtp, ProxyGopher, ProxyWais, ProxySchemeCount };

    // Any name may be null; a null user file keeps changes in memory only.
    Prefs(const char* userFile, const char* globalFile, const char* fixedFile);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Commits pending changes to the user file.
    ~Prefs();

    // Reads every key into the cached values; defaultDirectory is the folder
    // used when no open or save folder is stored.
    void ReadAll(const char* defaultDirectory = nullptr);
    // Writes the changes into the user file; false when that failed (the
    // changes are kept for a later attempt).
    bool Commit();

    PrefsFile& Store() { return *m_store; }
    const char* GetUserIniPath() const { return m_userIniPath.c_str(); }

    // The seams to higher subsystems and the UI colours; both may be null.
    void SetServices(PrefsServices* services) { m_services = services; }
    void SetUiColors(UiColors* colours) { m_uiColors = colours; }

    // Operations with fixed answers.
    int BlockConnections() const { return 0; }
    int GetFontColor(int fontNumber) const { (void)fontNumber; return 0; }
    int GetUserAgentLanguage(char* buffer) const;

    // Configuration directory and derived paths.
    int SetUserDirectory(const char* path);
    void SetGlobalHistoryFile(const char* path);
    const char* GetUserDirectory() const { return Text(m_configDirectory); }
    const char* GetCacheDirectory() const { return Text(m_cacheDirectory); }
    const char* GetHelpDirectory() const { return Text(m_helpDirectory); }
    const char* GetWindowsStorageFile() const { return Text(m_windowsFile); }
    const char* GetDirectoryFile() const { return Text(m_directoryFile); }
    const char* GetGlobalHistoryFile() const { return Text(m_globalHistoryFile); }
    const char* GetButtonDataFile() const { return Text(m_buttonDataFile); }
    const char* GetViewerFile() const { return Text(m_viewerFile); }
    // The fixed plug-in folder, copied into the buffer and always terminated.
    int GetPluginPath(char* buffer, int size) const;
    static const char* PluginPath() { return "/usr/lib/tirel/plugins"; }
    // The language of the user interface ("en" unless a translation says
    // otherwise), computed once while the application object exists.
    static const char* GetLanguageCode();
    static void ForgetLanguageCode();
    std::optional<std::string> LocalizeHelpDirectory(const std::string& directory) const;
    void OpenButtonSet();
    QString GetButtonImagePath(const char* section, const char* key);
    const char* GetButtonDirectory() const { return Text(m_buttonDirectory); }
    const char* GetButtonSet() const { return Text(m_buttonSet); }
    int SetButtonDirectory(const char* path);
    int SetButtonSet(const char* name);

    // Proxies.
    static std::optional<std::string> NormalizeProxyServer(const char* text);
    // The entries of a no-proxy list, each normalised, joined with ','.
    static std::optional<std::string> NormalizeNoProxyList(const char* list);
    int SetProxyServer(ProxyScheme scheme, const char* text);
    void SetProxyServers(const char* http, const char* https, const char* ftp, const char* gopher,
                         const char* wais);
    void SetNoProxyServers(const char* list, int check, int localNames);
    void SetProxyUseFlags(int http, int https, int ftp, int gopher, int wais);
    void GetProxyUseFlags(int* http, int* https, int* ftp, int* gopher, int* wais) const;
    // The scheme's proxy when its use flag is on, else null.
    const char* GetProxy(ProxyScheme scheme) const;
    const char* GetHTTPProxy() const { return GetProxy(ProxyHttp); }
    const char* GetHTTPSProxy() const { return GetProxy(ProxyHttps); }
    const char* GetFTPProxy() const { return GetProxy(ProxyFtp); }
    const char* GetGopherProxy() const { return GetProxy(ProxyGopher); }
    const char* GetWAISProxy() const { return GetProxy(ProxyWais); }
    const char* GetNoProxyServers() const { return Text(m_noProxyList); }
    int GetNoProxyServersCheck() const { return m_noProxyCheck; }
    int GetUseProxyOnLocalNamesCheck() const { return m_proxyLocalNames; }
    // The next entry of the no-proxy list, or null at its end.
    const char* NextNoProxyEntry(bool restart);
    // 1 when a request to the host and port goes through the proxy, 0 when direct.
    int UseProxyForHost(const char* host, unsigned port);

private:
    static const char* Text(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
    std::optional<std::string> ReadTrimmed(const char* section, const char* key, const char* defaultValue);

    void ReadUserDirectory();
    void ReadCacheDirectory();
    void DeriveHelpDirectory();
    void ReadHelpDirectory();
    void DeriveDataFilePaths();
    void ReadButtonDirectory();
    void ReadButtonSet();
    void ReadProxyServers();
    void ReadNoProxyServers();
    void ReadProxyUseFlags();
    std::string HomeConfigDirectory() const;

    std::string m_userIniPath;
    std::unique_ptr<PrefsFile> m_store;
    std::unique_ptr<PrefsFile> m_buttonSetFile;
    PrefsServices* m_services = nullptr;
    UiColors* m_uiColors = nullptr;

    std::optional<std::string> m_configDirectory;
    std::optional<std::string> m_cacheDirectory;
    std::optional<std::string> m_helpDirectory;
    std::optional<std::string> m_windowsFile;
    std::optional<std::string> m_directoryFile;
    std::optional<std::string> m_globalHistoryFile;
    std::optional<std::string> m_buttonDataFile;
    std::optional<std::string> m_viewerFile;
    std::optional<std::string> m_buttonDirectory;
    std::optional<std::string> m_buttonSet;

    std::optional<std::string> m_proxyServer[ProxySchemeCount];
    int m_proxyUse[ProxySchemeCount] = {};
    std::optional<std::string> m_noProxyList;
    int m_noProxyCheck = 1;
    int m_proxyLocalNames = 0;
    std::string m_noProxyWork;
    int m_noProxyCursor = 0;
};
