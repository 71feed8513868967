// url/loading/LoadHandler.h
// The base of every scheme's load handler: the record it loads, kept progress, authentication.
#pragma once

#include "comm/sockets/ProtocolLayer.h"

#include <memory>
#include <string>

class AuthEntry;
class UrlLoadState;
class UrlRecord;

// Progress codes reported upward by layers and shown by the window.
enum LoadProgress : int {
    kProgressLookup = 1,
    kProgressCompletingName = 3,
    kProgressWaitingForConnection = 4,
    kProgressSecureSetup = 5,
    kProgressProxyConnect = 6,
    kProgressHostConnect = 7,
    kProgressSendingRequest = 8,
    kProgressNetworkConnect = 10,
    kProgressUploading = 11,
    kProgressReceiving = 13,
    kProgressRequestCompleted = 14,
    kProgressRunningScript = 15,
    kProgressConfirmCookies = 16,
    kProgressSecurityLevel = 17,  // parameter: the level; text: its description
    kProgressUploadBytes = 18,
    kProgressUploadStep = 19,
    kProgressReceiveBytes = 20,  // parameter: bytes so far; text: the total
    kProgressRequestSent = 25,
    kProgressStatusText = 29,
    kProgressNone = 31,
};

// A layer without upper layer or sink of its own making: its upcalls end at its message
// handler and at the record's load state, reached through the record on every use. The
// last progress code worth showing is kept, so that it can be shown again on request.
class LoadHandler : public ProtocolLayer {
public:
    LoadHandler(UrlRecord* record, MessageHandler* handler);
    ~LoadHandler() override;

    UrlRecord* GetRecord() const { return m_record; }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override = 0;
    int Load() override = 0;
    size_t ReadData(char* buffer, size_t size) override = 0;
    // Data is waiting: the load state takes it.
    int ProcessReceivedData() override;
    int ProcessReceivedDataFromOther() override;
    // Keeps, reports or passes up the progress code (par1 its parameter, par2 its text as a
    // const char*).
    void SetProgressInformation(int code, quintptr par1, quintptr par2) override;

    // Puts the credentials into the handler's request and sends it again.
    virtual void ApplyAuthentication(AuthEntry* entry);
    // Whether the request already carries exactly those credentials (also true without
    // credentials or without a request).
    virtual bool UsesProxyCredentials(AuthEntry* entry);
    virtual bool UsesCredentials(AuthEntry* entry);
    // Called by the load state just before it deletes the handler (dequeue set: take the
    // request off its server's queue; else stop it outright).
    virtual void StopLoading(bool dequeue) = 0;

    // Reports the kept code again (25 as 8), with its parameter and text.
    void ReportKeptProgress();
    int GetKeptCode() const { return m_keptCode; }
    quintptr GetKeptParameter() const { return m_keptParameter; }
    const char* GetKeptText() const { return m_keptText ? m_keptText->c_str() : nullptr; }

private:
    void Keep(int code, quintptr parameter, const char* text);
    void Report(int code, quintptr parameter, const char* text);
    UrlLoadState* GetLoadState() const;

    UrlRecord* m_record;
    int m_keptCode = kProgressNone;
    quintptr m_keptParameter = 0;
    std::unique_ptr<std::string> m_keptText;
};
