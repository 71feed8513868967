// core/messages/DelayedMessageHandler.cpp
// The list of delayed messages, for cancelling them and deleting them once they fired.
#include "core/messages/DelayedMessageHandler.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Keeps the delayed messages of the whole program in one list that owns them. A message adds
// itself when it is made, and firing or cancelling only changes its flags. The object stays listed
// until a purge, which every Add starts with, or until Destroy deletes everything. The cancel
// functions find messages by their receiver and skip those already done.
DelayedMessageHandler* g_delayedMessageHandler = nullptr;
}

DelayedMessageHandler* DelayedMessageHandler::Instance()
{
    if (!g_delayedMessageHandler) {
        g_delayedMessageHandler = new DelayedMessageHandler;
        // Timers must go before the application does.
        qAddPostRoutine(&DelayedMessageHandler::Destroy);
    }
    return g_delayedMessageHandler;
}

DelayedMessageHandler* DelayedMessageHandler::Existing()
{
    return g_delayedMessageHandler;
}

void DelayedMessageHandler::Destroy()
{
    DelayedMessageHandler* handler = g_delayedMessageHandler;
    // Cleared before the delete, so Existing() already answers null while the messages are being
    // destroyed, and a later Instance() starts afresh.
    g_delayedMessageHandler = nullptr;
    if (handler)
        qRemovePostRoutine(&DelayedMessageHandler::Destroy);
    delete handler;
}

DelayedMessageHandler::~DelayedMessageHandler()
{
    std::vector<DelayedMessage*> messages;
    // The list is emptied first, so the deletions never run over a vector that is still in use.
    messages.swap(m_pending);
    for (DelayedMessage* message : messages)
        delete message;
}

void DelayedMessageHandler::Add(DelayedMessage* message)
{
    Purge();
    m_pending.push_back(message);
}

void DelayedMessageHandler::Purge()
{
    // Live messages move to the front in their old order. With A live, B done and C live, the list
    // becomes A, C and only B is deleted.
    auto done = std::stable_partition(m_pending.begin(), m_pending.end(),
                                      [](DelayedMessage* m) { return !m->IsDone() && !m->IsCancelled(); });
    std::vector<DelayedMessage*> finished(done, m_pending.end());
    m_pending.erase(done, m_pending.end());
    for (DelayedMessage* message : finished)
        delete message;
}

void DelayedMessageHandler::Cancel(const MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2)
{
    for (DelayedMessage* message : m_pending) {
        if (!message->IsDone() && message->Receiver() == handler && message->Matches(msg, par1, par2))
            message->Cancel();
    }
}

void DelayedMessageHandler::CancelAll(const MessageHandler* handler)
{
    for (DelayedMessage* message : m_pending) {
        if (!message->IsDone() && message->Receiver() == handler)
            message->Cancel();
    }
}

int DelayedMessageHandler::PendingCount() const
{
    return static_cast<int>(std::count_if(m_pending.begin(), m_pending.end(),
                                          [](DelayedMessage* m) { return !m->IsDone() && !m->IsCancelled(); }));
}
