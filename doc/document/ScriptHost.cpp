// doc/document/ScriptHost.cpp
// The installed script host of the document feed.
#include "doc/document/ScriptHost.h"

namespace {

ScriptHost* g_host = nullptr;

}  // namespace

ScriptHost::~ScriptHost()
{
    if (g_host == this)
        g_host = nullptr;
}

void ScriptHost::Install(ScriptHost* host)
{
    g_host = host;
}

ScriptHost* ScriptHost::Installed()
{
    return g_host;
}
