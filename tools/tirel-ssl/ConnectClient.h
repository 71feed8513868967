// tools/tirel-ssl/ConnectClient.h
// One connection of the connect command: the layer above an SSL connection that prints its course.
#pragma once

#include "comm/sockets/ProtocolLayer.h"
#include "ssl/connection/SSLHandshakeObserver.h"

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class ServerEntry;
class SSLConnection;

// Prints `N hello`, `N server-hello`, `N question`, `N alert`, `N retry`, `N connected`,
// `N received` and at last `N closed` or `N failed CODE|timeout`. Once connected it sends
// the request or the file, or closes at once.
class ConnectClient : public ProtocolLayer, public SSLHandshakeObserver {
public:
    struct Options {
        std::string requestPath;  // empty: no request
        std::vector<uint8_t> sendBytes;
        bool send = false;
        std::string saveDirectory;
        int timeoutMs = 30000;
    };

    ConnectClient(int number, ServerEntry* server, uint16_t port, const Options& options);
    ~ConnectClient() override;

    // Starts the socket and the handshake; `ended` is called once the connection ended.
    void Start(std::function<void()> ended);
    bool Ended() const { return m_ended; }
    bool Succeeded() const { return m_closed; }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    int Connected() override;
    int ProcessReceivedData() override;
    void RequestMoreData() override {}

    void HelloSent(uint8_t major, uint8_t minor, const uint8_t* suites, size_t suiteBytes, const uint8_t* sessionId,
                   size_t idLength) override;
    void ServerHelloReceived(uint8_t major, uint8_t minor, const uint8_t suite[2], const uint8_t* sessionId,
                             size_t idLength) override;
    void QuestionAnswered(int mode, bool accepted) override;
    void AlertSent(uint32_t level, uint32_t description) override;
    void AlertReceived(uint32_t level, uint32_t description) override;
    void Retrying(uint8_t major, uint8_t minor) override;

private:
    void Line(const std::string& text);
    void Drain();
    void Finish(const std::string& outcome, bool closed);

    int m_number;
    Options m_options;
    SSLConnection* m_ssl = nullptr;
    std::function<void()> m_onEnded;
    QTimer m_timeout;
    QTimer m_closeTimer;
    bool m_connected = false;
    bool m_ended = false;
    bool m_closed = false;
    uint64_t m_received = 0;
    std::vector<uint8_t> m_saved;
};
