// core/prefs/PrefsServices.cpp
// What the preferences call in higher subsystems; the program installs one at start-up.
#include "core/prefs/PrefsServices.h"

namespace {
PrefsServices* g_prefsServices = nullptr;
}

PrefsServices::~PrefsServices()
{
    if (g_prefsServices == this)
        g_prefsServices = nullptr;
}

void PrefsServices::Install(PrefsServices* services)
{
    g_prefsServices = services;
}

PrefsServices* PrefsServices::Installed()
{
    static PrefsServices noServices;
    return g_prefsServices ? g_prefsServices : &noServices;
}
