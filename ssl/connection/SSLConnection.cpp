// ssl/connection/SSLConnection.cpp
// The client handshake state machine, the RSA key exchange, the server certificate check, alerts and closing.
#include "ssl/connection/SSLConnection.h"

#include "core/dialogs/MessageBoxService.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/connection/SSLConnectionState.h"
#include "ssl/connection/SSLDialogCounter.h"
#include "ssl/connection/SSLHandshakeObserver.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityClock.h"
#include "ssl/handshake/SSLCertificateRequest.h"
#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLKeyManager.h"
#include "ssl/keys/SSLMac.h"
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/items/SSLRandom.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/sessions/SSLAcceptedCertificates.h"
#include "ssl/sessions/SSLSession.h"
#include "ssl/sessions/SSLSessionCache.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "url/registry/ServerEntry.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace {

// MSG_SSL_DELIVER_DATA is registered by the base (it drains after a close from below).
constexpr uint16_t kOwnMessages[] = {MSG_SSL_CLOSE};
// A handshake message larger than this is refused before it is gathered.
constexpr uint32_t kLargestMessage = 1u << 20;
// The extension's type, high byte first, as it stands in both hellos.
constexpr uint8_t kRenegotiationInfo[] = {0xFF, 0x01};
// The wait between two looks at output still draining before a close.
constexpr int kDrainDelayMs = 128;

// A heap copy for QueueRecordData: the callers hand the buffer over and don't free it. Null when
// memory runs out.
char* CopyBuffer(const std::vector<uint8_t>& bytes)
{
    char* buffer = new (std::nothrow) char[bytes.size()];
    if (buffer)
        std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

std::string Lower(std::string text)
{
    // tolower takes values of unsigned char; a negative char passed directly would be undefined
    // behaviour.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A certificate name matches the host exactly (ignoring case), or as "*." followed by at least
// two labels, where the star stands for exactly one whole label of the host.
bool HostFits(const std::string& pattern, const std::string& host)
{
    const std::string p = Lower(pattern);
    const std::string h = Lower(host);
    if (p.empty() || h.empty())
        return false;
    // Without a leading "*." the names must be equal, and a star anywhere else rules the pattern
    // out.
    if (p.rfind("*.", 0) != 0)
        return p.find('*') == std::string::npos && p == h;
    // Pattern "*.a.b" leaves "a.b". Host "x.a.b" gives the same after its first dot and fits;
    // "y.x.a.b" gives "x.a.b" and doesn't. Pattern "*.b" is refused because "b" has no dot left. A
    // host that begins with a dot has no label for the star.
    const std::string rest = p.substr(2);
    if (rest.find('*') != std::string::npos || std::count(rest.begin(), rest.end(), '.') < 1)
        return false;
    const size_t dot = h.find('.');
    return dot != std::string::npos && dot > 0 && h.substr(dot + 1) == rest;
}

std::string VectorText(const SSLByteVector& v)
{
    std::string text(reinterpret_cast<const char*>(v.Bytes()), v.Length());
    const size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

}  // namespace

// The object registers itself for MSG_SSL_CLOSE, which the two retry methods post to it so that
// Reopen runs from the message loop.
SSLConnection::SSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port)
    : SSLConnectionBase(handler, server, port)
{
    if (MessageHandler* own = GetMessageHandler())
        own->SetCallbackList(this, GetId(), kOwnMessages, 1);
}

SSLConnection::~SSLConnection()
{
    delete m_serverKey;
    m_serverKey = nullptr;
}

// The layers above listen under this connection's id, while the connection puts itself in as
// target for the layer below. Messages of the socket therefore arrive in HandleCallback first,
// which may answer them with a retry. When object and target are the same, it is registered once.
void SSLConnection::SetCallbacks(MessageTarget* object, MessageTarget* target)
{
    if (MessageHandler* handler = GetMessageHandler()) {
        if (target) {
            handler->SetCallback(target, MSG_COMM_CLOSED, GetId());
            handler->SetCallback(target, MSG_COMM_ERROR, GetId());
        }
        if (object && object != target) {
            handler->SetCallback(object, MSG_COMM_CLOSED, GetId());
            handler->SetCallback(object, MSG_COMM_ERROR, GetId());
        }
    }
    ProtocolLayer::SetCallbacks(object, this);
}

bool SSLConnection::HasId(uint32_t id)
{
    if (id == GetId())
        return true;
    // While the connection reopens, the socket's messages are its own business.
    return !m_retry && ProtocolLayer::HasId(id);
}

// Without a session or its descriptor the level is 10, the same value that ProcessFinished reports
// when there is no session.
int SSLConnection::GetSecurityLevel()
{
    SSLSession* session = CurrentState()->session;
    return session && session->descriptor ? static_cast<int>(session->securityLevel) : 10;
}

const char* SSLConnection::GetSecurityText()
{
    return m_text.empty() ? nullptr : m_text.c_str();
}

// A dialog runs its event loop beneath a method of a connection. Deleting the object meanwhile
// would leave that method returning into freed memory.
bool SSLConnection::SafeToDelete()
{
    return !SSLDialogCounter::Holding() && ProtocolLayer::SafeToDelete();
}

std::string SSLConnection::Title() const
{
    const char* host = Server() ? Server()->Name() : "";
    return std::string(host ? host : "") + ":" + std::to_string(Port());
}

// Runs when the socket has connected, both the first time and after Reopen. It puts the
// handshake's state back to its start and sends the hello; 0 means the connection has already
// failed.
int SSLConnection::Connected()
{
    SetFlag(1);
    // m_retry is moved into m_fellBack before it is cleared. FallBackPossible and
    // EmptyCertificateRetryPossible test m_fellBack, so a connection is reopened at most once.
    m_fellBack = m_retry;
    m_retry = false;
    m_state = Starting;
    m_failed = false;
    m_closeBegun = false;
    m_closeFromAbove = false;
    m_renegotiating = false;
    m_secureRenegotiation = false;
    m_clientVerifyData.clear();
    m_serverVerifyData.clear();
    m_reported = false;
    m_incomingMessage.clear();
    m_hashBacklog.clear();
    SecurityManager* manager = SecurityManager::Live();
    if (IsRaised()) {
        FailWithCurrentError();
        return 0;
    }
    if (!manager || !manager->SettingsLoaded()) {
        HandleAlert(511, 1104);
        return 0;
    }
    if (!manager->SSLv3Enabled() && !manager->TLSv1Enabled() && !manager->SSLv2Enabled()) {
        HandleAlert(511, 592);
        return 0;
    }
    // Fresh specs for both directions; SetupPendingSpecs replaces them once the suite is known.
    PendingState()->SetSpec(false, std::make_unique<SSLCipherSpec>());
    PendingState()->SetSpec(true, std::make_unique<SSLCipherSpec>());
    if (!InitBuffers()) {
        FailWithCurrentError();
        return 0;
    }
    SSLConnectionBase::Connected();
    // StartHandshake returns the state to go on in: HelloSent, or m_state as a failure left it.
    // Shutdown has set Idle by then, and assigning the result keeps that.
    m_state = static_cast<State>(StartHandshake());
    return m_state != Idle ? 1 : 0;
}

// The layer above gets nothing before the handshake is done. During a renegotiation the old keys
// still protect data, so reading goes on. Idle gives nothing after a failure, but after an orderly
// close what is left can still be read.
size_t SSLConnection::ReadData(char* buffer, size_t size)
{
    if (m_renegotiating)
        return SSLConnectionBase::ReadData(buffer, size);
    if (m_retry || m_state == Starting || m_state == HelloSent || m_state == ServerHelloSeen ||
        m_state == FinishedSent || m_state == ServerChangeSeen || m_state == ResumeAccepted ||
        m_state == ResumeChangeSeen)
        return 0;
    if (m_state == Idle && m_failed)
        return 0;
    return SSLConnectionBase::ReadData(buffer, size);
}

int SSLConnection::ProcessReceivedData()
{
    const int result = SSLConnectionBase::ProcessReceivedData();
    // Errors raised while records were opened become an alert and a shutdown here.
    if (IsRaised())
        FailWithCurrentError();
    return result;
}

// Enters the version in the state and gives it the matching key manager. The old manager is
// dropped before the check, so a refused version leaves the state without one.
bool SSLConnection::SelectKeyManager(SSLConnectionState& state, uint8_t major, uint8_t minor)
{
    state.negotiatedVersion.Set(major, minor);
    state.readVersion.Set(major, minor);
    state.writeVersion.Set(major, minor);
    state.SetKeyManager(nullptr);
    // Passes 2.0, 3.0 and 3.1; for example 3.2 and 2.1 are refused with an alert.
    if ((major != 3 && major != 2) || minor > 1 || (major == 2 && minor != 0)) {
        RaiseAlert(2, 40);
        return false;
    }
    SSLKeyManager* manager = nullptr;
    if (major == 2)
        manager = new (std::nothrow) SSLv2KeyManager();
    else if (minor == 0)
        manager = new (std::nothrow) SSLv3KeyManager();
    else
        manager = new (std::nothrow) TLS1KeyManager();
    if (!manager) {
        RaiseAlert(2, 336);
        return false;
    }
    state.SetKeyManager(manager);
    return true;
}

// Builds and sends the client hello, for a new connection as well as for a renegotiation. The
// session, the random and the suites it offers are kept, because ProcessServerHello measures the
// answer against them.
int SSLConnection::StartHandshake()
{
    SecurityManager* manager = SecurityManager::Live();
    SSLSessionCache* port = PortState().State();
    const bool renegotiation = m_renegotiating;
    uint8_t minor = 0;
    if (renegotiation) {
        // A new handshake under the open one keeps its version and its current keys.
        const SSLSession* open = CurrentState()->session;
        minor = open ? open->version.Minor() : CurrentState()->negotiatedVersion.Minor();
        // Without a pending key manager HashHandshakeData gathers the new hello in the backlog.
        // With the old one still there, the hello would go into the hashes of the finished
        // handshake.
        PendingState()->SetKeyManager(nullptr);
        m_hashBacklog.clear();
    } else {
        SetProgressInformation(5, 0, reinterpret_cast<quintptr>(Server() ? Server()->Name() : ""));
        SetConnectedProgressCode(5);
        if (SSLv2HelloWanted())
            return SendClientHelloV2(HelloSent);
        // StartFallBack marks a port that wouldn't take TLS. The mark counts only while SSL 3.0 is
        // on; otherwise there would be no version left to offer.
        const bool tls = manager->TLSv1Enabled() && !(port && port->rejectsTls && manager->SSLv3Enabled());
        minor = tls ? 1 : 0;
        // The current state gets a manager before there is an answer, because HandleAlert and
        // Shutdown need one to send an alert. The manager for the handshake itself is made in
        // ProcessServerHello.
        if (!SelectKeyManager(*CurrentState(), 3, minor)) {
            FailWithCurrentError();
            return m_state;
        }
    }
    SSLRandom random;
    RandomPool::FillHelloRandom(random);
    PendingState()->clientRandom.AssignBytes(random.Bytes(), SSLRandom::kSize);

    std::vector<uint8_t> body;
    SSLSession::Release(PendingState()->session);
    m_offeredResumption = false;
    m_resumed = false;
    const SSLCipherIdList& suites = manager->Settings().activeV3;
    // A cached session of the port is offered when its version and suite are still on.
    SSLSession* session = port && !renegotiation ? port->FindCachedSession() : nullptr;
    // A session is passed over when it can't be taken up with this hello: a TLS session, for
    // instance, when the hello offers 3.0 (minor 1 > 0), or one whose suite has been switched off
    // since.
    if (session &&
        (!session->valid || session->version.Major() != 3 || session->version.Minor() > minor ||
         !suites.Contains(session->cipherId) || session->sessionId.Length() == 0))
        session = nullptr;
    if (session) {
        // The pending state holds the session from here on, so it is counted.
        ++session->references;
        m_offeredResumption = true;
        // The hello offers the session's own version. A cached 3.0 session lowers the offer to 3.0
        // even while TLS is on.
        minor = session->version.Minor();
        if (!SelectKeyManager(*CurrentState(), 3, minor)) {
            FailWithCurrentError();
            return m_state;
        }
    } else {
        session = port ? port->NewSession(Server()) : new (std::nothrow) SSLSession(Server(), Port());
        if (session && !port)
            session->references = 1;
    }
    if (!session) {
        HandleAlert(511, 336);
        return m_state;
    }
    PendingState()->session = session;
    // Kept for later: it is the upper limit for the server's version, and its two bytes open the
    // pre-master secret.
    PendingState()->offeredVersion.Set(3, minor);
    // The body is laid out as version (2), random (32), session id with a length byte, suites with
    // a 2-byte length, then the compression methods.
    body = {3, minor};
    body.insert(body.end(), random.Bytes(), random.Bytes() + SSLRandom::kSize);
    // The id is sent only when a resumption is offered; otherwise the length byte is zero and no
    // id follows.
    const uint32_t idLength = m_offeredResumption ? session->sessionId.Length() : 0;
    body.push_back(static_cast<uint8_t>(idLength));
    body.insert(body.end(), session->sessionId.Bytes(), session->sessionId.Bytes() + idLength);
    // Two bytes per suite, kept beyond the hello, because the server's choice must be found in
    // this list.
    m_offeredSuites.clear();
    if (m_offeredResumption) {
        // The session's suite first, the others in their order behind it.
        m_offeredSuites.push_back(session->cipherId.First());
        m_offeredSuites.push_back(session->cipherId.Second());
    }
    for (uint32_t i = 0; i < suites.Count(); ++i) {
        // The session's suite already stands in front and isn't listed twice.
        if (m_offeredResumption && suites.Item(i) == session->cipherId)
            continue;
        m_offeredSuites.push_back(suites.Item(i).First());
        m_offeredSuites.push_back(suites.Item(i).Second());
    }
    // Servers skip suites they do not know: these two carry the secure renegotiation mark
    // and, on a fall back to SSL 3.0 with TLS on, the fall back mark. A renegotiation
    // carries its renegotiation_info extension instead.
    if (!renegotiation) {
        m_offeredSuites.push_back(0x00);
        m_offeredSuites.push_back(0xFF);
    }
    if (!renegotiation && minor == 0 && manager->TLSv1Enabled()) {
        m_offeredSuites.push_back(0x56);
        m_offeredSuites.push_back(0x00);
    }
    const size_t suiteBytes = m_offeredSuites.size();
    // The length counts bytes, not suites: two suites and the 00 FF mark take six bytes and give
    // 00 06.
    body.push_back(static_cast<uint8_t>(suiteBytes >> 8));
    body.push_back(static_cast<uint8_t>(suiteBytes));
    body.insert(body.end(), m_offeredSuites.begin(), m_offeredSuites.end());
    body.push_back(1);
    body.push_back(0);  // null compression
    if (renegotiation) {
        // renegotiation_info with the client Finished of the handshake in force.
        const size_t n = m_clientVerifyData.size();
        const size_t extension = 1 + n;
        const size_t total = 4 + extension;
        body.insert(body.end(),
                    {static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total), kRenegotiationInfo[0],
                     kRenegotiationInfo[1], static_cast<uint8_t>(extension >> 8), static_cast<uint8_t>(extension),
                     static_cast<uint8_t>(n)});
        body.insert(body.end(), m_clientVerifyData.begin(), m_clientVerifyData.end());
    }
    SendHandshakeMessage(1, body);
    if (m_observer)
        m_observer->HelloSent(3, minor, m_offeredSuites.data(), m_offeredSuites.size(), session->sessionId.Bytes(),
                              idLength);
    return IsRaised() ? m_state : HelloSent;
}

