// tests/net/SocketTestLayer.h
// A layer over one socket for the socket tests: sends a payload when asked and records the road.
#pragma once

#include "comm/sockets/ProtocolLayer.h"
#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tirel::test {

// Records "lookup HOST", "connecting", "connected", "closed BYTES" and "error CODE".
class SocketTestLayer : public ProtocolLayer {
public:
    SocketTestLayer(ServerEntry* server, uint16_t port, std::string payload = {})
        : ProtocolLayer(MessageHandler::Global(), nullptr, new SocketComm(MessageHandler::Global(), server, port, 0)),
          m_payload(std::move(payload))
    {
        SetCallbacks(this, this);
    }

    SocketComm* Socket() { return static_cast<SocketComm*>(GetSink()); }
    bool Ended() const { return m_ended; }
    const std::vector<std::string>& Events() const { return m_events; }
    const std::string& Received() const { return m_received; }
    int Ends() const { return m_ends; }
    bool SawProgress(const std::string& event) const
    {
        for (const std::string& e : m_events)
            if (e == event)
                return true;
        return false;
    }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        if (!HasId(static_cast<uint32_t>(par1)))
            return;
        if (msg == MSG_COMM_CLOSED)
            m_events.push_back("closed " + std::to_string(m_received.size()));
        else if (msg == MSG_COMM_ERROR)
            m_events.push_back("error " + std::to_string(par2));
        else
            return;
        m_ended = true;
        ++m_ends;
    }

    void RequestMoreData() override
    {
        if (m_sent || m_payload.empty())
            return;
        m_sent = true;
        char* buffer = new char[m_payload.size()];
        m_payload.copy(buffer, m_payload.size());
        SendData(buffer, m_payload.size());
    }

    // Reads of at most readSize bytes, readsPerReport of them per report of data ready
    // (0: until a read gives nothing), as the layers above read with their buffer sizes.
    // While paused, nothing is read and the bytes wait in the kernel.
    int ProcessReceivedData() override
    {
        if (paused)
            return 0;
        std::vector<char> buffer(readSize);
        for (int n = 0; readsPerReport == 0 || n < readsPerReport; ++n) {
            const size_t got = ReadData(buffer.data(), buffer.size());
            if (!got)
                break;
            largestRead = std::max(largestRead, got);
            largestHeld = std::max(largestHeld, Socket()->GetBufferedSize());
            m_received.append(buffer.data(), got);
        }
        return 0;
    }

    void SetProgressInformation(int code, quintptr, quintptr par2) override
    {
        if (code == kProgressLookingUp)
            m_events.push_back(std::string("lookup ") + reinterpret_cast<const char*>(par2));
        else if (code == kProgressConnecting)
            m_events.push_back("connecting");
        else if (code == kProgressConnected)
            m_events.push_back("connected");
        if (onProgress)
            onProgress(code);
    }

    std::function<void(int)> onProgress;
    size_t readSize = 16384;
    int readsPerReport = 0;
    size_t largestRead = 0;
    // The most bytes the socket layer held in its read-ahead buffer after a read.
    size_t largestHeld = 0;
    bool paused = false;

private:
    std::string m_payload;
    std::vector<std::string> m_events;
    std::string m_received;
    bool m_sent = false;
    bool m_ended = false;
    int m_ends = 0;
};

}  // namespace tirel::test
