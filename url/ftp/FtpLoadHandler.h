// url/ftp/FtpLoadHandler.h
// The load handler of ftp addresses: files passed through, listings written as directory pages.
#pragma once

#include "url/auth/AuthenticationLoad.h"
#include "url/loading/LoadHandler.h"

#include <memory>

class FtpListing;
class FtpRequest;

// Turns the address into an FtpRequest and stands above it. A file's bytes go to the load
// unchanged; a listing is parsed line by line and, once the transfer is complete, written
// as the directory page (the server's kept message, escaped, heads it). A refused login on
// a main load goes to the authentication prompt; new credentials send the same request
// again.
class FtpLoadHandler : public LoadHandler, public AuthenticationLoad {
public:
    FtpLoadHandler(UrlRecord* record, MessageHandler* handler);
    ~FtpLoadHandler() override;

    // The maker installed for the ftp scheme group.
    static LoadHandler* Make(UrlRecord* record, MessageHandler* handler);

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    int Load() override;
    size_t ReadData(char* buffer, size_t size) override;
    // 14 from below is dropped (the handler reports it when the request ends); 21 (the data
    // starts, parameter 1 for a listing) chooses file or listing mode.
    void SetProgressInformation(int code, quintptr par1, quintptr par2) override;
    void StopLoading(bool dequeue) override;

    void ApplyAuthentication(AuthEntry* entry) override;
    bool UsesCredentials(AuthEntry* entry) override;
    UrlRecord* GetAuthRecord() override { return GetRecord(); }
    const AuthChallengeRecord* GetChallengeRecord() override { return nullptr; }
    void DeleteChallengeRecord() override {}
    bool UsesCredentials(const AuthEntry* entry) override;
    bool UsesProxyCredentials(const AuthEntry* entry) override;
    void AuthenticationFailed(int code) override;

    FtpRequest* GetRequest() const { return m_request; }

private:
    void DataStarts(bool listing);
    void RequestDone();
    // A refused login on a main load goes to the prompt when mayAsk is set.
    void RequestFailed(int code, bool mayAsk = true);
    void ReleaseRequest();
    void WriteListingPage();
    void Post(uint16_t msg, quintptr par2);
    void ReportCompleted();

    FtpRequest* m_request = nullptr;
    std::unique_ptr<FtpListing> m_listing;
    bool m_queuedForAuthentication = false;
    int m_authenticationCode = 0;
};
