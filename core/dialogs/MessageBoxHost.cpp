// core/dialogs/MessageBoxHost.cpp
// What the message boxes ask of the user interface and the preferences.
#include "core/dialogs/MessageBoxHost.h"

namespace {
MessageBoxHost* g_messageBoxHost = nullptr;
}

MessageBoxHost::~MessageBoxHost()
{
    if (g_messageBoxHost == this)
        g_messageBoxHost = nullptr;
}

void MessageBoxHost::Install(MessageBoxHost* host)
{
    g_messageBoxHost = host;
}

MessageBoxHost* MessageBoxHost::Installed()
{
    return g_messageBoxHost;
}
