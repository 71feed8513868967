// url/auth/BasicAuthEntry.cpp
// Basic credentials (and FTP logins): the ready Authorization value, or the FTP password.
#include "url/auth/BasicAuthEntry.h"

#include "url/auth/AuthCredentials.h"

// Builds the stored value once, when the password is set, so answering a request only copies it.
// The constructor goes through SetPassword, and the kind decides the form there: the bare password
// for FTP logins, "Basic " plus the encoded credentials otherwise. Nothing in the request changes
// the result.
BasicAuthEntry::BasicAuthEntry(uint16_t port, const char* realm, int kind, int type, const char* userName,
                               const char* password)
    : AuthEntry(type, port, realm, kind, userName)
{
    SetPassword(password);
}

BasicAuthEntry::~BasicAuthEntry() = default;

SecretText BasicAuthEntry::GetAuthorization(const AuthRequest& request)
{
    (void)request;
    return m_authorization;
}

void BasicAuthEntry::SetPassword(const char* password)
{
    m_authorization.Clear();
    if (GetKind() & (AUTH_FTP_LOGIN | AUTH_FTP_SECOND)) {
        m_authorization.Assign(password ? password : "");
        return;
    }
    const SecretText credentials = MakeBasicCredentials(GetUserName(), password);
    // With unset credentials the value stays absent, because it was cleared above.
    if (credentials.IsSet())
        m_authorization = SecretText::Concat({"Basic ", credentials.View()});
}
