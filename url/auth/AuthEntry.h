// url/auth/AuthEntry.h
// Stored credentials of one server, port and realm, as the server entries file and find them.
#pragma once

#include "core/containers/ListElement.h"
#include "url/auth/SecretText.h"

#include <cstdint>
#include <string>

struct AuthRequest;

// Kind mask bits of credentials.
enum AuthKind : int {
    AUTH_FTP_LOGIN = 1,
    AUTH_FTP_SECOND = 2,
    AUTH_PROXY = 4,
    AUTH_BASIC = 8,
    AUTH_DIGEST = 16,
};

// The part of a credential entry that the server entries use to file and find it. The
// authentication code derives its Basic and Digest entries from it; this base carries no
// secret.
class AuthEntry : public ListElement {
public:
    // type is the scheme type (UrlType) of the protection space; a null realm is none.
    AuthEntry(int type, uint16_t port, const char* realm, int kind, const char* userName);
    ~AuthEntry() override;

    // The identifier of this entry, unique in the program (the first one is 1).
    uint32_t GetId() const { return m_id; }
    int GetScheme() const { return m_type; }
    uint16_t GetPort() const { return m_port; }
    const char* GetRealm() const { return m_hasRealm ? m_realm.c_str() : nullptr; }
    const char* GetUserName() const { return m_userName.c_str(); }
    int GetKind() const { return m_kind; }

    // Takes the parameters of an "Authentication-Info" response header; nothing here.
    virtual void TakeAuthenticationInfo(const char* parameters) { (void)parameters; }
    // The Authorization (or Proxy-Authorization) value for the request; for FTP kinds the
    // password. Absent here and whenever no value can be built.
    virtual SecretText GetAuthorization(const AuthRequest& request)
    {
        (void)request;
        return SecretText();
    }
    // Replaces the password; nothing here.
    virtual void SetPassword(const char* password) { (void)password; }
    // A reference to this entry with that identifier goes away; nothing here.
    virtual void ForgetReference(uint32_t id) { (void)id; }

private:
    uint32_t m_id;
    int m_type;
    uint16_t m_port;
    int m_kind;
    bool m_hasRealm;
    std::string m_realm;
    std::string m_userName;
};
