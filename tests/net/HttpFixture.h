// tests/net/HttpFixture.h
// Test fixture of the HTTP tests: the socket fixture plus scripted peers and requests with test layers.
#pragma once

#include "comm/http/ConnectionQueue.h"
#include "comm/http/HttpRequest.h"
#include "comm/http/HttpServerQueue.h"
#include "tests/net/HttpTestLayer.h"
#include "tests/net/NetDataCases.h"
#include "tests/net/SocketFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// Runs HTTP requests against scripted peers and keeps their layers until the test ends. Make
// builds a request and its layer without starting it; Fetch also loads it and runs the event loop
// until the layer has ended. For several requests at once, a test makes and loads each, then waits
// with WaitAll. TearDown drops the layers first, then the connection queues, then the socket
// fixture.
class HttpFixture : public SocketFixture {
protected:
    void TearDown() override
    {
        layers.clear();
        DeleteConnectionQueues();
        SocketFixture::TearDown();
    }

    // Starts http_peer.py with the script lines.
    bool StartPeer(PeerProcess& peer, const std::vector<std::string>& script)
    {
        // Raising scriptCount gives each peer a script file of its own, so a second peer does not
        // overwrite the first one's.
        return peer.StartHttpPeer(scripts.filePath(QString("script%1").arg(++scriptCount)), script);
    }

    static std::unique_ptr<HttpRequestTarget> Target(ServerEntry* server, uint16_t port, const std::string& path)
    {
        auto target = std::make_unique<HttpRequestTarget>();
        // Connect and origin are the same server and port, so the request goes straight to the
        // peer rather than through a proxy.
        target->connectServer = target->originServer = server;
        target->connectPort = target->originPort = port;
        target->requestPath = path;
        return target;
    }

    HttpTestLayer* Make(int method, uint16_t port, const std::string& path, const char* host = "127.0.0.1")
    {
        auto* request = new HttpRequest(MessageHandler::Global(), method, Target(Server(host), port, path), false);
        layers.push_back(std::make_unique<HttpTestLayer>(request));
        // The fixture owns the layer; the pointer stays good while the vector grows, until layers
        // is cleared.
        return layers.back().get();
    }

    // Makes the request, loads it and waits for its end.
    HttpTestLayer* Fetch(int method, uint16_t port, const std::string& path, int timeoutMs = 10000)
    {
        HttpTestLayer* layer = Make(method, port, path);
        layer->Request()->Load();
        // A timeout is recorded as a failure but does not stop the test, so the layer returned may
        // not have ended.
        EXPECT_TRUE(RunEventLoopUntil([&] { return layer->Ended(); }, timeoutMs)) << path;
        return layer;
    }

    bool WaitAll(const std::vector<HttpTestLayer*>& all, int timeoutMs = 10000)
    {
        return RunEventLoopUntil(
            [&] {
                for (HttpTestLayer* layer : all)
                    if (!layer->Ended())
                        return false;
                return true;
            },
            timeoutMs);
    }

    // The peer's "REQUEST k text" lines, as "k text".
    static std::vector<std::string> Requests(PeerProcess& peer)
    {
        std::vector<std::string> out;
        for (const QString& line : peer.Lines())
            if (line.startsWith("REQUEST "))
                out.push_back(line.mid(8).toStdString());
        return out;
    }

    HttpServerQueue* QueueOf(uint16_t port, const char* host = "127.0.0.1")
    {
        return HttpServerQueue::FindOrCreate(Server(host), port, false, true);
    }

    std::vector<std::unique_ptr<HttpTestLayer>> layers;
};

}  // namespace tirel::test
