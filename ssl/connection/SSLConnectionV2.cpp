// ssl/connection/SSLConnectionV2.cpp
// SSLConnection's SSL 2.0 side: the v2-form client hello, the master key, server verify, certificate request, finished messages and errors.
#include "ssl/connection/SSLConnection.h"

#include "ssl/connection/SSLConnectionState.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/handshake/SSLCertificateRequest.h"
#include "ssl/handshake/SSLv2HandshakeMessage.h"
#include "ssl/items/SSLRandom.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLKeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/sessions/SSLSession.h"
#include "ssl/sessions/SSLSessionCache.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"
#include "url/registry/ServerEntry.h"

#include <openssl/crypto.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// The challenge's length in the hello (the server's SERVER-VERIFY returns it).
constexpr uint32_t kChallengeBytes = 16;
// The padding tail that tells an SSL 3.0/TLS server the client could have spoken SSL 3.0.
constexpr uint32_t kRollbackTailBytes = 8;
constexpr uint8_t kRollbackTailByte = 0x03;

// Makes the session for a full handshake. Without a port entry the count is set to one here,
// standing for the pending state that stores the pointer. The result can be null, so callers check
// it before use.
SSLSession* FreshSession(SSLSessionCache* port, ServerEntry* server, uint16_t portNumber)
{
    SSLSession* session = port ? port->NewSession(server) : new (std::nothrow) SSLSession(server, portNumber);
    if (session && !port)
        session->references = 1;
    return session;
}

}  // namespace

// Chooses between the v2-form hello and the newer one. The settings come first, then what is known
// of the port: a port seen to speak 3.x gets the newer hello.
bool SSLConnection::SSLv2HelloWanted()
{
    SecurityManager* manager = SecurityManager::Live();
    // With SSL 2.0 off no v2-form hello leaves: servers that refuse the form never answer it.
    if (!manager || !manager->SSLv2Enabled())
        return false;
    // With SSL 2.0 alone on there is no other hello to send, whatever the port answered before.
    if (!manager->SSLv3Enabled() && !manager->TLSv1Enabled())
        return true;
    SSLSessionCache* port = PortState().State();
    if (port && port->speaksV3)
        return false;
    SSLSession* session = port ? port->FindCachedSession() : nullptr;
    // SendClientHelloV2 offers only sessions of version 2, so a valid cached 3.x session can be
    // resumed only through the newer hello. An absent or invalid session gives no reason to avoid
    // the v2 form.
    return !session || !session->valid || session->version.Major() < 3;
}

