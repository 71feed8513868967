// core/prefs/CoreSettings.h
// The preference values that the core services read, behind an interface that the preferences fill.
#pragma once

#include <string>

// The core services (memory manager, viewers, user agent, sounds, plug-in scan) read these
// values when they need them. The base class answers with the values of empty preference
// files; the preferences object installs a subclass that answers from the files read.
class CoreSettings {
public:
    virtual ~CoreSettings();

    // "User Prefs" "Automatic RAM Cache": keep documents and images within the limits even
    // when the memory cache kinds are off.
    virtual bool automaticRamCache() const { return false; }
    // "Cache" "Cache Docs" and "Cache Figs": the memory cache kinds.
    virtual bool cacheDocs() const { return true; }
    virtual bool cacheFigs() const { return true; }
    // "User Prefs" "Trust Server Types".
    virtual bool trustServerTypes() const { return false; }
    // "Sounds" "Enabled".
    virtual bool soundsEnabled() const { return true; }

    // The user-agent identity ("User Agent" "Spoof UserAgent ID" after reading) and the
    // version text that the identity and its version code give.
    virtual int userAgentIdentity() const { return 2; }
    virtual std::string userAgentVersion() const { return "4.73"; }
    // "User Prefs" "UA": a replacement user-agent template, empty for the built-in one.
    virtual std::string userAgentTemplate() const { return {}; }
    // The text put in place of the template's language mark (empty in this system).
    virtual std::string userAgentLanguage() const { return {}; }
    // The language code of the user interface.
    virtual std::string languageCode() const { return "en"; }

    // The plug-in directories, separated by newlines, tabs or ';'.
    virtual std::string pluginPath() const { return "/usr/lib/tirel/plugins"; }

    // The installed settings, or the defaults when none are installed.
    static const CoreSettings& Current();
    // Installs the settings (not owned); null goes back to the defaults.
    static void Install(const CoreSettings* settings);
};
