// core/prefs/PrefsCoreSettings.h
// The core services' settings answered from the preferences object's cached values.
#pragma once

#include "core/prefs/CoreSettings.h"

class Prefs;

// Install it with CoreSettings::Install once the preferences have been read;
// it answers from the cached values, so later setters show at once.
class PrefsCoreSettings : public CoreSettings {
public:
    explicit PrefsCoreSettings(const Prefs& prefs) : m_prefs(prefs) {}

    bool automaticRamCache() const override;
    bool cacheDocs() const override;
    bool cacheFigs() const override;
    bool trustServerTypes() const override;
    bool soundsEnabled() const override;
    int userAgentIdentity() const override;
    std::string userAgentVersion() const override;
    std::string userAgentTemplate() const override;
    std::string userAgentLanguage() const override;
    std::string languageCode() const override;
    std::string pluginPath() const override;

private:
    const Prefs& m_prefs;
};
