// ui/dialogs/prompts/WidgetAuthenticationPrompt.h
// The program's password prompt: an AskPasswordFrame on the asking load's document window.
#pragma once

#include "url/auth/AuthenticationPrompt.h"

#include <functional>

class AskPasswordFrame;
class QWidget;

// Opens the frame on the document window of the load's first receiver (the main window when
// there is none), captioned with the address (its password masked) and showing the realm,
// the last name entered for the server or proxy filled in (never for FTP). Returns the typed
// name on OK and on Cancel; the password only on OK.
class WidgetAuthenticationPrompt : public AuthenticationPrompt {
public:
    WidgetAuthenticationPrompt();
    ~WidgetAuthenticationPrompt() override;

    bool ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password) override;

    // The window the prompt of a load belongs to.
    static QWidget* ParentFor(const AuthPromptBlock& block);
    // Called with each frame once it is made and filled, before it runs (tools and tests).
    void setFrameWatcher(std::function<void(AskPasswordFrame*)> watcher) { m_watcher = std::move(watcher); }

private:
    std::function<void(AskPasswordFrame*)> m_watcher;
};
