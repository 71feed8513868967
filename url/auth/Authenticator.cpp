// url/auth/Authenticator.cpp
// The registry's authentication flow: one challenged load at a time, stored credentials, the prompt.
#include "url/auth/Authenticator.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/auth/AuthChallengeRecord.h"
#include "url/auth/AuthDigest.h"
#include "url/auth/AuthEntryRef.h"
#include "url/auth/AuthenticationLoad.h"
#include "url/auth/BasicAuthEntry.h"
#include "url/auth/DigestAuthEntry.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Answers authentication challenges one load at a time. QueueAuthentication files a load,
// ProcessAuthentication takes the first one and picks the FTP, proxy or server handler, and the
// handler either applies stored credentials that the request did not carry or goes through Prompt
// to Authenticate, which creates and files a new entry. m_block gathers the facts of the current
// load across these steps, m_busy keeps a second load out meanwhile, and m_current tells whether
// the load still exists after the modal prompt. Loads left in the queue are started by a posted
// message.
AuthenticationPrompt* g_prompt = nullptr;

uint16_t EffectivePort(const UrlRecord& record)
{
    // A port of 0 gives way to the default of the scheme; gopher and WAIS fall to 80 like HTTP.
    if (record.GetPort())
        return record.GetPort();
    switch (record.GetType()) {
    case URL_HTTPS:
        return 443;
    case URL_FTP:
        return 21;
    default:
        return 80;
    }
}

bool IsStale(const AuthChallenge& challenge)
{
    // In Digest, stale=true says that only the nonce was out of date, so the handlers renew the
    // stored entry instead of asking the user again.
    const std::optional<std::string> stale = challenge.Get("stale");
    return stale && EqualsNoCase(*stale, "true");
}

// The Digest credentials behind an entry or a reference to one.
DigestAuthEntry* DigestOf(AuthEntry* entry)
{
    if (auto* digest = dynamic_cast<DigestAuthEntry*>(entry))
        return digest;
    if (auto* ref = dynamic_cast<AuthEntryRef*>(entry))
        return dynamic_cast<DigestAuthEntry*>(ref->Target());
    return nullptr;
}

