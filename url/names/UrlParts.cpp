// url/names/UrlParts.cpp
// The parsed name of an address (scheme, server, port, path, user, password) and its printed forms.
#include "url/names/UrlParts.h"

#include "core/text/UrlComponents.h"
#include "url/registry/ServerEntry.h"
#include "url/names/UrlEscape.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Kept in the top two bits of m_scheme beside the type, so a type stored there must stay below
// 0x40 to be told apart from them.
constexpr uint8_t kUserBit = 0x40;
constexpr uint8_t kPasswordBit = 0x80;

// The one buffer of printed names, and the cached name (without anchor) of the last
// (parts, mode) pair.
struct NameBuffer {
    // Overwritten by each GetName call on whichever object, so a returned name must be copied
    // before the next call if it is still needed.
    std::string result;
    std::string cached;
    // Compared by address only and never dereferenced, hence the need to clear it when that object
    // changes or dies.
    const UrlParts* owner = nullptr;
    int mode = -1;
};

NameBuffer& Names()
{
    // Shared by all UrlParts objects without a lock, so calls that reach it must not overlap
    // between threads.
    static NameBuffer names;
    return names;
}

bool HasNoServer(int type)
{
    switch (type) {
    case URL_MAILTO:
    case URL_TYPE_9:
    case URL_INTERNAL:
    case URL_JAVASCRIPT:
    case URL_NEWSATT:
    case URL_SNEWSATT:
    case URL_ATTACHMENT:
    case URL_EMAIL:
    case URL_CID:
        return true;
    default:
        return false;
    }
}

// Where the path's query part starts: the first "?", "&" or ";" (the end when none).
size_t QueryCut(const char* path)
{
    return std::strcspn(path, "?&;");
}

}  // namespace

UrlParts::~UrlParts()
{
    // A later object may be placed at the same address and would otherwise be given this one's
    // cached name.
    ForgetNameCache();
    delete[] m_block;
}

void UrlParts::ForgetNameCache() const
{
    NameBuffer& names = Names();
    if (names.owner == this) {
        names.owner = nullptr;
        names.mode = -1;
    }
}

void UrlParts::SetFlag(int bit, bool on)
{
    // Only the low two bits of the number count, so the mask stays within four flags: bit 5 acts
    // as bit 1, mask 2.
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 3));
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

const char* UrlParts::GetUserName() const
{
    // m_block holds path, user and password one after another, each with its own NUL, so the user
    // begins just past the path's. The pointer lasts until the next Parse or the destructor.
    return (m_scheme & kUserBit) && m_block ? m_block + std::strlen(m_block) + 1 : nullptr;
}

const char* UrlParts::GetPassword() const
{
    if (!(m_scheme & kPasswordBit) || !m_block)
        return nullptr;
    // An empty user still has its NUL in the block, so this walk also works for a password given
    // without a user.
    const char* user = m_block + std::strlen(m_block) + 1;
    return user + std::strlen(user) + 1;
}

void UrlParts::Parse(const char* text)
{
    if (!text)
        return;
    ForgetNameCache();
    // The old block goes before the text is copied, so the text must not point into this object's
    // own path, user or password.
    delete[] m_block;
    m_block = nullptr;
    m_server = nullptr;
    m_port = 0;
    m_scheme = URL_NONE;
    m_flags = 0;

    // The components point into this copy, which must therefore outlive their use; the untouched
    // text is still needed for the mailto case below.
    std::string copy = text;
    UrlComponents c;
    SplitUrlComponents(copy.data(), &c,
                       UrlComponents::Scheme | UrlComponents::User | UrlComponents::Password | UrlComponents::Host |
                           UrlComponents::Port | UrlComponents::Path,
                       0);
    int type = URL_NONE;
    if (c.scheme)
        type = LookupUrlScheme(std::string(c.scheme, static_cast<size_t>(c.schemeLength)).c_str());

    if (type == URL_UNKNOWN || type == URL_NONE) {
        const size_t length = std::strlen(text);
        // Room for the text and three NULs. The two extra ones stand for an empty user and
        // password, which keeps the layout the same as for known schemes.
        m_block = new (std::nothrow) char[length + 3];
        if (!m_block)
            return;
        std::memcpy(m_block, text, length + 1);
        m_block[length + 1] = m_block[length + 2] = '\0';
        m_scheme = length ? URL_UNKNOWN : URL_NONE;
        return;
    }

    std::string path = c.path ? c.path : "";
    std::string user = c.user ? std::string(c.user, static_cast<size_t>(c.userLength)) : "";
    std::string password = c.password ? std::string(c.password, static_cast<size_t>(c.passwordLength)) : "";
    std::string host = c.host ? std::string(c.host, static_cast<size_t>(c.hostLength)) : "";
    if (type == URL_MAILTO && c.host) {
        // "mailto://user@host": everything after the slashes is the address.
        const char* from = c.user ? c.user : c.host;
        path = text + (from - copy.data());
        user.clear();
        password.clear();
        host.clear();
    }

    m_port = c.port > 0 ? static_cast<uint32_t>(c.port) : 0;
    // An escaped bracketed literal is filed under its plain spelling ("[::1]").
    if (host.size() >= 6 && host[0] == '%' && host[1] == '5' && (host[2] == 'b' || host[2] == 'B')) {
        // At least six characters means the opening and closing escapes cannot overlap. For
        // "%5B::1%5D" close is 6, and the three characters from 3 on give "[::1]".
        const size_t close = host.size() - 3;
        if (host[close] == '%' && host[close + 1] == '5' && (host[close + 2] == 'd' || host[close + 2] == 'D'))
            host = "[" + host.substr(3, close - 3) + "]";
    }
    m_block = new (std::nothrow) char[path.size() + user.size() + password.size() + 3];
    if (!m_block)
        return;  // type stays URL_NONE: no name
    char* out = m_block;
    std::memcpy(out, path.c_str(), path.size() + 1);
    out += path.size() + 1;
    std::memcpy(out, user.c_str(), user.size() + 1);
    out += user.size() + 1;
    std::memcpy(out, password.c_str(), password.size() + 1);
    m_scheme = static_cast<uint8_t>(type);
    // The bits are set only for non-empty values, so the getters return null, not "", for an empty
    // user or password.
    if (!user.empty())
        m_scheme |= kUserBit;
    if (!password.empty())
        m_scheme |= kPasswordBit;

    UrlRegistry* registry = UrlRegistry::Current();
    if (!host.empty()) {
        // Lower-cased before the lookup, so that spellings of one host differing only in case ask
        // the registry for the same name.
        for (char& ch : host)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        m_server = registry ? registry->FindServer(host.c_str(), true) : nullptr;
    } else if (!HasNoServer(type)) {
        // Without a host, the other types ask for the entry with the empty name. GetName therefore
        // has to test the server's name as well as the pointer, which stays null when there is no
        // registry.
        m_server = registry ? registry->FindServer("", true) : nullptr;
    }
}

