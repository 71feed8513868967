// ssl/connection/SSLHandshakeObserver.h
// What a connection reports of its handshake to a watcher: hellos, questions, alerts and fall backs.
#pragma once

#include <cstddef>
#include <cstdint>

// Told each step as it happens on the wire; the connection does not own it, and it must
// outlive the connection. Every call has an empty default.
class SSLHandshakeObserver {
public:
    virtual ~SSLHandshakeObserver();
    // The hello as sent: its version, the suite bytes (marks included) and the offered
    // session id (empty when none is offered).
    virtual void HelloSent(uint8_t major, uint8_t minor, const uint8_t* suites, size_t suiteBytes,
                           const uint8_t* sessionId, size_t idLength);
    // The server hello as read, before it is checked.
    virtual void ServerHelloReceived(uint8_t major, uint8_t minor, const uint8_t suite[2], const uint8_t* sessionId,
                                     size_t idLength);
    virtual void QuestionAnswered(int mode, bool accepted);
    virtual void AlertSent(uint32_t level, uint32_t description);
    virtual void AlertReceived(uint32_t level, uint32_t description);
    // The connection reopens to offer this version.
    virtual void Retrying(uint8_t major, uint8_t minor);
};
