// core/text/TextUtilities.cpp
// Small text services: tokens, trimming, URL file extensions, save names, directories, user agent, mail.
#include "core/text/TextUtilities.h"

#include "core/prefs/CoreSettings.h"

#include <QByteArrayAlgorithms>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Cuts and trims C texts in the caller's own buffer, and builds new texts from URLs and
// preferences: a user-agent string, a mail argument list, a short save name. The text routines
// keep no state between calls; a token walk lives in the position and end flag that its caller
// holds. The user-agent routines share one process-wide cache, which MakeUserAgent and GetOSName
// refresh before reading and ClearUserAgentCache marks stale. Directory creation works on the file
// system and records its steps so that a later failure can undo them.
bool IsSpace(char c)
{
    // The cast matters for Latin-1 bytes above 127: where char is signed they are negative, which
    // std::isspace does not accept.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The language mark of a user-agent template (the currency sign in Latin-1).
constexpr char kLanguageMark = '\xA4';
constexpr size_t kMaxTemplate = 100;
// Has only two "%s", so the language code, third in line, goes unused with this template.
const char kBuiltInTemplate[] = "Mozilla/%s (%s; U) Tirel 4.01 \xA4 [en]";

struct UserAgentCache {
    bool valid = false;
    int identity = 0;
    std::string templ;
    std::string language;
    std::string osName;
};

UserAgentCache& Cache()
{
    static UserAgentCache cache;
    return cache;
}

void RefreshCache()
{
    UserAgentCache& cache = Cache();
    const CoreSettings& settings = CoreSettings::Current();
    // Only a changed identity or a cleared flag causes a reread; a new template or language under
    // the same identity stays unseen until ClearUserAgentCache.
    if (cache.valid && cache.identity == settings.userAgentIdentity())
        return;
    cache.valid = true;
    cache.identity = settings.userAgentIdentity();
    cache.templ = settings.userAgentTemplate().substr(0, kMaxTemplate);
    if (cache.templ.empty())
        cache.templ = kBuiltInTemplate;
    std::string language = settings.userAgentLanguage();
    TrimInPlace(language.data());
    // Trimming moves the NUL but not the string's size; going through c_str() drops the leftover
    // bytes behind it.
    cache.language = language.c_str();
    cache.osName = "Linux";
}

}  // namespace

// The end flag is only ever set, so the caller must start it as false. With separator ",", "a,,b"
// gives "a" (position 2), "" (3), "b" (4), then null. A separator at the very end yields no extra
// empty token.
char* NextToken(char* text, const char* separators, int& position, bool& end)
{
    if (!text || !separators || position < 0) {
        end = true;
        return nullptr;
    }
    char* start = text + position;
    for (char* p = start; *p; ++p) {
        if (std::strchr(separators, *p)) {
            *p = '\0';
            position = static_cast<int>(p + 1 - text);
            return start;
        }
    }
    const size_t length = std::strlen(start);
    if (length == 0) {
        end = true;
        return nullptr;
    }
    position += static_cast<int>(length);
    return start;
}

void TrimInPlace(char* text)
{
    if (!text || !*text)
        return;
    char* start = text;
    while (IsSpace(*start))
        ++start;
    size_t length = std::strlen(start);
    while (length > 0 && IsSpace(start[length - 1]))
        --length;
    // The ranges overlap when leading blanks are dropped, hence memmove. For a text of nothing but
    // blanks the length is 0 and the next line leaves "".
    std::memmove(text, start, length);
    text[length] = '\0';
}

char* UrlFileExtension(char* url)
{
    if (!url || !*url)
        return nullptr;
    char* p = std::strstr(url, "://");
    p = p ? p + 3 : url;
    char* query = std::strchr(p, '?');
    // Hides the query while searching, so that a '/' or '.' inside it is not taken for the path's.
    // The text must therefore be writable.
    if (query)
        *query = '\0';
    char* result = nullptr;
    // Without a '/' after the host there is no extension, so the dots of a bare host name do not
    // count.
    if (char* slash = std::strrchr(p, '/')) {
        if (char* dot = std::strrchr(slash + 1, '.'))
            result = dot + 1;
    }
    if (query)
        *query = '?';
    return result;
}

const char* GetOSName()
{
    RefreshCache();
    return Cache().osName.c_str();
}

void ClearUserAgentCache()
{
    Cache().valid = false;
}

