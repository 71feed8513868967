// ssl/connection/SSLConnectionBase.h
// The SSL communication layer's buffers, record queues, record parsing and building, and the protection switch.
#pragma once

#include "comm/sockets/ProtocolLayer.h"
#include "core/containers/LinkedList.h"
#include "ssl/items/SSLErrorStatus.h"
#include "ssl/sessions/SSLPortStateLink.h"

#include <cstdint>
#include <memory>

class SSLConnectionState;
class SSLRecord;
class SecurityManager;
class ServerEntry;

// Stands between the socket (its sink) and the HTTP connection. Incoming bytes are cut into
// records; protected records are opened and outgoing records protected a step of 2048 bytes
// per posted message (MSG_SSL_PROCESS_INCOMING, MSG_SSL_PROCESS_OUTGOING). The handshake
// layer above this class gets each record through ProcessRecord.
class SSLConnectionBase : public ProtocolLayer, public SSLErrorStatus {
public:
    // Flags A.
    static constexpr uint8_t kFirstData = 0x01;
    static constexpr uint8_t kReading = 0x02;
    static constexpr uint8_t kChangeCipherReceived = 0x04;
    static constexpr uint8_t kChangeCipherSending = 0x08;
    static constexpr uint8_t kOutgoingPosted = 0x10;
    static constexpr uint8_t kIncomingPosted = 0x20;
    static constexpr uint8_t kInIncoming = 0x40;
    static constexpr uint8_t kHeaderComplete = 0x80;
    // Flags B.
    static constexpr uint8_t kApplicationData = 0x01;
    static constexpr uint8_t kReadProtectionMask = 0x06;
    static constexpr uint8_t kWriteProtectionMask = 0x18;
    static constexpr uint8_t kInReceive = 0x20;

    static constexpr uint32_t kStepBytes = 2048;
    // MSG_COMM_ERROR's text id when the stream ends inside a record.
    static constexpr quintptr kCloseInsideRecord = 32864;
    static constexpr int kDialogDelayMs = 500;
    // The drain after a close from below: data goes up every 128 ms while some is pending;
    // once nothing is, a last look 512 ms later reports the end if the layer above has not.
    static constexpr int kDrainPendingMs = 128;
    static constexpr int kDrainFinalMs = 512;

    SSLConnectionBase(MessageHandler* handler, ServerEntry* server, uint16_t port);
    ~SSLConnectionBase() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // The lower layer connected: reading starts.
    int Connected() override;
    void RequestMoreData() override;
    size_t ReadData(char* buffer, size_t size) override;
    int ProcessReceivedData() override;
    // Application data from the layer above: sent once the handshake allows it.
    void SendData(char* buffer, size_t length) override;
    // To the layer above the stream has ended only once the lower layer closed and everything
    // received has gone up (a body read to its length must not meet a close while its last
    // records are still being opened).
    bool Closed() override;
    // The lower layer (the socket) is closed.
    bool LowerClosed() const { return const_cast<SSLConnectionBase*>(this)->ProtocolLayer::Closed(); }

    // A record for the handshake layer, which takes it (content type 20-23, 509).
    virtual void ProcessRecord(SSLRecord* record, uint32_t contentType) = 0;
    // A record of another version than the read record version; false refuses it (2, 47).
    virtual bool AcceptRecordVersion(const SSLRecord&) { return false; }
    virtual void ProcessMessage(uint16_t msg, quintptr par1, quintptr par2);

    bool InitBuffers();
    // Takes the buffer (new char[]); content types 20-23 and 509.
    void QueueRecordData(uint32_t contentType, char* buffer, uint32_t length);
    void KickOutgoing();
    void ChangeCipherState(bool write);
    void ClearQueues(bool dropRecordsInHand);
    bool QueuesEmpty() const;
    // Every record queued for sending has been handed to the layer below.
    bool OutgoingEmpty() const
    {
        return m_applicationQueue.Empty() && m_handshakeQueue.Empty() && !m_outPlain && !m_outProtected && !m_sending;
    }
    bool NothingPending(bool allowRecordInHand) const;