// Called when a hello request arrives in the Open state. m_renegotiating must be set before
// StartHandshake, which takes the version and the extension from the handshake in force because of
// it. The current specs stay, so the new handshake runs under the old keys until the cipher
// change.
void SSLConnection::StartRenegotiation()
{
    m_renegotiating = true;
    // What the layer above sends meanwhile waits for the new keys.
    SetApplicationDataAllowed(false);
    PendingState()->SetSpec(false, std::make_unique<SSLCipherSpec>());
    PendingState()->SetSpec(true, std::make_unique<SSLCipherSpec>());
    m_expectedServerFinished.clear();
    m_state = static_cast<State>(StartHandshake());
}

// The hashes live in the key manager, which exists only after the version is known. Until then the
// messages are gathered in the backlog, and the first call with a manager hashes them first, so
// the order of sending and receiving is kept. A call with length 0 just empties the backlog.
void SSLConnection::HashHandshakeData(const uint8_t* bytes, size_t length)
{
    SSLKeyManager* manager = PendingState()->KeyManager();
    if (!manager) {
        m_hashBacklog.insert(m_hashBacklog.end(), bytes, bytes + length);
        return;
    }
    if (!m_hashBacklog.empty()) {
        manager->UpdateHandshakeHashes(m_hashBacklog.data(), static_cast<uint32_t>(m_hashBacklog.size()));
        m_hashBacklog.clear();
    }
    if (length > 0)
        manager->UpdateHandshakeHashes(bytes, static_cast<uint32_t>(length));
}

