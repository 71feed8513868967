// core/messages/DelayedMessageHandler.h
// The list of delayed messages, for cancelling them and deleting them once they fired.
#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

class DelayedMessage;
class MessageHandler;

// One for the whole program, made on first use and destroyed with the Qt
// application (or by Destroy()).
class DelayedMessageHandler : public QObject {
public:
    static DelayedMessageHandler* Instance();
    // The instance when one was made, else null.
    static DelayedMessageHandler* Existing();
    // Deletes the instance and every message in it, pending ones included.
    static void Destroy();

    // Purges, then keeps the message.
    void Add(DelayedMessage* message);
    // Deletes every message that has fired or was cancelled (its timer goes with it).
    void Purge();
    // Cancels every pending message of that handler that matches; fired ones are skipped.
    void Cancel(const MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2);
    // Cancels every pending message of that handler (when it goes away).
    void CancelAll(const MessageHandler* handler);

    int PendingCount() const;
    int Size() const { return static_cast<int>(m_pending.size()); }

private:
    DelayedMessageHandler() = default;
    ~DelayedMessageHandler() override;

    std::vector<DelayedMessage*> m_pending;
};
