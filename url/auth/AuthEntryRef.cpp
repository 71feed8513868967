// url/auth/AuthEntryRef.cpp
// A reference, filed under another server or path, to Digest credentials filed elsewhere.
#include "url/auth/AuthEntryRef.h"

#include "url/registry/ServerEntry.h"

// Stands in for credentials filed elsewhere. The constructor copies the target's scheme, port,
// realm, kind and user name, so the reference answers those getters by itself, while requests for
// an authorization, password changes and authentication info look the target up by identifier and
// are passed on to it.
AuthEntryRef::AuthEntryRef(AuthEntry& target, ServerEntry* targetServer)
    : AuthEntry(target.GetScheme(), target.GetPort(), target.GetRealm(), target.GetKind(), target.GetUserName()),
      m_targetId(target.GetId()),
      m_targetServer(targetServer)
{
}

AuthEntryRef::~AuthEntryRef() = default;

AuthEntry* AuthEntryRef::Target() const
{
    // The server pointer is not owned, so that server entry must outlive this reference.
    return m_targetServer ? m_targetServer->FindAuthEntryById(m_targetId) : nullptr;
}

SecretText AuthEntryRef::GetAuthorization(const AuthRequest& request)
{
    AuthEntry* target = Target();
    return target ? target->GetAuthorization(request) : SecretText();
}

void AuthEntryRef::SetPassword(const char* password)
{
    if (AuthEntry* target = Target())
        target->SetPassword(password);
}

void AuthEntryRef::TakeAuthenticationInfo(const char* parameters)
{
    if (AuthEntry* target = Target())
        target->TakeAuthenticationInfo(parameters);
}
