// url/auth/BasicAuthEntry.h
// Basic credentials (and FTP logins): the ready Authorization value, or the FTP password.
#pragma once

#include "url/auth/AuthEntry.h"

// For the kinds Basic (8), proxy Basic (12) and the FTP logins (1, 2).
class BasicAuthEntry : public AuthEntry {
public:
    BasicAuthEntry(uint16_t port, const char* realm, int kind, int type, const char* userName, const char* password);
    ~BasicAuthEntry() override;

    // A copy of the stored value: "Basic " and the credentials, or the FTP password.
    SecretText GetAuthorization(const AuthRequest& request) override;
    // Rebuilds the stored value from the password; the old one is zeroed. Credentials above
    // 4096 bytes leave no value.
    void SetPassword(const char* password) override;

private:
    SecretText m_authorization;
};
