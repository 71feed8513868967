// ssl/crypto/SecurityPreferences.cpp
// Finding the security code's preferences and directory.
#include "ssl/crypto/SecurityPreferences.h"

#include "core/prefs/Prefs.h"
#include "url/registry/UrlRegistry.h"

namespace {
// While this is null, Get asks the registry anew on each call, so a registry that appears later is
// still found.
Prefs* g_prefs = nullptr;
}

Prefs* SecurityPreferences::Get()
{
    if (g_prefs)
        return g_prefs;
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

void SecurityPreferences::Set(Prefs* prefs)
{
    g_prefs = prefs;
}

std::string SecurityPreferences::Directory()
{
    const Prefs* prefs = Get();
    const char* directory = prefs ? prefs->GetUserDirectory() : nullptr;
    return directory ? directory : "";
}

std::string SecurityPreferences::PathOf(const char* name)
{
    std::string path = Directory();
    if (path.empty())
        return path;
    // Adds a slash only where it is missing: "/a" and "/a/" joined with "b" both give "/a/b".
    if (path.back() != '/')
        path += '/';
    return path + name;
}
