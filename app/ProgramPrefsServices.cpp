// app/ProgramPrefsServices.cpp
// What the preferences change in higher subsystems: the registry's cache folder and size, fonts and style sheets.
#include "app/ProgramPrefsServices.h"

#include "app/Globals.h"
#include "core/files/SavePolicy.h"
#include "url/registry/UrlRegistry.h"
#include "windows/window/WindowList.h"

void ProgramPrefsServices::SetCacheDirectory(const char* directory)
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (registry && directory && SavePolicy::SavingAllowed())
        registry->SetCacheDirectory(directory, true);
}

void ProgramPrefsServices::SetDiskCacheSize(long bytes)
{
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->SetDiskCacheSize(bytes);
}

void ProgramPrefsServices::SetImageMode(int mode)
{
    if (WindowList* windows = TheGlobals().windows.get())
        windows->SetImageMode(mode);
}