// Puts the 4-byte header in front of the body: the type and a 3-byte length, so that a body of 300
// bytes gives 00 01 2C. The message is hashed before it is queued, header included, because both
// Finished texts cover it. Once the close has begun it is no longer sent.
void SSLConnection::SendHandshakeMessage(uint8_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> message = {type, static_cast<uint8_t>(body.size() >> 16),
                                    static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
    message.insert(message.end(), body.begin(), body.end());
    if (type != 0)
        HashHandshakeData(message.data(), message.size());
    if (m_closeBegun)
        return;
    char* buffer = CopyBuffer(message);
    if (!buffer) {
        RaiseAlert(511, 336);
        return;
    }
    QueueRecordData(22, buffer, static_cast<uint32_t>(message.size()));
}

// Goes out under content type 20. It is not a handshake message and stays out of the hashes.
void SSLConnection::SendChangeCipherSpec()
{
    char* buffer = CopyBuffer({1});
    if (!buffer) {
        RaiseAlert(511, 336);
        return;
    }
    QueueRecordData(20, buffer, 1);
}

void SSLConnection::SendAlert(uint32_t level, uint32_t description)
{
    // Under SSL 2.0 records the alert goes out as an SSL 2.0 error message.
    if (CurrentState()->writeVersion.Major() < 3) {
        SendSSLv2Error(description);
        return;
    }
    char* buffer = CopyBuffer({static_cast<uint8_t>(level), static_cast<uint8_t>(description)});
    // When memory runs out, the alert is dropped without raising an error.
    if (!buffer)
        return;
    if (m_observer)
        m_observer->AlertSent(level, description);
    QueueRecordData(21, buffer, 2);
}

bool SSLConnection::AcceptRecordVersion(const SSLRecord& record)
{
    // Only the first answer to the hello may change the version. With 3.1 offered and SSL 3.0 on,
    // a 3.0 record is taken and reading goes on as 3.0; with 3.0 offered, a 3.1 record is refused.
    if (m_state != HelloSent)
        return false;
    const SSLProtocolVersion& version = record.GetVersion();
    // The server may answer in a version at most the one offered, and one that is on.
    SecurityManager* manager = SecurityManager::Live();
    const SSLProtocolVersion& offered = PendingState()->offeredVersion;
    const bool enabled = version.Major() == 3 && manager &&
        ((version.Minor() == 0 && manager->SSLv3Enabled()) || (version.Minor() == 1 && manager->TLSv1Enabled()));
    if (!enabled || version.Minor() > offered.Minor())
        return false;
    CurrentState()->readVersion = version;
    return true;
}

// Takes ownership of the record. It is given up again only where DeliverPlaintext or
// ProcessSSLv2Record keeps the record; otherwise it is freed on return.
void SSLConnection::ProcessRecord(SSLRecord* record, uint32_t contentType)
{
    std::unique_ptr<SSLRecord> owned(record);
    switch (contentType) {
    case 21:
        ProcessAlertRecord(record->Bytes(), record->Length());
        break;
    case 22:
        // Handshake messages that arrive after the close has begun are dropped without an alert.
        if (m_state == ClosingOpen || m_state == Closing || m_state == Idle)
            break;
        // In the first two of these states a cipher change must come next, so a handshake message
        // would be one that skipped it.
        if (m_state == FinishedSent || m_state == ResumeAccepted || m_state == Starting) {
            HandleAlert(2, 10);
            break;
        }
        ProcessHandshakeBytes(record->Bytes(), record->Length());
        break;
    case 20:
        // The two states that wait for a cipher change are reached after ComputeKeys has run, so
        // the specs it switches to have their keys.
        if (m_state != FinishedSent && m_state != ResumeAccepted) {
            if (!m_failed)
                HandleAlert(2, 10);
            break;
        }
        ProcessChangeCipherSpec(record->Bytes(), record->Length());
        break;
    case 23:
        // Data is also passed on while renegotiating, because the server may still send under the
        // old keys.
        if (m_state == Open || m_state == ClosingOpen || m_state == Closing || m_state == Idle || m_renegotiating) {
            DeliverPlaintext(owned.release());
            break;
        }
        if (!m_failed)
            HandleAlert(2, 10);
        break;
    case 509:
        if (ProcessSSLv2Record(record))
            owned.release();
        break;
    default:
        break;
    }
    if (IsRaised())
        FailWithCurrentError();
}

// Messages and records don't share their borders: a message may be spread over several records,
// and one record may hold several messages. The bytes are gathered, and each complete message is
// taken off the front. What remains waits for the next record.
void SSLConnection::ProcessHandshakeBytes(const uint8_t* bytes, uint32_t length)
{
    m_incomingMessage.insert(m_incomingMessage.end(), bytes, bytes + length);
    // Four bytes are the header that holds the length. The other conditions are tested again on
    // each pass, because a processed message may have ended the connection.
    while (m_incomingMessage.size() >= 4 && !m_failed && !m_closeBegun && m_state != Idle) {
        const uint32_t bodyLength =
            (uint32_t(m_incomingMessage[1]) << 16) | (uint32_t(m_incomingMessage[2]) << 8) | m_incomingMessage[3];
        if (bodyLength > kLargestMessage) {
            HandleAlert(2, 47);
            return;
        }
        if (m_incomingMessage.size() < 4 + bodyLength)
            return;
        // The message is copied out and removed before it is processed. The body pointer handed on
        // then stays valid whatever happens to m_incomingMessage meanwhile, for instance while a
        // certificate question is open.
        std::vector<uint8_t> message(m_incomingMessage.begin(), m_incomingMessage.begin() + 4 + bodyLength);
        m_incomingMessage.erase(m_incomingMessage.begin(), m_incomingMessage.begin() + 4 + bodyLength);
        const uint8_t type = message[0];
        // Hello requests are never hashed; the server Finished expected was computed before.
        if (type != 0)
            HashHandshakeData(message.data(), message.size());
        // Processing comes after hashing: on a resumption ProcessFinished sends the client's
        // Finished, whose hash must already cover the server's.
        ProcessHandshakeMessage(type, message.data() + 4, bodyLength);
        if (IsRaised())
            FailWithCurrentError();
    }
}

// Decides by state and type what may come next. A message that no branch takes leaves the switch
// and is answered with alert 10. Hello requests in the middle of a handshake are ignored.
void SSLConnection::ProcessHandshakeMessage(uint8_t type, const uint8_t* body, uint32_t length)
{
    switch (m_state) {
    case Open:
        if (type == 0) {
            // A renegotiation only when the server showed it binds it to this handshake;
            // else the warning answers.
            if (m_secureRenegotiation && !m_closeBegun && !m_closeFromAbove)
                StartRenegotiation();
            else
                SendAlert(1, 100);
            return;
        }
        break;
    case HelloSent:
        if (type == 0)
            return;
        if (type == 2) {
            ProcessServerHello(body, length);
            return;
        }
        break;
    // The flags fix the order of the server's messages: 11 first, then 12 and 13 where they occur,
    // then 14. Each of 11, 12 and 13 is taken once, and a 12 after 13 is refused.
    case ServerHelloSeen:
        if (type == 0)
            return;
        if (type == 11 && !m_certificateSeen) {
            ProcessCertificate(body, length);
            return;
        }
        if (type == 12 && m_certificateSeen && !m_keyExchangeSeen && !m_certificateRequested) {
            ProcessServerKeyExchange(body, length);
            return;
        }
        if (type == 13 && m_certificateSeen && !m_certificateRequested) {
            ProcessCertificateRequest(body, length);
            return;
        }
        if (type == 14 && m_certificateSeen) {
            ProcessServerHelloDone();
            return;
        }
        break;
    case ServerChangeSeen:
    case ResumeChangeSeen:
        if (type == 0)
            return;
        if (type == 20) {
            ProcessFinished(body, length);
            return;
        }
        break;
    default:
        break;
    }
    if (!m_failed)
        HandleAlert(2, 10);
}

// Checks the server's choices against the hello, gives the pending state its key manager and then
// takes one of two ways. A resumed session goes straight to computing keys and waits for the
// cipher change in ResumeAccepted; a new one waits for the certificate in ServerHelloSeen.
void SSLConnection::ProcessServerHello(const uint8_t* body, uint32_t length)
{
    if (SSLSessionCache* port = PortState().State())
        port->speaksV3 = true;
    SSLConnectionState& pending = *PendingState();
    // version 2, random 32, session id 1 + n, suite 2, compression 1, then extensions or nothing
    if (length < 2 + 32 + 1) {
        HandleAlert(2, 47);
        return;
    }
    const uint8_t major = body[0];
    const uint8_t minor = body[1];
    uint32_t at = 2;
    pending.serverRandom.AssignBytes(body + at, 32);
    at += 32;
    const uint32_t idLength = body[at++];
    // The suite and the compression byte need 3 more bytes behind the id. With a full id of 32
    // bytes the body must have at least 35 + 32 + 3 = 70.
    if (idLength > 32 || at + idLength + 3 > length) {
        HandleAlert(2, 47);
        return;
    }
    const uint8_t* id = body + at;
    at += idLength;
    const uint8_t suite[2] = {body[at], body[at + 1]};
    const uint8_t compression = body[at + 2];
    at += 3;
    if (m_observer)
        m_observer->ServerHelloReceived(major, minor, suite, id, idLength);
    // The flag is cleared and is set again only by a matching extension below. The old value is
    // kept, because a renegotiation needs the mark in both handshakes.
    const bool wasSecure = m_secureRenegotiation;
    m_secureRenegotiation = false;
    // A renegotiation's server hello must carry both Finished texts of the handshake in force.
    std::vector<uint8_t> expectedInfo;
    if (m_renegotiating) {
        // The expected contents are a length byte and the client's text followed by the server's:
        // with TLS 24 (0x18) and then twice 12 bytes. On a first handshake it is the single byte
        // 0.
        expectedInfo.push_back(static_cast<uint8_t>(m_clientVerifyData.size() + m_serverVerifyData.size()));
        expectedInfo.insert(expectedInfo.end(), m_clientVerifyData.begin(), m_clientVerifyData.end());
        expectedInfo.insert(expectedInfo.end(), m_serverVerifyData.begin(), m_serverVerifyData.end());
    } else {
        expectedInfo.push_back(0);
    }
    if (at < length) {
        // Extensions: only an empty renegotiation_info is taken.
        if (at + 2 > length || ((uint32_t(body[at]) << 8) | body[at + 1]) != length - at - 2) {
            HandleAlert(2, 47);
            return;
        }
        at += 2;
        while (at < length) {
            if (at + 4 > length) {
                HandleAlert(2, 47);
                return;
            }
            const uint32_t extLength = (uint32_t(body[at + 2]) << 8) | body[at + 3];
            const bool renegotiation = body[at] == kRenegotiationInfo[0] && body[at + 1] == kRenegotiationInfo[1];
            // The hello asks for no other extension, so a different type is refused along with one
            // that runs past the end.
            if (!renegotiation || at + 4 + extLength > length) {
                HandleAlert(2, 47);
                return;
            }
            if (extLength != expectedInfo.size() ||
                std::memcmp(body + at + 4, expectedInfo.data(), expectedInfo.size()) != 0) {
                HandleAlert(2, m_renegotiating ? 40 : 47);
                return;
            }
            m_secureRenegotiation = true;
            at += 4 + extLength;
        }
    }
    if (m_renegotiating && (!wasSecure || !m_secureRenegotiation)) {
        HandleAlert(2, 40);
        return;
    }
    SecurityManager* manager = SecurityManager::Live();
    const SSLProtocolVersion& offered = pending.offeredVersion;
    const bool enabled =
        major == 3 && ((minor == 0 && manager->SSLv3Enabled()) || (minor == 1 && manager->TLSv1Enabled()));
    if (!enabled || minor > offered.Minor()) {
        HandleAlert(2, 40);
        return;
    }
    bool offeredSuite = false;
    // The two marks at the end are never a real suite.
    for (size_t i = 0; i + 1 < m_offeredSuites.size(); i += 2)
        if (m_offeredSuites[i] == suite[0] && m_offeredSuites[i + 1] == suite[1] && suite[0] != 0x56 &&
            !(suite[0] == 0 && suite[1] == 0xFF))
            offeredSuite = true;
    if (!offeredSuite || compression != 0) {
        HandleAlert(2, 40);
        return;
    }
    if (!SelectKeyManager(pending, major, minor)) {
        FailWithCurrentError();
        return;
    }
    SSLKeyManager* keys = pending.KeyManager();
    // The digest methods and both randoms are in place before the gathered hellos are passed to
    // the manager.
    keys->SetMd5Method(SSLDigestHolder(SSLGlobals::Md5Method()));
    keys->SetShaMethod(SSLDigestHolder(SSLGlobals::ShaMethod()));
    keys->SetSecret(SSLKeyManager::ServerRandom, pending.serverRandom);
    keys->SetSecret(SSLKeyManager::ClientRandom, pending.clientRandom);
    // The hello and the server hello were gathered before the version was known.
    HashHandshakeData(nullptr, 0);
    // Records are read and written in the negotiated version from here on, though still without
    // the new keys.
    CurrentState()->readVersion.Set(major, minor);
    CurrentState()->writeVersion.Set(major, minor);
    pending.cipherId = SSLCipherId(suite[0], suite[1]);
    pending.compression = compression;
    SSLSession* session = pending.session;
    if (m_offeredResumption) {
        // An id equal to the one offered means the server takes the session up. An empty id never
        // counts as equal.
        const bool same = idLength > 0 && idLength == session->sessionId.Length() &&
            std::memcmp(id, session->sessionId.Bytes(), idLength) == 0;
        if (same) {
            // A resumed session must go on with its own suite, compression and version, because
            // its master secret was agreed under them.
            if (!(pending.cipherId == session->cipherId) || compression != session->compression ||
                major != session->version.Major() || minor != session->version.Minor()) {
                HandleAlert(2, 47);
                return;
            }
            keys->SetSecret(SSLKeyManager::MasterSecret, session->masterSecret);
            if (!SetupCipherSuite()) {
                HandleAlert(2, 40);
                return;
            }
            // The stored description ends with a zero byte, which is left off here. The test for
            // an empty description keeps the length from wrapping below zero.
            m_text.assign(reinterpret_cast<const char*>(session->description.Bytes()),
                          session->description.Length() ? session->description.Length() - 1 : 0);
            const SSLCipherDescriptor* d = session->descriptor;
            // No key exchange follows on a resumption: the new keys come from the old master
            // secret and the two new randoms.
            keys->ComputeKeys(session->masterSecret, pending.WriteSpec(), pending.ReadSpec(), d->IsExport(),
                              d->exportKeyBytes);
            // The current state now holds the same session as the pending one, so the reference
            // count goes up.
            SSLSession::Release(CurrentState()->session);
            CurrentState()->session = session;
            ++session->references;
            m_resumed = true;
            m_state = ResumeAccepted;
            return;
        }
        // The server did not take the session up: it is spent, and a new one is made.
        session->resumable = false;
        SSLSession::Release(pending.session);
        SSLSessionCache* port = PortState().State();
        session = port ? port->NewSession(Server()) : new (std::nothrow) SSLSession(Server(), Port());
        if (!session) {
            HandleAlert(511, 336);
            return;
        }
        if (!port)
            session->references = 1;
        pending.session = session;
        m_offeredResumption = false;
    }
    session->sessionId.AssignBytes(id, idLength);
    session->cipherId = pending.cipherId;
    session->compression = compression;
    session->version.Set(major, minor);
    // Without an id from the server there is nothing to offer it next time.
    session->resumable = idLength > 0;
    if (!SetupCipherSuite()) {
        HandleAlert(2, 40);
        return;
    }
    // The flags describe this handshake's messages. A renegotiation would otherwise still find
    // those of the handshake before and refuse the server's certificate.
    m_certificateSeen = false;
    m_certificateRequested = false;
    m_keyExchangeSeen = false;
    m_clientCertificate.reset();
    m_state = ServerHelloSeen;
}

// The 3.0 table serves TLS as well. The search ends at the first null descriptor, and a suite that
// isn't found goes on as null, which SetupPendingSpecs answers with false.
bool SSLConnection::SetupCipherSuite()
{
    SecurityManager* manager = SecurityManager::Live();
    SSLConnectionState& pending = *PendingState();
    const SSLProtocolVersion v3(3, 0);
    const SSLCipherDescriptor* descriptor = nullptr;
    for (uint32_t n = 0;; ++n) {
        const SSLCipherDescriptor* d = manager->GetDescriptor(v3, n);
        if (!d)
            break;
        if (d->cipherId == pending.cipherId) {
            descriptor = d;
            break;
        }
    }
    return SetupPendingSpecs(descriptor);
}

// Needs the pending session and key manager. The specs get their cipher and MAC here and their
// keys later, in ComputeKeys.
bool SSLConnection::SetupPendingSpecs(const SSLCipherDescriptor* descriptor)
{
    SSLConnectionState& pending = *PendingState();
    if (!descriptor || !descriptor->cipher || !descriptor->digest)
        return false;
    pending.session->descriptor = descriptor;
    pending.session->securityLevel = descriptor->securityLevel;
    // Each direction gets a cipher and a MAC of its own, because reading and writing use different
    // keys and advance separately. The descriptor's cipher is a pattern and is cloned.
    for (bool write : {false, true}) {
        auto spec = std::make_unique<SSLCipherSpec>();
        SSLSymmetricCipher* cipher = descriptor->cipher->Clone();
        SSLMac* mac = pending.KeyManager()->CreateMac();
        if (!cipher || !mac) {
            delete cipher;
            delete mac;
            return false;
        }
        spec->SetCipher(cipher);
        mac->SetMacDigest(descriptor->digest);
        spec->SetMac(mac);
        pending.SetSpec(write, std::move(spec));
    }
    return true;
}

// Decodes and verifies the server's chain, then looks at the accepted list, the authorities and
// the host name, in that order. The chain is decoded into the session, from where NameMatches
// reads it again. On return the handshake goes on, unless an alert or a stop has changed the
// state.
void SSLConnection::ProcessCertificate(const uint8_t* body, uint32_t length)
{
    SSLSession* session = PendingState()->session;
    SSLCertificateChain& chain = session->serverChain;
    chain.ResetError();
    uint32_t remaining = length;
    chain.Decode(body, remaining);
    if (remaining != 0 || !chain.Finished() || !chain.Valid() || chain.Count() == 0) {
        HandleAlert(2, 47);
        return;
    }
    m_certificateSeen = true;
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    if (!certificate) {
        HandleAlert(511, 336);
        return;
    }
    certificate->SetChain(chain);
    // The key is kept beyond this local certificate, since the signature of a temporary key and
    // the pre-master secret need it later.
    delete m_serverKey;
    m_serverKey = certificate->GetPublicKey(0);
    if (!m_serverKey || m_serverKey->CipherKind() != 6) {
        HandleAlert(2, 47);
        return;
    }
    // The modulus' own length (a 645-bit key is 645 bits, not its 81 bytes).
    m_serverKeyBits = m_serverKey->LibraryKey() ? EVP_PKEY_get_bits(m_serverKey->LibraryKey()) : 0;
    SSLAlertValue chainAlert;
    certificate->VerifyChain(chainAlert);
    if (chainAlert.level == 2 && chainAlert.description != 45 && chainAlert.description != 48) {
        HandleAlert(chainAlert.level, chainAlert.description);
        return;
    }
    const SSLByteVector& first = chain.Item(0);
    SSLAcceptedCertificates* accepted = Server() ? SSLAcceptedCertificates::Of(*Server(), false) : nullptr;
    // A certificate the user has accepted for this server before is taken without asking again
    // about its signer, its dates or its name.
    if (accepted && accepted->IsAccepted(first))
        return;
    const int trust = AuthorityTrust(*certificate);
    // A negative answer means AuthorityTrust has already sent the alert and shut down.
    if (trust < 0)
        return;
    // Expired first, then an unknown signer, then an authority marked to warn.
    int mode = 0;
    if (chainAlert.description == 45)
        mode = 10;
    else if (trust == kSignerUnknown)
        mode = 7;
    else if (trust == kAuthorityWarns)
        mode = 4;
    bool accept = true;
    if (mode != 0) {
        accept = ConfirmServerCertificate(mode);
        // A stop while the question was open ends the handshake here.
        if (m_state != ServerHelloSeen)
            return;
    }
    const std::string host = Server() && Server()->Name() ? Server()->Name() : "";
    // The name is asked about on its own, after the first question. An expired certificate for
    // another host brings mode 10 and then mode 5; mode stays 10, so that a no to the second
    // question still sends alert 45.
    if (accept && !NameMatches(host)) {
        accept = ConfirmServerCertificate(5);
        if (m_state != ServerHelloSeen)
            return;
        if (mode == 0)
            mode = 5;
    }
    if (!accept) {
        HandleAlert(2, mode == 10 ? 45 : 46);
        return;
    }
    // The list is added to only when something was asked and agreed to. The argument true lets it
    // be created at this point, while the look-up above passes false.
    if (mode != 0 && Server())
        if (SSLAcceptedCertificates* list = SSLAcceptedCertificates::Of(*Server(), true))
            list->Add(first, 1);
}

// Returns one of the three trust values, or -1 when the alert has already been handled. It needs
// the top that VerifyChain set. A denied authority ends the search at once, while a warning is
// only noted and counts if nothing worse is found.
int SSLConnection::AuthorityTrust(SSLCertificate& certificate)
{
    SecurityManager* manager = SecurityManager::Live();
    if (!manager)
        return kSignerUnknown;
    manager->LoadStore(SecurityManager::AuthorityFile);
    // An authority of the chain itself that the user marked as not trusted refuses it.
    bool warns = false;
    for (uint32_t n = 0; n < certificate.Count(); ++n) {
        SSLByteVector subject;
        certificate.GetSubjectName(n, subject);
        if (SSLCertificateEntry* entry = FindCACertificate(*manager, subject)) {
            if (entry->deny) {
                HandleAlert(2, 49);
                return -1;
            }
            warns = warns || entry->warn;
        }
    }
    // The issuer of the top is the name at which the chain ended. For a self-signed end it is the
    // certificate's own name, so a stored root is found when the server sends it along and also
    // when it leaves it out.
    SSLByteVector issuer;
    certificate.GetTopIssuerName(issuer);
    SSLCertificateEntry* authority = FindCACertificate(*manager, issuer);
    if (!authority)
        return kSignerUnknown;
    SSLAlertValue alert;
    // VerifyIssuer's alert is passed on when its level is 2. One of level 511, such as {511, 47},
    // is answered with 42.
    if (certificate.VerifyIssuer(authority->certificate, alert) == 0) {
        // The stored authority's key does not verify the chain: a forged issuer name.
        HandleAlert(2, alert.level == 2 ? alert.description : 42);
        return -1;
    }
    // Tested again here, because an issuer the server didn't send was not among the chain's
    // subjects above.
    if (authority->deny) {
        HandleAlert(2, 49);
        return -1;
    }
    return warns || authority->warn ? kAuthorityWarns : kAuthorityTrusted;
}

void SSLConnection::ProcessCertificateRequest(const uint8_t* body, uint32_t length)
{
    SSLCertificateRequest request;
    uint32_t remaining = length;
    request.Decode(body, remaining);
    // Types this side does not know (ECDSA, 64) are passed over, not refused.
    if (remaining != 0 || !request.Finished()) {
        HandleAlert(2, 47);
        return;
    }
    // From here on ProcessServerHelloDone must answer the request, even when no certificate fits.
    m_certificateRequested = true;
    ChooseClientCertificate(request);
}

// Picks the certificate without unlocking its key. An empty m_clientCertificate afterwards means
// that none was found; the answer to the server follows in ProcessServerHelloDone.
void SSLConnection::ChooseClientCertificate(const SSLCertificateRequest& request)
{
    m_clientCertificate.reset();
    SSLSessionCache* port = PortState().State();
    // A certificate chosen for this port a short while ago is used again.
    if (port)
        if (const SSLCertificateEntry* remembered = port->TakeClientCertificate(SecurityClock::Now())) {
            // A copy is kept, so that the handshake doesn't depend on the remembered entry.
            m_clientCertificate = remembered->Copy();
            return;
        }
    SecurityManager* manager = SecurityManager::Live();
    if (!manager)
        return;
    manager->LoadStore(SecurityManager::PersonalFile);
    // The first personal certificate of a type the server takes, issued by an authority it
    // names (any issuer when it names none).
    for (uint32_t n = 0; SSLCertificateEntry* entry = manager->FindEntry(true, n); ++n) {
        SSLCertificate* certificate = entry->Certificate();
        // An entry without a private key couldn't sign the CertificateVerify message, so it isn't
        // offered.
        if (!certificate || entry->encryptedKey.Length() == 0)
            continue;
        // GetCertificateType uses the numbers of the request's type list, so the two can be
        // compared directly.
        const uint32_t type = static_cast<uint32_t>(certificate->GetCertificateType(0));
        bool typeFits = false;
        for (uint32_t i = 0; i < request.TypeCount(); ++i)
            typeFits = typeFits || request.Type(i) == type;
        if (!typeFits)
            continue;
        bool issuerFits = request.Names().Count() == 0;
        SSLByteVector issuer;
        // Encoded names are compared with encoded names. Only the direct issuer of the certificate
        // is looked at, not those above it.
        certificate->GetIssuerName(0, issuer);
        for (uint32_t i = 0; i < request.Names().Count() && !issuerFits; ++i)
            issuerFits = request.Names().Item(i).Equal(issuer);
        if (!issuerFits)
            continue;
        m_clientCertificate = entry->Copy();
        if (port)
            port->RememberClientCertificate(entry, SecurityClock::Now());
        return;
    }
}

// There are three outcomes. A key is returned; or null with stopped false, and the request is then
// answered as if no certificate fitted; or stopped is true, and the caller must leave without
// sending anything.
std::unique_ptr<SSLPublicKey> SSLConnection::UnlockClientKey(bool& stopped)
{
    stopped = false;
    std::unique_ptr<SSLPublicKey> key;
    if (!m_clientCertificate)
        return key;
    // The password prompt runs its own event loop: like the other dialogs it holds every
    // connection (no deletion, no step), and a stop under it ends this handshake.
    const State before = m_state;
    if (SecurityManager* manager = SecurityManager::Live()) {
        SSLDialogCounter::Scope dialog;
        key.reset(manager->LoadPrivateKeyOfEntry(*m_clientCertificate));
    }
    // The event loop may have closed or stopped the connection while the prompt was open. The
    // state from before shows it, and the key is dropped.
    if (m_state != before || m_failed || LowerClosed()) {
        stopped = true;
        key.reset();
        return key;
    }
    // Without its key the certificate is of no use and is forgotten.
    if (!key)
        m_clientCertificate.reset();
    return key;
}

// With a limit of 512 an export suite and a certificate key of 1024 bits need a temporary key; one
// of 512 bits is used directly.
bool SSLConnection::NeedsTemporaryKey() const
{
    const SSLSession* session = PendingState()->session;
    const SSLCipherDescriptor* d = session ? session->descriptor : nullptr;
    return d && d->IsExport() && m_serverKeyBits > ExportKeyLimit();
}

int SSLConnection::ExportKeyLimit() const
{
    const SSLSession* session = PendingState()->session;
    const SSLCipherDescriptor* d = session ? session->descriptor : nullptr;
    // A descriptor without a limit of its own gets 512.
    return d && d->exportRsaLimit ? d->exportRsaLimit : 512;
}

void SSLConnection::ProcessServerKeyExchange(const uint8_t* body, uint32_t length)
{
    // Only an export suite whose certificate key is above the export limit takes a
    // temporary key; any other server sending one breaks the protocol.
    if (!NeedsTemporaryKey() || !m_serverKey) {
        HandleAlert(2, 10);
        return;
    }
    // modulus and exponent (2-byte lengths), then the signature (2-byte length).
    uint32_t at = 0;
    // Reads one field with a 2-byte length. The position moves on only when the whole field lies
    // inside the message, so a false leaves it where it was.
    auto vector16 = [&](const uint8_t*& start, uint32_t& size) {
        if (at + 2 > length)
            return false;
        size = (uint32_t(body[at]) << 8) | body[at + 1];
        if (at + 2 + size > length)
            return false;
        start = body + at + 2;
        at += 2 + size;
        return true;
    };
    const uint8_t* modulus = nullptr;
    const uint8_t* exponent = nullptr;
    const uint8_t* signature = nullptr;
    uint32_t modulusLength = 0, exponentLength = 0, signatureLength = 0;
    if (!vector16(modulus, modulusLength) || !vector16(exponent, exponentLength)) {
        HandleAlert(2, 47);
        return;
    }
    // The signature covers the fields before it with their length bytes. A modulus of 64 bytes and
    // an exponent of 3 give 2 + 64 + 2 + 3 = 71.
    const uint32_t paramsLength = at;
    if (!vector16(signature, signatureLength) || at != length || modulusLength == 0 || exponentLength == 0) {
        HandleAlert(2, 47);
        return;
    }
    // Leading zero bytes would count as key length below.
    while (modulusLength > 0 && modulus[0] == 0) {
        ++modulus;
        --modulusLength;
    }
    // Starts from whole bytes and takes off one for each zero bit at the top: 64 bytes beginning
    // with 0x40 give 512 - 1 = 511.
    int bits = static_cast<int>(modulusLength) * 8;
    for (uint8_t top = modulusLength ? modulus[0] : 0; bits > 0 && !(top & 0x80); top = static_cast<uint8_t>(top << 1))
        --bits;
    // A temporary key above the export limit is what export rules forbid.
    if (bits > ExportKeyLimit() || bits < 256) {
        HandleAlert(2, 47);
        return;
    }
    // The signature: MD5 and SHA-1 of both randoms and the parameters, under the certificate key.
    uint8_t digests[36];
    const SSLConnectionState& pending = *PendingState();
    const EVP_MD* methods[2] = {EVP_md5(), EVP_sha1()};
    uint8_t* out = digests;
    for (const EVP_MD* method : methods) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        unsigned int size = 0;
        const bool done = context && EVP_DigestInit_ex(context, method, nullptr) == 1 &&
            EVP_DigestUpdate(context, pending.clientRandom.Bytes(), pending.clientRandom.Length()) == 1 &&
            EVP_DigestUpdate(context, pending.serverRandom.Bytes(), pending.serverRandom.Length()) == 1 &&
            EVP_DigestUpdate(context, body, paramsLength) == 1 && EVP_DigestFinal_ex(context, out, &size) == 1;
        EVP_MD_CTX_free(context);
        if (!done) {
            HandleAlert(511, 336);
            return;
        }
        out += size;
    }
    // Verifying uses the public half of the certificate's key.
    m_serverKey->SetPrivate(false);
    if (!m_serverKey->Verify(digests, sizeof digests, signature, signatureLength)) {
        m_serverKey->ResetError();
        HandleAlert(2, 47);
        return;
    }
    SSLPublicKey* temporary = SSLPublicKey::NewOfKind(6);
    if (!temporary) {
        HandleAlert(511, 336);
        return;
    }
    SSLByteVector component;
    component.AssignBytes(modulus, modulusLength);
    // Component 0 is the modulus and component 1 the exponent. Values the key won't take leave it
    // raised, which is tested after both.
    temporary->SetComponent(0, component);
    component.AssignBytes(exponent, exponentLength);
    temporary->SetComponent(1, component);
    if (temporary->IsRaised()) {
        delete temporary;
        HandleAlert(2, 47);
        return;
    }
    // The pre-master secret goes under the temporary key; the text keeps the certificate's.
    delete m_serverKey;
    m_serverKey = temporary;
    m_keyExchangeSeen = true;
}