    SSLConnectionState* CurrentState() const { return m_current.get(); }
    SSLConnectionState* PendingState() const { return m_pending.get(); }
    uint8_t FlagsA() const { return m_flagsA; }
    uint8_t FlagsB() const { return m_flagsB; }
    void SetApplicationDataAllowed(bool allowed);
    uint32_t Capacity() const { return m_capacity; }
    SSLPortStateLink& PortState() { return m_portState; }
    ServerEntry* Server() const { return m_server; }
    uint16_t Port() const { return m_port; }

    // The lower layer closed while records were still being opened or read: the data goes up
    // through MSG_SSL_DELIVER_DATA until the layer above has read it all (it then meets the end
    // in ReadData), or the final look reports the end. Nothing happens once the end is reported.
    void BeginDrain();
    bool Draining() const { return m_draining; }
    // A stop ends the drain: no later look touches the connection's queues.
    void EndDrain() { m_draining = false; }
    bool EndOfStreamReported() const { return m_closeReported; }

protected:
    // Appends a decrypted application data record for the layer above and tells it.
    void DeliverPlaintext(SSLRecord* record);
    // Tells the layer above, once, that the stream ended: MSG_COMM_CLOSED, or MSG_COMM_ERROR
    // with 32864 when it ended inside a record; the sink is stopped unless a dialog is open.
    void ReportEndOfStream();
    // True while a fall back retry runs (the handshake layer's).
    virtual bool RetryRunning() const { return false; }

private:
    uint32_t ParseRecords(const uint8_t* data, uint32_t length);
    void DispatchRecord(SSLRecord* record);
    void ScheduleIncoming();
    void ProcessIncoming();
    // One look of the drain (par2: 2 the first, 0 while data was pending, 1 the final one).
    void ContinueDrain(quintptr step);
    void ProcessOutgoing(bool fromMessage);
    SSLRecord* AssembleRecord(LinkedList& queue);
    void SendRecord();
    void PostToGlobal(uint16_t msg);
    bool ReadProtected() const { return (m_flagsB & kReadProtectionMask) != 0; }
    bool WriteProtected() const { return (m_flagsB & kWriteProtectionMask) != 0; }
    uint32_t RecordLimit() const;

    uint8_t m_flagsA = 0;
    // ProcessOutgoing is running: a kick asks it to go round once more instead of nesting.
    bool m_inOutgoing = false;
    bool m_kickAgain = false;
    // The end of the stream was reported to the layer above (once).
    bool m_closeReported = false;
    bool m_draining = false;
    uint8_t m_flagsB = 0;
    uint32_t m_readPosition = 0;
    LinkedList m_plaintext;
    LinkedList m_protected;
    uint32_t m_capacity = 0;
    uint32_t m_rawFill = 0;
    std::unique_ptr<uint8_t[]> m_raw;
    std::unique_ptr<uint8_t[]> m_outgoing;
    SSLRecord* m_incoming = nullptr;
    SSLRecord* m_decrypting = nullptr;
    SSLRecord* m_dispatching = nullptr;
    SSLRecord* m_outPlain = nullptr;
    SSLRecord* m_outProtected = nullptr;
    SSLRecord* m_sending = nullptr;
    LinkedList m_applicationQueue;
    LinkedList m_handshakeQueue;
    // The two header bytes of a bare SSL 2.0 error message fed before the data.
    uint8_t m_injected[2] = {};
    uint32_t m_injectedLeft = 0;
    ServerEntry* m_server;
    uint16_t m_port;
    SSLPortStateLink m_portState;
    SecurityManager* m_security = nullptr;
    std::unique_ptr<SSLConnectionState> m_current;
    std::unique_ptr<SSLConnectionState> m_pending;
};
