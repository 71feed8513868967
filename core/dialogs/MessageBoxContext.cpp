// core/dialogs/MessageBoxContext.cpp
// An object that a queued script error box can tell to stop its scripts, observed weakly.
#include "core/dialogs/MessageBoxContext.h"

MessageBoxContext::MessageBoxContext() : m_self(std::make_shared<MessageBoxContext*>(this))
{
}

MessageBoxContext::~MessageBoxContext() = default;
