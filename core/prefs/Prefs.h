// core/prefs/Prefs.h
// The preferences object: every setting read once into cached values, written back through the store.
#pragma once

#include "core/prefs/PrefsKeyTable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here because these types appear only behind pointers and
// references, as a unique_ptr target, or as a declared return type. Two things follow: a caller of
// GetButtonImagePath needs the full QString, and the destructor has to be defined where PrefsFile
// is complete, since it destroys the unique_ptr members.
class CssStyleSheet;
class QString;
class FontAttributesInterface;
class PrefsFile;
class PrefsServices;
class UiColors;

// Getters answer from cached values and never touch the files. Setters write
// through the store and cache only when the write succeeded, so a setter
// returns 0 and leaves the cached value when the fixed file sets the key
// (unless its comment says otherwise). Setters do not commit; Commit writes
// the user file. The keys, their defaults and clamps are PrefsKeyTable's.
class Prefs {
public:
    // The values count from 0 in the same order as the parameters of SetProxyServers,
    // SetProxyUseFlags and GetProxyUseFlags. ProxySchemeCount is 5, the number of schemes, and is
    // not a scheme itself; a new scheme goes in front of it so that the count stays right.
    enum ProxyScheme {
        ProxyHttp,
        ProxyHttps,
        ProxyFtp,
        ProxyGopher,
        ProxyWais,
        ProxySchemeCount
    };

    // Any name may be null; a null user file keeps changes in memory only. What the
    // preferences ask of higher subsystems goes to PrefsServices::Installed().
    Prefs(const char* userFile, const char* globalFile, const char* fixedFile);
    // One object owns the store and commits it on destruction, so a second object over the same
    // store would have to share that duty. Declaring the copy operations as deleted also keeps the
    // compiler from generating moves, so a Prefs stays where it was built and is passed by
    // reference or pointer.
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Commits pending changes to the user file.
    ~Prefs();

    // Reads every key into the cached values, in the table's order;
    // defaultDirectory is the folder used when no open or save folder is stored.
    void ReadAll(const char* defaultDirectory = nullptr);
    // Writes the changes into the user file; false when that failed (the
    // changes are kept for a later attempt).
    bool Commit();
    // Every cached value as "Section|Key=value" in reading order ("Section|Key"
    // alone for a text that is not set).
    std::vector<std::string> Dump() const;

    // Gives direct access to the file layer, past the cache. A key changed through this reference
    // leaves the cached value as it was, so the getters go on answering with the old value until
    // the key is read again. The reference is to an owned object and must not outlive this one.
    PrefsFile& Store() { return *m_store; }
    // Not null even when the path is empty, unlike the optional paths further down. The pointer
    // leads into a member string, so it lasts no longer than this object and that string's present
    // contents.
    const char* GetUserIniPath() const { return m_userIniPath.c_str(); }

    // The seams to higher subsystems and the UI colours (not owned; may be null).
    void SetUiColors(UiColors* colours) { m_uiColors = colours; }

    // Cached values by key, and the generic setters that the named ones use.
    int Number(PrefKey key) const { return m_cached[static_cast<int>(key)].number; }
    // The text half of a slot, as Number is the number half. A slot's text is optional, so "not
    // set" and "set to the empty text" are two different states, and a caller has to be ready for
    // both.
    const char* Text(PrefKey key) const;
    // The one-line setters further down are this call or SetText with a fixed key, and they pass
    // its result on unchanged. A setting that has to change several keys together, or that caches
    // by another rule, has its own method instead.
    int SetNumber(PrefKey key, int value);
    int SetText(PrefKey key, const char* text);

    // Operations with fixed answers.
    int BlockConnections() const { return 0; }
    // The answer is 0 for any font number, which in the packed colour layout used here is black.
    // The cast to void only keeps the compiler from warning about the unused parameter.
    int GetFontColor(int fontNumber) const
    {
        (void)fontNumber;
        return 0;
    }
    int GetUserAgentLanguage(char* buffer) const;
    // Copies the "UA" template into the buffer (terminated); its length, or 0
    // when there is no buffer or no template.
    int GetUserAgentTemplate(char* buffer, int size);
    // The identity the last template was fetched for.
    int GetUserAgentTemplateIdentity() const { return m_templateIdentity; }

    // Configuration directory and derived paths.
    int SetUserDirectory(const char* path);
    void SetGlobalHistoryFile(const char* path);
    // These three directories are ordinary keys held in slots of the cache, so they are answered
    // by Text. The file paths after them are kept in separate members.
    const char* GetUserDirectory() const { return Text(PrefKey::TirelDirectory); }
    const char* GetCacheDirectory() const { return Text(PrefKey::CacheDirectory4); }
    const char* GetHelpDirectory() const { return Text(PrefKey::HelpDirectory); }
    // This and the next four answer from their own optional members rather than from slots of
    // m_cached, so Text cannot stand in for them. They return null while a path is not set. The
    // pointer leads into the member string, so it must be fetched again after the path changes.
    const char* GetWindowsStorageFile() const { return Optional(m_windowsFile); }
    const char* GetDirectoryFile() const { return Optional(m_directoryFile); }
    const char* GetGlobalHistoryFile() const { return Optional(m_globalHistoryFile); }
    const char* GetButtonDataFile() const { return Optional(m_buttonDataFile); }
    const char* GetViewerFile() const { return Optional(m_viewerFile); }
    // The fixed plug-in folder, copied into the buffer and always terminated.
    int GetPluginPath(char* buffer, int size) const;
    // A string literal, so the pointer stays valid for the whole run and no Prefs object is
    // needed. GetPluginPath is for callers that want the path in a buffer of their own.
    static const char* PluginPath() { return "/usr/lib/tirel/plugins"; }
    // The language of the user interface ("en" unless a translation says
    // otherwise), computed once while the application object exists.
    static const char* GetLanguageCode();
    // Static like GetLanguageCode, because the remembered code belongs to the whole process and
    // not to one Prefs object. The code is computed once, so without this step a translation
    // installed later would go unnoticed.
    static void ForgetLanguageCode();
    // After a translation was installed: the language code is asked again and the help
    // directory follows it.
    void LanguageChanged();
    std::string LocalizeHelpDirectory(const std::string& directory) const;
    void OpenButtonSet();
    QString GetButtonImagePath(const char* section, const char* key);

