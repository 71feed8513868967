// url/loading/UrlLoadStateRedirects.cpp
// Redirects of a load to the Location of its response, the chain of moved records, and the cross-site marks.
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/WindowHooks.h"
#include "core/prefs/Prefs.h"
#include "url/loading/LoadErrors.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlScheme.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <QByteArrayAlgorithms>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The longest Location text that is followed.
constexpr size_t kMaxLocationLength = 4096;

bool IsHttpType(int type)
{
    return type == URL_HTTP || type == URL_HTTPS;
}

uint16_t EffectivePort(const UrlRecord* record)
{
    // Port 0 stands for "none given", so an http address without a port and one with port 80
    // compare as equal in MoveToNewUrl.
    if (const uint16_t port = record->GetPort())
        return port;
    return record->GetType() == URL_HTTPS ? 443 : 80;
}

// Whether a redirect may lead to the target: http, https and ftp addresses, and gopher and
// wais addresses that a proxy serves (nothing else speaks those).
bool IsFollowedTarget(const UrlRecord* target, Prefs* prefs)
{
    const int type = target->GetType();
    if (IsHttpType(type) || type == URL_FTP)
        return true;
    // Without preferences no proxy can be known, so gopher and wais targets are turned down. With
    // them, a proxy must be named and also be in use for this host and port.
    if ((type != URL_GOPHER && type != URL_WAIS) || !prefs)
        return false;
    const char* proxy = type == URL_GOPHER ? prefs->GetGopherProxy() : prefs->GetWAISProxy();
    const ServerEntry* server = target->GetServer();
    return proxy && *proxy && prefs->UseProxyForHost(server ? server->Name() : nullptr, target->GetPort()) != 0;
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    // The size test comes first because the subtraction would wrap around for a shorter text. For
    // "a.example.com" and ".example.com" the sizes are 13 and 12, so the comparison starts at
    // offset 1.
    return text.size() >= end.size() && qstricmp(text.c_str() + (text.size() - end.size()), end.c_str()) == 0;
}

// Whether a load of host belongs to another site than a page of referrerHost (both given).
bool IsOtherSite(const std::string& host, const std::string& referrerHost)
{
    const std::string& h = host;
    const std::string& r = referrerHost;
    // The number of dots in the referrer's host picks the rule: two or more compare by its domain,
    // fewer by the whole host name.
    const size_t dots = static_cast<size_t>(std::count(r.begin(), r.end(), '.'));
    // The referrer's domain and host matched as whole labels from the end.
    const auto endsWithReferrer = [&](bool allowShorter) {
        // A longer host must have a dot just before the matching end, so that only whole labels
        // count: for the referrer "site.com", "a.site.com" matches and "notsite.com" does not. A
        // shorter host is turned down before the index is computed, which would otherwise wrap
        // around.
        if (h.size() != r.size() &&
            ((allowShorter ? h.size() < r.size() : h.size() <= r.size()) || h[h.size() - r.size() - 1] != '.'))
            return false;
        return EndsWithNoCase(h, r);
    };
    if (dots >= 2) {
        const std::string domain = r.substr(r.find('.'));
        if (EndsWithNoCase(h, domain))
            return false;
        if (h.size() < domain.size())
            return true;
        return !endsWithReferrer(true);
    }
    // A referrer without dots is a plain local name, or empty when the referring page has no host.
    // A dotted host is another site to it, and an undotted one belongs to it only when the names
    // are equal apart from case.
    if (dots == 0 && h.find('.') != std::string::npos)
        return true;
    return !endsWithReferrer(false);
}

}  // namespace

// The pointer leads into the HTTP information of the record that moved and is not the caller's to
// delete. It goes stale with that block, and MoveToNewUrl may empty the Url behind it.
const Url* UrlLoadState::GetMovedToUrl(bool follow)
{
    if (!IsHttpType(m_record->GetType()))
        return nullptr;
    if (follow)
        return m_record->FollowMovedTo(true)->GetMovedToUrl(false);
    if (!m_http || m_http->movedTo.IsEmpty())
        return nullptr;
    return &m_http->movedTo;
}