// When the certificate has DNS names among its alternative names, they alone decide. The server
// name extension or common name counts only when there are none.
bool SSLConnection::NameMatches(const std::string& host)
{
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    certificate->SetChain(PendingState()->session->serverChain);
    SSLVectorList16 names;
    certificate->GetAltNames(0, names);
    if (names.Count() > 0) {
        for (uint32_t i = 0; i < names.Count(); ++i)
            if (HostFits(VectorText(names.Item(i)), host))
                return true;
        return false;
    }
    SSLByteVector16 serverName;
    certificate->GetServerName(0, serverName);
    return HostFits(VectorText(serverName), host);
}

bool SSLConnection::ConfirmServerCertificate(int mode)
{
    CertificateQuestionInfo info;
    info.mode = mode;
    info.title = Title();
    const SSLProtocolVersion& v = PendingState()->negotiatedVersion;
    // The protocol's own numbers are given here, so TLS 1.0 appears as "3.1", unlike in
    // WriteDescription.
    info.version = std::to_string(v.Major()) + "." + std::to_string(v.Minor());
    const SSLSession* session = PendingState()->session;
    info.description =
        session && session->descriptor && session->descriptor->description ? session->descriptor->description : "";
    // The counter is raised while the question is open, which holds the other connections as well.
    // The event loop may change this connection too, so the caller looks at m_state again
    // afterwards.
    SSLDialogCounter::Raise();
    const bool accepted = CertificateQuestion::AskInstalled(info);
    SSLDialogCounter::Lower();
    if (m_observer)
        m_observer->QuestionAnswered(mode, accepted);
    return accepted;
}