// Builds and queues the v2-form hello and returns the state to enter: next on success, the
// unchanged m_state when something failed. What it stores here (challenge, offered kinds, pending
// session) is what ProcessServerHelloV2 later checks the answer against.
int SSLConnection::SendClientHelloV2(State next)
{
    SecurityManager* manager = SecurityManager::Live();
    SSLSessionCache* port = PortState().State();
    if (!SelectKeyManager(*CurrentState(), 2, 0)) {
        FailWithCurrentError();
        return m_state;
    }
    // Cleared before each hello, since a connection may send more than one and the flags steer
    // which server messages are accepted. A leftover m_v2Complete would make ProcessSSLv2Record
    // treat records as application data.
    m_v2ClientFinishedSent = false;
    m_v2Complete = false;
    m_v2RequestAllowed = false;
    m_offeredResumption = false;
    m_resumed = false;
    m_v2ConnectionId.clear();

    // The challenge is the first half of a hello random; as a client random (when an SSL
    // 3.0/TLS server answers) it stands right-aligned behind 16 zero bytes.
    SSLRandom random;
    RandomPool::FillHelloRandom(random);
    m_v2Challenge.assign(random.Bytes(), random.Bytes() + kChallengeBytes);
    uint8_t clientRandom[SSLRandom::kSize] = {};
    std::memcpy(clientRandom + SSLRandom::kSize - kChallengeBytes, m_v2Challenge.data(), kChallengeBytes);
    PendingState()->clientRandom.AssignBytes(clientRandom, SSLRandom::kSize);

    // The highest usable version is named in the hello. With TLS and SSL 3.0 both on and a port
    // that rejects TLS, tls is false, v3 is true and the version is 3.0. With SSL 3.0 off in that
    // same case the version stays 2.0 and no 3.x suites are listed.
    const bool tls = manager->TLSv1Enabled() && !(port && port->rejectsTls);
    const bool v3 = tls || manager->SSLv3Enabled();
    SSLProtocolVersion version(2, 0);
    if (tls)
        version.Set(3, 1);
    else if (manager->SSLv3Enabled())
        version.Set(3, 0);
    PendingState()->offeredVersion = version;

    // SSL 3.0/TLS suites first (as {0, id}), then the SSL 2.0 kinds.
    const SSLv2CipherKindList& v2Kinds = manager->Settings().activeV2;
    // m_offeredKinds holds everything offered, in order of preference; m_offeredSuites holds just
    // the 3.x suites, two bytes each. Both are emptied first so that a second hello doesn't add to
    // the first one's lists.
    m_offeredKinds.Resize(0);
    m_offeredSuites.clear();
    if (v3) {
        const SSLCipherIdList& suites = manager->Settings().activeV3;
        for (uint32_t i = 0; i < suites.Count(); ++i) {
            const uint32_t at = m_offeredKinds.Count();
            m_offeredKinds.Resize(at + 1);
            m_offeredKinds.Item(at) = SSLv2CipherKind(suites.Item(i));
            m_offeredSuites.push_back(suites.Item(i).First());
            m_offeredSuites.push_back(suites.Item(i).Second());
        }
    }
    m_offeredKinds.AppendRange(v2Kinds, 0, v2Kinds.Count());

    // A cached SSL 2.0 session is offered when its kind is still on.
    SSLSession::Release(PendingState()->session);
    SSLSession* session = port ? port->FindCachedSession() : nullptr;
    if (session &&
        (!session->valid || session->version.Major() != 2 || !v2Kinds.Contains(session->v2Kind) ||
         session->sessionId.Length() == 0))
        session = nullptr;
    if (session) {
        // The pending state needs a reference of its own, because it releases one when its session
        // is replaced or the state is destroyed.
        ++session->references;
        m_offeredResumption = true;
    } else {
        session = FreshSession(port, Server(), Port());
        if (!session) {
            HandleAlert(511, 336);
            return m_state;
        }
        session->cipherId = SSLCipherId(0, 0);
        session->compression = 0;
    }
    PendingState()->session = session;

    SSLv2HandshakeMessage hello;
    hello.SetType(SSLv2HandshakeMessage::ClientHello);
    hello.version = version;
    hello.kinds.Assign(m_offeredKinds);
    if (m_offeredResumption)
        hello.sessionId.Assign(session->sessionId);
    hello.challenge.AssignBytes(m_v2Challenge.data(), kChallengeBytes);
    SendSSLv2Message(hello);
    // Sending can raise an error without returning one, so the flag is checked before the state
    // moves on.
    return IsRaised() ? m_state : next;
}

// Encodes a message, adds it to the handshake hash and queues it as one piece. Failures are raised
// as alerts, not returned, so callers that must know check IsRaised.
void SSLConnection::SendSSLv2Message(const SSLv2HandshakeMessage& message)
{
    const uint32_t size = message.Size();
    if (size == 0) {
        RaiseAlert(511, 336);
        return;
    }
    // Allocated as char[] because queued data is released in that form by SSLDataChunk. This
    // method frees the buffer itself only when a close has begun; after queueing it must not touch
    // it.
    char* buffer = new (std::nothrow) char[size];
    if (!buffer) {
        RaiseAlert(511, 336);
        return;
    }
    message.Encode(reinterpret_cast<uint8_t*>(buffer));
    HashHandshakeData(reinterpret_cast<const uint8_t*>(buffer), size);
    if (m_closeBegun) {
        // The master key's clear part is in there.
        OPENSSL_cleanse(buffer, size);
        delete[] buffer;
        return;
    }
    QueueRecordData(509, buffer, size);
}

