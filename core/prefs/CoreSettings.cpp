// core/prefs/CoreSettings.cpp
// The preference values that the core services read, behind an interface that the preferences fill.
#include "core/prefs/CoreSettings.h"

namespace {
const CoreSettings* g_installed = nullptr;
}

CoreSettings::~CoreSettings() = default;

const CoreSettings& CoreSettings::Current()
{
    static const CoreSettings defaults;
    return g_installed ? *g_installed : defaults;
}

void CoreSettings::Install(const CoreSettings* settings)
{
    g_installed = settings;
}
