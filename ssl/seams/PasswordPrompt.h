// ssl/seams/PasswordPrompt.h
// What the security code asks of the user interface: the security password, entered in a modal prompt.
#pragma once

class SSLByteVector;

// Implemented by the user interface (a password-echo text dialog) and installed at start-up;
// tools and tests install answers of their own. Without one, every prompt counts as cancelled.
class PasswordPrompt {
public:
    // Uninstalls itself when installed.
    virtual ~PasswordPrompt();
    // Shows the label, empty and masked; true with the entered text in out, false when cancelled.
    virtual bool AskPassword(int textId, const char* label, SSLByteVector& out) = 0;

    // Installed by the program (tools and tests install their own); null uninstalls.
    static void Install(PasswordPrompt* prompt);
    // The installed implementation, or null.
    static PasswordPrompt* Installed();
};
