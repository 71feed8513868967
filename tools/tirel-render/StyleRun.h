// tools/tirel-render/StyleRun.h
// tirel-render --style: a document loaded as tirel-parse loads it, and the computed style of each element on the tool's device.
#pragma once

#include <string>

class OutputDevice;
class Prefs;

// Loads the address (an address with a scheme through the registry, anything else as a file)
// with its linked style sheets and the user's sheet, then appends "[style]" and each element's
// computed style, resolved on the device's fonts, to out. 0; 1 with
// "tirel-render: cannot load ADDRESS: REASON" on standard error.
int PrintComputedStyles(const std::string& address, int timeoutSeconds, Prefs& prefs, OutputDevice& device,
                        std::string* out);