// Refused is answered only before the receivers are set aside, so they are still here to be told
// of the failure. Cancelling puts them back. With Moved they are not put back, and later messages
// of this load do not reach them.
UrlLoadState::MoveResult UrlLoadState::MoveToNewUrl()
{
    HttpInformation* info = m_http.get();
    if (!IsHttpType(m_record->GetType()) || !info || !info->location)
        return MoveResult::Abandoned;
    const int status = info->status;
    if (status != 301 && status != 302 && status != 303 && status != 307)
        return MoveResult::Abandoned;

    // The old target is dropped first, so that a refused redirect leaves no earlier link behind.
    // The Location is used up as well: a second call for the same response finds none and answers
    // Abandoned.
    info->movedTo = Url();
    std::string location = std::move(*info->location);
    info->location.reset();
    // An empty, oversized or unresolvable Location, or a chain that is too long, requests
    // nothing: the redirect fails.
    if (location.empty() || location.size() > kMaxLocationLength || info->redirectCount >= kMaxRedirects)
        return MoveResult::Refused;
    std::string fragment;
    // The text is split at the first '#': "/a#b" asks for "/a" and passes "b" to MakeUrl
    // separately.
    if (const size_t hash = location.find('#'); hash != std::string::npos) {
        fragment = location.substr(hash + 1);
        location.resize(hash);
    }
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry)
        return MoveResult::Refused;
    Prefs* prefs = registry->GetPrefs();
    const int method = info->method & 7;
    const bool sendsBody = method == 1 || method == 4;  // POST, PUT
    // A body sent again goes to a record of its own.
    const bool unique = sendsBody && (status == 301 || status == 307);
    const Url self(m_record);
    const Url target =
        registry->MakeUrl(&self, location.c_str(), fragment.empty() ? nullptr : fragment.c_str(), unique);
    UrlRecord* to = target.GetRep();
    if (target.IsEmpty() || !to || UrlRecord::IsEmptyRecord(to) || !IsFollowedTarget(to, prefs))
        return MoveResult::Refused;
    info->movedTo = target;
    // A request that began at an offset goes on from the same offset at the target; 0 means that
    // there is nothing to carry over.
    if (info->rangeStart)
        to->SetRangeStart(info->rangeStart);

    // The receivers wait aside while the target is prepared.
    MessageHandlerList aside;
    aside.AppendList(&m_receivers);
    const auto putBack = [&] { m_receivers.AppendList(&aside); };

    const bool targetHttp = IsHttpType(to->GetType());
    // Only 301 and 307 take the body along, and only to http and https targets. After 302 and 303
    // the new address is asked for without it.
    if (targetHttp && sendsBody && (status == 301 || status == 307)) {
        // The last condition is not covered by the ports: https and http on the same explicit port
        // 8443 would otherwise pass as one server, and the body would leave the encrypted
        // connection without a question.
        const bool sameServer = to->GetServer() == m_record->GetServer() &&
            EffectivePort(to) == EffectivePort(m_record) &&
            !(m_record->GetType() == URL_HTTPS && to->GetType() == URL_HTTP);
        bool copy = sameServer;
        if (!sameServer) {
            // The user decides whether the body goes to the other server.
            MessageHandler* first = aside.FirstHandler();
            MessageBoxService* boxes = MessageBoxService::Instance();
            const std::string from = m_record->Name(URL_NAME_MASKED);
            const std::string next = to->Name(URL_NAME_MASKED);
            const int answer = boxes ? boxes->YesNoCancelBox(first ? first->GetOwner() : nullptr, kRedirectBodyQuestion,
                                                             from.c_str(), next.c_str())
                                     : MessageBoxService::ResultCancel;
            // Without a message box service the answer is also Cancel, so the body is not passed
            // on unasked. The link is undone and the receivers return, which leaves them with the
            // first response.
            if (answer == MessageBoxService::ResultCancel) {
                info->movedTo = Url();
                putBack();
                return MoveResult::Abandoned;
            }
            // No does not stop the redirect: the target is still loaded, but gets neither the
            // method nor the body.
            copy = answer == MessageBoxService::ResultYes;
        }
        // When the target's state cannot be made, the copy is skipped here and the failure is
        // reported after the move message below.
        if (copy && to->EnsureLoadState()) {
            HttpInformation* into = to->GetLoadState()->GetHttpInfo();
            into->method = method;
            into->body = info->body;
            into->bodyToSend = true;
            into->bodyHasHeaders = false;
            into->requestContentType = info->requestContentType;
        }
    } else if (to == m_record && sendsBody) {
        // Sent back to itself without the body: the address is asked for with GET.
        info->method = 0;
    }
    // The flag is copied in both states, so a target that had it set loses it when this record
    // does not have it.
    if (targetHttp)
        to->SetFlag(URL_FLAG_PRIVATE_A, m_record->GetFlag(URL_FLAG_PRIVATE_A));

    // The chain never becomes a circle: a target whose chain returns here is not linked.
    UrlRecord* walk = to;
    // The walk starts at the target, so a redirect to the record itself is caught in the first
    // step. The bound of 22 steps ends it also when the chain circles among other records.
    // Clearing the link does not cancel the load of the target.
    for (int step = 0; walk && step <= kMaxRedirects + 1; ++step) {
        if (walk == m_record) {
            info->movedTo = Url();
            break;
        }
        UrlLoadState* state = walk->GetLoadState();
        const Url* next = state ? state->GetMovedToUrl(false) : nullptr;
        walk = next ? next->GetRep() : nullptr;
    }

    // Sent before anything is loaded, so that the receivers know the new record when its first
    // messages arrive.
    aside.BroadcastMessage(MSG_URL_MOVED, Par(m_record), Par(to), 0, 0);

    // The answer is still Moved, because the receivers have left this record and get the failure
    // here under the target's name.
    if (!to->EnsureLoadState()) {
        aside.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(to), kRedirectNotLoadable, 0, 0);
        return MoveResult::Moved;
    }
    UrlLoadState* next = to->GetLoadState();
    if (prefs && prefs->GetEnableCookies() != 0) {
        // The marks are cleared first because CheckCrossSite inherits those of the referring
        // record. When the target is this same record, it would otherwise inherit its own old
        // ones.
        next->SetCrossSite(false);
        next->SetRefuseCookies(false);
        next->CheckCrossSite(self);
    }
    // A target that is already loading is only joined and keeps its own count. Otherwise the count
    // grows along the chain: 19 here gives the target 20, and a further redirect from there is
    // refused.
    if (next->GetLoadStatus() != URL_LOADING)
        next->GetHttpInfo()->redirectCount = info->redirectCount + 1;
    // These values are read once before the loop, so each receiver is served with the same ones
    // even if the target is this record and its load changes them.
    const Url referrer = info->referrer;
    const bool inlineLoad = GetInline();
    const bool conditional = info->conditional;
    const bool noCache = GetNoCacheReload();
    bool anyLoaded = false;
    for (MessageHandler* handler : aside.Handlers()) {
        int answer = 0;
        // A copy that is already loaded is only checked again when the original request was
        // conditional. Once the first receiver has set the load going, the others find the target
        // loading and join through Load.
        if (to->GetLoadStatus(false) == URL_LOADED && conditional)
            answer = to->Reload(handler, referrer, true, noCache, inlineLoad, false, false, false, true);
        else
            answer = to->Load(handler, referrer, inlineLoad, false, false, true);
        // One receiver that got its load is enough. The failure below goes out only when none of
        // them did.
        anyLoaded = anyLoaded || answer == 1 || answer == 2;
        handler->RemoveCallbacks(m_record);
    }
    if (!anyLoaded) {
        aside.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(to), kRedirectNotLoadable, 0, 0);
        if (inlineLoad)
            aside.BroadcastMessage(MSG_URL_LOAD_STATUS, Par(to), static_cast<quintptr>(to->GetLoadStatus(false)), 4, 0);
    }
    return MoveResult::Moved;
}

