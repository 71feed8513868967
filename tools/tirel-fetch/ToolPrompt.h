// tools/tirel-fetch/ToolPrompt.h
// The password prompt of tirel-fetch: answered from --user NAME:PASS once, and printed.
#pragma once

#include "url/auth/AuthenticationPrompt.h"

#include <string>

// Prints "auth-prompt proxy=P retry=R realm="REALM" answer=NAME" (or answer=cancel) for every
// prompt. The first prompt gets the credentials of --user; any later one is cancelled, so
// that refused credentials are never sent again and again.
class ToolPrompt : public AuthenticationPrompt {
public:
    // credentials: "NAME:PASS".
    explicit ToolPrompt(const std::string& credentials);
    ~ToolPrompt() override;
    bool ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password) override;

private:
    bool m_given = false;
    bool m_used = false;
    std::string m_userName;
    SecretText m_password;
};
