// core/messages/WindowListHooks.cpp
// What the message service asks of the list of windows: a new document window.
#include "core/messages/WindowListHooks.h"

namespace {
WindowListHooks* g_windowListHooks = nullptr;
}

WindowListHooks::~WindowListHooks()
{
    if (g_windowListHooks == this)
        g_windowListHooks = nullptr;
}

void WindowListHooks::Install(WindowListHooks* hooks)
{
    g_windowListHooks = hooks;
}

WindowListHooks* WindowListHooks::Installed()
{
    return g_windowListHooks;
}