// Works in three steps: take over the marks of the referring record, compare the hosts if the
// cookie mode asks for it, then let the mode decide on refusal. Both marks are written at the end,
// so values from an earlier load do not linger.
void UrlLoadState::CheckCrossSite(const Url& referrer)
{
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    // Without preferences mode 3 applies. It is not one of the compared modes, so only marks that
    // come from the referrer can be set.
    const int mode = prefs ? prefs->GetEnableCookies() : 3;
    bool crossSite = false;
    bool refuse = false;
    // No referrer, or the empty record, leaves nothing to inherit or compare, and both marks end
    // up off.
    const UrlRecord* from = referrer.IsEmpty() ? nullptr : referrer.GetRep();
    if (from && UrlRecord::IsEmptyRecord(from))
        from = nullptr;
    if (from) {
        // The marks pass from record to record, so what a cross-site document loads is cross-site
        // too, even from that document's own host. A refusal always brings the cross-site mark
        // with it.
        if (const UrlLoadState* state = from->GetLoadState()) {
            crossSite = state->GetCrossSite();
            if (state->GetRefuseCookies())
                refuse = crossSite = true;
        }
        // Pages that are not on the web refuse the cookies of what they load.
        if (!IsHttpType(from->GetType()))
            refuse = crossSite = true;
    }
    const bool comparedMode = mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 7 || mode == 8;
    const ServerEntry* server = m_record->GetServer();
    // Records that share a server entry skip the comparison of names. Otherwise a load without a
    // host name counts as another site.
    if (!crossSite && from && comparedMode && from->GetServer() != server) {
        const char* host = server ? server->Name() : nullptr;
        const ServerEntry* fromServer = from->GetServer();
        const char* fromHost = fromServer && fromServer->Name() ? fromServer->Name() : "";
        crossSite = !host || !*host || IsOtherSite(host, fromHost);
    }
    // Modes 1, 2, 4 and 5 refuse for every cross-site load. Modes 7 and 8 go by the setting of the
    // loaded server, and its answer replaces a refusal taken over from the referrer. In the
    // remaining modes an inherited refusal stands.
    if (crossSite) {
        if (mode == 1 || mode == 2 || mode == 4 || mode == 5) {
            refuse = true;
        } else if (mode == 7 || mode == 8) {
            const int own = server ? server->GetCookieMode(true, true) : kCookieModeInherit;
            refuse = own == 1 || own == 11;
        }
    }
    SetCrossSite(crossSite);
    SetRefuseCookies(refuse);
}
