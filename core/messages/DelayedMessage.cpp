// core/messages/DelayedMessage.cpp
// One message waiting on a single-shot timer before it is posted to its handler.
#include "core/messages/DelayedMessage.h"

#include "core/messages/DelayedMessageHandler.h"
#include "core/messages/MessageEvent.h"
#include "core/messages/MessageHandler.h"

#include <QCoreApplication>
#include <QTimer>

// Registers the message with DelayedMessageHandler so that it can be cancelled while it waits,
// then starts the timer. Even a delay of 0, which negative delays become, fires from the event
// loop and not inside this constructor.
DelayedMessage::DelayedMessage(MessageHandler* receiver, MessageEvent* event, int delayMs)
    : m_event(event),
      m_receiver(receiver)
{
    DelayedMessageHandler::Instance()->Add(this);
    QTimer::singleShot(delayMs < 0 ? 0 : delayMs, this, &DelayedMessage::time);
}

DelayedMessage::~DelayedMessage()
{
    delete m_event;
}

// False once time() has run, because the event has then left m_event.
bool DelayedMessage::Matches(uint16_t msg, quintptr par1, quintptr par2) const
{
    return m_event && m_event->Msg() == msg && m_event->Par1() == par1 && m_event->Par2() == par2;
}

MessageHandler* DelayedMessage::Receiver() const
{
    return m_receiver.data();
}

void DelayedMessage::time()
{
    if (m_done)
        return;
    m_done = true;
    MessageEvent* event = m_event;
    // Cleared because postEvent takes ownership of the event; the destructor would otherwise
    // delete it a second time.
    m_event = nullptr;
    // A cancelled message, or one without a receiver, is dropped when its timer fires.
    if (!m_cancelled && m_receiver)
        QCoreApplication::postEvent(m_receiver, event);
    else
        delete event;
}

void PostDelayedMessage(MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2, int delayMs)
{
    if (!handler)
        return;
    new DelayedMessage(handler, new MessageEvent(msg, par1, par2), delayMs);
}

void RemoveDelayedMessages(MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2)
{
    if (DelayedMessageHandler* delayed = DelayedMessageHandler::Existing())
        delayed->Cancel(handler, msg, par1, par2);
}
