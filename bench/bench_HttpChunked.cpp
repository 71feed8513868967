// bench/bench_HttpChunked.cpp
// A 1 MB chunked response fed through the HTTP connection's header reading and chunk decoding in 6 KB reads.
#include "comm/http/HttpConnection.h"
#include "comm/http/HttpRequest.h"
#include "comm/http/HttpServerQueue.h"
#include "url/registry/ServerEntry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Hands out a fixed response in reads of at most 6 KB, as a socket with that buffer would.
class MemorySink : public CommLayer {
public:
    explicit MemorySink(const std::string* bytes) : CommLayer(nullptr, nullptr), m_bytes(bytes) {}
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    void SetCallbacks(MessageTarget*, MessageTarget*) override {}
    int Load() override { return 1; }
    int ConnectionEstablished() override { return 1; }
    // The buffer passes to this call, so it is freed here and the request's bytes go nowhere.
    void SendData(char* buffer, size_t) override { delete[] buffer; }
    size_t ReadData(char* buffer, size_t size) override
    {
        // The read is cut to the caller's room, to 6144 bytes and to what is left. Since m_at
        // never passes the end of the string, the subtraction cannot wrap, and a read after the
        // last byte returns 0.
        const size_t n = std::min({size, size_t(6144), m_bytes->size() - m_at});
        std::memcpy(buffer, m_bytes->data() + m_at, n);
        m_at += n;
        return n;
    }
    void CloseConnection() override {}
    bool IsFlagSet() override { return false; }
    bool Closed() override { return false; }
    void Stop() override {}
    void SetFlag(int) override {}

private:
    // Borrowed, so the string must outlive the sink; each new sink starts again at its first byte.
    const std::string* m_bytes;
    size_t m_at = 0;
};

std::string ChunkedResponse(size_t total, size_t chunk)
{
    std::string out = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string data(chunk, 'c');
    char size[32];
    for (size_t sent = 0; sent < total; sent += chunk) {
        // The last chunk is shorter when total is not a multiple of chunk. With 1 MB and 1024
        // there are 1024 full chunks, each headed "400;ext=1".
        const size_t n = std::min(chunk, total - sent);
        std::snprintf(size, sizeof size, "%zx;ext=1\r\n", n);
        out += size;
        out.append(data, 0, n);
        out += "\r\n";
    }
    // A chunk of size zero ends the body; a trailer field and an empty line follow it.
    out += "0\r\nExpires: never\r\n\r\n";
    return out;
}

void BM_ChunkedResponseIn6KReads(benchmark::State& state)
{
    const std::string response = ChunkedResponse(1 << 20, static_cast<size_t>(state.range(0)));
    ServerEntry server("bench.example");
    char buffer[6144];
    size_t delivered = 0;
    for (auto _ : state) {
        auto target = std::make_unique<HttpRequestTarget>();
        target->connectServer = target->originServer = &server;
        target->requestPath = "/";
        HttpRequest request(nullptr, HTTP_METHOD_GET, std::move(target), false);
        auto* connection = new HttpConnection(nullptr, new MemorySink(&response), request.Queue());
        connection->AddRequest(&request);
        connection->ProcessReceivedData();
        size_t body = 0;
        // The loop ends when the request has no connection any more, not when a read returns
        // nothing.
        while (request.Connection())
            body += request.ReadData(buffer, sizeof buffer);
        delivered = body;
        delete connection;
    }
    // Only the last iteration's body is checked, against the 1 MB that was put into chunks.
    if (delivered != (1u << 20))
        state.SkipWithError("the body did not come out whole");
    // The rate counts the response's header and the chunk framing as well as the body.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
    DeleteConnectionQueues();
}
BENCHMARK(BM_ChunkedResponseIn6KReads)->Arg(1024)->Arg(8192)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