// Translates an alert description into an SSL 2.0 error code and sends it along the same path as
// the handshake messages, so it enters the handshake hash too.
void SSLConnection::SendSSLv2Error(uint32_t description)
{
    SSLv2HandshakeMessage error;
    error.SetType(SSLv2HandshakeMessage::ErrorMessage);
    error.errorCode = SSLv2ErrorCodeForAlert(description);
    SendSSLv2Message(error);
}

// Routes one SSL 2.0 record by state. True means the record was passed on as application data;
// false means it was handled as a handshake message or refused here.
bool SSLConnection::ProcessSSLv2Record(SSLRecord* record)
{
    if (m_state == Open || m_state == ClosingOpen || m_state == Closing || m_state == Idle) {
        // After the SSL 2.0 handshake, SSL 2.0 records carry the application's data.
        if (!m_v2Complete)
            return false;
        DeliverPlaintext(record);
        return true;
    }
    if (m_state != HelloSent && m_state != ServerHelloSeen) {
        // Once the connection has failed, further stray records raise no second alert.
        if (!m_failed)
            HandleAlert(2, 10);
        return false;
    }
    SSLv2HandshakeMessage message;
    uint32_t remaining = record->Length();
    message.ExpectLength(remaining);
    message.Decode(record->Bytes(), remaining);
    SSLAlertValue alert;
    if (!message.Valid(&alert)) {
        HandleAlert(alert.level, alert.description);
        return false;
    }
    // A record must hold exactly one whole message. Decode counts remaining down, so a value above
    // zero means trailing bytes, and an unfinished message means the record was too short.
    if (remaining != 0 || !message.Finished()) {
        HandleAlert(2, 50);
        return false;
    }
    const uint32_t type = message.GetType();
    // An error message is accepted in both waiting states. The others are tied to one state: the
    // server hello to HelloSent, the rest to ServerHelloSeen, so a repeated server hello falls
    // through to the alert.
    if (type == SSLv2HandshakeMessage::ErrorMessage)
        ProcessSSLv2Error(message);
    else if (m_state == HelloSent && type == SSLv2HandshakeMessage::ServerHello)
        ProcessServerHelloV2(message);
    else if (m_state == ServerHelloSeen && type == SSLv2HandshakeMessage::ServerVerify)
        ProcessServerVerify(message);
    else if (m_state == ServerHelloSeen && type == SSLv2HandshakeMessage::RequestCertificate)
        ProcessRequestCertificate(message);
    else if (m_state == ServerHelloSeen && type == SSLv2HandshakeMessage::ServerFinished)
        ProcessServerFinished(message);
    else
        HandleAlert(2, 10);
    return false;
}

void SSLConnection::ProcessSSLv2Error(const SSLv2HandshakeMessage& message)
{
    SSLAlertValue alert = SSLv2AlertForErrorCode(message.errorCode);
    SecurityManager* manager = SecurityManager::Live();
    if (alert.description == 296 && m_state == HelloSent && manager && !manager->SSLv2Enabled())
        alert.description = 552;
    if (alert.level == 1) {
        // NO-CERTIFICATE, BAD-CERTIFICATE and UNSUPPORTED-CERTIFICATE-TYPE: the handshake goes on.
        ReportWarning(alert.description, true);
        return;
    }
    // The server ended the handshake: nothing is sent back.
    m_failed = true;
    Shutdown();
}

