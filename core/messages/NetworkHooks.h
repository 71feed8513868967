// core/messages/NetworkHooks.h
// What the message service asks of the URL registry and the socket layer.
#pragma once

// Installed by the program once the URL registry exists; absent before that.
class NetworkHooks {
public:
    virtual ~NetworkHooks();
    // Takes the next queued authentication request (on MSG_URL_AUTHENTICATE).
    virtual void ProcessAuthentication() = 0;
    // Trims the cache when it is over its size (on MSG_TRIM_CACHE).
    virtual void CheckCacheSize() = 0;
    // The socket layer's periodic work, run by the global handler's timer:
    // pending deletions, queued socket events, then waiting connections.
    virtual void ProcessCommDeletes() = 0;
    virtual void DispatchCommEvents() = 0;
    virtual void StartWaitingConnections(int flag) = 0;

    static void Install(NetworkHooks* hooks);
    static NetworkHooks* Installed();
};
