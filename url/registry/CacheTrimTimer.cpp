// url/registry/CacheTrimTimer.cpp
// The clock and the delayed trim message of the disk cache's trimming passes.
#include "url/registry/CacheTrimTimer.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

CacheTrimTimer::~CacheTrimTimer() = default;

time_t CacheTrimTimer::Now()
{
    return std::time(nullptr);
}

bool CacheTrimTimer::CanPost()
{
    return MessageHandler::Global() != nullptr;
}

void CacheTrimTimer::PostTrim(int delayMs)
{
    if (MessageHandler* global = MessageHandler::Global())
        PostDelayedMessage(global, MSG_TRIM_CACHE, 0, 0, delayMs);
}
