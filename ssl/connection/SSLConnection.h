// ssl/connection/SSLConnection.h
// The client side of the SSL 3.0 / TLS 1.0 handshake over the connection layer, with alerts and closing.
#pragma once

#include "ssl/connection/SSLConnectionBase.h"
#include "ssl/vectors/SSLv2CipherKindList.h"

#include <memory>
#include <string>
#include <vector>

class SSLCertificate;
class SSLCertificateEntry;
class SSLCertificateRequest;
class SSLCipherDescriptor;
class SSLHandshakeObserver;
class SSLPublicKey;
class SSLv2HandshakeMessage;

// States of the handshake. The connection starts in Idle, sends its hello when the socket
// below connects, and reaches Open after the server's Finished.
class SSLConnection : public SSLConnectionBase {
public:
    enum State {
        Idle = 0,
        Starting = 1,
        HelloSent = 3,
        ServerHelloSeen = 4,
        FinishedSent = 5,
        // A resumption the server accepted: its change cipher spec, then its Finished.
        ResumeAccepted = 6,
        ServerChangeSeen = 7,
        ResumeChangeSeen = 8,
        Open = 9,
        ClosingOpen = 10,
        Closing = 11,
        // Closed and opening again with a lower version.
        Reopening = 13,
        // A fall back is decided: the reopening waits for its posted message.
        RetryRequested = 16
    };
    static constexpr quintptr kFailureCode = 33366;

    SSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port);
    ~SSLConnection() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    int Connected() override;
    // Nothing before the handshake is done (the layer above must not meet a close that
    // the fall back turns into a reopening); then as the base.
    size_t ReadData(char* buffer, size_t size) override;
    // The base's parsing, then any alert a record raised ends the connection.
    int ProcessReceivedData() override;
    int GetSecurityLevel() override;
    const char* GetSecurityText() override;
    void Stop() override;
    // From the layer above: an open connection sends what is queued, then close_notify, and
    // closes once that has left; in any other state the socket closes at once.
    void CloseConnection() override;
    bool SafeToDelete() override;
    bool HasId(uint32_t id) override;

    void ProcessRecord(SSLRecord* record, uint32_t contentType) override;
    bool AcceptRecordVersion(const SSLRecord& record) override;

    State GetState() const { return m_state; }
    bool HasFailed() const { return m_failed; }
    // The watcher of the handshake steps (not owned; null for none).
    void SetObserver(SSLHandshakeObserver* observer) { m_observer = observer; }
    // Whether the open connection resumed a cached session.
    bool Resumed() const { return m_resumed; }

