// tools/tirel-fetch/ToolPrompt.cpp
// The password prompt of tirel-fetch: answers with the --user credentials in order, and prints each prompt.
#include "ToolPrompt.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

ToolPrompt::~ToolPrompt()
{
    // The passwords given on the command line leave no copy behind.
    for (std::string& text : m_credentials)
        std::fill(text.begin(), text.end(), '\0');
}

bool ToolPrompt::ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password)
{
    if (m_waitMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(m_waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const bool answered = m_next < m_credentials.size();
    std::string name;
    if (answered) {
        const std::string& text = m_credentials[m_next++];
        const size_t colon = text.find(':');
        name = text.substr(0, colon);
        password =
            SecretText(colon == std::string::npos ? std::string_view() : std::string_view(text).substr(colon + 1));
    }
    std::printf("auth-prompt proxy=%d retry=%d realm=\"%s\" answer=%s\n", block.proxy ? 1 : 0, block.retry ? 1 : 0,
                block.realm.c_str(), answered ? name.c_str() : "cancel");
    std::fflush(stdout);
    if (answered)
        userName = name;
    return answered;
}
