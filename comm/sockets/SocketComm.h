// comm/sockets/SocketComm.h
// The lowest communication layer: one TCP connection to one host and port over a non-blocking socket.
#pragma once

#include "comm/sockets/CommLayer.h"
#include "core/containers/LinkedList.h"

#include <netinet/in.h>

#include <sys/types.h>

#include <cstdint>
#include <memory>

class Resolver;
class ServerEntry;
class Socket;

// Finds the host's IPv4 address (numeric text, the address cached on the server entry, a
// synchronous lookup or a lookup thread), keeps within the connection limits, connects,
// sends queued output, hands received bytes up and reports failures by messages posted to
// its handler (par1 its id): MSG_COMM_ERROR (code), MSG_COMM_CLOSED, MSG_COMM_DATA_READY
// (without upper layer), MSG_COMM_CONNECTED (with the constructor's flag) and
// MSG_HOST_ADDRESS_KNOWN (ProbeHost). A layer goes only through EndComm and the tick.
class SocketComm : public CommLayer {
public:
    // flag 0x02: report MSG_COMM_CONNECTED and never retry. Port 0 means 80.
    SocketComm(MessageHandler* handler, ServerEntry* server, uint16_t port, int flag);
    // Deletes a running lookup, drops the output and closes the socket.
    ~SocketComm() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // Registers `target` for MSG_COMM_CLOSED and MSG_COMM_ERROR with this layer's id.
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    // Looks up, opens and connects: 0 failed (reported), 1 under way or connected.
    int Load() override;
    int ConnectionEstablished() override;
    void SendData(char* buffer, size_t length) override;
    // Copies at most `size` received bytes. The kernel is asked for large blocks, held in a
    // read-ahead buffer; while bytes are left there, the socket watcher is made to report
    // data ready again, since the descriptor itself may no longer be readable.
    size_t ReadData(char* buffer, size_t size) override;
    // The layer above learns of the end of stream from MSG_COMM_CLOSED.
    void ConnectionClosed() override {}
    void CloseConnection() override { Close(); }
    bool IsFlagSet() override { return false; }
    bool Closed() override { return m_socket == nullptr; }
    // Drops all output (the current buffer zeroed first) and closes.
    void Stop() override;
    void SetConnectedProgressCode(int code) override { m_connectedCode = code; }
    void SetConnectingProgressCode(int code) override { m_connectingCode = code; }
    bool SafeToDelete() override { return GetDepth() == 0; }
    // Lists the layer for deletion and forgets its handler, so nothing more is posted.
    void EndComm() override;
    void DeleteLater() override;
    void RunDeferredDeletes() override;
    void SetFlag(int value) override;
    bool GetFlag() override { return false; }
    // The error code sent with MSG_COMM_ERROR passes through it.
    virtual int MapErrorCode(int code) { return code; }

    // Like Load, but reports the address instead of connecting: 3 when it is known at
    // once (MSG_HOST_ADDRESS_KNOWN posted), 1 when a lookup runs, 0 on failure.
    int ProbeHost(ServerEntry* server);
    // The answer of a lookup; found false is a failed lookup.
    void AddressFound(uint32_t address, bool found);
    // Sends queued output: 0 failed, 3 all sent, 4 the socket would block.
    int SendPending();
    // Received bytes waiting in the read-ahead buffer.
    size_t GetBufferedSize() const { return m_inputEnd - m_inputAt; }
    // The watcher's second report of data ready: the upcall, when received bytes (or an
    // error seen behind them) still wait to be read.
    void ProcessBufferedData();
    // The outcome of a connect that was in progress (errno value, 0 connected).
    void ConnectDone(int error);
    void Close();
    // Frees every output buffer; the current one is overwritten with zeros first.
    void DropOutput();

    uint16_t GetPort() const { return m_port; }
    ServerEntry* GetServerEntry() const { return m_server; }
    // How often the layer was queued to wait for a connection slot.
    int GetWaitCount() const { return m_waitCount; }
    int GetTries() const { return m_tries; }

    // The sockets open now, in total.
    static int OpenCount();
    // The limits of the preferences ("Max Connections Server", "Max Connections Total").
    static int MaxConnectionsServer();
    static int MaxConnectionsTotal();

    // Called by the socket watcher and the lookup with this layer's depth raised.
    class Busy {
    public:
        explicit Busy(SocketComm* layer) : m_guard(layer) {}

    private:
        DepthGuard m_guard;
    };

private:
    enum StateFlag : uint8_t {
        kReportConnected = 0x02,
        kFlagStored = 0x04,
        kSending = 0x20
    };

    // 0 failed, 1 address known, 2 lookup running.
    int LookUpAddress();
    // 0 failed, 1 opened, 2 queued to wait for a slot.
    int CreateSocket();
    int Connect();
    bool NextOutput(bool* asked);
    // Frees the current buffer; `zero` overwrites the whole of it first.
    void FreeCurrentOutput(bool zero);
    void PostError(int code);
    const char* HostName() const;
    // Moves at most `size` bytes out of the read-ahead buffer; the number moved.
    size_t TakeBuffered(char* buffer, size_t size);
    // What ReadData does with a receive that gave nothing (0 end of stream, or errno).
    void HandleReceiveEnd(ssize_t got, int error);

    ServerEntry* m_server;
    uint16_t m_port;
    uint8_t m_state;
    bool m_probe = false;
    int m_tries = 0;
    int m_connectedCode = kProgressCodeDefault;
    int m_connectingCode = kProgressCodeDefault;
    sockaddr_in m_socketAddress {};
    uint32_t m_address = 0;  // network order; 0 not known
    std::unique_ptr<Resolver> m_resolver;
    Socket* m_socket = nullptr;  // owned; destroyed through Socket::Destroy
    char* m_output = nullptr;
    char* m_outputAt = nullptr;
    size_t m_outputSize = 0;
    size_t m_outputLeft = 0;
    LinkedList m_outputQueue;
    std::unique_ptr<char[]> m_input;  // the read-ahead buffer, made at the first read
    size_t m_inputAt = 0;
    size_t m_inputEnd = 0;
    int m_heldError = 0;  // a receive error met after bytes were copied, reported at the next read
    int m_waitCount = 0;
};
