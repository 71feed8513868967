// fuzz/fuzz_httpresponse.cpp
// Feeds any bytes as the responses on one HTTP connection, in random pieces, and reads each request's body.
//
// The connection stands on a layer that hands out the input instead of a socket; two GET
// requests (or a HEAD and a GET) are on it, pipelined where allowed, and the layer above each
// reads the body as the load handler does: status line, header block, chunked or counted
// body, trailers and transfer codings all go through the connection's own code.
#include "comm/http/ConnectionQueue.h"
#include "comm/http/HttpConnection.h"
#include "comm/http/HttpRequest.h"
#include "comm/http/HttpRequestTarget.h"
#include "comm/sockets/ProtocolLayer.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "fuzz/FuzzInput.h"
#include "url/registry/UrlRegistry.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The input and how much of it the connection may read now; outlives the layer below the
// connection, which the connection deletes when it drops it.
class Feed {
public:
    Feed(const char* data, size_t size, uint8_t seed) : m_data(data), m_size(size), m_chunks(seed) {}
    size_t Read(char* buffer, size_t size)
    {
        const size_t n = std::min({size, m_piece, m_size - m_at});
        std::memcpy(buffer, m_data + m_at, n);
        m_at += n;
        m_piece -= n;
        return n;
    }
    bool AtEnd() const { return m_at == m_size; }
    size_t At() const { return m_at; }
    // Makes the next piece readable; false when nothing is left.
    bool NextPiece()
    {
        if (m_at == m_size)
            return false;
        m_piece = m_chunks.Next() * 4;
        return true;
    }

private:
    const char* m_data;
    size_t m_size;
    size_t m_at = 0;
    size_t m_piece = 0;
    fuzz::ChunkSizes m_chunks;
};

// Below the connection, in place of the socket: hands out the feed.
class FeedLayer : public ProtocolLayer {
public:
    explicit FeedLayer(Feed* feed) : ProtocolLayer(MessageHandler::Global(), nullptr, nullptr), m_feed(feed) {}
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    void SetCallbacks(MessageTarget*, MessageTarget*) override {}
    int Load() override { return 0; }
    void SendData(char* buffer, size_t) override { delete[] buffer; }
    size_t ReadData(char* buffer, size_t size) override { return m_feed->Read(buffer, size); }
    bool Closed() override { return m_feed->AtEnd(); }
    void Stop() override {}

private:
    Feed* m_feed;
};

// Above a request: reads its body whenever it has data, as the load handler does.
class ReaderLayer : public ProtocolLayer {
public:
    explicit ReaderLayer(HttpRequest* request)
        : ProtocolLayer(MessageHandler::Global(), nullptr, nullptr),
          m_request(request)
    {
        request->SetUpperLayer(this);
        request->SetCallbacks(this, this);
    }
    ~ReaderLayer() override
    {
        m_request->SetUpperLayer(nullptr);
        m_request->Stop();
        delete m_request;
    }
    void HandleCallback(uint16_t, quintptr par1, quintptr) override
    {
        if (par1 == m_request->GetId())
            ProcessReceivedData();
    }
    int ProcessReceivedData() override
    {
        char buffer[4096];
        size_t total = 0;
        while (size_t got = m_request->ReadData(buffer, sizeof buffer)) {
            total += got;
            if (total > (64u << 20))
                break;
        }
        return 0;
    }
    int ProcessReceivedDataFromOther() override { return ProcessReceivedData(); }
    void SetProgressInformation(int, quintptr, quintptr) override {}
    HttpRequest* Request() const { return m_request; }

private:
    HttpRequest* m_request;
};

struct Globals {
    Globals()
    {
        static int argc = 1;
        static char name[] = "fuzz_httpresponse";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        prefs = new Prefs("", "", "");
        prefs->ReadAll();
        registry = new UrlRegistry(prefs);
        handler = new MessageHandler();
        MessageHandler::SetGlobal(handler);
    }
    QCoreApplication* app;
    Prefs* prefs;
    UrlRegistry* registry;
    MessageHandler* handler;
};

HttpRequest* MakeRequest(ServerEntry* server, int method, const char* path)
{
    auto target = std::make_unique<HttpRequestTarget>();
    target->connectServer = target->originServer = server;
    target->connectPort = target->originPort = 80;
    target->requestPath = path;
    return new HttpRequest(MessageHandler::Global(), method, std::move(target), false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and whether the first request is a HEAD.
    if (size == 0)
        return 0;
    static Globals globals;
    ServerEntry* server = globals.registry->FindServer("fuzz.example", true);
    {
        auto first = std::make_unique<ReaderLayer>(
            MakeRequest(server, (data[0] & 0x80) ? HTTP_METHOD_HEAD : HTTP_METHOD_GET, "/first"));
        auto second = std::make_unique<ReaderLayer>(MakeRequest(server, HTTP_METHOD_GET, "/second"));
        HttpRequest* requests[] = {first->Request(), second->Request()};
        Feed feed(reinterpret_cast<const char*>(data) + 1, size - 1, data[0]);
        // No server queue: a request the connection gives back (to retry it, or because the
        // response closes the connection) would open a new connection, and fuzzing never
        // touches the network. The connection leaves such a request detached instead.
        auto* connection = new HttpConnection(MessageHandler::Global(), new FeedLayer(&feed), nullptr);
        for (HttpRequest* request : requests)
            connection->AddRequest(request);
        connection->Connected();
        // Once the connection has dropped its sink, nothing more reaches it. A connection that
        // takes nothing for many rounds in a row waits for the peer to close (a body read to
        // the close whose decoder has ended, say): a socket would report that close even with
        // bytes unread, so the run goes on to the close below.
        int idleRounds = 0;
        while (connection->GetSink() && feed.NextPiece() && idleRounds < 64) {
            const size_t before = feed.At();
            connection->ProcessReceivedData();
            QCoreApplication::sendPostedEvents();
            idleRounds = feed.At() == before ? idleRounds + 1 : 0;
        }
        connection->ConnectionClosed();
        QCoreApplication::sendPostedEvents();
        for (HttpRequest* request : requests)
            connection->RemoveRequest(request);
        delete connection;
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();
    // The requests made a server queue; it goes with them, as at the program's exit.
    DeleteConnectionQueues();
    return 0;
}