private:
    int StartHandshake();
    // A hello request on an open connection whose server binds renegotiations to it.
    void StartRenegotiation();
    bool SelectKeyManager(SSLConnectionState& state, uint8_t major, uint8_t minor);
    void SendHandshakeMessage(uint8_t type, const std::vector<uint8_t>& body);
    void SendChangeCipherSpec();
    void SendAlert(uint32_t level, uint32_t description);
    void HashHandshakeData(const uint8_t* bytes, size_t length);
    void ProcessHandshakeBytes(const uint8_t* bytes, uint32_t length);
    void ProcessHandshakeMessage(uint8_t type, const uint8_t* body, uint32_t length);
    void ProcessServerHello(const uint8_t* body, uint32_t length);
    void ProcessCertificate(const uint8_t* body, uint32_t length);
    void ProcessServerHelloDone();
    void ProcessChangeCipherSpec(const uint8_t* bytes, uint32_t length);
    void ProcessFinished(const uint8_t* body, uint32_t length);
    void SendClientFinished();
    void ProcessAlertRecord(const uint8_t* bytes, uint32_t length);
    bool SetupCipherSuite();
    // Both pending specs get the descriptor's cipher and MAC; the session its descriptor and level.
    bool SetupPendingSpecs(const SSLCipherDescriptor* descriptor);
    bool ConfirmServerCertificate(int mode);
    // What the store says of the chain's signer: trusted, marked to warn, or unknown; -1
    // when it refuses the chain (an alert was handled).
    enum {
        kAuthorityTrusted = 0,
        kAuthorityWarns = 1,
        kSignerUnknown = 3
    };
    int AuthorityTrust(SSLCertificate& certificate);
    bool NameMatches(const std::string& host);
    // Export rules: a certificate key above the suite's limit needs a ServerKeyExchange.
    bool NeedsTemporaryKey() const;
    int ExportKeyLimit() const;
    void ProcessServerKeyExchange(const uint8_t* body, uint32_t length);
    void ProcessCertificateRequest(const uint8_t* body, uint32_t length);
    // Chooses the client certificate the request allows (the port's recent one first).
    void ChooseClientCertificate(const SSLCertificateRequest& request);
    // The chosen certificate's private key, unlocked with the security password (null when
    // the prompt was cancelled); stopped when the connection was stopped under the prompt.
    std::unique_ptr<SSLPublicKey> UnlockClientKey(bool& stopped);
    void WriteDescription(int keyBits);
    // Handles the alert: reports nothing for fatal ones, sends what the version allows, and
    // closes unless it is a warning that goes on.
    void HandleAlert(uint32_t level, uint32_t description);
    // A warning with a text of its own shows a Yes/No/Cancel box; the connection goes on
    // whatever the answer. Fatal alerts show nothing (the load fails with 33366).
    void ReportWarning(uint32_t description, bool fromServer);
    void FailWithCurrentError();
    void Shutdown();
    void ReportClose();
    // One round of the orderly close from above (MSG_SSL_DELIVER_DATA while output drains).
    void ContinueCloseFromAbove();
    // True when a failure in this state may be a server that does not speak TLS 1.0.
    bool FallBackPossible() const;
    // Closes and reopens the connection so that the next hello offers SSL 3.0.
    void StartFallBack();
    // A TLS 1.0 server failed the handshake after the empty Certificate it was sent.
    bool EmptyCertificateRetryPossible() const;
    void StartEmptyCertificateRetry();
    void Reopen();
    std::string Title() const;

    State m_state = Idle;
    bool m_failed = false;
    bool m_closeBegun = false;
    bool m_reported = false;
    bool m_inShutdown = false;
    bool m_closeFromAbove = false;
    bool m_renegotiating = false;
    // The Finished texts of the handshake in force, which a renegotiation must repeat.
    std::vector<uint8_t> m_clientVerifyData;
    std::vector<uint8_t> m_serverVerifyData;
    // The connection is being reopened, or this handshake is the fall back's.
    bool m_retry = false;
    bool m_fellBack = false;
    // Handshake bytes hashed before the pending key manager exists.
    std::vector<uint8_t> m_hashBacklog;
    // An incoming handshake message gathered across records.
    std::vector<uint8_t> m_incomingMessage;
    uint8_t m_alertBytes[2] = {};
    uint32_t m_alertFill = 0;
    std::vector<uint8_t> m_offeredSuites;
    std::vector<uint8_t> m_expectedServerFinished;
    SSLPublicKey* m_serverKey = nullptr;
    int m_serverKeyBits = 0;
    bool m_certificateSeen = false;
    bool m_certificateRequested = false;
    bool m_keyExchangeSeen = false;
    // The personal entry (a copy) whose certificate answers the server's request.
    std::unique_ptr<SSLCertificateEntry> m_clientCertificate;
    bool m_serverFinished = false;
    bool m_secureRenegotiation = false;
    // The hello offered a cached session, and the server took it up.
    bool m_offeredResumption = false;
    bool m_resumed = false;
    std::string m_text;

    // SSL 2.0 (SSLConnectionV2.cpp): the v2-form hello, which may also open SSL 3.0 or TLS
    // 1.0, and the SSL 2.0 handshake run in states 3 (hello sent) and 4 (server hello seen).
    bool SSLv2HelloWanted();
    int SendClientHelloV2(State next);
    // A record of content type 509; true when it went to the layer above as data.
    bool ProcessSSLv2Record(SSLRecord* record);
    void SendSSLv2Message(const SSLv2HandshakeMessage& message);
    void SendSSLv2Error(uint32_t description);
    void ProcessSSLv2Error(const SSLv2HandshakeMessage& message);
    void ProcessServerHelloV2(const SSLv2HandshakeMessage& message);
    bool SetupCipherKindV2();
    bool DeriveKeysV2();
    // The pending state's specs take over both directions (read first).
    void SwitchSpecsV2();
    bool SendClientMasterKey();
    void ProcessServerVerify(const SSLv2HandshakeMessage& message);
    void ProcessRequestCertificate(const SSLv2HandshakeMessage& message);
    void SendClientCertificateV2();
    void SendClientFinishedV2();
    void ProcessServerFinished(const SSLv2HandshakeMessage& message);

    std::vector<uint8_t> m_v2Challenge;
    // The server's certificate (DER), which the client-certificate response covers.
    std::vector<uint8_t> m_v2ServerCertificate;
    std::vector<uint8_t> m_v2CertificateChallenge;
    std::vector<uint8_t> m_v2ConnectionId;
    SSLv2CipherKindList m_offeredKinds;
    bool m_v2ClientFinishedSent = false;
    bool m_v2Complete = false;
    // A REQUEST-CERTIFICATE is taken only after a server hello whose certificate was checked.
    bool m_v2RequestAllowed = false;
    SSLHandshakeObserver* m_observer = nullptr;
};