// Builds the text for the security display and settles the session's level. The session keeps the
// text, so that a resumed handshake can show it without a certificate.
void SSLConnection::WriteDescription(int keyBits)
{
    SSLSession* session = PendingState()->session;
    const SSLCipherDescriptor* d = session->descriptor;
    const SSLProtocolVersion& v = PendingState()->negotiatedVersion;
    const bool tls = v.Major() == 3 && v.Minor() > 0;
    // An export suite is shown with its effective key: 5 export bytes of a 16-byte key give 40
    // bits.
    const int keyBytes = d->exportKeyBytes != 0 && d->exportKeyBytes < d->keyLength ? d->exportKeyBytes : d->keyLength;
    char text[256];
    // TLS counts from 3.1, so 3.1 becomes "TLS v1.0" (3 - 2 and 1 - 1), while 3.0 stays "SSL
    // v3.0".
    std::snprintf(text, sizeof text, "%s v%d.%d %d bit %s (%d bit %s/%s)%s", tls ? "TLS" : "SSL",
                  tls ? v.Major() - 2 : v.Major(), tls ? v.Minor() - 1 : v.Minor(), 8 * keyBytes,
                  d->cipherName ? d->cipherName : "", keyBits, d->keyExchangeName ? d->keyExchangeName : "",
                  d->digestName ? d->digestName : "", d->IsExport() ? " Exportable" : "");
    m_text = text;
    session->description.AssignBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(m_text.size() + 1));
    uint32_t level = d->securityLevel;
    // A short server key lowers the suite's level: with 512 bits it becomes 1, with 768 bits 8
    // becomes 7, and with 1024 bits it stays. Levels outside 2 to 9 are left alone.
    if (level >= 2 && level <= 9) {
        if (keyBits <= 645)
            level = 1;
        else if (keyBits <= 837)
            level -= 1;
    }
    session->securityLevel = level;
}