bool UrlParts::HasBadAddress() const
{
    // Parse keeps a port above 65535 in full, so 70000 is caught here instead of wrapping to 4464.
    // A host written with escaped brackets is caught too, since Parse stores it with plain ones.
    return m_port > 0xFFFF || (m_server && m_server->Name()[0] == '[');
}

const char* UrlParts::GetName(int mode, const char* anchor) const
{
    NameBuffer& names = Names();
    const int type = GetType();
    const char* scheme = UrlTypePrintName(type);
    if (!scheme) {
        // A type without a print name yields the path alone: mode and anchor have no effect, and
        // the cached name is left as it was.
        names.result = GetPath();
        return names.result.c_str();
    }
    // The anchor is not part of the key, because it is added to a copy later; links to different
    // anchors of one page share the cached name.
    if (names.owner != this || names.mode != mode) {
        std::string& name = names.cached;
        name = scheme;
        const char* path = GetPath();
        // A server address without a host whose path does not start with "/" (a news
        // group, say) is printed as it was written: "news:group", not "news://group".
        const bool authority = m_server && (*m_server->Name() || *path == '/' || !*path);
        name += authority ? "://" : ":";
        if (authority) {
            const char* user = GetUserName();
            const char* password = GetPassword();
            // For user "joe" with a password, URL_NAME_NO_USER drops the whole part including "@",
            // URL_NAME_NO_PASSWORD gives "joe@", and the masking modes give "joe:*****@".
            if (mode != URL_NAME_NO_USER && (user || password)) {
                name += user ? user : "";
                if (mode != URL_NAME_NO_PASSWORD && password) {
                    name += ':';
                    // Only the name requests are made with shows the password; every
                    // other mode, a mode out of range included, masks it.
                    name += mode == URL_NAME_FULL ? password : "*****";
                }
                name += '@';
            }
            name += m_server->Name();
            // Zero means that no port was given, so none is printed.
            if (m_port) {
                name += ':';
                name += std::to_string(m_port);
            }
        }
        name += path;
        names.owner = this;
        names.mode = mode;
    }
    // Work goes on in a copy, so that neither the anchor nor the decoding below reaches the cached
    // name.
    names.result = names.cached;
    if (anchor && *anchor) {
        names.result += '#';
        names.result += anchor;
    }
    if (mode == URL_NAME_DECODED) {
        // Decoding shortens the characters but not the string's own length, so the string is cut
        // back to the new terminator. The anchor is decoded along with the rest.
        DecodeUrlEscapes(names.result.data());
        names.result.resize(std::strlen(names.result.c_str()));
    }
    return names.result.c_str();
}

char* UrlParts::GetFileName() const
{
    const char* path = GetPath();
    const size_t cut = QueryCut(path);
    // Walks back from the query to the last "/". For "/a/b.txt?x" cut is 8 and start stops at 3,
    // giving "b.txt"; a path ending in "/" gives null. The caller releases the result with
    // delete[].
    size_t start = cut;
    while (start > 0 && path[start - 1] != '/')
        --start;
    if (start == cut)
        return nullptr;
    char* name = new char[cut - start + 1];
    std::memcpy(name, path + start, cut - start);
    name[cut - start] = '\0';
    return name;
}

char* UrlParts::GetExtension() const
{
    const char* path = GetPath();
    const size_t cut = QueryCut(path);
    if (cut == 0)
        return nullptr;
    // Stops at the nearest "." or "/" from the end, so "/a.tar.gz" gives "gz" and "/a/readme",
    // having no dot in its last segment, gives "readme".
    size_t at = cut - 1;
    while (at > 0 && path[at] != '.' && path[at] != '/')
        --at;
    // When the walk reaches the start without finding either character, the text is taken from its
    // first character on.
    const size_t start = (path[at] == '.' || path[at] == '/') ? at + 1 : at;
    // Nothing follows the separator, as in "/a/" or "/a.", so there is no extension. Otherwise the
    // caller owns the new array and releases it with delete[].
    if (start >= cut)
        return nullptr;
    char* extension = new char[cut - start + 1];
    std::memcpy(extension, path + start, cut - start);
    extension[cut - start] = '\0';
    return extension;
}
