// core/dialogs/MessageBoxContext.h
// An object that a queued script error box can tell to stop its scripts, observed weakly.
#pragma once

#include <memory>

// The queued box keeps only a weak reference: a context destroyed while its box
// waits is skipped, never touched.
class MessageBoxContext {
public:
    MessageBoxContext();
    virtual ~MessageBoxContext();

    MessageBoxContext(const MessageBoxContext&) = delete;
    MessageBoxContext& operator=(const MessageBoxContext&) = delete;

    // Clears the context's scripts-enabled flag (the user chose to stop the page's scripts).
    virtual void DisableScripts() = 0;

    // A token that lives exactly as long as the context.
    std::weak_ptr<MessageBoxContext*> WeakReference() const { return m_self; }

private:
    std::shared_ptr<MessageBoxContext*> m_self;
};