// Sends the client's whole answer: the certificate where one was asked for, the key exchange, the
// proof of the client key, the cipher change and Finished. The order is binding, because each
// message enters the hashes when it is sent and the later ones are computed from them.
void SSLConnection::ProcessServerHelloDone()
{
    SSLConnectionState& pending = *PendingState();
    SSLSession* session = pending.session;
    const SSLProtocolVersion& v = pending.negotiatedVersion;
    const bool tls = v.Minor() > 0;
    // The chosen client certificate's private key, unlocked with the security password.
    std::unique_ptr<SSLPublicKey> clientKey;
    if (m_certificateRequested && m_clientCertificate) {
        bool stopped = false;
        clientKey = UnlockClientKey(stopped);
        if (stopped)
            return;
    }
    if (m_certificateRequested && clientKey) {
        session->emptyCertificateSent = false;
        const SSLByteVector& der = m_clientCertificate->certificate;
        // Two 3-byte lengths precede the certificate, first that of the list, then its own. For
        // 1000 bytes they are 00 03 EB and 00 03 E8. The list holds this one certificate.
        const uint32_t n = der.Length();
        std::vector<uint8_t> list = {static_cast<uint8_t>((n + 3) >> 16), static_cast<uint8_t>((n + 3) >> 8),
                                     static_cast<uint8_t>(n + 3),         static_cast<uint8_t>(n >> 16),
                                     static_cast<uint8_t>(n >> 8),        static_cast<uint8_t>(n)};
        list.insert(list.end(), der.Bytes(), der.Bytes() + n);
        SendHandshakeMessage(11, list);
    } else if (m_certificateRequested) {
        // No client certificate fits: TLS sends an empty list, SSL 3.0 the warning.
        if (tls && session->emptyCertificateAllowed) {
            // Remembered, because a server that breaks off after an empty list gets a second try
            // through EmptyCertificateRetryPossible.
            session->emptyCertificateSent = true;
            SendHandshakeMessage(11, {0, 0, 0});
        } else {
            session->emptyCertificateSent = false;
            SendAlert(1, 41);
        }
    }
    // The pre-master secret: the offered version, then 46 random bytes.
    SSLSecretVector premaster;
    premaster.Resize(48);
    // The offered version and not the negotiated one: when the hello offered 3.1 and the server
    // chose 3.0, the bytes are still 3 and 1. The server compares them with the hello.
    premaster.Bytes()[0] = pending.offeredVersion.Major();
    premaster.Bytes()[1] = pending.offeredVersion.Minor();
    if (!RandomPool::GetRandomBytes(premaster.Bytes() + 2, 46)) {
        HandleAlert(511, 336);
        return;
    }
    SSLSecretVector encrypted;
    // Encrypts with the public half: that of the temporary key if ProcessServerKeyExchange put one
    // in, else that of the certificate.
    m_serverKey->SetPrivate(false);
    m_serverKey->EncryptVector(premaster, encrypted);
    if (m_serverKey->IsRaised() || encrypted.Length() == 0) {
        premaster.Wipe(0);
        HandleAlert(2, 40);
        return;
    }
    std::vector<uint8_t> body;
    // TLS puts a 2-byte length before the encrypted secret, 00 80 for 128 bytes. SSL 3.0 sends it
    // bare.
    if (tls) {
        body.push_back(static_cast<uint8_t>(encrypted.Length() >> 8));
        body.push_back(static_cast<uint8_t>(encrypted.Length()));
    }
    body.insert(body.end(), encrypted.Bytes(), encrypted.Bytes() + encrypted.Length());
    WriteDescription(m_serverKeyBits);
    SendHandshakeMessage(16, body);

    SSLKeyManager* keys = pending.KeyManager();
    keys->ComputeMasterSecret(session->masterSecret, premaster);
    // The pre-master secret isn't needed once the master secret exists, and is wiped before the
    // result is even looked at.
    premaster.Wipe(0);
    if (session->masterSecret.Length() != 48) {
        HandleAlert(2, 40);
        return;
    }
    // Must come before the hashes below: the Finished texts are made with the master secret, and
    // in SSL 3.0 the CertificateVerify hashes are as well.
    keys->SetSecret(SSLKeyManager::MasterSecret, session->masterSecret);
    if (clientKey) {
        // CertificateVerify: the MD5 and SHA-1 hashes of the handshake so far, signed.
        uint8_t hashes[36];
        keys->CertificateVerifyHashes(hashes, hashes + 16);
        SSLByteVector toSign;
        toSign.AssignBytes(hashes, sizeof hashes);
        SSLByteVector signature;
        // Signing is done as an encryption with the private half. The hashes cover the messages up
        // to the key exchange just sent, so this can't move in front of it.
        clientKey->SetPrivate(true);
        clientKey->EncryptVector(toSign, signature);
        if (clientKey->IsRaised() || signature.Length() == 0) {
            HandleAlert(2, 40);
            return;
        }
        std::vector<uint8_t> verify = {static_cast<uint8_t>(signature.Length() >> 8),
                                       static_cast<uint8_t>(signature.Length())};
        verify.insert(verify.end(), signature.Bytes(), signature.Bytes() + signature.Length());
        SendHandshakeMessage(15, verify);
    }
    const SSLCipherDescriptor* d = session->descriptor;
    keys->ComputeKeys(session->masterSecret, pending.WriteSpec(), pending.ReadSpec(), d->IsExport(), d->exportKeyBytes);
    if (keys->IsRaised()) {
        HandleAlert(2, 40);
        return;
    }
    // The session becomes the current one before Finished, because ProcessFinished takes it from
    // the current state. Both states hold it, hence the extra reference.
    SSLSession::Release(CurrentState()->session);
    CurrentState()->session = session;
    ++session->references;
    // The server's Finished covers the client's, so the expected text can be computed only after
    // this call has hashed the message.
    SendClientFinished();
    SSLByteVector expected;
    keys->FinishedHash(false, expected);
    m_expectedServerFinished.assign(expected.Bytes(), expected.Bytes() + expected.Length());
    m_state = FinishedSent;
}

