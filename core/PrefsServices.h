// core/PrefsServices.h
// What the preferences call in higher subsystems; the program installs one at start-up.
#pragma once

// Every operation does nothing by default, which stands for a subsystem that
// does not exist (yet). The program installs an implementation that forwards
// to the URL registry, the window list and the style manager.
class PrefsServices
{
public:
    virtual ~PrefsServices() = default;

    // The URL registry moves its disk cache to a new directory.
    virtual void SetCacheDirectory(const char* directory) { (void)directory; }
};
