// ssl/connection/SSLHandshakeObserver.cpp
// The empty defaults of the handshake watcher.
#include "ssl/connection/SSLHandshakeObserver.h"

// Gives each notification an empty body, so a watcher overrides just the calls it needs and the
// connection can report a step without caring which ones are handled. The destructor is defined
// here too.
SSLHandshakeObserver::~SSLHandshakeObserver() = default;

void SSLHandshakeObserver::HelloSent(uint8_t, uint8_t, const uint8_t*, size_t, const uint8_t*, size_t)
{
}

void SSLHandshakeObserver::ServerHelloReceived(uint8_t, uint8_t, const uint8_t[2], const uint8_t*, size_t)
{
}

void SSLHandshakeObserver::QuestionAnswered(int, bool)
{
}

void SSLHandshakeObserver::AlertSent(uint32_t, uint32_t)
{
}

void SSLHandshakeObserver::AlertReceived(uint32_t, uint32_t)
{
}

void SSLHandshakeObserver::Retrying(uint8_t, uint8_t)
{
}
