// doc/document/ParseSettings.cpp
// Parse settings taken from the preferences.
#include "doc/document/ParseSettings.h"

#include "core/prefs/Prefs.h"

// Copies the preferences into a fresh settings object, counting nonzero values as true; without
// preferences the member defaults stand.
ParseSettings ParseSettings::FromPrefs(const Prefs* prefs)
{
    ParseSettings settings;
    if (!prefs)
        return settings;
    settings.scripting = prefs->GetScripting() != 0;
    settings.frames = prefs->GetFrames() != 0;
    settings.iframes = prefs->GetIFrames() != 0;
    settings.plugins = prefs->GetPlugins() != 0;
    settings.userAgentId = prefs->GetSpoofUserAgentID();
    // Both style-sheet preferences below are looked up per mode, so it is read first.
    const int mode = prefs->GetDocumentMode();
    settings.authorStyleSheets = prefs->GetAuthorCSS(mode) != 0;
    settings.userStyleSheet = prefs->GetUserCSS(mode) != 0;
    return settings;
}
