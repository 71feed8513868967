// app/ProgramPrefsServices.h
// What the preferences change in the higher subsystems: the URL registry's cache folder.
#pragma once

#include "core/prefs/PrefsServices.h"

// The cache folder goes to the program's URL registry (when one exists, and only in a run
// that may save: a run that saves nothing keeps its private folder). The window list, the
// style manager and the style-sheet parser are not built yet; their operations keep the
// defaults, which do nothing.
class ProgramPrefsServices : public PrefsServices {
public:
    void SetCacheDirectory(const char* directory) override;
};
