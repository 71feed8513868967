// tools/tirel-fetch/ToolPrompt.h
// The password prompt of tirel-fetch: answers with the --user credentials in order, and prints each prompt.
#pragma once

#include "url/auth/AuthenticationPrompt.h"

#include <string>
#include <vector>

// Each prompt takes the next "NAME:PASS" (split at the first ":") and prints
// "auth-prompt proxy=0|1 retry=0|1 realm="REALM" answer=NAME", or answer=cancel once none is
// left. The password is never printed. With a wait, each prompt first runs the event loop that
// long, as the program's modal prompt does while the user types.
class ToolPrompt : public AuthenticationPrompt {
public:
    explicit ToolPrompt(std::vector<std::string> credentials, int waitMs = 0)
        : m_credentials(std::move(credentials)),
          m_waitMs(waitMs)
    {
    }
    ~ToolPrompt() override;
    bool ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password) override;

private:
    std::vector<std::string> m_credentials;
    size_t m_next = 0;
    int m_waitMs = 0;
};
