// doc/style/SystemFontList.cpp
// The installed source of the window system's font families.
#include "doc/style/SystemFontList.h"

namespace {

SystemFontList* g_installed = nullptr;

}  // namespace

SystemFontList::~SystemFontList()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void SystemFontList::Install(SystemFontList* list)
{
    g_installed = list;
}

SystemFontList* SystemFontList::Installed()
{
    return g_installed;
}
