// ssl/suites/SSLKeyExchangeHandler.h
// The three key-exchange handlers of the suite table (SSL 2.0, RSA under export rules, RSA).
#pragma once

// The handshake asks the handler of its suite for a processor of its own; until the handshake
// exists a handler only names its kind.
class SSLKeyExchangeHandler {
public:
    enum Kind {
        SSLv2 = 0,
        RSAExport = 1,
        RSA = 2
    };
    explicit constexpr SSLKeyExchangeHandler(Kind kind) : m_kind(kind) {}
    Kind HandlerKind() const { return m_kind; }

    // The static handler of index 0 to 2, or null.
    static const SSLKeyExchangeHandler* ByIndex(int index);

private:
    Kind m_kind;
};
