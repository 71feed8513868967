// core/prefs/Prefs.cpp
// The preferences object: construction, reading every key, the setter pattern and committing.
#include "core/prefs/Prefs.h"

#include "core/files/SavePolicy.h"
#include "core/prefs/FontAttributesInterface.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "core/prefs/UiColors.h"
#include "core/text/StringRoutines.h"
#include "core/text/TextUtilities.h"

#include <QByteArrayAlgorithms>
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Caches the preferences in memory on top of an ini store, driven by the rows of the key table.
// The constructor caches the table's defaults, loads the store and reads the style sheet and font
// rows; ReadAll then reads every row, with ReadRow choosing the method by the row's rule.
// SetNumber and SetText write to the store first and change the cache only when the write is
// accepted, and Commit passes on to the store. Related keys are reached by an offset from the
// first of their group, so the order of PrefKey is part of the logic. Rules that build on another
// key, such as paths below the user directory, use whatever the cache holds at that moment.
const char* const UserPrefs = "User Prefs";
const char* const ProxySection = "Proxy";
const char* const DefaultHelpDirectory = "/usr/share/tirel/help";

bool IsWhite(char c)
{
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Null and text of white space alone both give an empty string, so callers need only one test for
// "nothing set".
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
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the directory and its parents; a run that saves nothing makes no folder and only
// takes one that exists.
bool PrepareDirectory(const std::string& path)
{
    if (!SavePolicy::SavingAllowed())
        return !path.empty() && IsDirectory(path);
    return MakeDirectoryPath(path.c_str()) != 0;
}

// Puts exactly one slash between the parts when the directory lacks it: "/a" and "/a/" with "b"
// both give "/a/b". Without a directory the bare name comes back, which is a path relative to the
// working directory.
std::string JoinPath(const char* directory, const char* name)
{
    if (!directory || !*directory)
        return name;
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

// Lower-cases the host part of a proxy address; the user name and password
// in front of an '@' keep their case.
void LowerProxyHost(std::string& server)
{
    // The last '@' is the border, so one inside a password stays on the credentials' side. In
    // "User:Pw@HOST:80" it is at index 7 and lower-casing starts at 8, giving "User:Pw@host:80".
    size_t at = server.rfind('@');
    for (size_t i = at == std::string::npos ? 0 : at + 1; i < server.size(); ++i)
        server[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(server[i])));
}

struct ProxyKeys {
    const char* server;
    const char* use;
    const char* environment;
};

// Indexed both by ProxyScheme and by a key's distance from HTTPServer or UseHTTP, so these rows,
// the scheme values and the two key groups must keep the same order.
const ProxyKeys proxyKeys[Prefs::ProxySchemeCount] = {
    {"HTTP server", "Use HTTP", "http_proxy"}, {"HTTPS server", "Use HTTPS", "https_proxy"},
    {"FTP server", "Use FTP", "ftp_proxy"},    {"Gopher server", "Use GOPHER", "gopher_proxy"},
    {"WAIS server", "Use WAIS", "wais_proxy"},
};

// Shared by all Prefs objects and empty until GetLanguageCode has been able to ask the
// application.
std::optional<std::string> languageCode;

}  // namespace

Prefs::Prefs(const char* userFile, const char* globalFile, const char* fixedFile)
    : m_userIniPath(userFile ? userFile : ""),
      m_store(std::make_unique<PrefsFile>()),
      m_cached(static_cast<size_t>(PrefKey::Count))
{
    // A null user file is passed on as null, not as the empty string that m_userIniPath holds for
    // it.
    m_store->SetUserPath(userFile ? m_userIniPath.c_str() : nullptr);
    if (globalFile)
        m_store->SetGlobalPath(globalFile);
    if (fixedFile)
        m_store->SetFixedPath(fixedFile);
    // Start values until ReadAll replaces them: the table's defaults.
    for (const PrefsKeyInfo& row : PrefsKeyTable::Rows()) {
        if (row.IsText())
            CacheText(row.id, row.text);
        else
            Slot(row.id).number = row.Narrow(row.number);
    }
    m_currentBackground = GetBackgroundColor();
    m_store->LoadAll();
    // Reads only the rows from the local style sheet to the monospace font; the other keys keep
    // the table's defaults until ReadAll runs.
    ReadStyleFilesAndFonts();
}

Prefs::~Prefs()
{
    m_buttonSetFile.reset();
    m_store.reset();
}

void Prefs::ReadAll(const char* defaultDirectory)
{
    m_store->LoadAll();
    // Rows are read in table order, and some build on others: the hot list path, for example, is
    // joined to the user directory cached by then.
    for (const PrefsKeyInfo& row : PrefsKeyTable::Rows())
        ReadRow(row, defaultDirectory);
    // Done once after the loop, so the colours object gets the background as it stands after all
    // rows were read.
    if (m_uiColors)
        m_uiColors->SetBaseColour(m_currentBackground);
    m_store->UnloadUserAndGlobal();
}

void Prefs::ReadRow(const PrefsKeyInfo& row, const char* defaultDirectory)
{
    switch (row.rule) {
    case PrefRule::Plain:
        ReadPlain(row);
        break;
    // Rows of these two rules are passed over. Some methods fill several keys at once, as
    // ReadNoProxyServers does for the list and its two checks.
    case PrefRule::Grouped:
    case PrefRule::NotRead:
        break;
    case PrefRule::UserAgent:
        ReadUserAgentSpoofing();
        break;
    case PrefRule::UserDirectory:
        ReadUserDirectory();
        break;
    case PrefRule::HelpDirectory:
        ReadHelpDirectory();
        break;
    case PrefRule::DefaultDirectory: {
        // A missing, empty or blank setting falls back to the caller's directory; if that is null
        // too, the key is left without text.
        std::string directory = ReadTrimmed(row.section, row.key, "").value_or("");
        CacheText(row.id, directory.empty() ? defaultDirectory : directory.c_str());
        break;
    }
    case PrefRule::Upgrade:
        // Only the word TRUE, in any case and with white space around it, sets the flag; "1" or
        // "yes" gives 0.
        Slot(row.id).number = qstricmp(Trim(m_store->ReadString(row.section, row.key, "")).c_str(), "TRUE") == 0;
        break;
    case PrefRule::Background:
        ReadPlain(row);
        // Recomputed after each row of this rule, once the row's new number is in the cache.
        m_currentBackground = GetBackgroundColor();
        break;
    case PrefRule::OpenButtonSet:
        OpenButtonSet();
        break;
    case PrefRule::LinkDialogPosition:
        ReadLinkDialogPosition();
        break;
    case PrefRule::GenericFamily:
        ReadGenericFamily(row);
        break;
    case PrefRule::ProxyServer:
        ReadProxyServer(row);
        break;
    case PrefRule::NoProxyList:
        ReadNoProxyServers();
        break;
    case PrefRule::ProxyUse:
        ReadProxyUse(row);
        break;
    case PrefRule::HotListFile:
        ReadHotListFile();
        break;
    case PrefRule::ReadableFile:
        // Kept only when the file can be read.
        ReadPlain(row);
        // An empty path fails this test as well, so afterwards the key holds either a readable
        // path or nothing.
        if (Text(row.id) && ::access(Text(row.id), R_OK) != 0)
            Slot(row.id).text.reset();
        break;
    }
}

void Prefs::ReadPlain(const PrefsKeyInfo& row)
{
    if (row.IsText()) {
        CacheText(row.id, m_store->ReadString(row.section, row.key, row.text));
        return;
    }
    // The table's default takes the same way as a stored number: first the row's clamp, when it
    // has one, then Narrow.
    int value = m_store->ReadInt(row.section, row.key, row.number);
    if (row.readClamp)
        value = row.readClamp(value);
    Slot(row.id).number = row.Narrow(value);
}

// The one place where text enters a cache slot, which keeps cached text trimmed whichever way it
// came. Null clears the slot for every type of row.
void Prefs::CacheText(PrefKey key, const char* text)
{
    Cached& slot = Slot(key);
    if (!text) {
        slot.text.reset();
        return;
    }
    // Trim makes a copy before the slot changes, so the argument may point into the slot itself.
    std::string trimmed = Trim(text);
    // Blank text becomes "no value" for TextNull rows and an empty string for other text rows, so
    // callers of Text can meet null as well as "".
    if (trimmed.empty() && PrefsKeyTable::Row(key).type == PrefType::TextNull)
        slot.text.reset();
    else
        slot.text = std::move(trimmed);
}

