// comm/http/HttpServerQueue.h
// The HTTP side of a server queue: chooses each request's connection and learns what the server understands.
#pragma once

#include "comm/http/ConnectionQueue.h"

class HttpConnection;
class HttpConnectionLink;
class HttpRequest;

class HttpServerQueue : public ConnectionQueue {
public:
    // A new server is taken as persistent and as one that answers "100 Continue".
    HttpServerQueue(ServerEntry* server, uint16_t port, bool secure);
    ~HttpServerQueue() override;

    // The matching queue of the HTTP list, made and appended when asked.
    static HttpServerQueue* FindOrCreate(ServerEntry* server, uint16_t port, bool secure, bool create);

    // Puts the request on an idle, the least loaded or a new connection (or lets it wait for
    // a proxy's probe). 0 on failure, else 1 or the new connection's Load result.
    int AddRequest(HttpRequest* request);
    void RemoveRequest(HttpRequest* request);
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;

    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool on) { m_persistent = on; }
    bool AnswersContinue() const { return m_answersContinue; }
    void SetAnswersContinue(bool on) { m_answersContinue = on; }
    bool SupportsKeepAlive() const { return m_keepAlive; }
    void SetKeepAlive(bool on) { m_keepAlive = on; }
    bool IsNotIIS() const { return m_notIIS; }
    void SetNotIIS(bool on) { m_notIIS = on; }
    bool IsServerAnnounced() const { return m_announced; }
    void SetServerAnnounced(bool on) { m_announced = on; }
    bool IsVersionKnown() const { return m_versionKnown; }
    void SetVersionKnown(bool on) { m_versionKnown = on; }
    bool IsProbeDone() const { return m_probeDone; }
    HttpRequest* Probe() const { return m_probe; }

private:
    HttpConnectionLink* ChooseConnection(HttpRequest* request, bool* made);
    HttpConnectionLink* NewConnection(HttpRequest* request);
    bool StartProbe(HttpRequest* request);
    void DropWaitingRequest(HttpRequest* request);

    bool m_persistent = true;
    bool m_answersContinue = true;
    bool m_keepAlive = false;
    bool m_notIIS = true;
    bool m_announced = false;
    bool m_versionKnown = false;
    bool m_probeDone = false;
    HttpRequest* m_probe = nullptr;
};
