// tests/ssl/FakeSslSink.h
// The socket side of an SSL connection under test: input handed out on request, output kept, closes recorded.
#pragma once

#include "comm/sockets/CommLayer.h"
#include "tests/ssl/SslPeers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ssltest {

// The socket side: hands out its input in pieces, keeps what is sent, closes on request.
class FakeSink : public CommLayer {
public:
    FakeSink() : CommLayer(nullptr, nullptr) {}
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    void SetCallbacks(MessageTarget*, MessageTarget*) override {}
    int Load() override { return 1; }
    int ConnectionEstablished() override { return 1; }
    void SendData(char* buffer, size_t length) override
    {
        sent.emplace_back(reinterpret_cast<uint8_t*>(buffer), reinterpret_cast<uint8_t*>(buffer) + length);
        delete[] buffer;
    }
    size_t ReadData(char* buffer, size_t size) override
    {
        const size_t count = std::min(size, input.size());
        if (count > 0)
            std::memcpy(buffer, input.data(), count);
        input.erase(input.begin(), input.begin() + static_cast<long>(count));
        return count;
    }
    void CloseConnection() override { closed = true; }
    bool IsFlagSet() override { return false; }
    bool Closed() override { return closed && input.empty(); }
    void Stop() override
    {
        closed = true;
        ++stops;
    }
    void SetFlag(int) override {}

    Bytes input;
    std::vector<Bytes> sent;
    bool closed = false;
    int stops = 0;
};

}  // namespace ssltest
