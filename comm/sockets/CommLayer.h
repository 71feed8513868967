// comm/sockets/CommLayer.h
// The base of every communication object: upcalls, downcalls, the layer id and deferred deletion.
#pragma once

#include "core/messages/MessageTarget.h"

#include <cstddef>
#include <cstdint>

class MessageHandler;

// Progress codes that the socket layer reports through SetProgressInformation
// (code, 0, host name as a const char*).
inline constexpr int kProgressLookingUp = 1;
inline constexpr int kProgressConnecting = 7;
inline constexpr int kProgressConnected = 8;
// A stored progress code of 31 means "use the default" (7 or 8).
inline constexpr int kProgressCodeDefault = 31;

// Error text ids sent with MSG_COMM_ERROR.
inline constexpr int kCommErrorEarlyEnd = 32864;    // a response ended early; a request cannot be repeated
inline constexpr int kCommErrorFailed = 32868;      // lookup, socket, connect, send, receive or memory
inline constexpr int kCommErrorNoAddress = 32869;   // no address at connect time; no headers after five tries
inline constexpr int kCommErrorBadAddress = 32871;  // no usable server name or port in the address
inline constexpr int kCommErrorBadCoding = 33046;   // a transfer coding that cannot be decoded

// Layers are stacked: each one informs its upper layer by direct calls (upcalls) and
// passes requests down to its sink (ProtocolLayer). A layer without an upper layer
// reports by messages posted to its MessageHandler, par1 being its id.
//
// A layer is never deleted while its own code runs: upcalls raise its depth, and an
// owner releases a layer with EndComm, which lists it for deletion by the 100 ms tick
// (RunDeferredDeletes) once SafeToDelete holds.
//
// Buffers handed down with SendData are heap arrays (new char[]) and belong to the
// callee from then on.
class CommLayer : public MessageTarget {
public:
    CommLayer(MessageHandler* handler, CommLayer* upper);
    // Removes this layer's registrations and any entry of it on the deletion list.
    ~CommLayer() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override = 0;

    // Sets the receiver of this layer's posts; the registrations at the old one go.
    virtual void ChangeMessageHandler(MessageHandler* handler);
    // Registers `target` for the messages this layer posts, keyed by this layer's id.
    virtual void SetCallbacks(MessageTarget* object, MessageTarget* target) = 0;
    // Starts the layer's work; the meaning of the status is the layer's.
    virtual int Load() = 0;
    // The transport is connected: start sending.
    virtual int ConnectionEstablished() = 0;
    // Upcall: the layer below is connected. An answer of 2 makes the socket layer stop.
    virtual int Connected();
    // Downcall: send the bytes; the buffer (new char[]) passes to the callee.
    virtual void SendData(char* buffer, size_t length) = 0;
    // Upcall: the layer below can take more data.
    virtual void RequestMoreData();
    // Downcall: copies at most `size` received bytes; returns the number copied.
    virtual size_t ReadData(char* buffer, size_t size) = 0;
    // Upcall: received data is waiting. Without an upper layer MSG_COMM_DATA_READY is posted.
    virtual int ProcessReceivedData();
    // The same upcall, made by a layer that is not the receiver's sink.
    virtual int ProcessReceivedDataFromOther();
    virtual int GetSecurityLevel();
    virtual const char* GetSecurityText();
    // Upcall: a progress or status code with two parameters.
    virtual void SetProgressInformation(int code, quintptr par1, quintptr par2);
    // Upcall: the peer closed the connection.
    virtual void ConnectionClosed();
    // Downcall: close the transport.
    virtual void CloseConnection() = 0;
    // The first connection flag.
    virtual bool IsFlagSet() = 0;
    // True when the transport is closed.
    virtual bool Closed() = 0;
    // Downcall: drop pending output and close the transport.
    virtual void Stop() = 0;
    virtual void SetConnectedProgressCode(int code);
    virtual void SetConnectingProgressCode(int code);
    // True when the layer may be deleted now (its depth is 0).
    virtual bool SafeToDelete();
    // The owner no longer needs the layer: it is deleted later.
    virtual void EndComm();
    virtual CommLayer* GetSink();
    // Whether `id` names this layer or a layer below it.
    virtual bool HasId(uint32_t id);
    // Lists the layer for deletion by the tick (once; a second call does nothing).
    virtual void DeleteLater();
    // Runs the deferred-deletion list now.
    virtual void RunDeferredDeletes();
    // Sets the first connection flag.
    virtual void SetFlag(int value) = 0;
    // The second connection flag.
    virtual bool GetFlag();

    uint32_t GetId() const { return m_id; }
    uint32_t GetUpperLayerId() const;
    CommLayer* GetUpperLayer() const { return m_upper; }
    void SetUpperLayer(CommLayer* upper) { m_upper = upper; }
    MessageHandler* GetMessageHandler() const { return m_handler; }
    // The message handler, or the global one when the layer has none.
    MessageHandler* HandlerOrGlobal() const;
    int GetDepth() const { return m_depth; }

    // Deletes every listed layer that is safe to delete; unlinks finished entries when no
    // deletion is in progress. Layers that are not yet safe stay listed.
    static void RunDeletionList();
    // At exit: runs the list once more, then forgets what is left without deleting it.
    static void FinalDeletionPass();
    // Entries on the deletion list (finished ones included until unlinked).
    static int DeletionListCount();
    // The id the next layer will take (for tests); 0 becomes 1.
    static void SetNextId(uint32_t id);

    // The number of deletions in progress, shared by the deletion list and the socket
    // event list: while it is above 0, list entries are only marked, never unlinked.
    static int DeletionDepth();
    class DeletionScope {
    public:
        DeletionScope();
        ~DeletionScope();
        DeletionScope(const DeletionScope&) = delete;
        DeletionScope& operator=(const DeletionScope&) = delete;
    };

protected:
    // Raises the depth for the lifetime of the guard (around upcalls that may re-enter).
    class DepthGuard {
    public:
        explicit DepthGuard(CommLayer* layer) : m_layer(layer) { ++m_layer->m_depth; }
        ~DepthGuard() { --m_layer->m_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        CommLayer* m_layer;
    };

    void SetMessageHandlerField(MessageHandler* handler) { m_handler = handler; }

private:
    CommLayer* m_upper;
    MessageHandler* m_handler;
    uint32_t m_id;
    int m_depth = 0;
};
