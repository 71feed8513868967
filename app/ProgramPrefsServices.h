// app/ProgramPrefsServices.h
// What the preferences change in higher subsystems: the registry's cache folder and size, fonts and style sheets.
#pragma once

#include "doc/style/StylePrefsServices.h"

// The cache folder goes to the program's URL registry (when one exists, and only in a run
// that may save: a run that saves nothing keeps its private folder), and so does the disk
// cache size. Font numbers and the generic families go to the style manager, and the user's,
// the WML and the default style sheets are read and parsed by the document library. The
// image mode goes to every window of the program's window list.
class ProgramPrefsServices : public StylePrefsServices {
public:
    void SetCacheDirectory(const char* directory) override;
    void SetDiskCacheSize(long bytes) override;
    void SetImageMode(int mode) override;
};
