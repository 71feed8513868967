// url/loading/NameCompletionHandler.h
// Completes a host name without a dot by probing prefixed and suffixed names, directly or through a proxy.
#pragma once

#include "core/containers/LinkedList.h"
#include "url/auth/AuthenticationLoad.h"
#include "url/loading/LoadHandler.h"

#include <cstdint>

class HttpRequest;
class Prefs;
class ServerEntry;
class SocketComm;

// Walks the candidate names of the record's host one after the other. A candidate whose
// server entry has an address is taken at once; else it is looked up (one probe socket for
// the whole walk) or, when a proxy serves it, asked for with HEAD (CONNECT for https)
// through the proxy. The first that answers ends the walk: the bare name restarts the load
// (MSG_NAME_COMPLETED), any other moves it with status 301 to the completed address
// (MSG_COMM_CLOSED); when none answers the load fails with 32872 (MSG_COMM_ERROR). All
// three go with the handler's id to the record.
class NameCompletionHandler : public LoadHandler, public AuthenticationLoad {
public:
    NameCompletionHandler(UrlRecord* record, MessageHandler* handler);
    ~NameCompletionHandler() override;

    // Whether a load of the record completes its host name first: expansion on, http or
    // https, a host with no known address whose name is not empty, has no dot, is not
    // "localhost" and is not made of digits only.
    static bool WantsCompletion(const UrlRecord* record, const Prefs* prefs);

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    int Load() override;
    // The proxy opened the tunnel of an https probe.
    int Connected() override;
    size_t ReadData(char* buffer, size_t size) override;
    void SetProgressInformation(int code, quintptr par1, quintptr par2) override;
    void StopLoading(bool dequeue) override;

    // Starts the probe of the next candidate: 0 when none is left (the failure is posted).
    int TryNextCandidate();

    // The proxy authentication of a probe.
    UrlRecord* GetAuthRecord() override { return GetRecord(); }
    const AuthChallengeRecord* GetChallengeRecord() override;
    void DeleteChallengeRecord() override;
    void ApplyAuthentication(AuthEntry* entry) override;
    bool UsesCredentials(AuthEntry* entry) override;
    bool UsesProxyCredentials(AuthEntry* entry) override;
    bool UsesCredentials(const AuthEntry* entry) override;
    bool UsesProxyCredentials(const AuthEntry* entry) override;
    void AuthenticationFailed(int code) override;

    ServerEntry* GetCurrentCandidate() const { return m_current; }

private:
    bool IsHttps() const;
    void Post(uint16_t msg, quintptr par2);
    void StartRequest();
    void HandleProbeEnd(uint16_t msg, quintptr par2);
    void Found();
    void ReleaseRequest();
    void DropSocket();

    ServerEntry* m_server;
    LinkedList m_candidates;
    ServerEntry* m_current = nullptr;
    SocketComm* m_socket = nullptr;
    HttpRequest* m_request = nullptr;
    uint32_t m_proxyCredentials = 0;
    bool m_queuedForAuthentication = false;
};
