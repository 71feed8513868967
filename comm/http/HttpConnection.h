// comm/http/HttpConnection.h
// One persistent HTTP/1.1 connection: writes its requests' texts, reads and splits their responses.
#pragma once

#include "comm/http/HttpHeaderBlock.h"
#include "comm/http/HttpResponseInfo.h"
#include "comm/sockets/ProtocolLayer.h"
#include "core/containers/LinkedList.h"

#include <cstdint>
#include <string>

class HttpRequest;
class HttpServerQueue;

// The requests of one server queue go over it in order, pipelined where the rules allow.
// The request whose response is being received is the current request and the upper layer.
class HttpConnection : public ProtocolLayer {
public:
    // Upper bounds on what a peer may send: a header or trailer block, a chunk-size line.
    static constexpr size_t kMaxHeaderBlock = 64 * 1024;
    static constexpr size_t kMaxChunkLine = 1024;

    HttpConnection(MessageHandler* handler, CommLayer* sink, HttpServerQueue* queue);
    ~HttpConnection() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    int Connected() override;
    void RequestMoreData() override;
    // Reads the current request's body.
    size_t ReadData(char* buffer, size_t size) override;
    int ProcessReceivedData() override;
    void SetProgressInformation(int code, quintptr par1, quintptr par2) override;
    void ConnectionClosed() override;
    void Stop() override;
    bool SafeToDelete() override;

    int AddRequest(HttpRequest* request);
    void RemoveRequest(HttpRequest* request);
    bool IsIdle();
    bool CanTakeRequest();
    int RequestLinkCount() const { return m_links.Count(); }
    void SetServerProperties();
    void MarkClosing() { m_closing = true; }
    bool IsClosing() const { return m_closing; }
    bool IsHttp10() const { return m_http10; }

    // The current request takes the MSG_COMM_DATA_READY this connection posted: the next
    // read that leaves bytes waiting posts again.
    void DataReadyTaken() { m_dataReadyQueued = false; }

    // The body of `request` when it is the current one (0 otherwise).
    size_t ReadBody(HttpRequest* request, char* buffer, size_t size);
    bool BodyFinished(HttpRequest* request) const { return request != m_current; }
    HttpServerQueue* Queue() const { return m_queue; }
    void SetQueue(HttpServerQueue* queue) { m_queue = queue; }

    // The receive buffer shared by all connections, sized by "Network Buffer Size".
    static char* ReceiveBuffer(size_t* size);

private:
    class RequestLink;

    void WriteRequests();
    bool ReadHeaders();
    bool HeaderBlockDone();
    bool ParseResponseHeader(const std::string& block);
    void CheckServerQuirks();
    size_t ReadChunked(char* buffer, size_t size);
    // One step of chunk decoding on the pending data; false when it needs more bytes.
    bool DecodeChunk(char* buffer, size_t size, size_t* copied);
    void ResponseComplete();
    void RequeueRequests(RequestLink* first, bool retry);
    void MakeCurrent(HttpRequest* request);
    RequestLink* FindLink(HttpRequest* request) const;
    RequestLink* NextLinkAfterCurrent() const;
    // Ends the current request with a report posted with its id, then detaches it.
    void EndCurrent(uint16_t msg, int code);
    // A broken response: the current request fails, the others go back to the queue.
    void Fail(int code);
    void CloseAndDropSink(bool postClosed);
    size_t PendingLeft() const { return m_pending.size() - m_pendingAt; }
    void ConsumePending(size_t n);
    // Asks the current request to read again, unless such a report is queued already.
    void PostDataReady();
    size_t ReadFromSink(char* buffer, size_t size);
    void ReportUp(int code, quintptr par1 = 0, quintptr par2 = 0);

    HttpRequest* m_current = nullptr;
    HttpRequest* m_sending = nullptr;
    LinkedList m_links;
    HttpServerQueue* m_queue;
    // State flags.
    bool m_started = false;
    bool m_parsingHeaders = false;
    bool m_continueAllowed = true;
    bool m_closing = false;
    bool m_chunked = false;
    bool m_expectChunkSize = false;
    bool m_expectChunkBreak = false;
    bool m_trailersExpected = false;
    // Server flags.
    bool m_lastChunk = false;
    bool m_dataReadyQueued = false;
    bool m_http10 = false;
    bool m_keepAlive = false;
    bool m_notIIS = true;
    bool m_versionKnown = false;
    bool m_firstResponsePending = true;
    bool m_connected = false;
    bool m_serverAnnounced = false;
    bool m_serverChecked = false;
    int m_lastStatus = 0;
    HttpResponseInfo* m_info;
    HttpResponseInfo m_ownInfo;
    HttpHeaderBlock m_headerBlock;
    std::string m_pending;
    size_t m_pendingAt = 0;
    uint64_t m_expected = 0;
    uint64_t m_delivered = 0;
    uint64_t m_chunkSize = 0;
    uint64_t m_chunkConsumed = 0;
    int m_keepAliveMax = 0;
    int m_requestsTaken = 0;
};

// Frees the receive buffer shared by all HTTP connections (when the globals go).
void FreeHttpReceiveBuffer();
