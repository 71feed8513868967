// windows/seams/GlobalHistoryServices.cpp
// Where a window records a visit with its title, until the global history exists.
#include "windows/seams/GlobalHistoryServices.h"

namespace {

GlobalHistoryServices* g_installed = nullptr;

}  // namespace

GlobalHistoryServices::~GlobalHistoryServices()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void GlobalHistoryServices::Install(GlobalHistoryServices* services)
{
    g_installed = services;
}

GlobalHistoryServices* GlobalHistoryServices::Installed()
{
    return g_installed;
}
