// core/messages/DelayedMessage.h
// One message waiting on a single-shot timer before it is posted to its handler.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

class MessageEvent;
class MessageHandler;

// Pending until its timer fires; then it posts its event (unless cancelled) and is
// done. The DelayedMessageHandler deletes done messages at its next purge.
class DelayedMessage : public QObject {
    Q_OBJECT
public:
    // Takes the event; registers with the DelayedMessageHandler and arms the timer.
    DelayedMessage(MessageHandler* receiver, MessageEvent* event, int delayMs);
    ~DelayedMessage() override;

    bool IsDone() const { return m_done; }
    bool IsCancelled() const { return m_cancelled; }
    void Cancel() { m_cancelled = true; }
    bool Matches(uint16_t msg, quintptr par1, quintptr par2) const;
    MessageHandler* Receiver() const;

public slots:
    void time();

private:
    MessageEvent* m_event;
    QPointer<MessageHandler> m_receiver;
    bool m_done = false;
    bool m_cancelled = false;
};

// Posts (msg, par1, par2) to the handler after `delayMs` milliseconds (a negative
// delay counts as 0; even 0 is never delivered synchronously).
void PostDelayedMessage(MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2, int delayMs);

// Cancels every pending delayed (msg, par1, par2) for that handler. Messages that
// were already posted are not affected. Nothing happens before any was ever posted.
void RemoveDelayedMessages(MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2);
