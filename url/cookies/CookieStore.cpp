// url/cookies/CookieStore.cpp
// The registry's cookies: accepting Set-Cookie texts, building Cookie values, and the cookie file.
#include "url/cookies/CookieStore.h"

#include "comm/http/HttpHeader.h"
#include "comm/http/HttpHeaderList.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/text/Dates.h"
#include "url/names/AsciiCase.h"
#include "url/cookies/PublicSuffix.h"
#include "url/registry/ServerEntry.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/names/UrlScheme.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Gives std::time the signature that SetClock expects, so the default clock and a test's clock are
// called in the same way.
time_t SystemClock()
{
    return std::time(nullptr);
}

// The generic top-level labels under which a domain may stand two or more labels above the
// host's own (the old rule for domains that no country code governs).
const char kGenericLabels[] = ":com:net:org:edu:gov:mil:int:firm:store:web:arts:rec:info:nom:";

// One item of a cookie text. Only the first "=" splits, so "a=b=c" has the name "a" and the value
// "b=c". A bare "Secure" has hasValue false, which tells it from "Secure=".
struct CookieParameter {
    std::string name;
    std::string value;
    bool hasValue = false;
};

std::string Trim(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Removes every double quote, inner ones too, so a quoted and an unquoted attribute compare alike.
// The cookie's own value does not pass through here and goes back to the server with its quotes.
std::string WithoutQuotes(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// Splits at the separator; inside double quotes (version 1 texts) it does not split.
std::vector<std::string> SplitOutsideQuotes(const std::string& text, char separator, bool honourQuotes)
{
    std::vector<std::string> items;
    std::string item;
    // A quote switches this state but stays in the item: a="1,2", b=3 split at "," gives a="1,2"
    // and b=3 with its leading blank, which the caller trims. After an unclosed quote the rest is
    // one item.
    bool quoted = false;
    for (char c : text) {
        if (honourQuotes && c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no separator behind it, so even an empty text gives one (empty) item.
    items.push_back(item);
    return items;
}

// name[=value] items separated by ";"; empty items are dropped.
std::vector<CookieParameter> SplitCookieText(const std::string& text, bool honourQuotes)
{
    std::vector<CookieParameter> parameters;
    for (const std::string& raw : SplitOutsideQuotes(text, ';', honourQuotes)) {
        const std::string item = Trim(raw);
        if (item.empty())
            continue;
        CookieParameter p;
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            p.name = item;
        } else {
            // An item such as "=x" keeps its empty name here; ParseCookie refuses the text when
            // that item is the first.
            p.name = Trim(item.substr(0, equals));
            p.value = Trim(item.substr(equals + 1));
            p.hasValue = true;
        }
        parameters.push_back(std::move(p));
    }
    return parameters;
}

// Searches from the second item on: the first is the cookie itself, so a cookie named "path" is
// not taken for its own Path attribute. The first match wins when an attribute is repeated. The
// pointer is good only while the vector lives unchanged.
const CookieParameter* FindAttribute(const std::vector<CookieParameter>& parameters, const char* name)
{
    for (size_t i = 1; i < parameters.size(); ++i)
        if (EqualsNoCase(parameters[i].name, name))
            return &parameters[i];
    return nullptr;
}

// A byte that would let a cookie text end a header line or start another: below 0x20
// (TAB excepted) and DEL.
bool HasControlBytes(const std::string& text)
{
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return true;
    return false;
}

// A port of 0 in the record stands for the default of its scheme; it is turned into a real number
// so that it can be compared with a cookie's port list.
uint16_t EffectivePort(const UrlRecord* record)
{
    const uint16_t port = record->GetPort();
    if (port)
        return port;
    return record->GetType() == URL_HTTPS ? 443 : 80;
}

// Tells whether a server's cookie mode lets cookies pass. ParseCookie asks only for cross-site
// loads in modes 7 and 8, GetCookieHeader for same-site requests as well.
bool CookieModeSends(int serverMode)
{
    return serverMode == kCookieModeInherit || serverMode == 12 || serverMode == 13;
}

// In these modes a cookie stays with the exact host: ParseCookie refuses a Domain above the host,
// and GetCookieHeader reads no domain node but the host's own.
bool HostOnlyMode(int mode)
{
    return mode == 2 || mode == 5;
}

}  // namespace

// A cookie on its way into the store: the stored fields and where they go.
struct CookieStore::Received {
    StoredCookie cookie;
    // The name to file under, which can differ from the Domain text: the host "printer" is filed
    // as "printer.local".
    std::string domain;
    // Without the leading "/", as CookiePathNode::FindOrCreate takes it; empty for the root.
    std::string path;
    // The text asks for a removal: StoreCookie deletes the stored namesake and files nothing.
    bool expired = false;
};

CookieStore::CookieStore(Prefs* prefs) : m_prefs(prefs), m_clock(&SystemClock)
{
}

CookieStore::~CookieStore() = default;

// Null brings back the system clock, so m_clock is never null and Now can call it without a test.
void CookieStore::SetClock(time_t (*clock)())
{
    m_clock = clock ? clock : &SystemClock;
}

int CookieStore::Mode() const
{
    return m_prefs ? m_prefs->GetEnableCookies() : 3;
}

bool CookieStore::TrackPasswords() const
{
    return m_prefs && m_prefs->GetTrackPasswordCookieUsage();
}

// An empty result means that there is no cookie file; loading and SaveCookies then touch no file.
std::string CookieStore::Directory() const
{
    const char* directory = m_prefs ? m_prefs->GetUserDirectory() : nullptr;
    return directory ? directory : "";
}

void CookieStore::HandleSetCookieHeaders(UrlRecord* record,
                                         const std::vector<std::pair<std::string, std::string>>& fields)
{
    if (!record || (record->GetType() != URL_HTTP && record->GetType() != URL_HTTPS))
        return;
    LoadCookies();
    for (const auto& [name, value] : fields) {
        // The limit is applied to the whole field before any split, so an oversized Set-Cookie2
        // list is dropped with all its cookies.
        if (value.empty() || value.size() > kMaxFieldValue)
            continue;
        if (EqualsNoCase(name, "Set-Cookie2")) {
            for (const std::string& item : SplitOutsideQuotes(value, ',', true))
                SetCookie(record, Trim(item).c_str(), 1);
        } else if (EqualsNoCase(name, "Set-Cookie")) {
            // Not split at commas, because an Expires date such as "Wed, 01 Jan 2020" holds one.
            SetCookie(record, value.c_str(), 0);
        }
    }
}

void CookieStore::HandleSetCookieHeaders(UrlRecord* record, const HttpHeaderList& fields)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // A field without a name is skipped; one without a value is passed on as an empty text, which
    // the other overload drops.
    for (auto* field = static_cast<HttpHeader*>(fields.First()); field; field = field->Next())
        if (field->Name())
            pairs.emplace_back(field->Name(), field->Value() ? field->Value() : "");
    HandleSetCookieHeaders(record, pairs);
}

// Fills received from one text and leaves the store alone, so every refusal is a plain return.
// After false, received may be half filled and must be dropped; SetCookie goes on to StoreCookie
// only after true.
bool CookieStore::ParseCookie(UrlRecord* record, const std::string& text, int version, Received& received) const
{
    const int mode = Mode();
    const time_t now = Now();
    StoredCookie& cookie = received.cookie;
    cookie.version = version == 1 ? 1 : 0;

    const std::vector<CookieParameter> parameters = SplitCookieText(text, version == 1);
    if (parameters.empty())
        return false;
    if (TrackPasswords()) {
        cookie.passwordA = record->GetFlag(URL_FLAG_PRIVATE_A);
        cookie.passwordB = record->GetFlag(URL_FLAG_PRIVATE_B);
    }

    // Cross-site loads in modes 7 and 8 keep only cookies of hosts allowed to set them.
    UrlLoadState* state = record->GetLoadState();
    if (state && state->GetCrossSite() && (mode == 7 || mode == 8)) {
        if (ServerEntry* server = record->GetServer()) {
            const int serverMode = server->GetCookieMode(true, true);
            if (!CookieModeSends(serverMode))
                return false;
        }
        // In modes 7 and 8 a later cross-site load is sent only cookies that carry this mark.
        cookie.thirdParty = true;
    }

    const CookieParameter* domainParameter = FindAttribute(parameters, "Domain");
    // An empty Domain or Path counts as not given, so the defaults taken from the host and the
    // record's path apply further down.
    if (domainParameter && domainParameter->value.empty())
        domainParameter = nullptr;
    const CookieParameter* pathParameter = FindAttribute(parameters, "Path");
    if (pathParameter && WithoutQuotes(pathParameter->value).empty())
        pathParameter = nullptr;
    cookie.secure = FindAttribute(parameters, "Secure") != nullptr;

    const CookieParameter& first = parameters.front();
    if (first.name.empty())
        return false;
    // The version decides where the lifetime comes from: version 1 texts go by Max-Age and their
    // Expires is ignored, version 0 texts the other way round.
    if (cookie.version == 1) {
        if (const CookieParameter* maxAge = FindAttribute(parameters, "Max-Age")) {
            const std::string value = WithoutQuotes(maxAge->value);
            if (value.empty())
                return false;
            // Text that does not begin with a number gives 0 and so counts as a removal, just as
            // Max-Age=0 does.
            const long seconds = std::strtol(value.c_str(), nullptr, 10);
            // The cookie file keeps an expiry in 32 bits: a later one is kept as its last second.
            constexpr time_t kLastStorable = std::numeric_limits<uint32_t>::max();
            // Compares by subtracting, so that now + seconds is computed only when it fits. With
            // now at 1000, 3600 seconds give the expiry 4600, while 4294966295 seconds or more are
            // kept as 4294967295.
            if (seconds > 0)
                cookie.expiry = seconds >= kLastStorable - now ? kLastStorable : now + seconds;
            else
                received.expired = true;
        }
        cookie.discard = FindAttribute(parameters, "Discard") != nullptr;
        if (const CookieParameter* comment = FindAttribute(parameters, "Comment"))
            cookie.comment = comment->value;
        if (const CookieParameter* commentUrl = FindAttribute(parameters, "CommentURL"))
            cookie.commentUrl = WithoutQuotes(commentUrl->value);
    } else if (const CookieParameter* expires = FindAttribute(parameters, "Expires")) {
        const time_t expiry = ParseDateToTime(WithoutQuotes(expires->value).c_str());
        if (expiry == 0)
            return false;  // a date that cannot be read
        cookie.expiry = expiry;
    }
    // An expiry of 0 means that no time was given, not a time in the past, so a session cookie
    // must not be caught here.
    if (cookie.expiry != 0 && cookie.expiry <= now)
        received.expired = true;

    cookie.name = first.name;
    cookie.value = first.value;
    if (HasControlBytes(cookie.name) || HasControlBytes(cookie.value))
        return false;

    // Domain.
    ServerEntry* server = record->GetServer();
    const std::string host = server ? server->Name() : "";
    if (host.empty())
        return false;
    const bool dotted = host.find('.') != std::string::npos;
    const bool numericHost = host.find_first_not_of("0123456789.") == std::string::npos;
    if (domainParameter) {
        std::string domain = WithoutQuotes(domainParameter->value);
        if (HasControlBytes(domain))
            return false;
        // ".example.com" and "example.com" name the same domain from here on. For a text of dots
        // alone the search finds nothing, erase clears the string and the next test refuses it.
        domain.erase(0, domain.find_first_not_of('.'));
        if (domain.empty())
            return false;
        // The received text, leading dot included, is kept for the $Domain that goes back with a
        // version 1 cookie.
        received.cookie.receivedDomain = WithoutQuotes(domainParameter->value);
        if (dotted) {
            // A single label such as "com" is refused for a dotted host before any suffix test.
            if (domain.find('.') == std::string::npos)
                return false;
            if (EqualsNoCase(domain, host)) {
                // A public suffix may only set cookies for itself.
                cookie.hostOnly = HostOnlyMode(mode) || IsPublicSuffix(domain.c_str());
                received.domain = host;
            } else {
                if (HostOnlyMode(mode) || numericHost)
                    return false;
                const std::string lowerHost = AsciiLower(host);
                const std::string lowerDomain = AsciiLower(domain);
                // The Domain must be shorter than the host and end it at a label boundary: for
                // "shop.example.com", "example.com" passes but "ample.com" fails on the character
                // before it. The size test has to come first, because the offsets after it are
                // unsigned and would wrap.
                if (lowerDomain.size() >= lowerHost.size() ||
                    lowerHost.compare(lowerHost.size() - lowerDomain.size(), lowerDomain.size(), lowerDomain) != 0 ||
                    lowerHost[lowerHost.size() - lowerDomain.size() - 1] != '.')
                    return false;
                if (IsPublicSuffix(lowerDomain.c_str()))
                    return false;
                // The host without its first label, which a Domain may name under any ending. Host
                // "a.b.example.com" may thus name "b.example.com"; "example.com" cuts two labels
                // and passes because "com" is in the list, whereas "a.b.example.de" may not name
                // "example.de".
                const std::string tail = lowerHost.substr(lowerHost.find('.') + 1);
                if (lowerDomain != tail) {
                    // Two or more labels cut off: only under the generic top-level labels.
                    const std::string last = lowerDomain.substr(lowerDomain.rfind('.') + 1);
                    // The colons on both sides make strstr match whole labels, so "co" is not
                    // found inside ":com:". The longest listed label has five letters.
                    if (last.size() > 5 || !std::strstr(kGenericLabels, (":" + last + ":").c_str()))
                        return false;
                }
                received.domain = lowerDomain;
            }
        } else {
            // A host without a dot may name only itself; its cookies live under host.local.
            if (!EqualsNoCase(domain, host) && !EqualsNoCase(domain, host + ".local"))
                return false;
            received.domain = host + ".local";
            cookie.hostOnly = true;
        }
    } else {
        received.domain = dotted ? host : host + ".local";
        // Without a Domain the cookie belongs to this host alone; CollectFromDomain does not send
        // it to hosts below.
        cookie.hostOnly = true;
    }

    // Path.
    std::string recordPath = record->GetPath();
    if (pathParameter) {
        std::string value = WithoutQuotes(pathParameter->value);
        value.erase(0, value.find_first_not_of(" \t"));
        if (HasControlBytes(value))
            return false;
        // The Path must begin the record's own path, compared as plain text: a record at
        // "/shop/cart" may set "/shop" but not "/blog". A record with an empty path may set only
        // "/".
        if (recordPath.empty() ? value != "/" : recordPath.compare(0, value.size(), value) != 0)
            return false;
        // The full text is kept for $Path. The path used for filing loses everything from ";" or
        // "#" on and its first character, the slash.
        cookie.receivedPath = value.empty() ? "/" : value;
        std::string path = value.substr(0, value.find_first_of(";#"));
        received.path = path.empty() ? path : path.substr(1);
    } else {
        // The default path is the record's directory: "/a/b/c.html?x=1" gives "a/b/", and
        // "/c.html" gives the empty root path.
        std::string path = recordPath.substr(0, recordPath.find_first_of(";#?"));
        if (!path.empty())
            path.erase(0, 1);
        const size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        received.path = path;
    }
    cookie.directoryPath = !received.path.empty() && received.path.back() == '/';

    // Port (version 1): the record's port must be listed.
    if (cookie.version == 1) {
        // A Port without a value sets only portGiven. As ports stays empty, CollectFromDomain then
        // checks no port, but still answers with a bare $Port.
        if (const CookieParameter* port = FindAttribute(parameters, "Port")) {
            cookie.portGiven = true;
            if (port->hasValue && !port->value.empty()) {
                cookie.portText = port->value;
                cookie.ports = StoredCookie::ParsePorts(port->value);
                if (cookie.ports.empty())
                    cookie.ports.push_back(EffectivePort(record));
                // The binary search needs the ports in ascending order, here and in
                // CollectFromDomain; whoever fills the list must keep that.
                if (!std::binary_search(cookie.ports.begin(), cookie.ports.end(), EffectivePort(record)))
                    return false;
            }
        }
    }
    return true;
}

bool CookieStore::SetCookie(UrlRecord* record, const char* text, int version)
{
    if (!record || !text || !*text || std::strlen(text) > kMaxFieldValue)
        return false;
    if (record->GetType() != URL_HTTP && record->GetType() != URL_HTTPS)
        return false;
    // The file's cookies must be in the tree first, or a text that expires a cookie would find
    // nothing to remove.
    LoadCookies();
    Received received;
    if (!ParseCookie(record, text, version, received))
        return false;
    const bool changed = StoreCookie(received);
    // The message tells of new and replaced cookies; a removal returns true without one.
    if (changed && !received.expired) {
        if (MessageHandler* global = MessageHandler::Global())
            PostMessage(global, MSG_COOKIES_STORED, 0, 0);
    }
    return changed;
}

bool CookieStore::StoreCookie(Received& received)
{
    const time_t now = Now();
    bool directory = false;
    // This lookup and the next create missing nodes even when no cookie is filed in the end, which
    // is why PruneEmpty runs when an expired cookie finds no namesake.
    CookieDomainNode* domain = m_root.Find(received.domain, true, nullptr);
    CookiePathNode* node = domain->Paths().FindOrCreate(received.path, &directory);
    StoredCookie& cookie = received.cookie;
    if (StoredCookie* older = node->FindCookie(cookie.name)) {
        if (received.expired) {
            node->TakeCookie(older);
            --m_count;
            return true;
        }
        // A replacement inherits the marks of the cookie it replaces, so setting a cookie again
        // cannot clear them. They are read before TakeCookie, whose unused result destroys the
        // older cookie.
        cookie.thirdParty = cookie.thirdParty || older->thirdParty;
        cookie.passwordA = cookie.passwordA || older->passwordA;
        cookie.passwordB = cookie.passwordB || older->passwordB;
        node->TakeCookie(older);
        --m_count;
    } else if (received.expired) {
        m_root.PruneEmpty();
        return false;
    }
    if (cookie.IsExpired(now)) {
        m_root.PruneEmpty();
        return true;
    }
    // The cookies for "a/b" and "a/b/" share one node; this flag tells them apart when a request
    // is matched.
    cookie.directoryPath = directory;
    node->Cookies().push_back(std::make_unique<StoredCookie>(std::move(cookie)));
    // The total is kept by hand wherever a cookie is added or removed, and EnforceLimits compares
    // it with kMaxCookies without a recount.
    ++m_count;
    EnforceLimits(domain, node->Cookies().back().get());
    return true;
}

void CookieStore::EnforceLimits(CookieDomainNode* domain, StoredCookie* fresh)
{
    // CountCookies covers the paths of this one domain node, not the domains below it, so
    // "example.com" and "shop.example.com" each have their own allowance of 20.
    if (m_count <= kMaxCookies && domain->Paths().CountCookies() <= kMaxPerDomain)
        return;
    const time_t now = Now();
    // The new cookie counts as just used, so that it is not the one to go.
    const time_t freshUse = fresh->lastUse;
    fresh->lastUse = now ? now : 1;

    // Expired cookies go first, from the whole tree.
    std::function<void(CookieDomainNode&)> dropExpired = [&](CookieDomainNode& node) {
        node.Paths().Walk([&](CookiePathNode& path) {
            auto& cookies = path.Cookies();
            const auto end = std::remove_if(cookies.begin(), cookies.end(),
                                            [&](const std::unique_ptr<StoredCookie>& c) { return c->IsExpired(now); });
            // Counted before erase: remove_if has moved the kept cookies to the front, and the
            // distance from end to the vector's end is the number about to be destroyed.
            m_count -= static_cast<int>(cookies.end() - end);
            cookies.erase(end, cookies.end());
        });
        for (const auto& child : node.Children())
            dropExpired(*child);
    };
    dropExpired(m_root);

    // The least recently used cookie: of the domain when the domain is over its own limit
    // (one site cannot push out the cookies of others), else of the whole tree.
    auto evictOldest = [&](CookieDomainNode& scope, bool withChildren) {
        CookiePathNode* oldestNode = nullptr;
        StoredCookie* oldest = nullptr;
        std::function<void(CookieDomainNode&)> visit = [&](CookieDomainNode& node) {
            node.Paths().Walk([&](CookiePathNode& path) {
                for (const auto& c : path.Cookies()) {
                    if (!oldest || c->lastUse < oldest->lastUse) {
                        oldest = c.get();
                        oldestNode = &path;
                    }
                }
            });
            if (withChildren)
                for (const auto& child : node.Children())
                    visit(*child);
        };
        visit(scope);
        if (oldest && oldest != fresh) {
            oldestNode->TakeCookie(oldest);
            --m_count;
        }
    };
    // The domain is trimmed first. That lowers m_count too, so a search through the whole tree may
    // no longer be needed.
    while (domain->Paths().CountCookies() > kMaxPerDomain)
        evictOldest(*domain, false);
    while (m_count > kMaxCookies)
        evictOldest(m_root, true);
    fresh->lastUse = freshUse;
    m_root.PruneEmpty();
}

// Collects from the host's domain node and then from its parents, so "shop.example.com" also gets
// cookies filed for "example.com". Asking for a header changes the store: expired cookies met on
// the way are dropped and those sent get a new lastUse.
std::optional<std::string> CookieStore::GetCookieHeader(UrlRecord* record, bool passwordA, bool passwordB,
                                                        CookieHeaderMarks* marksOut)
{
    CookieHeaderMarks marks;
    // Cleared before the first refusal, so a caller that gets no value does not read the marks of
    // an earlier request.
    if (marksOut)
        *marksOut = marks;
    const int mode = Mode();
    if (mode == 0 || !record || (record->GetType() != URL_HTTP && record->GetType() != URL_HTTPS))
        return std::nullopt;
    ServerEntry* server = record->GetServer();
    if (!server || !*server->Name() || !CookieModeSends(server->GetCookieMode(true, true)))
        return std::nullopt;
    LoadCookies();
    UrlLoadState* state = record->GetLoadState();
    const bool thirdPartyLoad = state && state->GetCrossSite() && (mode == 7 || mode == 8);

    std::string host = server->Name();
    // The same name under which ParseCookie files the cookies of a host without a dot.
    if (host.find('.') == std::string::npos)
        host += ".local";
    std::string path = record->GetPath();
    if (!path.empty() && path[0] == '/')
        path.erase(0, 1);
    // Parameters after ";" take no part in the match, and the leading slash is gone because path
    // nodes are labelled without it: "/a/b;v=1" is looked up as "a/b".
    path = path.substr(0, path.find(';'));

    bool exact = false;
    CookieDomainNode* node = m_root.Find(host, false, &exact);
    if (HostOnlyMode(mode) && !exact)
        return std::nullopt;
    std::string out;
    const bool secure = record->GetType() == URL_HTTPS;
    const uint16_t port = EffectivePort(record);
    for (; node; node = node->Parent()) {
        CollectFromDomain(node, path, exact, secure, port, thirdPartyLoad, passwordA, passwordB, out, marks);
        if (HostOnlyMode(mode))
            break;
        // Host-only cookies may be sent only from the host's own node, so the flag must be off
        // before the loop looks at a parent.
        exact = false;
    }
    // Pruning waits until the loop is done, because it could delete nodes that the loop still has
    // to climb through.
    m_root.PruneEmpty();
    if (marksOut)
        *marksOut = marks;
    // The shortest value that counts has three bytes, such as "a=1"; a lone "a=" is treated as no
    // value.
    if (out.size() < 3)
        return std::nullopt;
    return out;
}

void CookieStore::CollectFromDomain(CookieDomainNode* domain, const std::string& path, bool exact, bool secureRequest,
                                    uint16_t port, bool thirdPartyLoad, bool passwordA, bool passwordB,
                                    std::string& out, CookieHeaderMarks& marks)
{
    const time_t now = Now();
    const bool track = TrackPasswords();
    std::vector<std::pair<CookiePathNode*, bool>> nodes;
    // The deepest nodes come first, so within one domain the cookies of longer paths stand earlier
    // in the value.
    domain->Paths().CollectForRequest(path, nodes);
    for (const auto& [node, directoryApplies] : nodes) {
        auto& cookies = node->Cookies();
        for (auto it = cookies.begin(); it != cookies.end();) {
            StoredCookie& c = **it;
            if (c.IsExpired(now)) {
                it = cookies.erase(it);
                --m_count;
                continue;
            }
            // Moves on before the filters, whose continue would otherwise meet the same cookie
            // again. The reference c stays good because it refers to the cookie and not to the
            // iterator.
            ++it;
            if ((c.secure && !secureRequest) || (c.directoryPath && !directoryApplies) || (c.hostOnly && !exact))
                continue;
            if (c.version == 1 && !c.ports.empty() && !std::binary_search(c.ports.begin(), c.ports.end(), port))
                continue;
            if (thirdPartyLoad && !c.thirdParty)
                continue;
            std::string text = c.name + "=" + c.value;
            // A version 1 cookie carries its received attributes back. One set with
            // Domain=.example.com and Path=/shop is sent as id=7; $Domain=.example.com;
            // $Path="/shop". A path of "/" alone is left out.
            if (c.version == 1) {
                if (c.receivedDomain)
                    text += "; $Domain=" + *c.receivedDomain;
                if (c.receivedPath && c.receivedPath->size() > 1)
                    text += "; $Path=\"/" + c.receivedPath->substr(1) + "\"";
                if (c.portText)
                    text += "; $Port=" + *c.portText;
                else if (c.portGiven)
                    text += "; $Port";
            }
            const size_t needed = text.size() + (out.empty() ? 0 : 2);
            // A cookie that does not fit is passed over, and a shorter one after it may still go
            // in. With 4990 bytes used, a text of 7 plus the "; " makes 4999 and fits; one of 8
            // does not.
            if (out.size() + needed > kMaxHeaderLength)
                continue;
            if (!out.empty())
                out += "; ";
            out += text;
            if (c.version == 1)
                marks.version1Sent = true;
            // The marks are taken before this request's flags are added to the cookie; in the
            // other order they would merely repeat the flags the caller passed in.
            if (track) {
                marks.passwordASeen = marks.passwordASeen || c.passwordA;
                marks.passwordBSeen = marks.passwordBSeen || c.passwordB;
                c.passwordA = c.passwordA || passwordA;
                c.passwordB = c.passwordB || passwordB;
            }
            // Only cookies that were sent are stamped; those filtered out keep their older time
            // and are nearer to eviction.
            c.lastUse = now;
        }
    }
}

// Hands out each node's cookies before those of its children. As visit runs inside loops over the
// tree's own vectors, it must not add or remove cookies.
void CookieStore::ForEachCookie(
    const std::function<void(const std::string& domain, const std::string& path, const StoredCookie&)>& visit)
{
    std::function<void(const std::string&, CookiePathNode&, const std::string&)> walkPath =
        [&](const std::string& domain, CookiePathNode& node, const std::string& nodePath) {
            for (const auto& c : node.Cookies())
                visit(domain, "/" + nodePath + (c->directoryPath ? "/" : ""), *c);
            // No slash is put before the first component: "a" below the root, then "b", gives
            // "a/b", visited as "/a/b" or, for a directory cookie, "/a/b/". Testing Parent as well
            // keeps an empty first component, so "x" below it becomes "//x".
            for (const auto& child : node.Children())
                walkPath(domain, *child,
                         nodePath.empty() && !node.Parent() ? child->Label() : nodePath + "/" + child->Label());
        };
    std::function<void(CookieDomainNode&)> walkDomain = [&](CookieDomainNode& domain) {
        // The root stands for no domain, so its own paths are skipped, as WriteDomainNode skips
        // them.
        if (domain.Parent())
            walkPath(domain.DomainName(), domain.Paths(), "");
        for (const auto& child : domain.Children())
            walkDomain(*child);
    };
    walkDomain(m_root);
}

std::vector<std::string> CookieStore::DescribeCookies()
{
    std::vector<std::string> lines;
    const time_t now = Now();
    ForEachCookie([&](const std::string& domain, const std::string& path, const StoredCookie& c) {
        std::string line = "cookie " + domain + " " + path + " " + c.name + "=" + c.value;
        if (c.secure)
            line += " secure";
        if (c.hostOnly)
            line += " host-only";
        if (c.version == 1)
            line += " v1";
        // The same test decides which cookies WritePathNode saves.
        if (!c.IsPersistent(now))
            line += " session";
        lines.push_back(std::move(line));
    });
    return lines;
}