// The cipher change goes first, so that Finished is the first message under the new keys. The text
// is computed before SendHandshakeMessage adds the message to the hashes. It is kept in
// m_clientVerifyData for a later renegotiation.
void SSLConnection::SendClientFinished()
{
    SendChangeCipherSpec();
    SSLByteVector finished;
    PendingState()->KeyManager()->FinishedHash(true, finished);
    m_clientVerifyData.assign(finished.Bytes(), finished.Bytes() + finished.Length());
    SendHandshakeMessage(20, m_clientVerifyData);
}

void SSLConnection::ProcessChangeCipherSpec(const uint8_t* bytes, uint32_t length)
{
    // The message is a single byte of value 1. A wrong value and a wrong length get different
    // alerts.
    if (length != 1 || bytes[0] != 1) {
        HandleAlert(2, length == 1 ? 47 : 10);
        return;
    }
    if (m_state == ResumeAccepted) {
        // The server's Finished comes first here: it covers the hellos alone.
        SSLByteVector expected;
        HashHandshakeData(nullptr, 0);
        PendingState()->KeyManager()->FinishedHash(false, expected);
        m_expectedServerFinished.assign(expected.Bytes(), expected.Bytes() + expected.Length());
        m_state = ResumeChangeSeen;
    } else {
        m_state = ServerChangeSeen;
    }
    // Switches the reading side alone, so that the server's Finished is opened with the new keys.
    ChangeCipherState(false);
}

// The server's proof that both sides saw the same handshake. After it the session may be offered
// again and data may flow.
void SSLConnection::ProcessFinished(const uint8_t* body, uint32_t length)
{
    // The lengths are compared first, so that memcmp stays inside both buffers.
    if (length != m_expectedServerFinished.size() || std::memcmp(body, m_expectedServerFinished.data(), length) != 0) {
        HandleAlert(2, 40);
        return;
    }
    m_serverFinished = true;
    m_serverVerifyData.assign(body, body + length);
    // On a resumption the server finishes first and the client answers. In a full handshake the
    // client's Finished went out from ProcessServerHelloDone.
    if (m_resumed)
        SendClientFinished();
    m_state = Open;
    SSLSession* session = CurrentState()->session;
    if (session) {
        // Only a finished handshake makes the session valid, which StartHandshake requires before
        // it offers one. A resumed session is not registered a second time.
        session->valid = true;
        if (SSLSessionCache* port = PortState().State(); port && session->resumable && !m_resumed)
            port->RegisterSession(session);
    }
    SetProgressInformation(17, session ? session->securityLevel : 10, reinterpret_cast<quintptr>(m_text.c_str()));
    if (m_renegotiating) {
        // The layer above was told of the connection once; data goes on as before.
        m_renegotiating = false;
        // Data held back since StartRenegotiation may go out again. ProcessReceivedData then takes
        // up what arrived in the meantime.
        SetApplicationDataAllowed(true);
        CommLayer::RequestMoreData();
        ProcessReceivedData();
        return;
    }
    SetProgressInformation(8, 0, reinterpret_cast<quintptr>(Server() ? Server()->Name() : ""));
    SetConnectedProgressCode(31);
    // Sending is allowed before the layer above hears of the connection, so that data it writes at
    // once isn't held back.
    SetApplicationDataAllowed(true);
    KickOutgoing();
    CommLayer::Connected();
    CommLayer::RequestMoreData();
}

// An alert has two bytes, which may come in separate records. m_alertFill keeps the first until
// the second arrives: a record with 2 and a later one with 40 make the alert {2, 40}. One record
// may also hold several alerts.
void SSLConnection::ProcessAlertRecord(const uint8_t* bytes, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i) {
        m_alertBytes[m_alertFill++] = bytes[i];
        if (m_alertFill < 2)
            continue;
        m_alertFill = 0;
        const uint32_t level = m_alertBytes[0];
        const uint32_t description = m_alertBytes[1];
        if (m_observer)
            m_observer->AlertReceived(level, description);
        // During the handshake even an orderly close by the server counts as a failure. Once the
        // connection is open it doesn't.
        if (description == 0) {
            // close_notify: nothing more is read; the socket's close ends the connection.
            m_failed = m_failed || (m_state != Open && m_state != ClosingOpen && m_state != Closing);
            Shutdown();
            return;
        }
        if (level == 1) {
            // A warning from the server goes on in the state it found.
            ReportWarning(description, true);
            continue;
        }
        // A fatal alert may mean that the server didn't like how it was spoken to. The empty
        // certificate is tried first, since that retry keeps TLS; the fall back to SSL 3.0 comes
        // after it.
        if (EmptyCertificateRetryPossible()) {
            StartEmptyCertificateRetry();
            return;
        }
        if (FallBackPossible()) {
            StartFallBack();
            return;
        }
        m_failed = true;
        Shutdown();
        return;
    }
}

// The way for errors found on this side. Except for a warning, the connection has been shut down
// and is Idle on return, so callers must return without going on with the handshake.
void SSLConnection::HandleAlert(uint32_t level, uint32_t description)
{
    SSLAlertValue alert;
    alert.level = level;
    alert.description = description;
    SSLKeyManager* keys = CurrentState()->KeyManager();
    // Alerts of level 511 are this side's own and are not sent. CheckAlert works on a copy and
    // decides whether and how the alert goes out in the version in force.
    if (level != 511 && m_state != Idle && m_state != ClosingOpen && m_state != Closing && !m_failed && keys) {
        SSLAlertValue sent = alert;
        if (keys->CheckAlert(sent) && sent.level != 511)
            SendAlert(sent.level, sent.description);
    }
    if (level == 1)
        return;
    // Set after the alert has been sent, since the test above sends nothing once m_failed is set.
    // Shutdown sees it and reports an error.
    m_failed = true;
    Shutdown();
}

void SSLConnection::ReportWarning(uint32_t description, bool fromServer)
{
    struct Row {
        uint32_t description;
        int textId;
        bool fatal;
    };
    static constexpr Row kRows[] = {
        {0, 0, false},     {41, 0, false},     {100, 0, false},    {90, 0, false},     {10, 21253, true},
        {20, 21253, true}, {21, 21253, true},  {22, 21253, true},  {30, 21253, true},  {40, 21252, true},
        {42, 21258, true}, {43, 21259, false}, {44, 21260, false}, {45, 21261, false}, {46, 21262, false},
        {47, 21253, true}, {48, 21264, true},  {49, 21265, true},  {50, 21253, true},  {51, 21253, true},
        {60, 21268, true}, {70, 21269, true},  {71, 21270, false}, {80, 21271, true},
    };
    // A description missing from the table counts as fatal. Thus 45 shows text 21261, while 42,
    // which the table marks as fatal, and an unlisted 99 show nothing.
    Row row {description, 21273, true};
    for (const Row& r : kRows)
        if (r.description == description)
            row = r;
    // A warning the table counts as fatal is reported as one: nothing is shown.
    if (row.fatal || row.textId == 0)
        return;
    MessageBoxService* boxes = MessageBoxService::Instance();
    if (!boxes)
        return;
    const std::string caption =
        "Secure Connection: Warning (" + std::to_string(description) + (fromServer ? ") from server" : ")");
    const std::string title = Title();
    // Holds the connections while the box is open. The answer isn't used; a warning changes
    // nothing in the handshake.
    SSLDialogCounter::Scope dialog;
    boxes->YesNoCancelBox(nullptr, row.textId, caption.c_str(), title.c_str());
}

// Turns an error raised on the object into an alert. It is reset before the handling, so that the
// next look at IsRaised doesn't deal with it again, and it is dropped when the connection has
// already failed.
void SSLConnection::FailWithCurrentError()
{
    const SSLAlertValue alert = Alert();
    SSLErrorStatus::ResetError();
    if (!m_failed)
        HandleAlert(alert.level, alert.description);
}

// Begins the close. After a failure the connection is finished on return. Otherwise it stays in a
// closing state until the socket ends or ContinueCloseFromAbove has drained the output.
void SSLConnection::Shutdown()
{
    // Sending and reporting below may lead back here; the inner call then does nothing.
    if (m_inShutdown)
        return;
    m_inShutdown = true;
    // close_notify goes out at most once, and not after a failure or when the socket is already
    // closed.
    if (!m_closeBegun) {
        SetApplicationDataAllowed(false);
        SSLKeyManager* keys = CurrentState()->KeyManager();
        if (!LowerClosed() && keys && keys->SendsCloseNotify() && !m_failed)
            SendAlert(1, 0);
        m_closeBegun = true;
    }
    // ClosingOpen remembers that the handshake had finished, so that data already received can
    // still be read.
    const bool wasOpen = m_state == Open || m_state == ClosingOpen;
    m_state = wasOpen ? ClosingOpen : Closing;
    if (m_failed) {
        ClearQueues(false);
        ReportClose();
        m_state = Idle;
    }
    m_inShutdown = false;
}

