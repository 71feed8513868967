// url/auth/DigestAuthEntry.h
// Digest credentials (RFC 2617, MD5 and MD5-sess, qop "auth"): the nonce state and H(A1).
#pragma once

#include "url/auth/AuthEntry.h"

#include <string>

class AuthChallenge;
struct DigestVerification;

// For the kinds Digest (16) and proxy Digest (20). The password and H(A1) stay in memory
// only, zeroed when replaced or freed.
class DigestAuthEntry : public AuthEntry {
public:
    enum State : int {
        Unusable = -1,
        New = 0,
        Ready = 1
    };
    enum Algorithm : int {
        MD5 = 1,
        MD5Sess = 2
    };

    // The length of a client nonce: 32 random bytes in base64.
    static constexpr size_t kClientNonceLength = 44;

    DigestAuthEntry(const AuthChallenge& challenge, int kind, int type, uint16_t port, const char* realm,
                    const char* userName, const char* password);
    ~DigestAuthEntry() override;

    // Takes a challenge: a stale one (for ready credentials) only brings a new nonce; any
    // other starts over. An unknown algorithm, or no cryptographic library, leaves the
    // entry unusable.
    void ParseChallenge(const AuthChallenge& challenge);
    // The Authorization value for the request; raises the nonce count when qop is used and
    // fills the request's verification block. Absent for unusable credentials.
    SecretText GetAuthorization(const AuthRequest& request) override;
    // Checks an Authentication-Info (or Proxy-Authentication-Info) value against the
    // request's verification block: 1 verified, 0 failed. A value without "rspauth" is
    // accepted. Any "nextnonce" is taken in every case.
    int CheckAuthenticationInfo(const AuthRequest& request, const char* parameters);
    // Takes "nextnonce" as the new nonce; the nonce count starts again.
    void TakeAuthenticationInfo(const char* parameters) override;

    State GetState() const { return m_state; }
    Algorithm GetAlgorithm() const { return m_algorithm; }
    uint32_t GetNonceCount() const { return m_nonceCount; }
    const std::string& GetNonce() const { return m_nonce; }
    const std::string& GetClientNonce() const { return m_clientNonce; }
    bool UsesQop() const { return m_qop; }
    // Replaces the client nonce (tests and tools that reproduce a known exchange); with
    // MD5-sess H(A1) is computed again from it.
    void SetClientNonce(const char* clientNonce);

private:
    void ComputeHa1();
    bool IsProxy() const { return GetKind() & AUTH_PROXY; }

    SecretText m_password;
    State m_state = New;
    std::string m_nonce;
    uint32_t m_nonceCount = 0;
    std::string m_clientNonce;
    std::string m_opaque;
    bool m_hasOpaque = false;
    Algorithm m_algorithm = MD5;
    SecretText m_ha1;
    bool m_qop = false;
};