    // Proxies.
    static std::optional<std::string> NormalizeProxyServer(const char* text);
    // The proxy address without the user name and password in front of its host,
    // for anything stored or shown.
    static std::string ProxyServerWithoutCredentials(const std::string& server);
    // The entries of a no-proxy list, each normalised, joined with ','.
    static std::optional<std::string> NormalizeNoProxyList(const char* list);
    // The cached address can hold more than the file does: credentials in front of the host stay
    // in memory for the requests of this run, while what is stored goes without them. Code that
    // shows an address has to pass it through ProxyServerWithoutCredentials first.
    int SetProxyServer(ProxyScheme scheme, const char* text);
    // Five addresses in the order of ProxyScheme. They all have the same type, so two swapped
    // arguments compile without a warning. Nothing is returned; a caller that must know whether
    // one address was taken uses SetProxyServer for that scheme.
    void SetProxyServers(const char* http, const char* https, const char* ftp, const char* gopher, const char* wais);
    void SetNoProxyServers(const char* list, int check, int localNames);
    // Switches the use of a proxy on or off without touching its address, so an address survives
    // while its scheme is switched off. GetProxy combines the two; GetProxyServer ignores these
    // flags.
    void SetProxyUseFlags(int http, int https, int ftp, int gopher, int wais);
    void GetProxyUseFlags(int* http, int* https, int* ftp, int* gopher, int* wais) const;
    // The scheme's proxy when its use flag is on, else null. A proxy may carry
    // "user:password@" in front of its host.
    const char* GetProxy(ProxyScheme scheme) const;
    // The scheme's proxy as held, whether it is used or not (null when none); it may carry
    // credentials, which nothing shows or stores.
    const char* GetProxyServer(ProxyScheme scheme) const;
    // These five fix the scheme for GetProxy. Null does not tell whether an address exists,
    // because a switched-off proxy gives null as well; GetProxyServer answers that. No host is
    // passed in, so the exceptions of the no-proxy list are not considered here; UseProxyForHost
    // decides them for a host and port.
    const char* GetHTTPProxy() const { return GetProxy(ProxyHttp); }
    const char* GetHTTPSProxy() const { return GetProxy(ProxyHttps); }
    const char* GetFTPProxy() const { return GetProxy(ProxyFtp); }
    const char* GetGopherProxy() const { return GetProxy(ProxyGopher); }
    const char* GetWAISProxy() const { return GetProxy(ProxyWais); }
    // The next entry of the no-proxy list, or null at its end.
    const char* NextNoProxyEntry(bool restart);
    // 1 when a request to the host and port goes through the proxy, 0 when direct.
    int UseProxyForHost(const char* host, unsigned port);

    // Colours, packed red | green << 8 | blue << 16.
    int GetLinkColor() const { return PackedColour(PrefKey::LinkRed); }
    // The key handed over names the red channel, and the other two channels are found from it. As
    // an example of the packing, red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023, or
    // 0x0080FF; read as a web colour that would look reversed, since red is in the low byte.
    int GetVisitedLinkColor() const { return PackedColour(PrefKey::VisitedLinkRed); }
    int GetBackgroundColor() const { return PackedColour(PrefKey::BackgroundRed); }
    // Kept apart from the stored background, so a temporary colour does not disturb the value of
    // the key. GetBackgroundColor still answers with the stored one.
    int GetCurrentBackgroundColor() const { return m_currentBackground; }
    // Changes the background for this run only; no key is written.
    void SetCurrentBackgroundColor(int colour) { m_currentBackground = colour; }
    // These three write the channels and cache the colour whatever the writes return.
    void SetLinkColor(int colour) { WriteColour(PrefKey::LinkRed, colour); }
    void SetVisitedLinkColor(int colour) { WriteColour(PrefKey::VisitedLinkRed, colour); }
    void SetBackgroundColor(int colour) { WriteColour(PrefKey::BackgroundRed, colour); }
    // The arguments are what GetLinkUseColor, GetLinkUnderline, GetLinkStrikeThrough, GetLinkFrame
    // and GetForceImageFrame read back, in that order. The group for visited links has the first
    // three only, so it has no frame settings of its own.
    void SetLinkStyle(int useColour, int underline, int strikeThrough, int frame, int forceImageFrame);
    void SetVisitedLinkStyle(int useColour, int underline, int strikeThrough);

    // Fonts of the presentation styles by font number.
    static const char* GetFontSectionName(int fontNumber);
    static const char* GetColorSectionName(int fontNumber);
    // Fonts are addressed by font number and not by PrefKey, so Number and Text do not apply to
    // them. The result goes into the caller's object. Neither this nor the two writing methods
    // below returns a result, so a caller cannot tell from the call whether a key was refused.
    void ReadFont(int fontNumber, FontAttributesInterface& font);
    void WriteFont(int fontNumber, const FontAttributesInterface& font);
    void WriteColor(int fontNumber, int colour);

    // Style sheets (parsed by the style-sheet service).
    void LoadLocalStyleSheet();
    void LoadBuiltinStyleSheets();
    int SetLocalCSSFile(const char* path);
    // No style sheet is a member of this class, so the pointers from these three getters lead to
    // objects kept elsewhere. The caller must not delete them, and the const keeps readers from
    // changing rules that others share.
    const CssStyleSheet* GetLocalStyleRules() const;
    const CssStyleSheet* GetWmlStyleRules() const;
    const CssStyleSheet* GetDefaultStyleRules() const;

    // Document modes: mode 0 "Document Mode", mode 1 "User Mode"; six settings each.
    int GetDocModeSetting(int mode, int setting) const;
    int SetDocModeSetting(int mode, int setting, int value);
    // The named pairs below fix the setting number: 0 author style sheets, 1 author fonts and
    // colours, 2 user style sheets, 3 user fonts and colours, 4 tables, 5 user link settings.
    // GetTables(1), for instance, asks for setting 4 of "User Mode". A getter and its setter must
    // keep the same number, or one would write what the other does not read.
    int GetAuthorCSS(int mode) const { return GetDocModeSetting(mode, 0); }
    int SetAuthorCSS(int mode, int value) { return SetDocModeSetting(mode, 0, value); }
    int GetAuthorFontAndColors(int mode) const { return GetDocModeSetting(mode, 1); }
    int SetAuthorFontAndColors(int mode, int value) { return SetDocModeSetting(mode, 1, value); }
    int GetUserCSS(int mode) const { return GetDocModeSetting(mode, 2); }
    int SetUserCSS(int mode, int value) { return SetDocModeSetting(mode, 2, value); }
    int GetUserFontAndColors(int mode) const { return GetDocModeSetting(mode, 3); }
    int SetUserFontAndColors(int mode, int value) { return SetDocModeSetting(mode, 3, value); }
    int GetTables(int mode) const { return GetDocModeSetting(mode, 4); }
    int SetTables(int mode, int value) { return SetDocModeSetting(mode, 4, value); }
    int GetUserLinkSettings(int mode) const { return GetDocModeSetting(mode, 5); }
    int SetUserLinkSettings(int mode, int value) { return SetDocModeSetting(mode, 5, value); }

    // User-agent identity.
    static const char* GetUserAgentVersion(int identity, int code);
    // Both arguments come from the cache at the moment of the call, so the text follows a change
    // of identity or version code at once. It is independent of the template:
    // GetUserAgentTemplateIdentity keeps naming the identity of the last fetch, which can differ
    // after the spoofing was changed.
    const char* GetUserAgentVersionText() const
    {
        return GetUserAgentVersion(GetSpoofUserAgentID(), GetSpoofVersionCode());
    }
    // Identity and version code only have a meaning as a pair, because GetUserAgentVersion looks a
    // text up by both. That is why they are set together and have no setters of their own.
    void SetUserAgentSpoofing(int identity, int code);