// The pointer refers to the cached string and stays good only until the key is cached again;
// callers that keep the text must copy it.
const char* Prefs::Text(PrefKey key) const
{
    return Optional(m_cached[static_cast<int>(key)].text);
}

int Prefs::SetNumber(PrefKey key, int value)
{
    const PrefsKeyInfo& row = PrefsKeyTable::Row(key);
    // Clamped before the write, so the store and the cache start from the same number; only the
    // cached one is narrowed.
    if (row.setClamp)
        value = row.setClamp(value);
    int written = m_store->WriteInt(row.section, row.key, value);
    if (written)
        Slot(key).number = row.Narrow(value);
    return written;
}

// The store gets the text as given, while the cache gets the trimmed form. When the write is
// refused the cache keeps its old value and 0 is returned.
int Prefs::SetText(PrefKey key, const char* text)
{
    const PrefsKeyInfo& row = PrefsKeyTable::Row(key);
    int written = m_store->WriteString(row.section, row.key, text);
    if (written)
        CacheText(key, text);
    return written;
}

bool Prefs::Commit()
{
    return m_store->Commit();
}

// Gives one line per key as "section|key=value". A text key without value has no '=', which tells
// it apart from an empty text, whose line ends in '='.
std::vector<std::string> Prefs::Dump() const
{
    std::vector<std::string> lines;
    for (const PrefsKeyInfo& row : PrefsKeyTable::Rows()) {
        // Has to come before the line is built, because a std::string cannot be made from a null
        // section.
        if (!row.section || row.rule == PrefRule::NotRead)
            continue;
        std::string line = std::string(row.section) + "|" + row.key;
        if (!row.IsText()) {
            line += '=';
            line += std::to_string(Number(row.id));
        } else if (const char* text = Text(row.id)) {
            line += '=';
            // A proxy's user name and password (from a *_proxy variable) are never shown.
            line += row.rule == PrefRule::ProxyServer ? ProxyServerWithoutCredentials(text) : std::string(text);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Returns nullopt only when the store hands back null. A blank value gives an empty string, and
// callers that use value_or("") treat both alike.
std::optional<std::string> Prefs::ReadTrimmed(const char* section, const char* key, const char* defaultValue)
{
    const char* value = m_store->ReadString(section, key, defaultValue);
    if (!value)
        return std::nullopt;
    return Trim(value);
}

int Prefs::GetUserAgentLanguage(char* buffer) const
{
    // Reports an empty text of length 0; a buffer that is given needs room for the terminator.
    if (buffer)
        buffer[0] = '\0';
    return 0;
}

int Prefs::GetUserAgentTemplate(char* buffer, int size)
{
    // Remembered on every call, even when no buffer is given or there is no template to copy.
    m_templateIdentity = GetSpoofUserAgentID();
    const char* text = Text(PrefKey::UserAgentTemplate);
    if (!buffer || size < 1 || !text)
        return 0;
    // One byte is kept for the terminator: with a size of 10 at most 9 characters are copied. The
    // return value is the copied length, so a cut text cannot be told from one that just fits.
    size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// --- User-agent identity ---

void Prefs::ReadUserAgentSpoofing()
{
    const char* section = "User Agent";
    // The default of -1 marks a missing identity; a negative stored number is handled the same
    // way, by falling back to the "Mozilla Three" key.
    int identity = m_store->ReadInt(section, "Spoof UserAgent ID", -1);
    int code;
    if (identity < 0) {
        int mozillaThree = m_store->ReadInt(section, "Mozilla Three", 0);
        Slot(PrefKey::MozillaThree).number = mozillaThree;
        identity = 2;
        // With "Mozilla Three" at 0 the code is 1, which GetUserAgentVersion turns into "4.73" for
        // identity 2; any other number gives code 0 and so "5.0".
        code = mozillaThree == 0 ? 1 : 0;
    } else {
        code = m_store->ReadInt(section, "Spoof Version Code", 2);
    }
    Slot(PrefKey::SpoofUserAgentID).number = identity;
    Slot(PrefKey::SpoofVersionCode).number = code;
}

// The code matters for identity 2 only: 0 gives "5.0", 2 gives "3.0" and any other code "4.73".
// Identity 3 has a fixed version and the rest have an empty one, never null.
const char* Prefs::GetUserAgentVersion(int identity, int code)
{
    if (identity == 2) {
        if (code == 0)
            return "5.0";
        return code == 2 ? "3.0" : "4.73";
    }
    return identity == 3 ? "5.0" : "";
}

void Prefs::SetUserAgentSpoofing(int identity, int code)
{
    SetNumber(PrefKey::SpoofUserAgentID, identity);
    SetNumber(PrefKey::SpoofVersionCode, code);
}

// --- Colours, fonts, style sheets and document modes ---

int Prefs::PackedColour(PrefKey red) const
{
    // Takes the keys at offsets 0, 1 and 2 as red, green and blue, with red in the lowest byte:
    // 255, 128 and 0 pack to 0x0080FF, or 33023.
    return Number(red) | Number(Offset(red, 1)) << 8 | Number(Offset(red, 2)) << 16;
}

void Prefs::WriteColour(PrefKey red, int colour)
{
    // The reverse of PackedColour: for 0x0080FF, channel 1 is shifted by 8 and masked, giving 128.
    // The cache takes each channel whatever WriteInt returns, so the new colour applies to the
    // running program at once.
    for (int channel = 0; channel < 3; ++channel) {
        PrefKey key = Offset(red, channel);
        const PrefsKeyInfo& row = PrefsKeyTable::Row(key);
        int value = (colour >> (8 * channel)) & 0xFF;
        m_store->WriteInt(row.section, row.key, value);
        Slot(key).number = value;
    }
}

void Prefs::SetLinkStyle(int useColour, int underline, int strikeThrough, int frame, int forceImageFrame)
{
    SetNumber(PrefKey::LinkColorFlag, useColour);
    SetNumber(PrefKey::LinkUnderline, underline);
    SetNumber(PrefKey::LinkStrikeThrough, strikeThrough);
    SetNumber(PrefKey::LinkFrame, frame);
    SetNumber(PrefKey::ForceImageFrame, forceImageFrame);
}

void Prefs::SetVisitedLinkStyle(int useColour, int underline, int strikeThrough)
{
    SetNumber(PrefKey::VisitedLinkColorFlag, useColour);
    SetNumber(PrefKey::VisitedLinkUnderline, underline);
    SetNumber(PrefKey::VisitedLinkStrikeThrough, strikeThrough);
}

namespace {

// One row per font number. The font section is null exactly where the pixel size is 0; those
// numbers have a colour but no font.
struct FontDefaults {
    int number;
    const char* fontSection;
    const char* colourSection;
    int pixelSize;  // 0: the number has no font
    int weight;
};

const FontDefaults fontDefaults[] = {
    {0, "Font.Normal", "Color.Normal", 16, 400},
    {1, "Font.Form.Text", "Color.Form.Text", 13, 400},
    {3, "Font.Form.Button", "Color.Form.Button", 13, 400},
    {4, "Font.Form.Input", "Color.Form.Input", 13, 400},
    {269, "Font.H1", "Color.H1", 28, 700},
    {270, "Font.H2", "Color.H2", 22, 700},
    {271, "Font.H3", "Color.H3", 18, 700},
    {272, "Font.H4", "Color.H4", 16, 700},
    {273, "Font.H5", "Color.H5", 14, 700},
    {274, "Font.H6", "Color.H6", 12, 700},
    {284, "Font.PRE", "Color.PRE", 16, 400},
    {20220, "Font.UI", "Color.UI", 11, 400},
    {20221, nullptr, "Color.UIBG", 0, 0},
    {20222, "Font.UIDis", "Color.UIDis", 11, 400},
    {20223, nullptr, "Color.UIProgress", 0, 0},
    {20224, nullptr, "Color.UIButtonBG", 0, 0},
    {20225, "Font.HotListTree", "Color.UIHotListTreeFont", 11, 400},
};

const FontDefaults* FindFont(int number)
{
    // The search goes by the number column, so the order of the rows does not matter.
    for (const FontDefaults& font : fontDefaults) {
        if (font.number == number)
            return &font;
    }
    return nullptr;
}

// Weights of the font sections are on the scale 100 to 900; the description
// takes the hundreds.
void ApplyWeight(FontAttributesInterface& font, int weight)
{
    // The division drops the rest, so 700 becomes 7 and 650 becomes 6. A weight outside the range
    // leaves the font's present weight alone.
    if (weight >= 100 && weight <= 999)
        font.SetWeight(weight / 100);
}

}  // namespace

// Null both for an unknown number and for one with a colour only; WriteFont relies on this to skip
// them.
const char* Prefs::GetFontSectionName(int fontNumber)
{
    const FontDefaults* font = FindFont(fontNumber);
    return font ? font->fontSection : nullptr;
}

// Also answers for numbers without a font: 20221 gives "Color.UIBG" here but null from
// GetFontSectionName.
const char* Prefs::GetColorSectionName(int fontNumber)
{
    const FontDefaults* font = FindFont(fontNumber);
    return font ? font->colourSection : nullptr;
}

// Works in two passes: the built-in defaults are set on the font first, then each stored key
// replaces its attribute, with the present one as the default for a missing key. A number that is
// unknown or has no font leaves the object untouched.
void Prefs::ReadFont(int fontNumber, FontAttributesInterface& font)
{
    const FontDefaults* defaults = FindFont(fontNumber);
    if (!defaults || !defaults->pixelSize)
        return;
    font.SetPixelSize(defaults->pixelSize);
    ApplyWeight(font, defaults->weight);
    font.SetItalic(0);
    font.SetUnderline(0);
    font.SetStrikeOut(0);
    if (fontNumber == 284 || fontNumber == 1)
        font.SetFamily("adobe-courier");
    else if (fontNumber == 3 || fontNumber == 4)
        font.SetFamily("helvetica");
    else
        font.SetFamily("times");

    const char* section = defaults->fontSection;
    font.SetPixelSize(m_store->ReadInt(section, "Height", font.GetPixelSize()));
    // ApplyWeight ignores numbers outside 100 to 999, so a stored weight of 50 leaves the default
    // in place.
    ApplyWeight(font, m_store->ReadInt(section, "Weight", font.GetWeight()));
    font.SetItalic(m_store->ReadInt(section, "Italic", font.GetItalic()));
    font.SetUnderline(m_store->ReadInt(section, "Underline", font.GetUnderline()));
    font.SetStrikeOut(m_store->ReadInt(section, "StrikeOut", font.GetStrikeOut()));
    // The copy turns a null family into an empty default and keeps that default independent of the
    // font while SetFamily changes it.
    std::string family = font.GetFamily() ? font.GetFamily() : "";
    font.SetFamily(m_store->ReadString(section, "FaceName", family.c_str()));
}

// Fonts have no cache slots: the values go to the store alone, and ReadFont asks the store again
// each time.
void Prefs::WriteFont(int fontNumber, const FontAttributesInterface& font)
{
    const char* section = GetFontSectionName(fontNumber);
    if (!section)
        return;
    m_store->WriteString(section, "FaceName", font.GetFamily());
    m_store->WriteInt(section, "Height", font.GetPixelSize());
    m_store->WriteInt(section, "Weight", font.GetWeight());
    m_store->WriteInt(section, "Italic", font.GetItalic());
    m_store->WriteInt(section, "Underline", font.GetUnderline());
    m_store->WriteInt(section, "StrikeOut", font.GetStrikeOut());
}

void Prefs::WriteColor(int fontNumber, int colour)
{
    const char* section = GetColorSectionName(fontNumber);
    if (!section)
        return;
    // The lowest byte is red, as in PackedColour: 0x0080FF is written as Red 255, Green 128 and
    // Blue 0.
    m_store->WriteInt(section, "Red", colour & 0xFF);
    m_store->WriteInt(section, "Green", (colour >> 8) & 0xFF);
    m_store->WriteInt(section, "Blue", (colour >> 16) & 0xFF);
}

namespace {

struct GenericFamily {
    const char* fallback;
    const char* family;
};

// In the order of the rows from "Serif" to "Monospace".
const GenericFamily genericFamilies[] = {
    {"Times New Roman", "serif"}, {"Verdana", "sans-serif"}, {"Times New Roman", "cursive"},
    {"Terminal", "fantasy"},      {"Courier", "monospace"},
};

}  // namespace

void Prefs::ReadGenericFamily(const PrefsKeyInfo& row)
{
    // The index is the key's distance from SerifFont, without a range check, so this rule is only
    // for the five font keys that start there.
    const GenericFamily& generic = genericFamilies[static_cast<int>(row.id) - static_cast<int>(PrefKey::SerifFont)];
    std::string face = ReadTrimmed(row.section, row.key, row.text).value_or("");
    // A face the window system does not know gives way to the fallback, unchecked.
    if (PrefsServices::Installed()->GetFontNumber(face.c_str()) < 0)
        face = generic.fallback;
    // Cached first, so that the service gets the trimmed name that Text returns from now on.
    CacheText(row.id, face.c_str());
    PrefsServices::Installed()->SetGenericFamily(generic.family, Text(row.id));
}

void Prefs::ReadStyleFilesAndFonts()
{
    // Relies on the enumerators from LocalCSSFile to MonospaceFont being contiguous. No default
    // directory is passed, so a row of the DefaultDirectory rule placed in this range could end up
    // without text.
    for (int key = static_cast<int>(PrefKey::LocalCSSFile); key <= static_cast<int>(PrefKey::MonospaceFont); ++key)
        ReadRow(PrefsKeyTable::Row(static_cast<PrefKey>(key)), nullptr);
}

void Prefs::LoadLocalStyleSheet()
{
    const char* path = Text(PrefKey::LocalCSSFile);
    // The key can hold null or an empty string, and neither leads to a load.
    if (path && *path)
        PrefsServices::Installed()->LoadStyleSheet(PrefsServices::LocalStyleSheet, path);
}

void Prefs::LoadBuiltinStyleSheets()
{
    if (const char* wml = Text(PrefKey::WMLCSSFile); wml && *wml)
        PrefsServices::Installed()->LoadStyleSheet(PrefsServices::WmlStyleSheet, wml);
    if (const char* tlf = Text(PrefKey::TLFCSSFile); tlf && *tlf)
        PrefsServices::Installed()->LoadStyleSheet(PrefsServices::TlfStyleSheet, tlf);
}

// The sheet is loaded from the cached path, so SetText has to come first. A refused write loads
// nothing, and an accepted empty path makes no call to the service.
int Prefs::SetLocalCSSFile(const char* path)
{
    int written = SetText(PrefKey::LocalCSSFile, path);
    if (written)
        LoadLocalStyleSheet();
    return written;
}

const CssStyleSheet* Prefs::GetLocalStyleRules() const
{
    return PrefsServices::Installed()->GetStyleSheet(PrefsServices::LocalStyleSheet);
}

const CssStyleSheet* Prefs::GetWmlStyleRules() const
{
    return PrefsServices::Installed()->GetStyleSheet(PrefsServices::WmlStyleSheet);
}

const CssStyleSheet* Prefs::GetDefaultStyleRules() const
{
    // The default rules are the sheet that LoadBuiltinStyleSheets loads from the TLFCSSFile key.
    return PrefsServices::Installed()->GetStyleSheet(PrefsServices::TlfStyleSheet);
}

// The settings form one run of twelve keys, six for each of the two modes: mode 1 with setting 2
// is at offset 8. The range check keeps the offset inside that run; a pair outside it gives 0,
// just like a setting that is 0.
int Prefs::GetDocModeSetting(int mode, int setting) const
{
    if (mode < 0 || mode > 1 || setting < 0 || setting > 5)
        return 0;
    return Number(Offset(PrefKey::DocModeAuthorCSS, mode * 6 + setting));
}

int Prefs::SetDocModeSetting(int mode, int setting, int value)
{
    if (mode < 0 || mode > 1 || setting < 0 || setting > 5)
        return 0;
    return SetNumber(Offset(PrefKey::DocModeAuthorCSS, mode * 6 + setting), value);
}

// --- Configuration directory and derived paths ---

std::string Prefs::HomeConfigDirectory() const
{
    return QDir::homePath().toStdString() + "/.tirel";
}

void Prefs::ReadUserDirectory()
{
    std::string home = HomeConfigDirectory();
    std::string directory = ReadTrimmed(UserPrefs, "Tirel Directory", home.c_str()).value_or("");
    // A directory that is empty or cannot be prepared gives way to the one in the home folder.
    if (directory.empty() || !PrepareDirectory(directory))
        directory = home;
    // Tested again because the fallback may fail too; then the key has no text, and JoinPath turns
    // the derived paths into bare file names.
    if (PrepareDirectory(directory))
        CacheText(PrefKey::TirelDirectory, directory.c_str());
    else
        Slot(PrefKey::TirelDirectory).text.reset();
    // These three build on the user directory just cached, so they must stay behind it.
    ReadCacheDirectory();
    DeriveHelpDirectory();
    DeriveDataFilePaths();
}

// A refused write leaves every path as it was. Unlike ReadUserDirectory there is no fallback to
// the home folder: a directory that cannot be prepared leaves the key without text.
int Prefs::SetUserDirectory(const char* path)
{
    int written = m_store->WriteString(UserPrefs, "Tirel Directory", path);
    if (!written)
        return 0;
    std::string directory = Trim(path);
    if (PrepareDirectory(directory))
        CacheText(PrefKey::TirelDirectory, directory.c_str());
    else
        Slot(PrefKey::TirelDirectory).text.reset();
    ReadCacheDirectory();
    DeriveHelpDirectory();
    DeriveDataFilePaths();
    return written;
}

void Prefs::ReadCacheDirectory()
{
    std::string directory = ReadTrimmed(UserPrefs, "Cache Directory4", "").value_or("");
    // The folder "cache4" below the user directory is the fallback, so "/data/t" gives
    // "/data/t/cache4". It is only named here, not created.
    if (directory.empty() || !PrepareDirectory(directory))
        directory = JoinPath(Text(PrefKey::TirelDirectory), "cache4");
    CacheText(PrefKey::CacheDirectory4, directory.c_str());
    PrefsServices::Installed()->SetCacheDirectory(directory.c_str());
}

void Prefs::DeriveHelpDirectory()
{
    // Help pages are only read: a folder that is not there is dropped, never made.
    const char* help = Text(PrefKey::HelpDirectory);
    // Candidates are tried in order: the cached folder, "help" below the user directory, then the
    // installed default.
    std::string directory = help && IsDirectory(help) ? help : "";
    if (directory.empty()) {
        directory = JoinPath(Text(PrefKey::TirelDirectory), "help");
        // The default wins only when it exists; if neither folder does, the path below the user
        // directory is kept.
        if (!IsDirectory(directory) && IsDirectory(DefaultHelpDirectory))
            directory = DefaultHelpDirectory;
    }
    CacheText(PrefKey::HelpDirectory, LocalizeHelpDirectory(directory).c_str());
}

void Prefs::ReadHelpDirectory()
{
    // A missing key gives the installed default, while a key stored as blank leaves the cached
    // value unchanged. Whether the folder exists is not tested here; DeriveHelpDirectory does
    // that.
    std::string directory = ReadTrimmed(UserPrefs, "Help Directory", DefaultHelpDirectory).value_or("");
    if (!directory.empty())
        CacheText(PrefKey::HelpDirectory, LocalizeHelpDirectory(directory).c_str());
}

// Tries the folder of the full language code, then that of the shortened code, and otherwise
// returns the directory unchanged. For "/h" and the code "de-1" it looks for "/h/de-1" and then
// "/h/de".
std::string Prefs::LocalizeHelpDirectory(const std::string& directory) const
{
    std::string language = GetLanguageCode();
    if (language == "en")
        return directory;
    std::string candidate = directory + "/" + language;
    if (IsDirectory(candidate))
        return candidate;
    // The shorter form drops the region or variant of the language part only.
    std::string_view part(language);
    // The separators are tried in the order '-', '_', '@', each from the right, and the first kind
    // found decides the cut.
    size_t cut = part.rfind('-');
    if (cut == std::string_view::npos)
        cut = part.rfind('_');
    if (cut == std::string_view::npos)
        cut = part.rfind('@');
    // A cut at 0 would leave no language at all, only the base directory with a slash.
    if (cut != std::string_view::npos && cut > 0) {
        // Cuts within the language part by counting from the end of the base path: for "/h" and a
        // cut at 2 the length is 2 + 1 + 2 = 5, which leaves "/h/de". A dash in the directory's
        // own name is never touched.
        candidate.resize(directory.size() + 1 + cut);
        if (IsDirectory(candidate))
            return candidate;
    }
    return directory;
}

void Prefs::DeriveDataFilePaths()
{
    // All five names follow the user directory, so a path set earlier with SetGlobalHistoryFile is
    // replaced when the directory is read or set again.
    const char* directory = Text(PrefKey::TirelDirectory);
    m_windowsFile = JoinPath(directory, "tirel.win");
    m_directoryFile = JoinPath(directory, "tirel.dir");
    m_globalHistoryFile = JoinPath(directory, "global.dat");
    m_buttonDataFile = JoinPath(directory, "button.dat");
    m_viewerFile = JoinPath(directory, "viewers.dat");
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
    // Copies at most size - 1 characters and returns the copied length, as GetUserAgentTemplate
    // does.
    size_t length = std::min(std::strlen(PluginPath()), static_cast<size_t>(size - 1));
    std::memcpy(buffer, PluginPath(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

const char* Prefs::GetLanguageCode()
{
    // Without an application object there is nothing to ask yet; "en" is then returned but not
    // remembered, so that a later call can still find the real code.
    if (!languageCode && QCoreApplication::instance()) {
        // The translation of the word "en" is itself the language code. At most four characters of
        // it are kept.
        QByteArray code = QCoreApplication::translate("Language", "en").toLatin1().left(4);
        languageCode = Trim(code.constData());
    }
    return languageCode ? languageCode->c_str() : "en";
}

void Prefs::ForgetLanguageCode()
{
    // Also ends the life of the string behind pointers that GetLanguageCode returned earlier.
    languageCode.reset();
}

void Prefs::LanguageChanged()
{
    // Must come first: DeriveHelpDirectory asks for the code again through LocalizeHelpDirectory
    // and would otherwise get the old one.
    ForgetLanguageCode();
    DeriveHelpDirectory();
}

// Replaces the set that was open. Without a directory or set name the new object has no user path
// but still exists, so GetButtonImagePath does not try to open it on each call.
void Prefs::OpenButtonSet()
{
    m_buttonSetFile = std::make_unique<PrefsFile>();
    m_buttonSetFile->SetReadOnly(true);
    const char* directory = Text(PrefKey::ButtonDirectory);
    const char* set = Text(PrefKey::ButtonSet);
    if (directory && set)
        m_buttonSetFile->SetUserPath(JoinPath(directory, set).c_str());
    m_buttonSetFile->LoadAll();
}

QString Prefs::GetButtonImagePath(const char* section, const char* key)
{
    const char* directory = Text(PrefKey::ButtonDirectory);
    // Opens the set on first use when no row of the OpenButtonSet rule has done so.
    if (!m_buttonSetFile && directory && Text(PrefKey::ButtonSet))
        OpenButtonSet();
    if (!m_buttonSetFile || !directory)
        return QString();
    const char* value = m_buttonSetFile->Read(section, key);
    if (!value)
        return QString();
    // The stored value is a file name relative to the button directory. Every case without an
    // image gives a null QString instead.
    return QString::fromLocal8Bit(JoinPath(directory, value).c_str());
}

// --- Proxies ---

std::string Prefs::ProxyServerWithoutCredentials(const std::string& server)
{
    // Splits at the last '@', as LowerProxyHost does: "u:p@x@proxy:80" gives "proxy:80".
    size_t at = server.rfind('@');
    return at == std::string::npos ? server : server.substr(at + 1);
}

std::optional<std::string> Prefs::NormalizeProxyServer(const char* text)
{
    std::string result;
    for (const char* c = text; c && *c; ++c) {
        if (IsWhite(*c))
            continue;
        // Only a colon directly followed by a slash ends a scheme; the one in "proxy:80" is kept
        // as the port separator.
        if (*c == ':' && c[1] == '/') {
            // A scheme prefix and its separator disappear, however many slashes follow.
            while (c[1] == ':' || c[1] == '/')
                ++c;
            // Discards the scheme letters gathered so far. The pointer rests on the last skipped
            // character, and the loop's own step moves on to the host.
            result.clear();
            continue;
        }
        if (*c == '/')
            continue;
        result += *c;
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

void Prefs::ReadProxyServer(const PrefsKeyInfo& row)
{
    const ProxyKeys& keys = proxyKeys[static_cast<int>(row.id) - static_cast<int>(PrefKey::HTTPServer)];
    const char* environment = std::getenv(keys.environment);
    std::string defaultValue;
    if (environment && std::strncmp(environment, "http://", 7) == 0)
        defaultValue = environment + 7;
    std::optional<std::string> server =
        NormalizeProxyServer(m_store->ReadString(row.section, row.key, defaultValue.c_str()));
    if (server)
        LowerProxyHost(*server);
    CacheText(row.id, server ? server->c_str() : nullptr);
}

void Prefs::ReadProxyUse(const PrefsKeyInfo& row)
{
    const ProxyKeys& keys = proxyKeys[static_cast<int>(row.id) - static_cast<int>(PrefKey::UseHTTP)];
    // When the key is not stored, the mere presence of the variable switches the proxy on, even if
    // ReadProxyServer took no address from it.
    Slot(row.id).number = m_store->ReadInt(row.section, row.key, std::getenv(keys.environment) ? 1 : 0);
}

void Prefs::ReadNoProxyServers()
{
    // Copied into a string of its own, because more reads and a write to the same store follow
    // before the list is last used.
    std::string list = m_store->ReadString(ProxySection, "No Proxy Servers", "");
    int& check = Slot(PrefKey::NoProxyServersCheck).number;
    int& localNames = Slot(PrefKey::UseProxyOnLocalNames).number;
    check = m_store->ReadInt(ProxySection, "No Proxy Servers Check", 1);
    localNames = m_store->ReadInt(ProxySection, "Use Proxy On Local Names Check", 0);
    // The two checks are already cached here, so an empty list skips only the rewriting and
    // caching of the list.
    if (list.empty())
        return;
    // Written back so that the user file ends up with the normalised form; a
    // list that the fixed file sets cannot be written, and is used all the same.
    SetNoProxyServers(list.c_str(), check, localNames);
    std::optional<std::string> normalised = NormalizeNoProxyList(list.c_str());
    CacheText(PrefKey::NoProxyServers, normalised ? normalised->c_str() : nullptr);
}

// For "User:Pw@HOST" the cache holds "User:Pw@host" while the file gets "host". Text that
// normalises to nothing is stored as an empty string and cached as no value. The scheme indexes
// the table directly, so it must be one of the valid ones.
int Prefs::SetProxyServer(ProxyScheme scheme, const char* text)
{
    std::optional<std::string> server = NormalizeProxyServer(text);
    if (server)
        LowerProxyHost(*server);
    // User names and passwords stay in memory; the file gets the host alone.
    std::string stored = server ? ProxyServerWithoutCredentials(*server) : std::string();
    int written = m_store->WriteString(ProxySection, proxyKeys[scheme].server, stored.c_str());
    if (written)
        CacheText(Offset(PrefKey::HTTPServer, scheme), server ? server->c_str() : nullptr);
    return written;
}

void Prefs::SetProxyServers(const char* http, const char* https, const char* ftp, const char* gopher, const char* wais)
{
    const char* servers[ProxySchemeCount] = {http, https, ftp, gopher, wais};
    // A refused write for one scheme does not stop the others, and the results are not reported.
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme)
        SetProxyServer(static_cast<ProxyScheme>(scheme), servers[scheme]);
}

std::optional<std::string> Prefs::NormalizeNoProxyList(const char* list)
{
    if (!list || !*list)
        return std::nullopt;
    std::string joined;
    // NextToken needs a buffer it may write to and keeps its place in position, so it gets a copy.
    std::string work(list);
    int position = 0;
    bool end = false;
    while (char* token = NextToken(work.data(), " \n\t,;", position, end)) {
        if (auto entry = NormalizeProxyServer(token))
            joined += *entry + ",";
    }
    // Each entry was added with a comma behind it, so the last one is surplus.
    if (!joined.empty())
        joined.pop_back();
    return joined;
}

void Prefs::SetNoProxyServers(const char* list, int check, int localNames)
{
    std::optional<std::string> result = NormalizeNoProxyList(list);
    // The cached list changes only when the write is accepted. The two checks are set separately
    // below, whatever happened to the list.
    if (m_store->WriteString(ProxySection, "No Proxy Servers", result ? result->c_str() : ""))
        CacheText(PrefKey::NoProxyServers, result ? result->c_str() : nullptr);
    SetNumber(PrefKey::NoProxyServersCheck, check);
    SetNumber(PrefKey::UseProxyOnLocalNames, localNames);
}

void Prefs::SetProxyUseFlags(int http, int https, int ftp, int gopher, int wais)
{
    const int flags[ProxySchemeCount] = {http, https, ftp, gopher, wais};
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme)
        SetNumber(Offset(PrefKey::UseHTTP, scheme), flags[scheme]);
}

void Prefs::GetProxyUseFlags(int* http, int* https, int* ftp, int* gopher, int* wais) const
{
    int* out[ProxySchemeCount] = {http, https, ftp, gopher, wais};
    for (int scheme = 0; scheme < ProxySchemeCount; ++scheme) {
        // A caller may pass null for each flag it does not need.
        if (out[scheme])
            *out[scheme] = Number(Offset(PrefKey::UseHTTP, scheme));
    }
}

const char* Prefs::GetProxy(ProxyScheme scheme) const
{
    // A scheme that is switched off gives null even when a server is stored; GetProxyServer
    // returns the server regardless of the flag.
    if (scheme < 0 || scheme >= ProxySchemeCount || !Number(Offset(PrefKey::UseHTTP, scheme)))
        return nullptr;
    return Text(Offset(PrefKey::HTTPServer, scheme));
}

const char* Prefs::GetProxyServer(ProxyScheme scheme) const
{
    if (scheme < 0 || scheme >= ProxySchemeCount)
        return nullptr;
    return Text(Offset(PrefKey::HTTPServer, scheme));
}

// Walks the list one entry per call, starting over with restart true. Null means the end, and also
// an empty list or a check that is switched off.
const char* Prefs::NextNoProxyEntry(bool restart)
{
    const char* list = Text(PrefKey::NoProxyServers);
    if (!list || !*list || !Number(PrefKey::NoProxyServersCheck))
        return nullptr;
    if (restart) {
        m_noProxyCursor = 0;
        // The work copy is a member because the returned entries point into it; they stay good
        // only until the next restart. Lower-casing it leaves the cached list as the user wrote
        // it.
        m_noProxyWork = list;
        for (char& c : m_noProxyWork)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool end = false;
    return NextToken(m_noProxyWork.data(), " ;,\r\n\t", m_noProxyCursor, end);
}

int Prefs::UseProxyForHost(const char* host, unsigned port)
{
    // A name without a dot, such as "intranet", counts as local.
    if (!Number(PrefKey::UseProxyOnLocalNames) && host && !std::strchr(host, '.'))
        return 0;
    if (host && qstricmp(host, "127.0.0.1") == 0)
        return 0;
    const char* entry = NextNoProxyEntry(true);
    // Without an exception list, or without a host to compare, the proxy is used.
    if (!entry || !host)
        return 1;
    const std::string portText = std::to_string(port);
    for (; entry; entry = NextNoProxyEntry(false)) {
        std::string_view text(entry);
        size_t colon = text.find(':');
        // Without a colon, find gives npos and substr takes the whole entry as the host pattern.
        std::string pattern(text.substr(0, colon));
        if (!WildcardMatch(host, pattern.c_str(), true))
            continue;
        // An entry without ports, or with nothing behind its colon, covers every port of the host.
        if (colon == std::string_view::npos || colon + 1 == text.size())
            return 0;
        std::string_view ports = text.substr(colon + 1);
        // Goes through the ports separated by '|'. For "80|8000-8080" and port 8010, the item "80"
        // does not match; the next has 8000 <= 8010 <= 8080, so the result is 0. After the last
        // item, start is one past the size, which ends the loop.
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
                // A single port is compared as text, so the item is a pattern rather than a
                // number.
                if (WildcardMatch(portText.c_str(), item.c_str(), true))
                    return 0;
                continue;
            }
            std::string low = item.substr(0, dash);
            // Skips a run of dashes, so "8000--8080" reads like "8000-8080".
            size_t highStart = item.find_first_not_of('-', dash);
            std::string high = highStart == std::string::npos ? std::string() : item.substr(highStart);
            // A lone dash has no bounds and is ignored instead of covering every port.
            if (low.empty() && high.empty())
                continue;
            if (!low.empty() && std::strtol(low.c_str(), nullptr, 10) > static_cast<long>(port))
                continue;
            // A missing bound leaves that side open: "-1024" covers ports up to 1024 and "1024-"
            // those from 1024 on.
            if (high.empty() || static_cast<long>(port) <= std::strtol(high.c_str(), nullptr, 10))
                return 0;
        }
    }
    return 1;
}

// --- Network, cache and security ---

int Prefs::SetMemoryCacheKinds(int docs, int figs)
{
    int written = SetNumber(PrefKey::MemoryCacheDocs, docs);
    // The write stands to the left of &&, so it happens even when the first one was refused; the
    // result is 1 only when both were accepted. The other grouped setters with this pattern depend
    // on the same order.
    return SetNumber(PrefKey::MemoryCacheFigs, figs) && written;
}

int Prefs::SetMemoryCacheLimits(int document, int figure)
{
    // The cast limits both numbers to 16 bits, so the largest limit that keeps its value is 32767.
    int written = SetNumber(PrefKey::MemoryCacheDocument, static_cast<int16_t>(document));
    return SetNumber(PrefKey::MemoryCacheFigure, static_cast<int16_t>(figure)) && written;
}

int Prefs::SetDiskCacheKinds(int docs, int figs, int other)
{
    int written = SetNumber(PrefKey::DiskCacheDocs, docs);
    written = SetNumber(PrefKey::DiskCacheFigs, figs) && written;
    return SetNumber(PrefKey::DiskCacheOther, other) && written;
}

int Prefs::GetSizeH() const
{
    // Joins two 16-bit halves: a high half of 2 and a low half of 5 give 131077. The masks remove
    // the sign bits of a half that is held as a negative number, which would otherwise spill over
    // the other half.
    long size = static_cast<long>(Number(PrefKey::DiskCacheSizeHigh) & 0xFFFF) << 16 |
        (Number(PrefKey::DiskCacheSize) & 0xFFFF);
    // The cap applies to the result only; the stored halves stay as they are.
    return static_cast<int>(std::min(size, 999999L));
}

int Prefs::SetDiskCacheSize(int kilobytes)
{
    const PrefsKeyInfo& low = PrefsKeyTable::Row(PrefKey::DiskCacheSize);
    const PrefsKeyInfo& high = PrefsKeyTable::Row(PrefKey::DiskCacheSizeHigh);
    // The size is split to suit GetSizeH: 200000 is stored as high 3 and low 3392, since 3 * 65536
    // + 3392 = 200000.
    int writtenLow = m_store->WriteInt(low.section, low.key, kilobytes & 0xFFFF);
    int writtenHigh = m_store->WriteInt(high.section, high.key, (kilobytes >> 16) & 0xFFFF);
    // The cached halves change only together, so a refused write cannot leave a mix of an old and
    // a new size in memory.
    if (!writtenLow || !writtenHigh)
        return 0;
    Slot(PrefKey::DiskCacheSize).number = kilobytes & 0xFFFF;
    Slot(PrefKey::DiskCacheSizeHigh).number = (kilobytes >> 16) & 0xFFFF;
    // The service takes bytes and gets the capped size, so this has to follow the two cache
    // updates.
    PrefsServices::Installed()->SetDiskCacheSize(static_cast<long>(GetSizeH()) * 1024);
    return 1;
}

int Prefs::SetDiskCacheModification(int docs, int figs, int other)
{
    int written = SetNumber(PrefKey::DocsModification, docs);
    written = SetNumber(PrefKey::FigsModification, figs) && written;
    return SetNumber(PrefKey::OtherModification, other) && written;
}

// The key given is the one for days; hours and minutes must be the next two keys. Each output may
// be null.
void Prefs::GetExpiry(PrefKey days, int* d, int* h, int* m) const
{
    if (d)
        *d = Number(days);
    if (h)
        *h = Number(Offset(days, 1));
    if (m)
        *m = Number(Offset(days, 2));
}

int Prefs::ExpirySeconds(PrefKey days) const
{
    // Adds everything up in minutes first: 1 day, 2 hours and 3 minutes are 1440 + 120 + 3 = 1563
    // minutes, or 93780 seconds.
    return ((Number(days) * 1440) + (Number(Offset(days, 1)) * 60) + Number(Offset(days, 2))) * 60;
}

int Prefs::SetExpiry(PrefKey days, int d, int h, int m)
{
    int written = SetNumber(days, d);
    written = SetNumber(Offset(days, 1), h) && written;
    return SetNumber(Offset(days, 2), m) && written;
}

void Prefs::GetLinkExpiry(int* days, int* hours) const
{
    if (days)
        *days = Number(PrefKey::LinkExpiry);
    if (hours)
        *hours = Number(PrefKey::LinkExpiryHours);
}

int Prefs::SetLinkExpiry(int days, int hours)
{
    int written = SetNumber(PrefKey::LinkExpiry, days);
    return SetNumber(PrefKey::LinkExpiryHours, hours) && written;
}

int Prefs::GetLinkExpirySeconds() const
{
    // For example, 2 days and 5 hours are 53 hours, or 190800 seconds.
    return (Number(PrefKey::LinkExpiry) * 24 + Number(PrefKey::LinkExpiryHours)) * 3600;
}

int Prefs::SetCookieMode(int mode, int confirmation)
{
    int written = SetNumber(PrefKey::EnableCookies, mode);
    return SetNumber(PrefKey::AskCookieConfirmation, confirmation) && written;
}

int Prefs::SetReferrerAndCookies(int referrer, int cookieMode, int confirmation, int sessionOnly)
{
    int written = SetNumber(PrefKey::EnableReferrer, referrer);
    written = SetCookieMode(cookieMode, confirmation) && written;
    return SetNumber(PrefKey::AcceptCookiesSessionOnly, sessionOnly) && written;
}

int Prefs::SetWarnInsecureForm(int value)
{
    int written = SetNumber(PrefKey::WarnInsecureForm, value);
    // The store keeps the number as given while the cache holds just 0 or 1, so this must follow
    // SetNumber, which caches the number itself.
    if (written)
        Slot(PrefKey::WarnInsecureForm).number = value != 0;
    return written;
}

int Prefs::SetHostNameExpansion(int enable, int checkLocal, const char* prefix, const char* postfix)
{
    // Here the flags become 0 or 1 before the write, so store and cache get the same number. All
    // four keys are tried even when one is refused.
    int written = SetNumber(PrefKey::EnableHostNameExpansion, enable != 0);
    written = SetNumber(PrefKey::CheckLocalHostName, checkLocal != 0) && written;
    written = SetText(PrefKey::HostNameExpansionPrefix, prefix) && written;
    return SetText(PrefKey::HostNameExpansionPostfix, postfix) && written;
}

int Prefs::SetSecurityProtocols(int protocol, int value)
{
    // The protocol is an offset from EnableSSLv2; the check keeps the write within its three keys.
    if (protocol < 0 || protocol > 2)
        return 0;
    return SetNumber(Offset(PrefKey::EnableSSLv2, protocol), value);
}

// --- Documents, display, scripts and printing ---

int Prefs::SetFigureMode(int mode)
{
    // Mode 3 gives load 1 and show 1, mode 1 gives 0 and 0, and every other mode shows figures
    // without loading them.
    int load = mode == 3 ? 1 : 0;
    int show = mode == 1 ? 0 : 1;
    // The cache and the image service change before the writes and whatever they return; the
    // result tells only about "Show Figures".
    Slot(PrefKey::LoadFigures).number = load;
    Slot(PrefKey::ShowFigures).number = show;
    PrefsServices::Installed()->SetImageMode(mode);
    m_store->WriteInt(UserPrefs, "Load Figures", load);
    return m_store->WriteInt(UserPrefs, "Show Figures", show);
}

void Prefs::SetExtensions(int frames, int inlineFrames, int scripting, int plugins)
{
    SetFrames(frames);
    SetIFrames(inlineFrames);
    SetScripting(scripting);
    SetPlugins(plugins);
}

int Prefs::SetMultimedia(int animation, int video, int backgroundSound)
{
    int written = SetNumber(PrefKey::ShowAnimation, animation);
    written = SetNumber(PrefKey::ShowVideo, video) && written;
    return SetNumber(PrefKey::PlayBackgroundSound, backgroundSound) && written;
}

int Prefs::SetJPEGSettings(int dctMethod, int dithering, int passes, int smoothing, int progressive)
{
    // The order must match the five keys from JpegDctMethod on, since the position in the array is
    // the offset.
    const int values[] = {dctMethod, dithering, passes, smoothing, progressive};
    int written = 1;
    for (int i = 0; i < 5; ++i)
        written = SetNumber(Offset(PrefKey::JpegDctMethod, i), values[i]) && written;
    return written;
}

void Prefs::GetPrinterMargins(int* left, int* right, int* top, int* bottom) const
{
    int* out[] = {left, right, top, bottom};
    for (int i = 0; i < 4; ++i) {
        if (out[i])
            *out[i] = Number(Offset(PrefKey::LeftMargin, i));
    }
}

int Prefs::SetPrinterMargins(int left, int right, int top, int bottom)
{
    // Same order as in GetPrinterMargins; the position is the offset from LeftMargin.
    const int values[] = {left, right, top, bottom};
    int written = 1;
    for (int i = 0; i < 4; ++i)
        written = SetNumber(Offset(PrefKey::LeftMargin, i), values[i]) && written;
    return written;
}

// --- User interface, windows and hot list ---

int Prefs::SetToolbarType(int type)
{
    // Goes straight to the store, so the row's clamp and Narrow, which SetNumber would apply, are
    // not used for this key.
    int written = m_store->WriteInt(UserPrefs, "Toolbar Type", type);
    if (written)
        Slot(PrefKey::ToolBarType).number = type;
    return written;
}

void Prefs::SetToolbarAppearance(int toolbarType, int buttonType, int border, int colour)
{
    SetToolbarType(toolbarType);
    SetButtonType(buttonType);
    SetButtonBorder(border);
    SetButtonColor(colour);
}

int Prefs::SetUseWindowsDefaultUISettings(int value)
{
    // The return value is the previous setting, not whether the write was accepted, so a caller
    // can put it back later.
    int old = Number(PrefKey::UseWindowsDefaultUISettings);
    SetNumber(PrefKey::UseWindowsDefaultUISettings, value);
    return old;
}

int Prefs::SetWindowsStorageFile(const char* path)
{
    return SetText(PrefKey::WindowsStorageFile, path);
}

// Maps a flag's number to its offset from FullScreenCoverTaskbar. The two are equal at present,
// and -1 marks an unknown number, which both callers return unchanged.
int Prefs::FindTableDrivenFlag(int number)
{
    return number == 0 || number == 1 ? number : -1;
}

int Prefs::GetTableDrivenFlag(int number) const
{
    int index = FindTableDrivenFlag(number);
    return index < 0 ? -1 : Number(Offset(PrefKey::FullScreenCoverTaskbar, index));
}

int Prefs::SetTableDrivenFlag(int number, int value)
{
    int index = FindTableDrivenFlag(number);
    return index < 0 ? -1 : SetNumber(Offset(PrefKey::FullScreenCoverTaskbar, index), value);
}

void Prefs::ReadLinkDialogPosition()
{
    const PrefsKeyInfo& row = PrefsKeyTable::Row(PrefKey::LinkDialogWindowPosition);
    char text[64];
    m_store->ReadStringBuf(row.section, row.key, text, sizeof text, row.text);
    CacheText(row.id, text);
    int values[4];
    bool parsed =
        std::strlen(text) > 7 && std::sscanf(text, "%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3]) == 4;
    // The position is taken whole or not at all: on failure all four are -1, never a mix with
    // numbers that did parse.
    for (int i = 0; i < 4; ++i)
        m_linkDialogPosition[i] = parsed ? values[i] : -1;
}

void Prefs::GetShowLinkDialogPosition(int* x, int* y, int* width, int* height) const
{
    int* out[] = {x, y, width, height};
    for (int i = 0; i < 4; ++i) {
        if (out[i])
            *out[i] = m_linkDialogPosition[i];
    }
}

// Updates the number array and the cached text together, so both forms agree even when the write
// is refused; the result reports the write alone.
int Prefs::SetShowLinkDialogPosition(int x, int y, int width, int height)
{
    // Large enough for the longest case: four 32-bit numbers of 11 characters, three commas and
    // the terminator take 48 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", x, y, width, height);
    const int values[] = {x, y, width, height};
    std::copy(values, values + 4, m_linkDialogPosition);
    CacheText(PrefKey::LinkDialogWindowPosition, text);
    const PrefsKeyInfo& row = PrefsKeyTable::Row(PrefKey::LinkDialogWindowPosition);
    return m_store->WriteString(row.section, row.key, text);
}

void Prefs::GetHelpWindowGeometry(int* x, int* y, int* width, int* height) const
{
    int* out[] = {x, y, width, height};
    for (int i = 0; i < 4; ++i) {
        if (out[i])
            *out[i] = Number(Offset(PrefKey::HelpWindowX, i));
    }
}

int Prefs::SetHelpWindowGeometry(int x, int y, int width, int height)
{
    const int values[] = {x, y, width, height};
    int written = 0;
    for (int i = 0; i < 4; ++i) {
        PrefKey key = Offset(PrefKey::HelpWindowX, i);
        Slot(key).number = values[i];
        const PrefsKeyInfo& row = PrefsKeyTable::Row(key);
        // Each write replaces the result of the one before, so the return value speaks for the
        // height only.
        written = m_store->WriteInt(row.section, row.key, values[i]);
    }
    return written;
}

// Returns -1 when there is no record. Without a buffer it gives the full length, so a caller can
// ask first and then come back with length + 1 bytes; with a buffer it gives the length copied.
int Prefs::GetRecord(PrefKey key, char* buffer, int size) const
{
    const char* record = Text(key);
    if (!record)
        return -1;
    int length = static_cast<int>(std::strlen(record));
    if (!buffer || size < 1)
        return length;
    length = std::min(length, size - 1);
    std::memcpy(buffer, record, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

int Prefs::SetRecord(PrefKey key, const char* text)
{
    const PrefsKeyInfo& row = PrefsKeyTable::Row(key);
    // The cache changes before the store and independently of it. Null clears the slot and deletes
    // the key instead of storing an empty value.
    CacheText(key, text);
    return text ? m_store->WriteString(row.section, row.key, text) : m_store->DeleteKey(row.section, row.key);
}

int Prefs::SetSounds(const char* start, const char* end, const char* loaded, const char* failure, const char* clicked,
                     const char* transferDone, int enabled)
{
    // In the order of the six keys that start at SoundStart.
    const char* sounds[] = {start, end, loaded, failure, clicked, transferDone};
    int written = 1;
    for (int i = 0; i < 6; ++i)
        written = SetText(Offset(PrefKey::SoundStart, i), sounds[i]) && written;
    return SetNumber(PrefKey::SoundsEnabled, enabled) && written;
}

// --- Files, programs, history, personal data and start-up ---

int Prefs::GetMaxWindowHistoryLines() const
{
    // Callers get at least 1, even when 0 or a negative number is stored.
    return std::max(Number(PrefKey::MaxWindowHistoryLines), 1);
}

int Prefs::SetHomeURL(const char* url)
{
    // Null is stored as an empty string, while the cached key is cleared.
    int written = m_store->WriteString(UserPrefs, "Home URL", url ? url : "");
    if (written)
        CacheText(PrefKey::HomeURL, url);
    return written;
}

void Prefs::ReadHotListFile()
{
    std::string path = ReadTrimmed(UserPrefs, "Hot List File", "").value_or("");
    // An unset path means "tirel.adr" in the user directory, so that directory must be cached
    // before this row is read.
    if (path.empty()) {
        const char* directory = Text(PrefKey::TirelDirectory);
        path = directory && *directory ? JoinPath(directory, "tirel.adr") : "tirel.adr";
    }
    CacheText(PrefKey::HotListFile, path.c_str());
}

int Prefs::SetHotListFile(const char* path)
{
    int written = m_store->WriteString(UserPrefs, "Hot List File", path);
    if (written) {
        // The store keeps the blank path and only the cache gets the default, so the setting goes
        // on following the user directory at the next read.
        if (Trim(path).empty())
            CacheText(PrefKey::HotListFile, JoinPath(Text(PrefKey::TirelDirectory), "tirel.adr").c_str());
        else
            CacheText(PrefKey::HotListFile, path);
    }
    return written;
}

int Prefs::SetSourceViewer(const char* program)
{
    // An empty program is refused, so the viewer cannot be cleared through this method.
    if (!program || !*program)
        return 0;
    return SetText(PrefKey::SourceViewer, program);
}

int Prefs::SetSpecialInfo(int index, const char* text)
{
    if (index < 0 || index > 2)
        return 0;
    return SetText(Offset(PrefKey::Special1, index), text);
}

void Prefs::SetPersonalInfo(const char* firstName, const char* surname, const char* address, const char* city,
                            const char* state, const char* country, const char* telephone, const char* telefax,
                            const char* email, const char* homePage, const char* special1, const char* special2,
                            const char* special3)
{
    // Position i belongs to the key at offset i from FirstName, so the array must list the
    // thirteen texts in key order.
    const char* texts[] = {firstName, surname, address,  city,     state,    country, telephone,
                           telefax,   email,   homePage, special1, special2, special3};
    for (int i = 0; i < 13; ++i)
        SetText(Offset(PrefKey::FirstName, i), texts[i]);
}

int Prefs::ClearUpgradeFlag()
{
    // The cached flag drops at once, whether or not the key could be deleted.
    Slot(PrefKey::Upgrade).number = 0;
    return m_store->DeleteKey("INSTALL", "UPGRADE");
}

int Prefs::SetInstallation(const char* text)
{
    CacheText(PrefKey::Installation, text ? text : "");
    return m_store->WriteString("System", "Installation", text ? text : "");
}

bool Prefs::ReadTitle()
{
    CacheText(PrefKey::Title, m_store->ReadString(UserPrefs, "Title", ""));
    // For an empty title the answer depends on the row's type: CacheText stores null for TextNull
    // rows and an empty string for others.
    return Text(PrefKey::Title) != nullptr;
}

// Keeps what stands before the last slash: "/home/u/a.txt" gives "/home/u". A path without a
// slash, or a file directly below the root, returns 0 and changes nothing.
int Prefs::SetDirectoryFromFile(PrefKey key, const char* path)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    if (!slash || slash == path)
        return 0;
    std::string directory(path, static_cast<size_t>(slash - path));
    CacheText(key, directory.c_str());
    const PrefsKeyInfo& row = PrefsKeyTable::Row(key);
    return m_store->WriteString(row.section, row.key, directory.c_str());
}

int Prefs::SetMailFirstTimeUsage(int value)
{
    Slot(PrefKey::MailFirstTimeUsage).number = value;
    return m_store->WriteInt("Mail", "MailPrefsFirstTimeUsage", value);
}

// File types are not cached; each call reads a section such as "FILE TYPE 3" from the store. A
// missing key gives an empty string.
std::string Prefs::FileTypeText(int number, const char* key)
{
    std::string section = "FILE TYPE " + std::to_string(number);
    return Trim(m_store->ReadString(section.c_str(), key, ""));
}

std::string Prefs::GetFileTypeMimeType(int number)
{
    return FileTypeText(number, "MIME TYPE");
}

std::string Prefs::GetFileTypeProgram(int number)
{
    return FileTypeText(number, "PROGRAM");
}

std::string Prefs::GetFileTypeExtensions(int number)
{
    return FileTypeText(number, "EXTENSIONS");
}

int Prefs::GetFileTypeAction(int number)
{
    std::string section = "FILE TYPE " + std::to_string(number);
    // A missing action is 99. The cast keeps one signed byte, so a stored 255 comes back as -1.
    return static_cast<signed char>(m_store->ReadInt(section.c_str(), "ACTION", 99));
}

int Prefs::EnumerateFileTypes(std::string& key, std::string& value, bool restart)
{
    if (m_store->EnumerateKeys("File Types", key, &value, restart) < 1)
        return 0;
    // A key in an ini file ends at the first '=', so '~' stands in for it in the stored key and is
    // turned back here.
    std::replace(key.begin(), key.end(), '~', '=');
    return 1;
}

void Prefs::ReadISPMenuItems()
{
    // Rebuilds all 32 slots, which ends the life of the pointers that the two getters returned
    // before.
    m_ispMenuItems.assign(32, MenuItem());
    m_ispMenuItemCount = 0;
    for (int i = 0; i < 32; ++i) {
        std::string key = "VisitMenuItem" + std::to_string(i);
        char value[1024];
        int length = m_store->ReadStringBuf("ISP", key.c_str(), value, sizeof value, "");
        // Missing, empty and overlong values are passed over and not counted.
        if (length < 1 || length > 1013)
            continue;
        // Items sit at the number in their key while the getters compare the index with this
        // count, so the numbering should start at 0 and have no gaps.
        ++m_ispMenuItemCount;
        // A separator is counted, but its slot stays empty; the getters return null for it.
        if (std::strcmp(value, "SEPARATOR") == 0)
            continue;
        std::string_view text(value);
        size_t comma = text.find(',');
        // The text before the first comma is the name and the rest the address, so "Home,
        // page.html" gives "Home" and "page.html". Without a comma the whole value is the name.
        std::string_view name = text.substr(0, comma);
        std::string_view url = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        auto skipWhite = [](std::string_view& part) {
            while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front())))
                part.remove_prefix(1);
        };
        skipWhite(name);
        skipWhite(url);
        MenuItem& item = m_ispMenuItems[static_cast<size_t>(i)];
        item.name = name.empty() ? "Missing ISP menu item name" : std::string(name);
        // The substitute text is used only when there is no comma; a comma with nothing behind it
        // gives an empty address.
        item.url = comma == std::string_view::npos ? "Missing ISP menu item URL" : std::string(url);
    }
}

// Null means either an index outside the counted items or a slot without content, such as a
// separator, so a caller should use the item count to find the end.
const char* Prefs::GetISPMenuItemName(int index) const
{
    if (index < 0 || index >= m_ispMenuItemCount || static_cast<size_t>(index) >= m_ispMenuItems.size())
        return nullptr;
    const MenuItem& item = m_ispMenuItems[static_cast<size_t>(index)];
    return item.name.empty() && item.url.empty() ? nullptr : item.name.c_str();
}

const char* Prefs::GetISPMenuItemURL(int index) const
{
    if (index < 0 || index >= m_ispMenuItemCount || static_cast<size_t>(index) >= m_ispMenuItems.size())
        return nullptr;
    const MenuItem& item = m_ispMenuItems[static_cast<size_t>(index)];
    return item.name.empty() && item.url.empty() ? nullptr : item.url.c_str();
}