// Tells the layers above of the end, once for each connection attempt, as an error with
// kFailureCode or as a plain close. The message is posted and not sent directly, so the receiver
// doesn't run inside the method that failed.
void SSLConnection::ReportClose()
{
    if (m_reported)
        return;
    m_reported = true;
    EndDrain();
    // A fall back that failed too does not keep the host on SSL 3.0 for the run.
    if (m_failed && m_fellBack)
        if (SSLSessionCache* port = PortState().State())
            port->rejectsTls = false;
    ProtocolLayer::CloseConnection();
    if (MessageHandler* handler = GetMessageHandler())
        PostMessage(handler, m_failed ? MSG_COMM_ERROR : MSG_COMM_CLOSED, GetId(), m_failed ? kFailureCode : 0);
}

// An open connection without errors is closed in order: its output drains first, then close_notify
// follows. Other states close the socket at once. A second call during an orderly close changes
// nothing.
void SSLConnection::CloseConnection()
{
    if (m_state != Open || m_failed || m_closeBegun || m_closeFromAbove) {
        if (!m_closeFromAbove)
            ProtocolLayer::CloseConnection();
        return;
    }
    m_closeFromAbove = true;
    ContinueCloseFromAbove();
}

void SSLConnection::ContinueCloseFromAbove()
{
    // A stop or a failure meanwhile ended the connection another way.
    if (m_state != Open && m_state != ClosingOpen)
        return;
    // Data the layer above sent before the close leaves first, then close_notify.
    if (!m_closeBegun && OutgoingEmpty())
        Shutdown();
    // Shutdown has just queued close_notify, so the queue is usually not empty at this point. The
    // delayed message brings HandleCallback back here until the output is gone; only then is the
    // close reported.
    if (!m_closeBegun || !OutgoingEmpty()) {
        PostDelayedMessage(GetMessageHandler(), MSG_SSL_DELIVER_DATA, GetId(), 2, kDrainDelayMs);
        return;
    }
    m_state = Idle;
    ReportClose();
}

// Ends at once and sends the layer above no message from here.
void SSLConnection::Stop()
{
    if (m_state != Idle && !m_failed && m_state != Open && m_state != ClosingOpen && m_state != Closing) {
        // The handshake ended before it finished.
        m_failed = true;
    }
    // A session whose handshake didn't finish has no agreed keys and must not be offered again.
    if (PendingState()->session && !PendingState()->session->valid)
        PendingState()->session->resumable = false;
    m_state = Idle;
    EndDrain();
    ProtocolLayer::Stop();
}

// par1 holds the id of the sender. A close or error with another id comes from the socket below;
// the rest is handled only when it carries this connection's own id.
void SSLConnection::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    if ((msg == MSG_COMM_CLOSED || msg == MSG_COMM_ERROR) && par1 != GetId()) {
        // The socket below closed or failed.
        if (m_retry)
            return;
        if (EmptyCertificateRetryPossible()) {
            StartEmptyCertificateRetry();
            return;
        }
        if (FallBackPossible()) {
            StartFallBack();
            return;
        }
        // A socket that closes during the handshake is a failure even when it closed in order, so
        // the layer above gets MSG_COMM_ERROR.
        const bool handshaking = m_state != Idle && m_state != Open && m_state != ClosingOpen && m_state != Closing;
        if (handshaking && !m_failed) {
            m_failed = true;
            ClearQueues(false);
            ReportClose();
            m_state = Idle;
            return;
        }
        if (m_reported)
            return;
        // An error after the handshake is passed on with its original code in par2.
        if (msg == MSG_COMM_ERROR) {
            m_reported = true;
            if (MessageHandler* handler = GetMessageHandler())
                PostMessage(handler, msg, GetId(), par2);
            return;
        }
        // The end of the stream: the layer above reads what is left and meets the close. What
        // is still being opened, or what the layer above has not read yet, drains through
        // MSG_SSL_DELIVER_DATA until it is read.
        ProcessReceivedData();
        if (!EndOfStreamReported() && !m_closeFromAbove && (m_state == Open || m_state == ClosingOpen)) {
            m_state = ClosingOpen;
            BeginDrain();
        }
        return;
    }
    if (par1 != GetId())
        return;
    // During a close from above this message drives the close and not the delivery. While a dialog
    // is open it is posted again and looked at later.
    if (msg == MSG_SSL_DELIVER_DATA && m_closeFromAbove) {
        if (SSLDialogCounter::Holding())
            PostDelayedMessage(GetMessageHandler(), msg, par1, par2, kDialogDelayMs);
        else if (!m_reported)
            ContinueCloseFromAbove();
        return;
    }
    // Posted by the two retry methods. Reopen throws away sessions and key managers, so it waits
    // until no dialog is open.
    if (msg == MSG_SSL_CLOSE) {
        if (SSLDialogCounter::Holding())
            PostDelayedMessage(GetMessageHandler(), msg, par1, par2, kDialogDelayMs);
        else
            Reopen();
        return;
    }
    SSLConnectionBase::ProcessMessage(msg, par1, par2);
    if (IsRaised())
        FailWithCurrentError();
}

// A retry with SSL 3.0 makes sense only on the first attempt, before the handshake is done and
// after a hello that offered TLS. It also needs the port's record, because the mark there makes
// StartHandshake offer 3.0.
bool SSLConnection::FallBackPossible() const
{
    if (m_failed || m_retry || m_fellBack || m_renegotiating)
        return false;
    if (m_state != HelloSent && m_state != ServerHelloSeen && m_state != FinishedSent && m_state != ServerChangeSeen)
        return false;
    SecurityManager* manager = SecurityManager::Live();
    SSLSessionCache* port = const_cast<SSLConnection*>(this)->PortState().State();
    // Only while SSL 3.0 is on: else the next hello would offer a version that is off.
    return manager && manager->SSLv3Enabled() && port && !port->rejectsTls &&
        PendingState()->offeredVersion.Minor() > 0;
}

// Applies to TLS alone, since SSL 3.0 sends the warning and no empty list. Once the port is
// marked, it doesn't happen again.
bool SSLConnection::EmptyCertificateRetryPossible() const
{
    if (m_failed || m_retry || m_fellBack || m_renegotiating)
        return false;
    if (m_state != HelloSent && m_state != ServerHelloSeen && m_state != FinishedSent && m_state != ServerChangeSeen)
        return false;
    const SSLSession* session = PendingState()->session;
    SSLSessionCache* port = const_cast<SSLConnection*>(this)->PortState().State();
    return session && session->emptyCertificateSent && PendingState()->negotiatedVersion.Minor() == 1 && port &&
        !port->rejectsEmptyCertificate;
}

void SSLConnection::StartEmptyCertificateRetry()
{
    // The server would not take the empty TLS Certificate: the next handshake answers the
    // request with the warning instead, for every later connection to the port too.
    if (SSLSessionCache* port = PortState().State())
        port->rejectsEmptyCertificate = true;
    PendingState()->session->emptyCertificateAllowed = false;
    PendingState()->session->resumable = false;
    if (m_observer)
        m_observer->Retrying(3, 1);
    // With m_retry set, HasId disowns the socket's messages and HandleCallback ignores its close.
    // Reopen is reached through a posted message, since this runs in the middle of a record or a
    // callback that still uses what Reopen throws away.
    m_retry = true;
    m_state = RetryRequested;
    SetApplicationDataAllowed(false);
    ClearQueues(true);
    PostMessage(GetMessageHandler(), MSG_SSL_CLOSE, GetId(), 0);
}

// The mark stays on the port, so later connections begin with SSL 3.0 directly. ReportClose takes
// it back when this second attempt fails too.
void SSLConnection::StartFallBack()
{
    if (SSLSessionCache* port = PortState().State())
        port->rejectsTls = true;
    if (m_observer)
        m_observer->Retrying(3, 0);
    m_retry = true;
    m_state = RetryRequested;
    SetApplicationDataAllowed(false);
    ClearQueues(true);
    PostMessage(GetMessageHandler(), MSG_SSL_CLOSE, GetId(), 0);
}

// Both tests are needed, because a Stop may have set the state to Idle while the message was under
// way.
void SSLConnection::Reopen()
{
    if (!m_retry || m_state != RetryRequested)
        return;
    m_state = Reopening;
    ClearQueues(true);
    // Back to the clear state of a new connection.
    CurrentState()->SetSpec(false, std::make_unique<SSLCipherSpec>());
    // The server will read the new hello without keys, so nothing of the old encryption may remain
    // on the sending or the receiving side.
    CurrentState()->SetSpec(true, std::make_unique<SSLCipherSpec>());
    CurrentState()->SetKeyManager(nullptr);
    PendingState()->SetKeyManager(nullptr);
    // Each state held its own reference, so both are released.
    SSLSession::Release(CurrentState()->session);
    SSLSession::Release(PendingState()->session);
    m_incomingMessage.clear();
    m_hashBacklog.clear();
    // Half an alert from the old connection would otherwise be joined to the first byte of the
    // next one.
    m_alertFill = 0;
    m_closeBegun = false;
    m_reported = false;
    InitBuffers();
    // The socket below looks the host up again and connects; Connected sends the new hello.
    if (ProtocolLayer::Load() == 0) {
        // The socket couldn't start again, so no Connected will follow. The failure is settled
        // here: the port's mark is taken back and the layer above gets the error.
        m_retry = false;
        m_fellBack = true;
        m_failed = true;
        if (SSLSessionCache* port = PortState().State())
            port->rejectsTls = false;
        ReportClose();
        m_state = Idle;
    }
}
