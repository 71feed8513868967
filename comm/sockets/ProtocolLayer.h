// comm/sockets/ProtocolLayer.h
// A communication layer that stands on another one, its sink, and passes requests down to it.
#pragma once

#include "comm/sockets/CommLayer.h"

// Owns its sink. While a layer is the sink of a ProtocolLayer, its upper layer is that
// ProtocolLayer. The downcalls forward to the sink; without one they answer as documented
// at each operation.
class ProtocolLayer : public CommLayer {
public:
    ProtocolLayer(MessageHandler* handler, CommLayer* upper, CommLayer* sink);
    // Deletes the sink when it is safe to delete, else releases it (EndComm).
    ~ProtocolLayer() override;

    // Hands the new handler down the whole stack.
    void ChangeMessageHandler(MessageHandler* handler) override;
    // Passes (object, this layer) to the sink, so that the sink registers this layer.
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    int Load() override;                                  // 1 without a sink
    int ConnectionEstablished() override;                 // 1 without a sink
    void SendData(char* buffer, size_t length) override;  // without a sink the buffer is freed
    size_t ReadData(char* buffer, size_t size) override;  // 0 without a sink
    int GetSecurityLevel() override;
    const char* GetSecurityText() override;
    void CloseConnection() override;
    bool IsFlagSet() override;  // false without a sink
    bool Closed() override;     // true without a sink
    void Stop() override;
    void SetConnectedProgressCode(int code) override;
    void SetConnectingProgressCode(int code) override;
    // Depth 0 and, with a sink, the sink is safe to delete too.
    bool SafeToDelete() override;
    CommLayer* GetSink() override { return m_sink; }
    bool HasId(uint32_t id) override;
    void SetFlag(int value) override;
    bool GetFlag() override;  // true without a sink

    // Replaces the sink: the old one is deleted when safe, else released.
    void SetSink(CommLayer* sink);
    // Detaches the sink and returns it; it no longer has an upper layer.
    CommLayer* DetachSink();

private:
    // Deletes the layer when it is safe to delete, else releases it.
    static void DropLayer(CommLayer* layer);

    CommLayer* m_sink = nullptr;
};
