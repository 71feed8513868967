// core/messages/MessageTarget.h
// The base of every object that registers for messages in a MessageHandler's callback registry.
#pragma once

#include <QPointer>
#include <QtGlobal>

#include <cstdint>
#include <vector>

class MessageHandler;

// Receives the messages it registered for. Its destructor removes its
// registrations from every handler it registered with, so a destroyed target is
// never called, even when a subclass forgets to unregister.
class MessageTarget {
public:
    MessageTarget() = default;
    virtual ~MessageTarget();

    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    virtual void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) = 0;

private:
    friend class MessageHandler;
    void NoteHandler(MessageHandler* handler);

    std::vector<QPointer<MessageHandler>> m_handlers;
};