// Takes the server's answer down one of two paths. On a session hit the stored secret and key
// argument are reused; otherwise a cipher kind is chosen, the certificate is processed and a new
// master key is sent. Both paths then derive keys, switch both directions and send the client
// finished message, in that order.
void SSLConnection::ProcessServerHelloV2(const SSLv2HandshakeMessage& message)
{
    SecurityManager* manager = SecurityManager::Live();
    if (!manager->SSLv2Enabled()) {
        HandleAlert(2, 552);
        return;
    }
    if (message.version.Major() != 2 || message.version.Minor() != 0) {
        HandleAlert(2, 40);
        return;
    }
    SSLConnectionState& pending = *PendingState();
    if (!SelectKeyManager(pending, 2, 0)) {
        FailWithCurrentError();
        return;
    }
    HashHandshakeData(nullptr, 0);
    SSLKeyManager* keys = pending.KeyManager();
    // Kept for two uses: as key material just below, and as the content of the client finished
    // message.
    m_v2ConnectionId.assign(message.connectionId.Bytes(), message.connectionId.Bytes() + message.connectionId.Length());
    keys->SetMd5Method(SSLDigestHolder(SSLGlobals::Md5Method()));
    // SSL 2.0 has no hello randoms, so the connection id fills the server random's slot and the
    // challenge the client random's. Both must be set before DeriveKeysV2 computes the keys.
    keys->SetSecret(SSLKeyManager::ServerRandom, message.connectionId);
    SSLByteVector16 challenge;
    challenge.AssignBytes(m_v2Challenge.data(), static_cast<uint32_t>(m_v2Challenge.size()));
    keys->SetSecret(SSLKeyManager::ClientRandom, challenge);
    SSLSession* session = pending.session;

    // A hit is accepted only if a session was really offered; otherwise the pending session is a
    // fresh one with no secret to resume.
    if (message.sessionIdHit) {
        // The offered session goes on: no certificate, no master key.
        if (!m_offeredResumption) {
            HandleAlert(2, 40);
            return;
        }
        // No master key message is sent on this path, so the key argument comes from the session,
        // where SendClientMasterKey stored it.
        keys->SetSecret(SSLKeyManager::KeyArgument, session->keyArgument);
        pending.v2Kind = session->v2Kind;
        if (!SetupCipherKindV2() || !DeriveKeysV2()) {
            HandleAlert(2, 40);
            return;
        }
        // The stored description ends in one extra byte that is dropped: a length of 6 gives 5
        // characters. The test for zero keeps the unsigned subtraction from wrapping on an empty
        // description.
        m_text.assign(reinterpret_cast<const char*>(session->description.Bytes()),
                      session->description.Length() ? session->description.Length() - 1 : 0);
        // The pending state still holds its own reference, so the session survives this release
        // even if the current state already pointed to it. The count is then raised for the second
        // holder.
        SSLSession::Release(CurrentState()->session);
        CurrentState()->session = session;
        ++session->references;
        m_resumed = true;
        m_state = ServerHelloSeen;
        SwitchSpecsV2();
        SendClientFinishedV2();
        return;
    }

    if (m_offeredResumption) {
        // The server did not take the session up: it is spent, and a new one is made.
        session->resumable = false;
        SSLSession::Release(pending.session);
        session = FreshSession(PortState().State(), Server(), Port());
        if (!session) {
            HandleAlert(511, 336);
            return;
        }
        pending.session = session;
        m_offeredResumption = false;
    }
    // Our order decides among the kinds both sides have and that are still on.
    SSLv2CipherKindList common;
    // Two passes, each keeping the first list's order. If we offered K1, K2, K3 and the server
    // lists K3, K2, common is K2, K3; with both still enabled, Item(0) picks K2. No kind left ends
    // the handshake.
    common.SelectInOrder(m_offeredKinds, message.kinds, false);
    SSLv2CipherKindList usable;
    usable.SelectInOrder(common, manager->Settings().enabledV2, false);
    if (usable.Count() == 0) {
        HandleAlert(2, 40);
        return;
    }
    pending.v2Kind = usable.Item(0);
    session->v2Kind = usable.Item(0);
    session->version.Set(2, 0);
    // The server gives the new session's id only in its finished message, so it stays empty until
    // ProcessServerFinished fills it.
    session->sessionId.Resize(0);
    if (!SetupCipherKindV2()) {
        HandleAlert(2, 40);
        return;
    }
    // The certificate is checked and asked about as a Certificate message's would be.
    const uint32_t length = message.certificate.Length();
    // ProcessCertificate expects a 3-byte list length followed by a 3-byte length for each
    // certificate. For a certificate of 1000 bytes the list is 1003 long, and the prefix is 00 03
    // EB 00 03 E8.
    std::vector<uint8_t> list = {static_cast<uint8_t>((length + 3) >> 16), static_cast<uint8_t>((length + 3) >> 8),
                                 static_cast<uint8_t>(length + 3),         static_cast<uint8_t>(length >> 16),
                                 static_cast<uint8_t>(length >> 8),        static_cast<uint8_t>(length)};
    list.insert(list.end(), message.certificate.Bytes(), message.certificate.Bytes() + length);
    m_state = ServerHelloSeen;
    ProcessCertificate(list.data(), static_cast<uint32_t>(list.size()));
    // Processing the certificate can fail the connection, raise an error or move it to another
    // state. The master key may be sent only if none of these happened.
    if (m_failed || m_state != ServerHelloSeen || IsRaised())
        return;
    // Set on the full handshake path alone, so a certificate request after a resumed session is
    // refused.
    m_v2RequestAllowed = true;
    m_v2ServerCertificate.assign(message.certificate.Bytes(), message.certificate.Bytes() + length);
    // Must come before DeriveKeysV2, which reads the master secret and key argument made here, and
    // before SwitchSpecsV2, so that the message leaves under the old write spec.
    if (!SendClientMasterKey())
        return;
    if (!DeriveKeysV2()) {
        HandleAlert(2, 40);
        return;
    }
    SSLSession::Release(CurrentState()->session);
    CurrentState()->session = session;
    ++session->references;
    SwitchSpecsV2();
    SendClientFinishedV2();
}