    // Network, cache and security groups.
    int SetMemoryCacheKinds(int docs, int figs);
    // The two limits are read back by GetDocument and GetFigure, whose names do not mention the
    // memory cache. Whether documents and figures are kept in memory at all is a separate choice,
    // made with SetMemoryCacheKinds.
    int SetMemoryCacheLimits(int document, int figure);
    int SetDiskCacheKinds(int docs, int figs, int other);
    // The disk cache limit in KB ("Size" with "Size H"), at most 999999.
    int GetSizeH() const;
    // The limit is spread over two keys, so neither is to be read alone as the size; GetSizeH puts
    // them together. The unit is kilobytes on both sides: the ceiling of 999999 is a little over
    // 976 megabytes.
    int SetDiskCacheSize(int kilobytes);
    int SetDiskCacheModification(int docs, int figs, int other);
    // The days key stands for its whole group: GetExpiry, SetExpiry and ExpirySeconds get that one
    // key and find hours and minutes from it. Documents, figures and other files differ in nothing
    // but this key, so a change in one of those three helpers reaches all three groups.
    void GetDocsExpiry(int* days, int* hours, int* minutes) const
    {
        GetExpiry(PrefKey::DocsExpDays, days, hours, minutes);
    }
    void GetFigsExpiry(int* days, int* hours, int* minutes) const
    {
        GetExpiry(PrefKey::FigsExpDays, days, hours, minutes);
    }
    void GetOtherExpiry(int* days, int* hours, int* minutes) const
    {
        GetExpiry(PrefKey::OtherExpDays, days, hours, minutes);
    }
    // The same period as the getter with three parts, as one number for comparing ages. One day, 2
    // hours and 30 minutes are 86400 + 7200 + 1800 = 95400 seconds. An int of 32 bits holds at
    // most 24855 whole days in seconds, which matters if the range of the days is ever widened.
    int GetDocsExpirySeconds() const { return ExpirySeconds(PrefKey::DocsExpDays); }
    int GetFigsExpirySeconds() const { return ExpirySeconds(PrefKey::FigsExpDays); }
    int GetOtherExpirySeconds() const { return ExpirySeconds(PrefKey::OtherExpDays); }
    int SetDocsExpiry(int days, int hours, int minutes)
    {
        return SetExpiry(PrefKey::DocsExpDays, days, hours, minutes);
    }
    int SetFigsExpiry(int days, int hours, int minutes)
    {
        return SetExpiry(PrefKey::FigsExpDays, days, hours, minutes);
    }
    int SetOtherExpiry(int days, int hours, int minutes)
    {
        return SetExpiry(PrefKey::OtherExpDays, days, hours, minutes);
    }
    // A link's expiry has days and hours but no minutes, so it does not share GetExpiry and
    // SetExpiry, which expect a group of three keys.
    void GetLinkExpiry(int* days, int* hours) const;
    int SetLinkExpiry(int days, int hours);
    int GetLinkExpirySeconds() const;
    int SetCookieMode(int mode, int confirmation);
    // Covers the cookie mode and confirmation of SetCookieMode as well and adds the referrer and
    // the session-only choice. Both calls change the same two settings, so where a caller uses
    // both, the later one decides.
    int SetReferrerAndCookies(int referrer, int cookieMode, int confirmation, int sessionOnly);
    // Caches 1 for any non-zero value.
    int SetWarnInsecureForm(int value);
    // Each flag is cached as 0 or 1.
    int SetHostNameExpansion(int enable, int checkLocal, const char* prefix, const char* postfix);
    // Protocol 0 SSL 2.0, 1 SSL 3.0, 2 TLS 1.0; other numbers do nothing.
    int SetSecurityProtocols(int protocol, int value);

    // Documents, display and printing groups.
    // Mode 1 shows no images, 2 shows images without loading new ones, 3 loads
    // and shows them; caches both flags whatever the writes return.
    int SetFigureMode(int mode);
    void SetExtensions(int frames, int inlineFrames, int scripting, int plugins);
    // The three values have getters but no single setters. To change one of them, read the other
    // two first and pass them back unchanged.
    int SetMultimedia(int animation, int video, int backgroundSound);
    // As with the multimedia group, single values can be read but not set alone: a caller that
    // changes only the smoothing has to pass the current method, dithering, passes and progressive
    // flag along.
    int SetJPEGSettings(int dctMethod, int dithering, int passes, int smoothing, int progressive);
    // The order is left, right, top, bottom, here and in the setter, and not the clockwise order
    // known from style sheets. All are plain ints, so a mix-up compiles.
    void GetPrinterMargins(int* left, int* right, int* top, int* bottom) const;
    int SetPrinterMargins(int left, int right, int top, int bottom);

    // User interface groups.
    // Writes the key under the name "Toolbar Type".
    int SetToolbarType(int type);
    void SetToolbarAppearance(int toolbarType, int buttonType, int border, int colour);
    // Returns the value cached before the call, whatever the write does.
    int SetUseWindowsDefaultUISettings(int value);
    int SetWindowsStorageFile(const char* path);
    int GetTableDrivenFlag(int number) const;
    int SetTableDrivenFlag(int number, int value);
    static int FindTableDrivenFlag(int number);
    void GetShowLinkDialogPosition(int* x, int* y, int* width, int* height) const;
    // Caches the position whatever the write returns.
    int SetShowLinkDialogPosition(int x, int y, int width, int height);
    void GetHelpWindowGeometry(int* x, int* y, int* width, int* height) const;
    // Caches the geometry first, then writes; the last write's result.
    int SetHelpWindowGeometry(int x, int y, int width, int height);
    // The import records are texts that may be absent altogether, which is how "not yet done"
    // differs from a recorded result. Each is copied into the caller's buffer, so unlike a pointer
    // from Text it survives a later change of the key.
    int GetNS3ImportDone(char* buffer, int size) const { return GetRecord(PrefKey::NS3ImportDone, buffer, size); }
    int GetIE32ImportDone(char* buffer, int size) const { return GetRecord(PrefKey::IE32ImportDone, buffer, size); }
    // A text writes the key, null deletes it.
    int SetNS3ImportDone(const char* text) { return SetRecord(PrefKey::NS3ImportDone, text); }
    int SetIE32ImportDone(const char* text) { return SetRecord(PrefKey::IE32ImportDone, text); }
    // The six texts follow the order of the GetSound getters below. They have no single setters,
    // so a caller that changes one sound passes the current texts for the others. The enabled flag
    // is separate from the texts, so sounds can be silenced without losing the chosen files.
    int SetSounds(const char* start, const char* end, const char* loaded, const char* failure, const char* clicked,
                  const char* transferDone, int enabled);

    // Files, programs, history and personal data.
    int GetMaxWindowHistoryLines() const;
    // Null writes the empty text and caches none.
    int SetHomeURL(const char* url);
    int SetHotListFile(const char* path);
    // A null or empty text changes nothing.
    int SetSourceViewer(const char* program);
    // Special1 to Special3 have named getters but no named setters; they are changed here by index
    // or together with the rest in SetPersonalInfo.
    int SetSpecialInfo(int index, const char* text);
    // Thirteen texts of the same type, so their order is the one thing that keeps a city out of
    // the country's key. Nothing is returned; the setters of single fields report whether their
    // write was accepted.
    void SetPersonalInfo(const char* firstName, const char* surname, const char* address, const char* city,
                         const char* state, const char* country, const char* telephone, const char* telefax,
                         const char* email, const char* homePage, const char* special1, const char* special2,
                         const char* special3);
    int GetUpgradeFlag() const { return Number(PrefKey::Upgrade); }
    // The flag can be read and cleared by name but has no named setter that raises it.
    int ClearUpgradeFlag();
    // Caches the text whatever the write returns.
    int SetInstallation(const char* text);
    bool ReadTitle();
    const char* GetTitle() const { return Text(PrefKey::Title); }
    // The argument is the path of a file, while the key holds a folder. A caller that already has
    // a folder uses SetText with the same key instead, so that the last part of the path is not
    // taken for a file name.
    int SetOpenDirFromFile(const char* path) { return SetDirectoryFromFile(PrefKey::OpenDir, path); }
    int SetSaveDirFromFile(const char* path) { return SetDirectoryFromFile(PrefKey::SaveDir, path); }
    // Caches the value first, then writes it.
    int SetMailFirstTimeUsage(int value);

