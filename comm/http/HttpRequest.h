// comm/http/HttpRequest.h
// One HTTP request on its way: queued per server, written on a connection, its response read through it.
#pragma once

#include "comm/http/HttpRequestTarget.h"
#include "comm/sockets/ProtocolLayer.h"
#include "core/containers/ListElement.h"

#include <cstdint>
#include <memory>
#include <string>

class HttpConnection;
class HttpResponseInfo;
class HttpServerQueue;
class TransferDecoderChain;

enum HttpMethod : uint16_t {
    HTTP_METHOD_GET,
    HTTP_METHOD_POST,
    HTTP_METHOD_HEAD,
    HTTP_METHOD_CONNECT,
    HTTP_METHOD_PUT,
    HTTP_METHOD_OPTIONS,
    HTTP_METHOD_DELETE,
    HTTP_METHOD_TRACE,
};

// The name of a method ("GET" ...), or null.
const char* HttpMethodName(int method);

// To the layer above it behaves like a connection: it reads the body with ReadData and
// reports MSG_COMM_DATA_READY, MSG_COMM_CLOSED and MSG_COMM_ERROR with its own id.
class HttpRequest : public ProtocolLayer {
public:
    // The request's place in its server queue's list of waiting requests.
    class QueueLink : public ListElement {
    public:
        explicit QueueLink(HttpRequest* request) : request(request) {}
        HttpRequest* request;
    };

    // Takes the target; finds or makes its server queue.
    HttpRequest(MessageHandler* handler, int method, std::unique_ptr<HttpRequestTarget> target, bool secure);
    // A CONNECT request that shares the target of the request it serves.
    HttpRequest(MessageHandler* handler, HttpRequestTarget* sharedTarget, bool secure);
    ~HttpRequest() override;

    // Header values, each copied (null or empty clears).
    void SetAuthorization(const char* value);
    void SetProxyAuthorization(const char* value);
    void SetCookie(const char* value, int version);
    void SetReferrer(const char* value);
    // With `split`, data that holds a blank line carries its own header part (see the .cpp).
    void SetPostData(const char* data, size_t length, bool split);
    void SetContentType(const char* value);
    void SetIfModifiedSince(const char* value);
    void SetIfNoneMatch(const char* value);
    void SetIfRange(const char* value);
    void SetRangeStart(uint64_t start);
    void SetRangeEnd(uint64_t end);
    void ClearRange();
    void SetResumePosition(uint64_t position);
    void SetReload(bool reload) { m_reload = reload; }

    // The request text (new char[]) with its length; also takes the request time.
    char* ComposeRequest(size_t* length);
    // Before the request goes (again) on a connection.
    void ResetRequest();
    // Borrows the given info; null makes a fresh own one.
    void SetResponseInfo(HttpResponseInfo* info);
    HttpResponseInfo* GetResponseInfo() const { return m_info; }

    // CommLayer.
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    int Load() override;
    int Connected() override;
    void SendData(char* buffer, size_t length) override;
    void RequestMoreData() override;
    size_t ReadData(char* buffer, size_t size) override;
    void SetProgressInformation(int code, quintptr par1, quintptr par2) override;
    void ConnectionClosed() override;
    void Stop() override;
    bool Closed() override;

    // State.
    int GetMethod() const { return m_method; }
    bool IsIdempotent() const;  // not POST, PUT or DELETE
    bool HasQuery() const;      // its path holds "?"
    HttpRequestTarget* Target() const { return m_target; }
    HttpServerQueue* Queue() const { return m_queue; }
    HttpConnection* Connection() const { return m_connection; }
    void SetConnection(HttpConnection* connection) { m_connection = connection; }
    QueueLink& Link() { return m_link; }
    bool IsSecure() const { return m_secure; }
    bool ThroughProxy() const { return m_target && m_target->ThroughProxy(); }

    bool held = false;
    bool beingSent = false;
    bool sent = false;
    bool headersReceived = false;
    bool retried = false;
    bool continuePermission = false;
    bool closeAfter = false;     // the connection closes after this request
    bool ownHeaderPart = false;  // the post data carries its own header part
    bool expectContinue = false;
    bool resumeValidated = false;
    bool tunnelEstablished = false;
    bool dataPending = false;
    int tries = 0;
    HttpRequest* tunnel = nullptr;  // the CONNECT request it travels through

    uint64_t GetResumePosition() const { return m_resume ? m_resumePosition : 0; }
    void SetTotalLength(uint64_t total) { m_totalLength = total; }
    uint64_t GetTotalLength() const { return m_totalLength; }
    const std::string& GetProxyAuthorization() const { return m_proxyAuthorization; }
    const std::string& GetPostData() const { return m_postData; }
    // The transfer decoders added for a "Transfer-Encoding" other than chunked.
    TransferDecoderChain& TransferDecoders();
    bool HasTransferDecoders() const;
    // Whether the request asks the connection to close after it.
    bool WantsClose() const { return closeAfter; }

private:
    void FindQueue();
    std::string UserAgent() const;
    std::string RangeValue() const;
    std::string HostValue() const;

    QueueLink m_link;
    HttpConnection* m_connection = nullptr;
    HttpServerQueue* m_queue = nullptr;
    HttpResponseInfo* m_info = nullptr;
    std::unique_ptr<HttpResponseInfo> m_ownInfo;
    int m_method;
    bool m_secure;
    bool m_reload = false;
    bool m_rangeStartSet = false;
    bool m_rangeEndSet = false;
    bool m_resume = false;
    HttpRequestTarget* m_target;  // owned unless shared (CONNECT)
    std::unique_ptr<HttpRequestTarget> m_ownTarget;
    std::string m_authorization;
    std::string m_proxyAuthorization;
    std::string m_referrer;
    std::string m_cookie;
    int m_cookieVersion = 0;
    bool m_hasCookie = false;
    uint64_t m_rangeStart = 0;
    uint64_t m_rangeEnd = 0;
    uint64_t m_resumePosition = 0;
    uint64_t m_totalLength = 0;
    std::string m_postData;
    std::string m_contentType;
    std::string m_ifModifiedSince;
    std::string m_ifNoneMatch;
    std::string m_ifRange;
    std::unique_ptr<TransferDecoderChain> m_decoders;
    time_t m_requestTime = 0;
};
