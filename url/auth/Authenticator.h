// url/auth/Authenticator.h
// The registry's authentication flow: one challenged load at a time, stored credentials, the prompt.
#pragma once

#include "url/auth/AuthenticationPrompt.h"
#include "url/registry/Url.h"

#include <cstdint>
#include <deque>

class AuthEntry;
class AuthenticationLoad;
class ServerEntry;
class UrlRegistry;
class UrlRecord;
struct AuthChallengeRecord;

// Credentials a request may carry before it is challenged.
struct AheadCredentials {
    AuthEntry* proxy = nullptr;
    AuthEntry* server = nullptr;
};

// A 401, a 407 or a refused FTP login is queued; the first item is answered with stored
// credentials that the request does not carry yet, or else through the prompt. Credentials
// are created only here (Authenticate) and filed in the server entries.
class Authenticator {
public:
    explicit Authenticator(UrlRegistry& registry);
    ~Authenticator();
    Authenticator(const Authenticator&) = delete;
    Authenticator& operator=(const Authenticator&) = delete;

    // Queues the load (retry: the credentials it carried were refused) and handles it at
    // once when nothing else is being handled.
    void QueueAuthentication(AuthenticationLoad* load, bool retry);
    // Handles the first queued load (also on MSG_URL_AUTHENTICATE).
    void ProcessAuthentication();
    // Drops a load that goes away from the queue.
    void Forget(AuthenticationLoad* load);
    bool IsBusy() const { return m_busy; }
    int QueuedCount() const { return static_cast<int>(m_queue.size()); }

    // Pre-authentication: the proxy credentials of the connection server and port when the
    // request goes through a proxy, and the server credentials whose protection space
    // (scheme, host, port and a directory at or above the request path's) was answered
    // before. Nothing when "Allow Pre Authentication" is off. Ports are effective ports.
    AheadCredentials CredentialsToSendAhead(ServerEntry* urlServer, int type, uint16_t urlPort, const char* path,
                                            ServerEntry* connectionServer, uint16_t connectionPort) const;

private:
    struct QueueItem {
        AuthenticationLoad* load;
        Url url;  // keeps the record alive while it waits
        bool retry;
    };

    void HandleFtp(AuthenticationLoad& load, UrlRecord& record);
    void HandleProxy(AuthenticationLoad& load, UrlRecord& record, const AuthChallengeRecord& challenges);
    void HandleServer(AuthenticationLoad& load, UrlRecord& record, const AuthChallengeRecord& challenges);
    // Asks the user; an accepted prompt goes on with Authenticate, a cancelled one ends the load.
    void Prompt(AuthenticationLoad& load, UrlRecord& record);
    void Authenticate(AuthenticationLoad& load, UrlRecord& record, const char* userName, const char* password);
    bool DigestChallengeUsable(const AuthChallenge& challenge) const;

    UrlRegistry& m_registry;
    std::deque<QueueItem> m_queue;
    bool m_busy = false;
    AuthenticationLoad* m_current = nullptr;  // the load being handled; null once it went
    AuthPromptBlock m_block;
};
