// url/loading/HttpLoadHandler.h
// The load handler of http and https addresses (and of any scheme an HTTP proxy serves).
#pragma once

#include "url/auth/AuthenticationLoad.h"
#include "url/auth/DigestVerification.h"
#include "url/loading/LoadHandler.h"

#include <memory>

class HttpHeaderList;
class HttpRequest;
class MultipartSplitter;
struct HttpRequestTarget;

// Builds the request of the load, turns the response headers into the load's state and
// reports the end of the request to the load state (MSG_COMM_CLOSED or MSG_COMM_ERROR with
// its own id on its message handler).
class HttpLoadHandler : public LoadHandler, public AuthenticationLoad {
public:
    HttpLoadHandler(UrlRecord* record, MessageHandler* handler);
    ~HttpLoadHandler() override;

    // The maker installed for the http scheme group.
    static LoadHandler* Make(UrlRecord* record, MessageHandler* handler);

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    int Load() override;
    size_t ReadData(char* buffer, size_t size) override;
    int ProcessReceivedData() override;
    // The request's data arrives here too (the request is not the handler's sink).
    int ProcessReceivedDataFromOther() override;
    void SetProgressInformation(int code, quintptr par1, quintptr par2) override;
    void StopLoading(bool dequeue) override;

    // Where the request goes: the origin, or the proxy of the load or of the scheme.
    std::unique_ptr<HttpRequestTarget> SelectProxy();
    void HandleHeaders();
    void HandleRequestDone();
    void HandleRequestError(quintptr id, int code);
    void ReleaseRequest();
    HttpRequest* GetRequest() const { return m_request; }

    // The authentication flow's side of the load.
    UrlRecord* GetAuthRecord() override { return GetRecord(); }
    const AuthChallengeRecord* GetChallengeRecord() override;
    void DeleteChallengeRecord() override;
    void ApplyAuthentication(AuthEntry* entry) override;
    bool UsesCredentials(AuthEntry* entry) override;
    bool UsesProxyCredentials(AuthEntry* entry) override;
    bool UsesCredentials(const AuthEntry* entry) override;
    bool UsesProxyCredentials(const AuthEntry* entry) override;
    void AuthenticationFailed(int code) override;

private:
    // Ends the load at the headers: the status's message to the receivers.
    void FailWithStatus(int status);
    // Checks the Authentication-Info and Proxy-Authentication-Info of a response to Digest
    // credentials; false when one does not verify (the load then fails with 33047 or 33048).
    bool CheckAuthenticationInfo(const HttpHeaderList& headers);
    void Finish();
    void Post(uint16_t msg, quintptr par2);
    // A multipart response: its body goes through a splitter, one stored document per part.
    void StartMultipart(const char* contentType);
    // Passes what the request holds to the splitter; false when the splitter stopped the load.
    bool FeedSplitter();

    HttpRequest* m_request = nullptr;
    std::unique_ptr<MultipartSplitter> m_splitter;
    uint32_t m_serverCredentials = 0;  // ids of the credentials the request carries
    uint32_t m_proxyCredentials = 0;
    bool m_queuedForAuthentication = false;
    // What the Digest Authorization sent said, to check the answer's signature once.
    DigestVerification m_serverCheck;
    DigestVerification m_proxyCheck;
    bool m_checkServerInfo = false;
    bool m_checkProxyInfo = false;
};
