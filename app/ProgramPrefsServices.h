// app/ProgramPrefsServices.h
// What the preferences change in higher subsystems: the registry's cache folder and size, the preference style sheets.
#pragma once

#include "core/prefs/PrefsServices.h"
#include "doc/tree/PreferenceStyleSheets.h"

// The cache folder goes to the program's URL registry (when one exists, and only in a run
// that may save: a run that saves nothing keeps its private folder). The user's, the WML and
// the default style sheets are read and parsed by the document library. The window list and
// the style manager are not built yet; their operations keep the defaults, which do nothing.
class ProgramPrefsServices : public PrefsServices {
public:
    void SetCacheDirectory(const char* directory) override;
    void SetDiskCacheSize(long bytes) override;
    void LoadStyleSheet(StyleSheetKind kind, const char* path) override;
    const CssStyleSheet* GetStyleSheet(StyleSheetKind kind) const override;

private:
    PreferenceStyleSheets m_styleSheets;
};
