// core/messages/MessageEvent.cpp
// The Qt event that carries one posted message to its MessageHandler.
#include "core/messages/MessageEvent.h"

#include "core/messages/MessageNumbers.h"
#include "core/messages/NewWindowRequest.h"

MessageEvent::MessageEvent(uint16_t msg, quintptr par1, quintptr par2)
    : QEvent(kType),
      m_msg(msg),
      m_par1(par1),
      m_par2(par2)
{
}

MessageEvent::~MessageEvent()
{
    if (!m_delivered && m_msg == MSG_OPEN_URL_IN_NEW_WINDOW)
        delete reinterpret_cast<NewWindowRequest*>(m_par2);
}