int MakeUserAgent(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    RefreshCache();
    const UserAgentCache& cache = Cache();
    const CoreSettings& settings = CoreSettings::Current();
    const std::string values[3] = {settings.userAgentVersion(), cache.osName, settings.languageCode()};

    // The template is filled by hand: it comes from the preferences and is never a format.
    std::string text;
    int used = 0;
    for (size_t i = 0; i < cache.templ.size(); ++i) {
        if (used < 3 && cache.templ[i] == '%' && i + 1 < cache.templ.size() && cache.templ[i + 1] == 's') {
            text += values[used++];
            ++i;
        } else {
            text += cache.templ[i];
        }
    }
    // The cut comes before the language is inserted, so the mark itself may be lost here.
    if (text.size() > static_cast<size_t>(size - 1))
        text.resize(static_cast<size_t>(size - 1));

    const size_t mark = text.find(kLanguageMark);
    if (mark != std::string::npos) {
        // The mark's own byte is given back, and the NUL still needs room. A 40-character text
        // with "en" makes 41 and needs a size of 42; with 41 the mark is just removed.
        if (!cache.language.empty() && text.size() - 1 + cache.language.size() < static_cast<size_t>(size))
            text.replace(mark, 1, cache.language);
        else
            text.erase(mark, 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int BuildMailCommand(const char* mailProgram, const char* address, std::vector<std::string>* arguments)
{
    if (arguments)
        arguments->clear();
    if (!mailProgram || !*mailProgram)
        return 0;
    const std::string full = address ? address : "";
    std::string bare = full;
    if (qstrnicmp(bare.c_str(), "mailto:", 7) == 0)
        bare.erase(0, 7);
    // An address is never allowed to pass for an option of the mail program.
    if (!bare.empty() && bare[0] == '-')
        return 0;

    // Only the program text is cut at blanks, so an address containing blanks stays within one
    // argument. "prog -to %" with "mailto:x" gives prog, -to, x; plain "prog" gives prog,
    // mailto:x, with the prefix kept.
    std::vector<std::string> words;
    bool placed = false;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (const char* p = mailProgram; *p; ++p) {
        if (IsSpace(*p)) {
            flush();
        } else if (*p == '%' && !placed) {
            // The address (empty when none) takes the place of the first '%'.
            placed = true;
            // A '%' standing alone becomes an argument even when the address is empty, which flush
            // would drop.
            if (word.empty() && (p[1] == '\0' || IsSpace(p[1]))) {
                words.push_back(bare);
            } else {
                word += bare;
            }
        } else {
            word += *p;
        }
    }
    flush();
    if (!placed && !full.empty())
        words.push_back(full);
    if (arguments)
        *arguments = std::move(words);
    return 1;
}

int MakeDirectoryPath(const char* path)
{
    if (!path || !*path)
        return 0;
    std::string prefix = path[0] == '/' || path[0] == '\\' ? "/" : "";
    std::vector<std::string> made;
    auto undo = [&] {
        // Deepest first, because rmdir refuses a directory that still has entries.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::rmdir(it->c_str());
        return 0;
    };
    const char* p = path;
    while (*p) {
        const char* start = p;
        while (*p && *p != '/' && *p != '\\')
            ++p;
        if (p > start) {
            // Keeps the root's "/" from being doubled: "/a//b/" is tried as "/a", then "/a/b".
            if (!prefix.empty() && prefix.back() != '/')
                prefix += '/';
            prefix.append(start, static_cast<size_t>(p - start));
            struct stat st;
            if (::stat(prefix.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode))
                    return undo();
            } else {
                if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
                    return undo();
                made.push_back(prefix);
            }
        }
        while (*p == '/' || *p == '\\')
            ++p;
    }
    return 1;
}

bool CanPlaySound(const char* soundFile, bool force)
{
    return (CoreSettings::Current().soundsEnabled() || force) && soundFile && *soundFile;
}

void SaveFileName(const char* url, char* name, int nameSize, char* filter, int filterSize)
{
    // Both outputs are emptied first, so each early return below leaves them empty.
    if (name && nameSize > 0)
        name[0] = '\0';
    if (filter && filterSize > 0)
        filter[0] = '\0';
    if (!url || !name || !filter)
        return;

    const char* p = std::strchr(url, ':');
    p = p ? p + 1 : url;
    const char* start = p;
    for (; *p && *p != '?' && *p != ';'; ++p) {
        if (*p == '/' || *p == '\\')
            start = p + 1;
    }
    std::string base(start, static_cast<size_t>(p - start));
    if (base.size() >= 260)
        return;
    const size_t lastDot = base.rfind('.');
    if (lastDot == std::string::npos)
        return;
    // Three characters at most: "index.html" becomes "index.htm", and "photo.jpeg" is first cut to
    // "jpe", then mapped to "jpg".
    std::string extension = base.substr(lastDot + 1, 3);
    base.resize(lastDot);
    if (qstricmp(extension.c_str(), "jpe") == 0)
        extension = "jpg";
    // The base ends at its first dot, then at 8 characters: "archive.tar.gz" gives "archive.gz".
    base = base.substr(0, base.find('.')).substr(0, 8);
    if (base.empty() || extension.empty())
        return;

    const std::string proposed = base + "." + extension;
    const std::string pattern = "*." + extension;
    // The NULs are added as single characters; as "\0" literals they would append nothing.
    const std::string filterText = pattern + '\0' + pattern + '\0' + '\0';
    // The two tests differ because the name's size leaves out its NUL, while the filter's size
    // already counts its three.
    if (static_cast<int>(proposed.size()) >= nameSize || static_cast<int>(filterText.size()) > filterSize)
        return;
    std::memcpy(name, proposed.c_str(), proposed.size() + 1);
    std::memcpy(filter, filterText.data(), filterText.size());
}

void NotifyWindowIdle(WindowHooks*, int)
{
}

void NotifyWindowBusy(WindowHooks*, int)
{
}

int RetryLoadHook(int)
{
    return 0;
}
