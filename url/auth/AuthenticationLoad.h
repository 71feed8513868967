// url/auth/AuthenticationLoad.h
// What the authentication flow asks of a load that was challenged (HTTP) or refused (FTP).
#pragma once

class AuthEntry;
class UrlRecord;
struct AuthChallengeRecord;

// Implemented by the load handlers. A load that goes while it waits in the queue tells the
// flow (Authenticator::Forget) first.
class AuthenticationLoad {
public:
    virtual ~AuthenticationLoad() = default;
    virtual UrlRecord* GetAuthRecord() = 0;
    // The challenge of the last 401 or 407; null for FTP logins.
    virtual const AuthChallengeRecord* GetChallengeRecord() = 0;
    virtual void DeleteChallengeRecord() = 0;
    // Sends the request again with the credentials.
    virtual void ApplyAuthentication(AuthEntry* entry) = 0;
    // Whether the request already carries these credentials (server or proxy).
    virtual bool UsesCredentials(const AuthEntry* entry) = 0;
    virtual bool UsesProxyCredentials(const AuthEntry* entry) = 0;
    // Ends the load: 0 cancelled (what was received is shown, else 33366), 1 no usable
    // server challenge (32901), 2 no usable proxy challenge (32902).
    virtual void AuthenticationFailed(int code) = 0;
};
