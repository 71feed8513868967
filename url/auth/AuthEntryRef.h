// url/auth/AuthEntryRef.h
// A reference, filed under another server or path, to Digest credentials filed elsewhere.
#pragma once

#include "url/auth/AuthEntry.h"

class ServerEntry;

// Made for the URIs of a Digest "domain" list. It finds its target by identifier in the
// target's server entry on every use, so a target that was replaced or forgotten leaves a
// reference that answers nothing rather than a dangling one.
class AuthEntryRef : public AuthEntry {
public:
    AuthEntryRef(AuthEntry& target, ServerEntry* targetServer);
    ~AuthEntryRef() override;

    AuthEntry* Target() const;
    SecretText GetAuthorization(const AuthRequest& request) override;
    void SetPassword(const char* password) override;
    void TakeAuthenticationInfo(const char* parameters) override;
    uint32_t GetTargetId() const { return m_targetId; }

private:
    uint32_t m_targetId;
    ServerEntry* m_targetServer;
};
