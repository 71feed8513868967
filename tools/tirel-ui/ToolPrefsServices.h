// tools/tirel-ui/ToolPrefsServices.h
// What the preferences would change in the program's other parts, printed as effect lines instead.
#pragma once

#include "core/prefs/PrefsServices.h"

// Only the calls the pages cause are printed; the rest keep the defaults, which do nothing.
class ToolPrefsServices : public PrefsServices {
public:
    void SetImageMode(int mode) override;
};