std::vector<std::string> SplitUriList(const std::string& list)
{
    std::vector<std::string> uris;
    std::string item;
    // The added space ends the last item, so "/a, /b" gives "/a" and "/b" without extra code after
    // the loop; separators in a row give no empty item.
    for (char c : list + " ") {
        if (c == ' ' || c == '\t' || c == ',') {
            if (!item.empty())
                uris.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return uris;
}

}  // namespace

AuthenticationPrompt::~AuthenticationPrompt()
{
    // Only the installed prompt unregisters itself; destroying a replaced one leaves its successor
    // in place.
    if (g_prompt == this)
        g_prompt = nullptr;
}

void AuthenticationPrompt::Install(AuthenticationPrompt* prompt)
{
    g_prompt = prompt;
}

bool AuthPromptBlock::IsFtp() const
{
    const int scheme = kind & ~AUTH_PROXY;
    return scheme == AUTH_FTP_LOGIN || scheme == AUTH_FTP_SECOND;
}

void AuthPromptBlock::RememberUserName(const std::string& name) const
{
    if (!server)
        return;
    if (proxy)
        server->SetProxyUserName(name.c_str());
    else
        server->SetUserName(name.c_str());
}

AuthenticationPrompt* AuthenticationPrompt::Installed()
{
    return g_prompt;
}

Authenticator::Authenticator(UrlRegistry& registry) : m_registry(registry)
{
}

Authenticator::~Authenticator() = default;

void Authenticator::QueueAuthentication(AuthenticationLoad* load, bool retry)
{
    if (!load || !load->GetAuthRecord())
        return;
    m_queue.push_back({load, Url(load->GetAuthRecord()), retry});
    // A load queued while another is handled, for example while the modal prompt is open, just
    // waits for the message that ProcessAuthentication posts at its end.
    if (!m_busy)
        ProcessAuthentication();
}

void Authenticator::Forget(AuthenticationLoad* load)
{
    for (auto it = m_queue.begin(); it != m_queue.end();)
        it = it->load == load ? m_queue.erase(it) : it + 1;
    // The load being handled has already left the queue, so clearing m_current is how Prompt
    // learns that it went.
    if (m_current == load)
        m_current = nullptr;
}

bool Authenticator::DigestChallengeUsable(const AuthChallenge& challenge) const
{
    const std::optional<std::string> algorithm = challenge.Get("algorithm");
    // An absent algorithm counts as MD5. Another name, such as "SHA-256", makes the challenge
    // unusable, and so does an MD5 that is not ready.
    const bool known = !algorithm || EqualsNoCase(*algorithm, "MD5") || EqualsNoCase(*algorithm, "MD5-SESS");
    return known && InitCryptoLibrary();
}

void Authenticator::ProcessAuthentication()
{
    if (m_busy || m_queue.empty())
        return;
    m_busy = true;
    // The item moves to a local because the queue can change while a handler runs; its Url keeps
    // the record referenced below alive until the end of this method.
    QueueItem item = std::move(m_queue.front());
    m_queue.pop_front();
    m_block = AuthPromptBlock();
    m_block.retry = item.retry;
    m_current = item.load;
    UrlRecord& record = *item.url.GetRep();

    // The challenge is taken over before anything can end the load.
    std::unique_ptr<AuthChallengeRecord> challenges;
    // A copy is made because the load is told to delete its own record just below, while the
    // handlers still read the challenges.
    if (const AuthChallengeRecord* kept = item.load->GetChallengeRecord())
        challenges = std::make_unique<AuthChallengeRecord>(*kept);
    item.load->DeleteChallengeRecord();

    const int type = record.GetType();
    const bool httpLike = type == URL_HTTP || type == URL_HTTPS || type == URL_GOPHER || type == URL_WAIS;
    // An FTP address can also be fetched through an HTTP proxy; a challenge record then sends it
    // down the HTTP branch instead of the login one.
    if (type == URL_FTP && !challenges) {
        HandleFtp(*item.load, record);
    } else if (httpLike || type == URL_FTP) {
        if (!challenges) {
            item.load->AuthenticationFailed(1);
        } else {
            bool proxy = false;
            // One Proxy-Authenticate header is enough to choose the proxy handler, which passes
            // over any WWW-Authenticate header beside it.
            for (const auto& [name, value] : challenges->challenges)
                proxy = proxy || EqualsNoCase(name, "Proxy-Authenticate");
            if (proxy)
                HandleProxy(*item.load, record, *challenges);
            else
                HandleServer(*item.load, record, *challenges);
        }
    }

    m_current = nullptr;
    m_block = AuthPromptBlock();
    // The flag has to drop before the next call, which would otherwise return at once and leave
    // the queue standing.
    m_busy = false;
    if (!m_queue.empty()) {
        // Posted rather than called, so that the next load starts from the message loop and not
        // nested inside this one.
        if (MessageHandler* global = MessageHandler::Global())
            PostMessage(global, MSG_URL_AUTHENTICATE, 0, 0);
    }
}

void Authenticator::HandleFtp(AuthenticationLoad& load, UrlRecord& record)
{
    m_block.kind = AUTH_FTP_LOGIN;
    m_block.server = record.GetServer();
    m_block.port = EffectivePort(record);
    AuthEntry* found = m_block.server
        ? m_block.server->FindAuthEntry(nullptr, m_block.port, nullptr, URL_FTP, AUTH_FTP_LOGIN)
        : nullptr;
    // Credentials the load already carries are the ones just refused; applying them again would
    // repeat the failure, so the user is asked.
    if (found && !load.UsesCredentials(found)) {
        load.ApplyAuthentication(found);
        return;
    }
    Prompt(load, record);
}

void Authenticator::HandleProxy(AuthenticationLoad& load, UrlRecord& record, const AuthChallengeRecord& challenges)
{
    m_block.proxy = true;
    m_block.server = challenges.connectionServer;
    m_block.port = challenges.connectionPort ? challenges.connectionPort : 80;
    for (const auto& [name, value] : challenges.challenges) {
        if (!EqualsNoCase(name, "Proxy-Authenticate"))
            continue;
        AuthChallenge challenge;
        if (!challenge.Parse(value))
            continue;
        const int scheme = AuthChallenge::SchemeKind(challenge.Scheme());
        const std::optional<std::string> realm = challenge.Get("realm");
        // An unknown scheme, a missing realm or an unusable Digest only skips this header; a later
        // one may still serve.
        if (!scheme || !realm || (scheme == AUTH_DIGEST && !DigestChallengeUsable(challenge)))
            continue;
        // The proxy bit keeps these apart from server credentials: proxy Basic is 8 | 4 = 12.
        m_block.kind = scheme | AUTH_PROXY;
        AuthEntry* found = m_block.server
            ? m_block.server->FindAuthEntry(realm->c_str(), m_block.port, nullptr, record.GetType(), m_block.kind)
            : nullptr;
        if (found && !load.UsesProxyCredentials(found)) {
            load.ApplyAuthentication(found);
            return;
        }
        // Reached when the request already carried the entry. A stale nonce is cured by giving the
        // entry the new challenge; DigestOf follows a reference to the real credentials, but the
        // entry found is the one applied.
        if (found && scheme == AUTH_DIGEST && IsStale(challenge)) {
            if (DigestAuthEntry* digest = DigestOf(found)) {
                digest->ParseChallenge(challenge);
                load.ApplyAuthentication(found);
                return;
            }
        }
        m_block.realm = *realm;
        m_block.challenge = challenge;
        Prompt(load, record);
        return;
    }
    load.AuthenticationFailed(2);
}

void Authenticator::HandleServer(AuthenticationLoad& load, UrlRecord& record, const AuthChallengeRecord& challenges)
{
    for (const auto& [name, value] : challenges.challenges) {
        if (!EqualsNoCase(name, "WWW-Authenticate"))
            continue;
        AuthChallenge challenge;
        if (!challenge.Parse(value))
            continue;  // oversized: skipped
        const int kind = AuthChallenge::SchemeKind(challenge.Scheme());
        const std::optional<std::string> realm = challenge.Get("realm");
        if (!kind || !realm)
            continue;
        m_block.kind = kind;
        m_block.server = challenges.urlServer;
        m_block.port = challenges.urlPort;
        AuthEntry* found = m_block.server
            ? m_block.server->FindAuthEntry(realm->c_str(), m_block.port, nullptr, record.GetType(), kind)
            : nullptr;
        if (found && !load.UsesCredentials(found)) {
            // Known Basic credentials are also filed for this address's path, so that later
            // requests there can carry them ahead. Digest entries are left as filed, since their
            // space can come from a "domain" list.
            if (kind == AUTH_BASIC)
                m_block.server->AddAuthEntry(found, record.GetPath());
            load.ApplyAuthentication(found);
            return;
        }
        if (found && kind == AUTH_DIGEST && IsStale(challenge)) {
            if (DigestAuthEntry* digest = DigestOf(found)) {
                digest->ParseChallenge(challenge);
                load.ApplyAuthentication(found);
                return;
            }
        }
        if (kind == AUTH_BASIC || DigestChallengeUsable(challenge)) {
            m_block.realm = *realm;
            m_block.challenge = challenge;
            Prompt(load, record);
            return;
        }
        // A Digest challenge with an unknown algorithm: try the next one.
    }
    // Reached only when no header led to stored credentials or a prompt.
    load.AuthenticationFailed(1);
}

void Authenticator::Prompt(AuthenticationLoad& load, UrlRecord& record)
{
    m_block.address = record.Name(URL_NAME_MASKED);
    if (m_block.server) {
        const char* last = m_block.proxy ? m_block.server->GetProxyUserName() : m_block.server->GetUserName();
        m_block.suggestedUser = last ? last : "";
    }
    m_block.handler = record.GetLoadHandlerCount();
    std::string userName = m_block.suggestedUser;
    SecretText password;
    AuthenticationPrompt* prompt = AuthenticationPrompt::Installed();
    const bool accepted = prompt && prompt->ShowAuthenticationPrompt(m_block, userName, password);
    m_block.handler = nullptr;
    // The load may have been destroyed during the prompt, so only its address is compared and
    // nothing of it is touched before this check. The record is still alive through the queue
    // item.
    if (m_current != &load)
        return;  // the load went away while the prompt was open
    // The name typed is kept for the next prompt of this server, also after a cancel.
    if (prompt)
        m_block.RememberUserName(userName);
    // Without an installed prompt accepted is false too, so the load ends as cancelled.
    if (!accepted) {
        load.AuthenticationFailed(0);
        return;
    }
    Authenticate(load, record, userName.c_str(), password.CStr());
}

void Authenticator::Authenticate(AuthenticationLoad& load, UrlRecord& record, const char* userName,
                                 const char* password)
{
    const int kind = m_block.kind;
    const int type = record.GetType();
    const char* realm = m_block.realm.c_str();
    ServerEntry* server = m_block.server;
    std::unique_ptr<AuthEntry> entry;
    // The proxy bit is masked off to choose the class, but the entry gets the full kind.
    switch (kind & ~AUTH_PROXY) {
    case AUTH_BASIC:
    case AUTH_FTP_LOGIN:
    case AUTH_FTP_SECOND:
        entry = std::make_unique<BasicAuthEntry>(m_block.port, realm, kind, type, userName, password);
        break;
    case AUTH_DIGEST:
        entry =
            std::make_unique<DigestAuthEntry>(m_block.challenge, kind, type, m_block.port, realm, userName, password);
        break;
    default:
        load.AuthenticationFailed(kind & AUTH_PROXY ? 2 : 1);
        return;
    }
    // Without a server entry there is nowhere to file the credentials; the unique_ptr frees the
    // new entry on return.
    if (!server) {
        load.AuthenticationFailed(m_block.proxy ? 2 : 1);
        return;
    }

    const std::optional<std::string> domain = m_block.challenge.Get("domain");
    // The test is for the exact kind: a proxy Digest is 16 | 4 = 20 and skips the list, as
    // "domain" has no meaning in proxy challenges.
    if (kind == AUTH_DIGEST && domain) {
        // The URIs of the protection space: on this server they are directories of the
        // entry; elsewhere they get references to it.
        const std::string recordPath = record.GetPath();
        std::vector<std::string> ownPaths;
        std::vector<std::pair<ServerEntry*, std::string>> elsewhere;
        bool covers = false;
        for (std::string uri : SplitUriList(*domain)) {
            // Cuts a fragment; without a "#" the whole text stays.
            uri = uri.substr(0, uri.find('#'));
            if (uri.empty())
                continue;
            ServerEntry* uriServer = server;
            uint16_t uriPort = m_block.port;
            std::string uriPath = uri;
            Url absolute;
            // A URI that starts with "/" belongs to the challenged server and port. Others are
            // resolved through the registry, and absolute holds the record while target is in use.
            if (uri[0] != '/') {
                absolute = m_registry.GetUrl(uri.c_str());
                UrlRecord* target = absolute.GetRep();
                if (!target || (target->GetType() != URL_HTTP && target->GetType() != URL_HTTPS))
                    continue;
                uriServer = target->GetServer();
                uriPort = EffectivePort(*target);
                uriPath = target->GetPath();
                if (uriPath.empty())
                    uriPath = "/";
            }
            if (!uriServer)
                continue;
            // The port counts as well: the same host on another port is elsewhere.
            if (uriServer == server && uriPort == m_block.port) {
                ownPaths.push_back(uriPath);
                // A plain prefix test: "/docs/" covers "/docs/a.html" but not "/img/b.png". One
                // covering URI is enough.
                covers = covers || recordPath.compare(0, uriPath.size(), uriPath) == 0;
            } else {
                elsewhere.emplace_back(uriServer, uriPath);
            }
        }
        if (!covers) {
            // Nothing of the list covers this address: the entry and its references go, and
            // the load shows what it received.
            load.AuthenticationFailed(0);
            return;
        }
        // Here covers is true, so ownPaths has at least one path and the released entry is sure to
        // be filed below before it is applied.
        AuthEntry* filed = entry.release();
        for (const std::string& path : ownPaths)
            server->AddAuthEntry(filed, path.c_str());
        // References come after the entry is filed, because they find it by identifier in this
        // server's entry.
        for (const auto& [other, path] : elsewhere)
            other->AddAuthEntry(new AuthEntryRef(*filed, server), path.c_str());
        load.ApplyAuthentication(filed);
        return;
    }
    // Everything else is filed for the directory of this address: credentials go ahead only
    // within the protection space they were accepted for.
    AuthEntry* filed = entry.release();
    server->AddAuthEntry(filed, record.GetPath());
    load.ApplyAuthentication(filed);
}

AheadCredentials Authenticator::CredentialsToSendAhead(ServerEntry* urlServer, int type, uint16_t urlPort,
                                                       const char* path, ServerEntry* connectionServer,
                                                       uint16_t connectionPort) const
{
    AheadCredentials ahead;
    // With the preference off both pointers stay null and requests go out bare until they are
    // challenged.
    if (Prefs* prefs = m_registry.GetPrefs(); prefs && !prefs->GetAllowPreAuthentication())
        return ahead;
    // A connection to another server or port than the address's means a proxy: the same host on
    // 8080 instead of 80 already counts.
    if (connectionServer && (connectionServer != urlServer || connectionPort != urlPort))
        ahead.proxy = connectionServer->FindAuthEntry(nullptr, connectionPort, nullptr, type, AUTH_PROXY);
    // Kind 0 leaves the scheme open, so Basic or Digest may answer; a null path is looked up as
    // "/".
    if (urlServer && (type == URL_HTTP || type == URL_HTTPS))
        ahead.server = urlServer->FindAuthEntry(nullptr, urlPort, path ? path : "/", type, 0);
    return ahead;
}
