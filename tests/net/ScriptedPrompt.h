// tests/net/ScriptedPrompt.h
// An authentication prompt for tests that answers from a list and writes down what it was shown.
#pragma once

#include "url/auth/AuthenticationPrompt.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tirel::test {

// Answers the prompts in order with "name:password" texts; "cancel" or an empty list cancels,
// and "cancel:NAME" cancels with NAME typed.
class ScriptedPrompt : public AuthenticationPrompt {
public:
    ScriptedPrompt() { Install(this); }
    ~ScriptedPrompt() override { Install(nullptr); }

    bool ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password) override
    {
        std::string answer = answers.empty() ? "cancel" : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (during)
            during();
        suggested.push_back(userName);
        if (answer.rfind("cancel:", 0) == 0) {
            userName = answer.substr(7);
            answer = "cancel";
        }
        const size_t colon = answer.find(':');
        const bool cancel = answer == "cancel" || colon == std::string::npos;
        lines.push_back("auth-prompt proxy=" + std::to_string(block.proxy) + " retry=" + std::to_string(block.retry) +
                        " realm=\"" + block.realm + "\" answer=" + (cancel ? "cancel" : answer.substr(0, colon)));
        addresses.push_back(block.address);
        if (cancel)
            return false;
        userName = answer.substr(0, colon);
        password.Assign(answer.substr(colon + 1));
        return true;
    }

    std::deque<std::string> answers;
    std::vector<std::string> lines;
    std::vector<std::string> addresses;
    // The name each prompt was handed in (the one last entered for its server or proxy).
    std::vector<std::string> suggested;
    std::function<void()> during;
};

}  // namespace tirel::test