// Finds the SSL 2.0 descriptor whose kind equals pending.v2Kind, which the caller must have set.
// With no match a null descriptor goes to SetupPendingSpecs, whose result is returned.
bool SSLConnection::SetupCipherKindV2()
{
    SecurityManager* manager = SecurityManager::Live();
    SSLConnectionState& pending = *PendingState();
    const SSLProtocolVersion v2(2, 0);
    const SSLCipherDescriptor* descriptor = nullptr;
    for (uint32_t n = 0; const SSLCipherDescriptor* d = manager->GetDescriptor(v2, n); ++n)
        if (d->v2Kind == pending.v2Kind) {
            descriptor = d;
            break;
        }
    return SetupPendingSpecs(descriptor);
}

// Computes both directions' keys from the session's master secret. The secret must be exactly as
// long as the descriptor's key, which also guards a resumed session whose stored secret doesn't
// fit the cipher.
bool SSLConnection::DeriveKeysV2()
{
    SSLConnectionState& pending = *PendingState();
    SSLSession* session = pending.session;
    const SSLCipherDescriptor* d = session->descriptor;
    if (!d || session->masterSecret.Length() != d->keyLength)
        return false;
    SSLKeyManager* keys = pending.KeyManager();
    keys->ComputeKeys(session->masterSecret, pending.WriteSpec(), pending.ReadSpec(), d->IsExport(), d->exportKeyBytes);
    return !keys->IsRaised();
}

// SSL 2.0 has no change cipher spec message, so both directions switch together, as soon as the
// keys are derived.
void SSLConnection::SwitchSpecsV2()
{
    ChangeCipherState(false);
    ChangeCipherState(true);
}