    // File types: sections "File Types" and "FILE TYPE <number>".
    std::string GetFileTypeMimeType(int number);
    // The number picks the section, so type 3 is looked up in "FILE TYPE 3"; there is no PrefKey
    // and no slot for these entries. The texts are returned by value and stay valid however the
    // store changes afterwards.
    std::string GetFileTypeProgram(int number);
    std::string GetFileTypeExtensions(int number);
    int GetFileTypeAction(int number);
    // One key of "File Types" per call ('~' in a key stands for '='); 0 at
    // the end or at an entry without value.
    int EnumerateFileTypes(std::string& key, std::string& value, bool restart);

    // Internet-provider menu items, read on request.
    void ReadISPMenuItems();
    // Needs ReadISPMenuItems first: ReadAll is not the call that fills these items, and the list
    // starts out empty.
    const char* GetISPMenuItemName(int index) const;
    const char* GetISPMenuItemURL(int index) const;

    // Frames are always on in a running browser, whatever the files say;
    // the program calls this after reading. No key is written.
    void ForceFramesOn() { Slot(PrefKey::Frames).number = 1; }

    // Getters and setters of single keys. GetAllowPreAuthentication only
    // permits sending credentials ahead of a challenge inside a protection
    // space already answered (same scheme, host, port and path prefix); the
    // HTTP code applies that rule.
    int GetSpoofUserAgentID() const { return Number(PrefKey::SpoofUserAgentID); }
    // Half of the pair that SetUserAgentSpoofing changes; on its own the number does not name a
    // browser version.
    int GetSpoofVersionCode() const { return Number(PrefKey::SpoofVersionCode); }
    int GetMaxDirectHistoryLines() const { return Number(PrefKey::MaxDirectHistoryLines); }
    int SetMaxDirectHistoryLines(int value) { return SetNumber(PrefKey::MaxDirectHistoryLines, value); }
    int GetMaxViewerHistoryLines() const { return Number(PrefKey::MaxViewerHistoryLines); }
    int SetMaxViewerHistoryLines(int value) { return SetNumber(PrefKey::MaxViewerHistoryLines, value); }
    int SetMaxWindowHistoryLines(int value) { return SetNumber(PrefKey::MaxWindowHistoryLines, value); }
    int GetMaxGlobalHistoryLines() const { return Number(PrefKey::MaxGlobalHistoryLines); }
    int SetMaxGlobalHistoryLines(int value) { return SetNumber(PrefKey::MaxGlobalHistoryLines, value); }
    const char* GetHomeURL() const { return Text(PrefKey::HomeURL); }
    int GetOfflineMode() const { return Number(PrefKey::OfflineMode); }
    const char* GetOpenDir() const { return Text(PrefKey::OpenDir); }
    const char* GetSaveDir() const { return Text(PrefKey::SaveDir); }
    const char* GetFirstName() const { return Text(PrefKey::FirstName); }
    int SetFirstName(const char* text) { return SetText(PrefKey::FirstName, text); }
    const char* GetSurname() const { return Text(PrefKey::Surname); }
    int SetSurname(const char* text) { return SetText(PrefKey::Surname, text); }
    const char* GetAddress() const { return Text(PrefKey::Address); }
    int SetAddress(const char* text) { return SetText(PrefKey::Address, text); }
    const char* GetCity() const { return Text(PrefKey::City); }
    int SetCity(const char* text) { return SetText(PrefKey::City, text); }
    const char* GetState() const { return Text(PrefKey::State); }
    int SetState(const char* text) { return SetText(PrefKey::State, text); }
    const char* GetCountry() const { return Text(PrefKey::Country); }
    int SetCountry(const char* text) { return SetText(PrefKey::Country, text); }
    const char* GetTelephone() const { return Text(PrefKey::Telephone); }
    int SetTelephone(const char* text) { return SetText(PrefKey::Telephone, text); }
    const char* GetTelefax() const { return Text(PrefKey::Telefax); }
    int SetTelefax(const char* text) { return SetText(PrefKey::Telefax, text); }
    const char* GetEMail() const { return Text(PrefKey::EMail); }
    int SetEMail(const char* text) { return SetText(PrefKey::EMail, text); }
    // Part of the personal data that SetPersonalInfo writes, next to name and address. It is not
    // the address that SetHomeURL stores and GetHomeURL returns, although the names are close.
    const char* GetHomePage() const { return Text(PrefKey::HomePage); }
    int SetHomePage(const char* text) { return SetText(PrefKey::HomePage, text); }
    const char* GetSpecial1() const { return Text(PrefKey::Special1); }
    const char* GetSpecial2() const { return Text(PrefKey::Special2); }
    const char* GetSpecial3() const { return Text(PrefKey::Special3); }
    int GetWarnInsecureForm() const { return Number(PrefKey::WarnInsecureForm); }
    const char* GetHTTPAccept() const { return Text(PrefKey::HTTPAccept); }
    const char* GetHTTPAcceptCharset() const { return Text(PrefKey::HTTPAcceptCharset); }
    const char* GetHTTPAcceptLanguage() const { return Text(PrefKey::HTTPAcceptLanguage); }
    int SetHTTPAcceptLanguage(const char* text) { return SetText(PrefKey::HTTPAcceptLanguage, text); }
    // The setter is not beside this getter because it writes under another key name. Using
    // SetNumber with this key instead would write under the table's name and so change which entry
    // in the file is used.
    int GetToolBarType() const { return Number(PrefKey::ToolBarType); }
    int GetButtonType() const { return Number(PrefKey::ButtonType); }
    int SetButtonType(int value) { return SetNumber(PrefKey::ButtonType, value); }
    int GetButtonBorder() const { return Number(PrefKey::ButtonBorder); }
    int SetButtonBorder(int value) { return SetNumber(PrefKey::ButtonBorder, value); }
    int GetButtonColor() const { return Number(PrefKey::ButtonColor); }
    int SetButtonColor(int value) { return SetNumber(PrefKey::ButtonColor, value); }
    int GetStatusLine() const { return Number(PrefKey::StatusLine); }
    int SetStatusLine(int value) { return SetNumber(PrefKey::StatusLine, value); }
    int GetAutoTile() const { return Number(PrefKey::AutoTile); }
    int SetAutoTile(int value) { return SetNumber(PrefKey::AutoTile, value); }
    int GetNewWindow() const { return Number(PrefKey::NewWindow); }
    int SetNewWindow(int value) { return SetNumber(PrefKey::NewWindow, value); }
    // This flag and ShowFigures are two halves of the figure mode and have no setters of their
    // own. Show off is mode 1, show on with load off is mode 2, and both on is mode 3. Reading one
    // flag alone cannot tell all three modes apart.
    int GetLoadFigures() const { return Number(PrefKey::LoadFigures); }
    int GetShowFigures() const { return Number(PrefKey::ShowFigures); }
    int GetPopupButtonHelp() const { return Number(PrefKey::PopupButtonHelp); }
    int SetPopupButtonHelp(int value) { return SetNumber(PrefKey::PopupButtonHelp, value); }
    int GetPopupLinkAddress() const { return Number(PrefKey::PopupLinkAddress); }
    int SetPopupLinkAddress(int value) { return SetNumber(PrefKey::PopupLinkAddress, value); }
    int GetShowClock() const { return Number(PrefKey::ShowClock); }
    int SetShowClock(int value) { return SetNumber(PrefKey::ShowClock, value); }
    // Has no named getter; the value is read with Number and the same key. The same holds for the
    // menu, toolbar clear button, zoom button and owner-drawn menu settings below.
    int SetShowProblemDialog(int value) { return SetNumber(PrefKey::ShowProblemDialog, value); }
    int GetProgressBarPosition() const { return Number(PrefKey::ProgressBarPosition); }
    int SetProgressBarPosition(int value) { return SetNumber(PrefKey::ProgressBarPosition, value); }
    int GetMinimumFontSize() const { return Number(PrefKey::MinimumFontSize); }
    int SetMinimumFontSize(int value) { return SetNumber(PrefKey::MinimumFontSize, value); }
    int GetVisitedLinkUseColor() const { return Number(PrefKey::VisitedLinkColorFlag); }
    int GetVisitedLinkUnderline() const { return Number(PrefKey::VisitedLinkUnderline); }
    int GetVisitedLinkStrikeThrough() const { return Number(PrefKey::VisitedLinkStrikeThrough); }
    int GetLinkUseColor() const { return Number(PrefKey::LinkColorFlag); }
    int GetLinkUnderline() const { return Number(PrefKey::LinkUnderline); }
    int GetLinkStrikeThrough() const { return Number(PrefKey::LinkStrikeThrough); }
    int GetLinkFrame() const { return Number(PrefKey::LinkFrame); }
    int GetForceImageFrame() const { return Number(PrefKey::ForceImageFrame); }
    const char* GetButtonDirectory() const { return Text(PrefKey::ButtonDirectory); }
    int SetButtonDirectory(const char* text) { return SetText(PrefKey::ButtonDirectory, text); }
    const char* GetButtonSet() const { return Text(PrefKey::ButtonSet); }
    int SetButtonSet(const char* text) { return SetText(PrefKey::ButtonSet, text); }
    int GetButtonSeparators() const { return Number(PrefKey::ButtonSeparators); }
    int SetButtonSeparators(int value) { return SetNumber(PrefKey::ButtonSeparators, value); }
    int GetSaveWindows() const { return Number(PrefKey::SaveWindows); }
    int SetSaveWindows(int value) { return SetNumber(PrefKey::SaveWindows, value); }
    int SetShowMenu(int value) { return SetNumber(PrefKey::ShowMenu, value); }
    int GetShowScrollBars() const { return Number(PrefKey::ShowScrollBars); }
    int SetShowScrollBars(int value) { return SetNumber(PrefKey::ShowScrollBars, value); }
    int GetShowWindowToolBars() const { return Number(PrefKey::ShowWindowToolBars); }
    int SetShowWindowToolBars(int value) { return SetNumber(PrefKey::ShowWindowToolBars, value); }
    int GetShowWindowSize() const { return Number(PrefKey::ShowWindowSize); }
    int SetShowWindowSize(int value) { return SetNumber(PrefKey::ShowWindowSize, value); }
    int GetScale() const { return Number(PrefKey::Scale); }
    int SetScale(int value) { return SetNumber(PrefKey::Scale, value); }
    int GetWBMPScale() const { return Number(PrefKey::WBMPScale); }
    int SetWBMPScale(int value) { return SetNumber(PrefKey::WBMPScale, value); }
    // After ForceFramesOn this answers 1 although the file may say otherwise. The forced value is
    // just the content of the slot, so a later ReadAll or a successful SetFrames replaces it, and
    // ForceFramesOn has to be called again if frames must stay on.
    int GetFrames() const { return Number(PrefKey::Frames); }
    int SetFrames(int value) { return SetNumber(PrefKey::Frames, value); }
    int GetIFrames() const { return Number(PrefKey::IFrames); }
    int SetIFrames(int value) { return SetNumber(PrefKey::IFrames, value); }
    int GetFramesShowActive() const { return Number(PrefKey::FramesShowActive); }
    int SetFramesShowActive(int value) { return SetNumber(PrefKey::FramesShowActive, value); }
    int GetScripting() const { return Number(PrefKey::Scripting); }
    int SetScripting(int value) { return SetNumber(PrefKey::Scripting, value); }
    int GetPlugins() const { return Number(PrefKey::Plugins); }
    int SetPlugins(int value) { return SetNumber(PrefKey::Plugins, value); }
    int GetInvertActiveElement() const { return Number(PrefKey::InvertActiveElement); }
    int SetInvertActiveElement(int value) { return SetNumber(PrefKey::InvertActiveElement, value); }
    int GetProgressButtonType() const { return Number(PrefKey::ProgressButtonType); }
    int SetProgressButtonType(int value) { return SetNumber(PrefKey::ProgressButtonType, value); }
    int GetButtonWidthType() const { return Number(PrefKey::ButtonWidthType); }
    int SetButtonWidthType(int value) { return SetNumber(PrefKey::ButtonWidthType, value); }
    int GetUnderlineListItems() const { return Number(PrefKey::UnderlineListItems); }
    int SetUnderlineListItems(int value) { return SetNumber(PrefKey::UnderlineListItems, value); }
    int GetTablesEnabled() const { return Number(PrefKey::TablesEnabled); }
    int SetTablesEnabled(int value) { return SetNumber(PrefKey::TablesEnabled, value); }
    // Does not pair with its setter in the usual way: the setter returns the earlier value, so a
    // result of 0 there means "was off" and not "write refused". To learn whether a change was
    // taken, read this getter afterwards.
    int GetUseWindowsDefaultUISettings() const { return Number(PrefKey::UseWindowsDefaultUISettings); }
    // The stored value is never shown: the window page always offers this box unchecked.
    int GetEnableLastActiveChildOnDocWindowChange() const { return 0; }
    // An accepted value goes into the slot and the store like any other, although the getter above
    // answers 0 regardless. Code that needs the real value has to use Number with this key.
    int SetEnableLastActiveChildOnDocWindowChange(int value)
    {
        return SetNumber(PrefKey::EnableLastActiveChild, value);
    }
    // The three options of the link dialog can be set by name but are read through Number with
    // their keys. The dialog's position is handled apart from them, by GetShowLinkDialogPosition
    // and its setter.
    int SetShowLinkDialogSort(int value) { return SetNumber(PrefKey::LinkDialogSort, value); }
    int SetShowLinkDialogShowURL(int value) { return SetNumber(PrefKey::LinkDialogShowURL, value); }
    int SetShowLinkDialogFirstLetterCycle(int value) { return SetNumber(PrefKey::LinkDialogFirstLetterCycle, value); }
    int GetShowSplashScreen() const { return Number(PrefKey::ShowSplashScreen); }
    int GetShowExitDialog() const { return Number(PrefKey::ShowExitDialog); }
    int SetShowExitDialog(int value) { return SetNumber(PrefKey::ShowExitDialog, value); }
    int GetShowProgressDialog() const { return Number(PrefKey::ShowProgressDialog); }
    int SetShowProgressDialog(int value) { return SetNumber(PrefKey::ShowProgressDialog, value); }
    int GetMaximizeNewWindowsWhenAppropriate() const { return Number(PrefKey::MaximizeNewWindows); }
    int SetMaximizeNewWindowsWhenAppropriate(int value) { return SetNumber(PrefKey::MaximizeNewWindows, value); }
    int Get24HourClock() const { return Number(PrefKey::TwentyFourHourClock); }
    int Set24HourClock(int value) { return SetNumber(PrefKey::TwentyFourHourClock, value); }
    int SetShowToolbarClearButton(int value) { return SetNumber(PrefKey::ShowToolbarClearButton, value); }
    int SetShowZoomButton(int value) { return SetNumber(PrefKey::ShowZoomButton, value); }
    int GetJpegDctMethod() const { return Number(PrefKey::JpegDctMethod); }
    int GetJpegDithering() const { return Number(PrefKey::JpegDithering); }
    int GetJpegPasses() const { return Number(PrefKey::JpegPasses); }
    int GetJpegSmoothing() const { return Number(PrefKey::JpegSmoothing); }
    int GetJpegProgressiveDownload() const { return Number(PrefKey::JpegProgressiveDownload); }
    const char* GetSoundStart() const { return Text(PrefKey::SoundStart); }
    const char* GetSoundEnd() const { return Text(PrefKey::SoundEnd); }
    const char* GetSoundLoaded() const { return Text(PrefKey::SoundLoaded); }
    const char* GetSoundFailure() const { return Text(PrefKey::SoundFailure); }
    const char* GetSoundClicked() const { return Text(PrefKey::SoundClicked); }
    const char* GetSoundTransferDone() const { return Text(PrefKey::SoundTransferDone); }
    int GetSoundsEnabled() const { return Number(PrefKey::SoundsEnabled); }
    int GetShowAnimation() const { return Number(PrefKey::ShowAnimation); }
    int GetShowVideo() const { return Number(PrefKey::ShowVideo); }
    int GetPlayBackgroundSound() const { return Number(PrefKey::PlayBackgroundSound); }
    int GetClientPull() const { return Number(PrefKey::ClientPull); }
    int SetClientPull(int value) { return SetNumber(PrefKey::ClientPull, value); }
    const char* GetJavaScriptAppName() const { return Text(PrefKey::JavaScriptAppName); }
    const char* GetJavaScriptIEAppName() const { return Text(PrefKey::JavaScriptIEAppName); }
    const char* GetJavaScriptTirelAppName() const { return Text(PrefKey::JavaScriptTirelAppName); }
    const char* GetJavaScriptAppCodeName() const { return Text(PrefKey::JavaScriptAppCodeName); }
    int GetJavaScriptErrors() const { return Number(PrefKey::JavaScriptErrors); }
    int SetJavaScriptErrors(int value) { return SetNumber(PrefKey::JavaScriptErrors, value); }
    int GetDocumentMode() const { return Number(PrefKey::DocumentMode); }
    int SetDocumentMode(int value) { return SetNumber(PrefKey::DocumentMode, value); }
    const char* GetLocalCSSFile() const { return Text(PrefKey::LocalCSSFile); }
    const char* GetWMLCSSFile() const { return Text(PrefKey::WMLCSSFile); }
    const char* GetTLFCSSFile() const { return Text(PrefKey::TLFCSSFile); }
    // One font name for each of the five generic font families of CSS: serif, sans-serif, cursive,
    // fantasy and monospace. A style sheet names the family, and these keys say which installed
    // font stands for it.
    const char* GetSerifFont() const { return Text(PrefKey::SerifFont); }
    int SetSerifFont(const char* text) { return SetText(PrefKey::SerifFont, text); }
    const char* GetSansSerifFont() const { return Text(PrefKey::SansSerifFont); }
    int SetSansSerifFont(const char* text) { return SetText(PrefKey::SansSerifFont, text); }
    const char* GetCursiveFont() const { return Text(PrefKey::CursiveFont); }
    int SetCursiveFont(const char* text) { return SetText(PrefKey::CursiveFont, text); }
    const char* GetFantasyFont() const { return Text(PrefKey::FantasyFont); }
    int SetFantasyFont(const char* text) { return SetText(PrefKey::FantasyFont, text); }
    const char* GetMonospaceFont() const { return Text(PrefKey::MonospaceFont); }
    int SetMonospaceFont(const char* text) { return SetText(PrefKey::MonospaceFont, text); }
    // The list and the two flags after it are changed together by SetNoProxyServers and have no
    // single setters. To walk the list entry by entry, use NextNoProxyEntry rather than splitting
    // this text again.
    const char* GetNoProxyServers() const { return Text(PrefKey::NoProxyServers); }
    int GetNoProxyServersCheck() const { return Number(PrefKey::NoProxyServersCheck); }
    int GetUseProxyOnLocalNamesCheck() const { return Number(PrefKey::UseProxyOnLocalNames); }
    // The mail settings have named getters only; the one exception is the first-use flag, which
    // the program itself changes through SetMailFirstTimeUsage.
    const char* GetMailServer() const { return Text(PrefKey::MailServer); }
    const char* GetMailName() const { return Text(PrefKey::MailName); }
    const char* GetMailAddress() const { return Text(PrefKey::MailAddress); }
    const char* GetMailExternalApplication() const { return Text(PrefKey::MailExternalApplication); }
    const char* GetMailSignatureFile() const { return Text(PrefKey::MailSignatureFile); }
    const char* GetMailOutFile() const { return Text(PrefKey::MailOutFile); }
    int GetMailHandler() const { return Number(PrefKey::MailHandler); }
    // The setter caches before it writes, so this answers with the new value for the rest of the
    // run even when the fixed file refuses the write.
    int GetMailFirstTimeUsage() const { return Number(PrefKey::MailFirstTimeUsage); }
    const char* GetHotListFile() const { return Text(PrefKey::HotListFile); }
    int GetUseTirelUIFont() const { return Number(PrefKey::UseTirelUIFont); }
    // The setters of this group carry "HotList" in their names while the getters do not: this one
    // pairs with GetUseTirelUIFont, and the sort setters pair with GetSortBy and GetSortAsc.
    int SetHotListUseUIFont(int value) { return SetNumber(PrefKey::UseTirelUIFont, value); }
    int GetSortBy() const { return Number(PrefKey::SortBy); }
    int SetHotListSortBy(int value) { return SetNumber(PrefKey::SortBy, value); }
    int GetSortAsc() const { return Number(PrefKey::SortAsc); }
    int SetHotListSortAsc(int value) { return SetNumber(PrefKey::SortAsc, value); }
    int SetHotListOwnerDrawMenu(int value) { return SetNumber(PrefKey::UseMenuOwnerDraw, value); }
    int GetShowCommandsInHotListMenu() const { return Number(PrefKey::ShowCommandsInHotListMenu); }
    int SetShowCommandsInHotListMenu(int value) { return SetNumber(PrefKey::ShowCommandsInHotListMenu, value); }
    int GetMaxHotListMenuWidthRatio() const { return Number(PrefKey::MaxHotListMenuWidthRatio); }
    int SetMaxHotListMenuWidthRatio(int value) { return SetNumber(PrefKey::MaxHotListMenuWidthRatio, value); }
    int GetBMDPaneShowTimeLastVisited() const { return Number(PrefKey::BMDPaneShowTimeLastVisited); }
    int SetBMDPaneShowTimeLastVisited(int value) { return SetNumber(PrefKey::BMDPaneShowTimeLastVisited, value); }
    int GetBMDPaneShowTimeCreatedCol() const { return Number(PrefKey::BMDPaneShowTimeCreatedCol); }
    int SetBMDPaneShowTimeCreatedCol(int value) { return SetNumber(PrefKey::BMDPaneShowTimeCreatedCol, value); }
    int GetBMDPaneAutoResizeNameCol() const { return Number(PrefKey::BMDPaneAutoResizeNameCol); }
    int SetBMDPaneAutoResizeNameCol(int value) { return SetNumber(PrefKey::BMDPaneAutoResizeNameCol, value); }
    const char* GetTelnetApp() const { return Text(PrefKey::TelnetApp); }
    int SetTelnetApp(const char* text) { return SetText(PrefKey::TelnetApp, text); }
    const char* GetTN3270App() const { return Text(PrefKey::TN3270App); }
    int SetTN3270App(const char* text) { return SetText(PrefKey::TN3270App, text); }
    int GetFileTypesVersion() const { return Number(PrefKey::FileTypesVersion); }
    int GetTrustServerTypes() const { return Number(PrefKey::TrustServerTypes); }
    int SetTrustServerTypes(int value) { return SetNumber(PrefKey::TrustServerTypes, value); }
    // This getter, the next one and GetCacheOther describe the disk cache, the group that
    // SetDiskCacheKinds writes.
    int GetCacheDocsField() const { return Number(PrefKey::DiskCacheDocs); }
    int GetCacheFigsField() const { return Number(PrefKey::DiskCacheFigs); }
    int GetCacheOther() const { return Number(PrefKey::DiskCacheOther); }
    // Despite the similar names, these two belong to the memory cache and are written by
    // SetMemoryCacheKinds. The word "Field" is the only mark that tells the disk getters for
    // documents and figures from these, so check the key when choosing one.
    int GetCacheDocs() const { return Number(PrefKey::MemoryCacheDocs); }
    int GetCacheFigs() const { return Number(PrefKey::MemoryCacheFigs); }
    int GetEmptyOnExit() const { return Number(PrefKey::EmptyOnExit); }
    int SetEmptyCacheOnExit(int value) { return SetNumber(PrefKey::EmptyOnExit, value); }
    int GetDocsModification() const { return Number(PrefKey::DocsModification); }
    int GetFigsModification() const { return Number(PrefKey::FigsModification); }
    int GetOtherModification() const { return Number(PrefKey::OtherModification); }
    int GetAlwaysCheckRedirect() const { return Number(PrefKey::AlwaysCheckRedirect); }
    int SetAlwaysCheckRedirect(int value) { return SetNumber(PrefKey::AlwaysCheckRedirect, value); }
    int GetAlwaysCheckRedirectImages() const { return Number(PrefKey::AlwaysCheckRedirectImages); }
    int SetAlwaysCheckRedirectImages(int value) { return SetNumber(PrefKey::AlwaysCheckRedirectImages, value); }
    // A limit of the memory cache and not a document; set together with the figure limit by
    // SetMemoryCacheLimits.
    int GetDocument() const { return Number(PrefKey::MemoryCacheDocument); }
    int GetFigure() const { return Number(PrefKey::MemoryCacheFigure); }
    int GetTurboMode() const { return Number(PrefKey::TurboMode); }
    int SetTurboMode(int value) { return SetNumber(PrefKey::TurboMode, value); }
    int GetAutomaticRAMCache() const { return Number(PrefKey::AutomaticRAMCache); }
    int GetShowPrinterHeader() const { return Number(PrefKey::ShowPrinterHeader); }
    int SetShowPrinterHeader(int value) { return SetNumber(PrefKey::ShowPrinterHeader, value); }
    int GetPrintBackground() const { return Number(PrefKey::PrintBackground); }
    int SetPrintBackground(int value) { return SetNumber(PrefKey::PrintBackground, value); }
    int GetPrinterScale() const { return Number(PrefKey::PrinterScale); }
    int SetPrinterScale(int value) { return SetNumber(PrefKey::PrinterScale, value); }
    int GetEnableCookies() const { return Number(PrefKey::EnableCookies); }
    int GetEnableReferrer() const { return Number(PrefKey::EnableReferrer); }
    int GetAskForCookieConfirmation() const { return Number(PrefKey::AskCookieConfirmation); }
    int GetAcceptCookiesSessionOnly() const { return Number(PrefKey::AcceptCookiesSessionOnly); }
    int GetDoNotShowCookieDomainErrors() const { return Number(PrefKey::NoCookieDomainErrors); }
    int GetDoNotShowCookiePathErrors() const { return Number(PrefKey::NoCookiePathErrors); }
    int GetTrackPasswordCookieUsage() const { return Number(PrefKey::TrackPasswordCookieUsage); }
    int SetTrackPasswordCookieUsage(int value) { return SetNumber(PrefKey::TrackPasswordCookieUsage, value); }
    int GetMaxConnectionsServer() const { return Number(PrefKey::MaxConnectionsServer); }
    int SetMaxConnectionsServer(int value) { return SetNumber(PrefKey::MaxConnectionsServer, value); }
    int GetMaxConnectionsTotal() const { return Number(PrefKey::MaxConnectionsTotal); }
    int SetMaxConnectionsTotal(int value) { return SetNumber(PrefKey::MaxConnectionsTotal, value); }
    // The sense is negative: zero leaves persistent connections allowed. Negate it before joining
    // it with flags that enable something.
    int GetNoConnectionKeepalive() const { return Number(PrefKey::NoConnectionKeepalive); }
    int GetHTTPErrorStrategy() const { return Number(PrefKey::HTTPErrorStrategy); }
    int SetHTTPErrorStrategy(int value) { return SetNumber(PrefKey::HTTPErrorStrategy, value); }
    int GetStartupType() const { return Number(PrefKey::StartupType); }
    int SetStartupType(int value) { return SetNumber(PrefKey::StartupType, value); }
    int GetSynchronousDNSLookup() const { return Number(PrefKey::SynchronousDNSLookup); }
    int SetSynchronousDNSLookup(int value) { return SetNumber(PrefKey::SynchronousDNSLookup, value); }
    int GetNoLocalFiles() const { return Number(PrefKey::NoLocalFiles); }
    const char* GetSourceViewer() const { return Text(PrefKey::SourceViewer); }
    int GetNetworkBufferSize() const { return Number(PrefKey::NetworkBufferSize); }
    int SetNetworkBufferSize(int value) { return SetNumber(PrefKey::NetworkBufferSize, value); }
    int GetUseAbsoluteFTPPath() const { return Number(PrefKey::UseAbsoluteFTPPath); }
    int SetUseAbsoluteFTPPath(int value) { return SetNumber(PrefKey::UseAbsoluteFTPPath, value); }
    // The two flags and the two texts are one group, written by SetHostNameExpansion. The setter
    // reduces its flags to 0 or 1, so after it has cached them, comparing with 1 and testing for
    // non-zero agree.
    int GetEnableHostNameExpansion() const { return Number(PrefKey::EnableHostNameExpansion); }
    int GetCheckLocalHostName() const { return Number(PrefKey::CheckLocalHostName); }
    const char* GetHostNameExpansionPrefix() const { return Text(PrefKey::HostNameExpansionPrefix); }
    const char* GetHostNameExpansionPostfix() const { return Text(PrefKey::HostNameExpansionPostfix); }
    int GetIgnoreTarget() const { return Number(PrefKey::IgnoreTarget); }
    int SetIgnoreTarget(int value) { return SetNumber(PrefKey::IgnoreTarget, value); }
    int GetAllowPreAuthentication() const { return Number(PrefKey::AllowPreAuthentication); }
    // The three protocols have separate getters but share one setter that takes a number.
    // SetSecurityProtocols(1, 0), for example, switches off what GetEnableSSLv3 reports and leaves
    // the other two alone.
    int GetEnableSSLv2() const { return Number(PrefKey::EnableSSLv2); }
    int GetEnableSSLv3() const { return Number(PrefKey::EnableSSLv3); }
    int GetEnableTLSv10() const { return Number(PrefKey::EnableTLSv10); }
    int GetPasswordLifetime() const { return Number(PrefKey::PasswordLifetime); }
    int SetPasswordLifetime(int value) { return SetNumber(PrefKey::PasswordLifetime, value); }
    const char* GetJavaClassPath() const { return Text(PrefKey::JavaClassPath); }
    const char* GetJavaSecurityPolicy() const { return Text(PrefKey::JavaSecurityPolicy); }
    int GetJavaEnabled() const { return Number(PrefKey::JavaEnabled); }
    int SetJavaEnabled(int value) { return SetNumber(PrefKey::JavaEnabled, value); }

private:
    // One slot serves both kinds of key, and a key uses the half that fits its kind. Asking for
    // the wrong half is not caught: the number of a text key is simply the initial 0. An absent
    // optional means the text is not set, which Dump writes without the "=".
    struct Cached {
        int number = 0;
        std::optional<std::string> text;
    };
    // The strings are owned by the item, so a pointer into them ends when the list is read again
    // or grows.
    struct MenuItem {
        std::string name;
        std::string url;
    };

