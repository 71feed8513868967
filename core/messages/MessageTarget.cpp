// core/messages/MessageTarget.cpp
// The base of every object that registers for messages in a MessageHandler's callback registry.
#include "core/messages/MessageTarget.h"

#include "core/messages/MessageHandler.h"

MessageTarget::~MessageTarget()
{
    for (const QPointer<MessageHandler>& handler : m_handlers) {
        if (handler)
            handler->RemoveCallbacks(this);
    }
}

void MessageTarget::NoteHandler(MessageHandler* handler)
{
    for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        if (*it == handler)
            return;
        if (!*it)
            it = m_handlers.erase(it);
        else
            ++it;
    }
    m_handlers.emplace_back(handler);
}
