// tests/ssl/UpperMessages.h
// Records the closed and error messages an SSL connection posts for the layer above it.
#pragma once

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

#include <string>
#include <vector>

// Each message to the connection's id as "MSG PAR2", in the order they came.
class UpperMessages : public MessageTarget {
public:
    explicit UpperMessages(quintptr id) : m_id(id)
    {
        static const uint16_t kMessages[] = {MSG_COMM_CLOSED, MSG_COMM_ERROR};
        MessageHandler::Global()->SetCallbackList(this, id, kMessages, 2);
    }
    ~UpperMessages() override { MessageHandler::Global()->RemoveCallbacks(this); }
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        if (par1 == m_id)
            got.push_back(std::to_string(msg) + " " + std::to_string(par2));
    }
    std::vector<std::string> got;

private:
    quintptr m_id;
};
