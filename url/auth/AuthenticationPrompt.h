// url/auth/AuthenticationPrompt.h
// The seam to the user interface that asks for a user name and password.
#pragma once

#include "url/auth/AuthChallenge.h"
#include "url/auth/SecretText.h"

#include <string>

class MessageHandler;
class ServerEntry;

// What the prompt shows: the realm, the address (with its password masked), whether a
// proxy asks and whether the credentials sent before were refused.
struct AuthPromptBlock {
    bool retry = false;
    int kind = 0;
    bool proxy = false;
    ServerEntry* server = nullptr;
    uint16_t port = 0;
    std::string realm;
    std::string address;        // the address in the masked name mode
    std::string suggestedUser;  // the user name last entered for the server (or its proxy)
    AuthChallenge challenge;
    // The first receiver of the asking load (its window parents the prompt); null without one.
    // Valid only while the prompt starts: the window may go while it is open.
    MessageHandler* handler = nullptr;

    // An FTP login is never offered the name last entered.
    bool IsFtp() const;
    // Files the name last entered for the server, or for its proxy, never the other.
    void RememberUserName(const std::string& name) const;
};

// The user interface installs one; tests and tools install fakes. Without one every prompt
// counts as cancelled.
class AuthenticationPrompt {
public:
    virtual ~AuthenticationPrompt();
    // Modal. True with the name and password when the user accepts; false when cancelled.
    // The name comes in as the suggested one and goes back as typed, also on a cancel: the
    // caller files it for the server either way.
    virtual bool ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName,
                                          SecretText& password) = 0;

    static void Install(AuthenticationPrompt* prompt);
    static AuthenticationPrompt* Installed();
};
