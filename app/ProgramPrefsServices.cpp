// app/ProgramPrefsServices.cpp
// What the preferences change in the higher subsystems: the URL registry's cache folder.
#include "app/ProgramPrefsServices.h"

#include "core/files/SavePolicy.h"
#include "url/registry/UrlRegistry.h"

void ProgramPrefsServices::SetCacheDirectory(const char* directory)
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (registry && directory && SavePolicy::SavingAllowed())
        registry->SetCacheDirectory(directory, true);
}