// Makes the master key and, for a block cipher, the IV, stores both in the session and sends them.
// The session's descriptor must already be set. False means the handshake can't go on.
bool SSLConnection::SendClientMasterKey()
{
    SecurityManager* manager = SecurityManager::Live();
    SSLConnectionState& pending = *PendingState();
    SSLSession* session = pending.session;
    const SSLCipherDescriptor* d = session->descriptor;
    if (!m_serverKey) {
        HandleAlert(511, 336);
        return false;
    }
    SSLByteVector tail;
    if (manager->SSLv3Enabled() || manager->TLSv1Enabled()) {
        tail.Resize(kRollbackTailBytes);
        // Fills the tail with eight 03 bytes. With SSL 3.0 and TLS both off the tail stays empty.
        tail.Wipe(kRollbackTailByte);
    }
    m_serverKey->SetPaddingTail(tail);

    // The master key: the clear part first, then the part that travels encrypted.
    session->masterSecret.Resize(d->keyLength);
    if (session->masterSecret.Length() != d->keyLength ||
        !RandomPool::GetRandomBytes(session->masterSecret.Bytes(), d->keyLength)) {
        HandleAlert(511, 336);
        return false;
    }
    // Export ciphers encrypt only part of the key. With a key of 16 bytes and exportKeyBytes of 5,
    // the last 5 bytes are encrypted and the first 11 go in clear. An exportKeyBytes of 0, or one
    // not below the key length, means all 16 are encrypted and the clear part is empty.
    const uint32_t secretBytes =
        d->exportKeyBytes != 0 && d->exportKeyBytes < d->keyLength ? d->exportKeyBytes : d->keyLength;
    const uint32_t clearBytes = d->keyLength - secretBytes;
    SSLv2HandshakeMessage message;
    message.SetType(SSLv2HandshakeMessage::ClientMasterKey);
    message.kind = pending.v2Kind;
    message.clearKey.AssignBytes(session->masterSecret.Bytes(), clearBytes);
    SSLSecretVector secret;
    secret.AssignBytes(session->masterSecret.Bytes() + clearBytes, secretBytes);
    m_serverKey->SetPrivate(false);
    m_serverKey->EncryptVector(secret, message.encryptedKey);
    secret.Wipe(0);
    if (m_serverKey->IsRaised() || message.encryptedKey.Length() == 0) {
        HandleAlert(2, 40);
        return false;
    }
    WriteDescription(m_serverKeyBits);

    // A block cipher's IV travels as the key argument.
    const SSLSymmetricCipher* cipher = pending.WriteSpec() ? pending.WriteSpec()->Cipher() : nullptr;
    const uint32_t ivLength = cipher ? cipher->IVLength() : 0;
    // Stored in the session because a later resumption needs the same value. A cipher without an
    // IV, or no cipher at all, leaves it empty.
    session->keyArgument.Resize(ivLength);
    if (ivLength > 0) {
        if (session->keyArgument.Length() != ivLength ||
            !RandomPool::GetRandomBytes(session->keyArgument.Bytes(), ivLength)) {
            HandleAlert(511, 336);
            return false;
        }
        message.keyArg.Assign(session->keyArgument);
    }
    session->keyArgumentLength = static_cast<uint16_t>(ivLength);
    pending.KeyManager()->SetSecret(SSLKeyManager::KeyArgument, session->keyArgument);
    SendSSLv2Message(message);
    // The encoded copy is already queued, so the message's own copy of the clear key bytes can be
    // erased.
    message.clearKey.Wipe(0);
    return !IsRaised();
}

// The server must return the challenge from our hello. The length is compared first so that memcmp
// never reads past the shorter of the two.
void SSLConnection::ProcessServerVerify(const SSLv2HandshakeMessage& message)
{
    const SSLByteVector& echoed = message.opaque;
    if (echoed.Length() != m_v2Challenge.size() ||
        std::memcmp(echoed.Bytes(), m_v2Challenge.data(), m_v2Challenge.size()) != 0)
        HandleAlert(2, 40);
}

void SSLConnection::ProcessRequestCertificate(const SSLv2HandshakeMessage& message)
{
    if (!m_v2RequestAllowed) {
        HandleAlert(2, 40);
        return;
    }
    // Only MD5 with RSA is known.
    if (message.authenticationType != 1) {
        HandleAlert(2, 47);
        return;
    }
    // Copied into a member because SendClientCertificateV2 takes no arguments and reads it from
    // there.
    m_v2CertificateChallenge.assign(message.opaque.Bytes(), message.opaque.Bytes() + message.opaque.Length());
    // Candidates as for a TLS request of RSA signing certificates naming no authority.
    SSLCertificateRequest request;
    request.Resize(1, 0);
    request.SetType(0, 1);
    ChooseClientCertificate(request);
    SendClientCertificateV2();
}

