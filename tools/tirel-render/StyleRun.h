// tools/tirel-render/StyleRun.h
// tirel-render --style: a document loaded as tirel-parse loads it, and the computed style of each element on the tool's device.
#pragma once

#include <functional>
#include <string>

class LogicalDocument;
class OutputDevice;
class Prefs;
class Url;

// Loads the address (an address with a scheme through the registry, anything else as a file)
// with its linked style sheets and the user's sheet, and hands the complete document to
// `use`. 0; 1 with "tirel-render: cannot load ADDRESS: REASON" on standard error.
int LoadRenderDocument(const std::string& address, int timeoutSeconds, Prefs& prefs,
                       const std::function<void(LogicalDocument&, const Url&)>& use);

// Loads the address (an address with a scheme through the registry, anything else as a file)
// with its linked style sheets and the user's sheet, then appends "[style]" and each element's
// computed style, resolved on the device's fonts, to out. 0; 1 with
// "tirel-render: cannot load ADDRESS: REASON" on standard error.
int PrintComputedStyles(const std::string& address, int timeoutSeconds, Prefs& prefs, OutputDevice& device,
                        std::string* out);
