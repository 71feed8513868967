// core/messages/MessageEvent.h
// The Qt event that carries one posted message to its MessageHandler.
#pragma once

#include <QEvent>

#include <cstdint>

// Type QEvent::User (1000). Owned by Qt once posted.
class MessageEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::User;

    MessageEvent(uint16_t msg, quintptr par1, quintptr par2);
    // A MSG_OPEN_URL_IN_NEW_WINDOW that was never delivered deletes its request,
    // so a handler that goes away with it still queued loses nothing to a leak.
    ~MessageEvent() override;

    uint16_t Msg() const { return m_msg; }
    quintptr Par1() const { return m_par1; }
    quintptr Par2() const { return m_par2; }
    // Marks the parameters as taken by the receiver.
    void SetDelivered() { m_delivered = true; }

private:
    uint16_t m_msg;
    quintptr m_par1;
    quintptr m_par2;
    bool m_delivered = false;
};