// Answers a certificate request with the certificate and a signature, or with a warning when there
// is no certificate or key. If unlocking the key sets stopped, nothing is sent from here.
void SSLConnection::SendClientCertificateV2()
{
    bool stopped = false;
    std::unique_ptr<SSLPublicKey> key = UnlockClientKey(stopped);
    if (stopped)
        return;
    if (!key || !m_clientCertificate) {
        // The warning goes out as NO-CERTIFICATE-ERROR.
        SendAlert(1, 41);
        return;
    }
    // The response: the MD5 of the key material, the certificate challenge and the server's
    // certificate (the key manager's running hash), signed with the certificate's key.
    SSLKeyManager* keys = PendingState()->KeyManager();
    // The challenge and the server's certificate must both be set before CertificateResponse is
    // asked for, since the digest covers them.
    SSLByteVector challenge;
    challenge.AssignBytes(m_v2CertificateChallenge.data(), static_cast<uint32_t>(m_v2CertificateChallenge.size()));
    keys->SetSecret(SSLKeyManager::CertificateChallenge, challenge);
    SSLByteVector serverCertificate;
    serverCertificate.AssignBytes(m_v2ServerCertificate.data(), static_cast<uint32_t>(m_v2ServerCertificate.size()));
    keys->SetSecret(SSLKeyManager::ServerCertificate, serverCertificate);
    SSLByteVector digestInfo;
    keys->GetSecret(SSLKeyManager::CertificateResponse, digestInfo);
    SSLv2HandshakeMessage message;
    message.SetType(SSLv2HandshakeMessage::ClientCertificate);
    message.certificateType = 1;
    const SSLByteVector& der = m_clientCertificate->certificate;
    message.certificate.AssignBytes(der.Bytes(), der.Length());
    key->SetPrivate(true);
    SSLByteVector signature;
    // An empty digest is not signed; the signature then stays empty and the check below ends the
    // handshake.
    if (digestInfo.Length() > 0)
        key->EncryptVector(digestInfo, signature);
    if (keys->IsRaised() || key->IsRaised() || signature.Length() == 0) {
        HandleAlert(2, 40);
        return;
    }
    message.response.AssignBytes(signature.Bytes(), signature.Length());
    SendSSLv2Message(message);
}

// Returns the server's connection id. It must follow SwitchSpecsV2 so that it travels under the
// new keys, and the flag it sets is what lets ProcessServerFinished act.
void SSLConnection::SendClientFinishedV2()
{
    SSLv2HandshakeMessage finished;
    finished.SetType(SSLv2HandshakeMessage::ClientFinished);
    finished.opaque.AssignBytes(m_v2ConnectionId.data(), static_cast<uint32_t>(m_v2ConnectionId.size()));
    SendSSLv2Message(finished);
    m_v2ClientFinishedSent = true;
}

void SSLConnection::ProcessServerFinished(const SSLv2HandshakeMessage& message)
{
    SSLSession* session = CurrentState()->session;
    if (!session || !m_v2ClientFinishedSent)
        return;
    // The message carries the session id. An empty one leaves the session valid for this
    // connection but not resumable, so it isn't registered. A resumed session isn't registered a
    // second time.
    session->sessionId.AssignBytes(message.opaque.Bytes(), message.opaque.Length());
    session->resumable = message.opaque.Length() > 0;
    session->valid = true;
    if (SSLSessionCache* port = PortState().State(); port && session->resumable && !m_resumed)
        port->RegisterSession(session);
    // From here on ProcessSSLv2Record passes SSL 2.0 records on as application data.
    m_v2Complete = true;
    m_serverFinished = true;
    m_state = Open;
    SetProgressInformation(17, session->securityLevel, reinterpret_cast<quintptr>(m_text.c_str()));
    SetProgressInformation(8, 0, reinterpret_cast<quintptr>(Server() ? Server()->Name() : ""));
    SetConnectedProgressCode(31);
    // Application data is allowed before the outgoing side is started and the layer above is told
    // of the connection.
    SetApplicationDataAllowed(true);
    KickOutgoing();
    CommLayer::Connected();
    CommLayer::RequestMoreData();
}
