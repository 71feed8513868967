// tools/tirel-fetch/ToolPrompt.cpp
// The password prompt of tirel-fetch: answered from --user NAME:PASS once, and printed.
#include "ToolPrompt.h"

#include <algorithm>
#include <cstdio>

ToolPrompt::ToolPrompt(const std::string& credentials)
{
    const size_t colon = credentials.find(':');
    if (colon != std::string::npos) {
        m_given = true;
        m_userName = credentials.substr(0, colon);
        m_password.Assign(std::string_view(credentials).substr(colon + 1));
    }
    Install(this);
}

ToolPrompt::~ToolPrompt()
{
    Install(nullptr);
}

bool ToolPrompt::ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password)
{
    const bool answer = m_given && !m_used;
    std::printf("auth-prompt proxy=%d retry=%d realm=\"%s\" answer=%s\n", block.proxy ? 1 : 0, block.retry ? 1 : 0,
                block.realm.c_str(), answer ? m_userName.c_str() : "cancel");
    std::fflush(stdout);
    if (!answer)
        return false;
    m_used = true;
    userName = m_userName;
    password = m_password;
    return true;
}