    // Turns "not set" into null and keeps the empty text as a non-null pointer to "". It returns a
    // pointer into the argument, so it may only be given a string that lives on after the call,
    // such as a member, and not a temporary.
    static const char* Optional(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
    // The writable way into the cache. A change made through it reaches neither the store nor the
    // fixed-file check, which is what ForceFramesOn relies on. Like Number it does not check the
    // index, so the key must be a real one with a slot in m_cached.
    Cached& Slot(PrefKey key) { return m_cached[static_cast<int>(key)]; }
    // Plain arithmetic on the enum: Offset(PrefKey::DocsExpDays, 1) is whichever key is declared
    // right after DocsExpDays. It does not check the range, and reordering or inserting keys
    // inside a group changes what an offset reaches without a compile error.
    static PrefKey Offset(PrefKey key, int offset) { return static_cast<PrefKey>(static_cast<int>(key) + offset); }
    // The result is optional so that a missing text can stay apart from an empty one on its way
    // into the cache.
    std::optional<std::string> ReadTrimmed(const char* section, const char* key, const char* defaultValue);

    // The default directory is handed down from ReadAll because the open and save folders fall
    // back to it; it matters to those rows and not to the rest of the table.
    void ReadRow(const PrefsKeyInfo& row, const char* defaultDirectory);
    void ReadPlain(const PrefsKeyInfo& row);
    void CacheText(PrefKey key, const char* text);
    void ReadUserAgentSpoofing();
    void ReadUserDirectory();
    void ReadCacheDirectory();
    void DeriveHelpDirectory();
    void ReadHelpDirectory();
    void DeriveDataFilePaths();
    void ReadLinkDialogPosition();
    void ReadGenericFamily(const PrefsKeyInfo& row);
    void ReadProxyServer(const PrefsKeyInfo& row);
    void ReadNoProxyServers();
    void ReadProxyUse(const PrefsKeyInfo& row);
    void ReadHotListFile();
    void ReadStyleFilesAndFonts();
    std::string HomeConfigDirectory() const;

    // The reverse of WriteColour: it takes the red channel's key and joins the three channel
    // numbers with red in the low byte. The channels have to lie within 0 to 255, since a larger
    // red would spill into the green bits.
    int PackedColour(PrefKey red) const;
    // Takes the packed form apart again: 33023 gives red 33023 & 255 = 255, green (33023 >> 8) &
    // 255 = 128 and blue 0. It returns nothing, in keeping with the three colour setters, which do
    // not report a refused channel.
    void WriteColour(PrefKey red, int colour);
    void GetExpiry(PrefKey days, int* d, int* h, int* m) const;
    int ExpirySeconds(PrefKey days) const;
    // Has to find the same hours and minutes keys from the days key as GetExpiry and ExpirySeconds
    // do, or a period would be written in one place and read from another.
    int SetExpiry(PrefKey days, int d, int h, int m);
    int GetRecord(PrefKey key, char* buffer, int size) const;
    int SetRecord(PrefKey key, const char* text);
    int SetDirectoryFromFile(PrefKey key, const char* path);
    std::string FileTypeText(int number, const char* key);

    std::string m_userIniPath;
    // Store dereferences this without a check, so it must hold an object for the whole life of the
    // preferences. Members are destroyed after the destructor's body has run, so the store is
    // still there for the final commit.
    std::unique_ptr<PrefsFile> m_store;
    // A second file of the same type, kept apart from the preferences store; it is empty until a
    // file is put into it, so test it before use.
    std::unique_ptr<PrefsFile> m_buttonSetFile;
    // Not owned and null until SetUiColors is called, so each use needs a null test, and the
    // object behind it has to outlive its use here.
    UiColors* m_uiColors = nullptr;
    // Indexed by the numeric value of a PrefKey, so it needs a slot for each key before the first
    // getter runs; Number reads it without a bounds check. Resizing it later would move the slots
    // and leave earlier text pointers dangling.
    std::vector<Cached> m_cached;

    std::optional<std::string> m_windowsFile;
    std::optional<std::string> m_directoryFile;
    std::optional<std::string> m_globalHistoryFile;
    std::optional<std::string> m_buttonDataFile;
    std::optional<std::string> m_viewerFile;
    // Starts as white, all three channels at 255, which reads the same in either channel order.
    int m_currentBackground = 0xFFFFFF;
    // Four numbers for x, y, width and height, each -1 until a position is read or set. They are
    // held here rather than in slots, so Number does not return them.
    int m_linkDialogPosition[4] = {-1, -1, -1, -1};
    // -1 until a template has been fetched; it does not follow later changes of the spoofed
    // identity.
    int m_templateIdentity = -1;
    std::vector<MenuItem> m_ispMenuItems;
    int m_ispMenuItemCount = 0;

    // The walk over the no-proxy list keeps its text and its position in the object, since
    // NextNoProxyEntry gets nothing but the restart flag. So one walk can run at a time:
    // restarting inside another walk loses the outer one's place, and two threads must not walk
    // the list at once.
    std::string m_noProxyWork;
    int m_noProxyCursor = 0;
};
