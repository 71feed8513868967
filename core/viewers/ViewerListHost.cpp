// core/viewers/ViewerListHost.cpp
// The holder of the program-wide viewer list, through which a page reads it and puts a copy in its place.
#include "core/viewers/ViewerListHost.h"

namespace {

ViewerListHost* g_installed = nullptr;

}  // namespace

ViewerListHost::~ViewerListHost()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void ViewerListHost::Install(ViewerListHost* host)
{
    g_installed = host;
}

ViewerListHost* ViewerListHost::Installed()
{
    return g_installed;
}
