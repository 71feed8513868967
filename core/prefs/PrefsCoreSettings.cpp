// core/prefs/PrefsCoreSettings.cpp
// The core services' settings answered from the preferences object's cached values.
#include "core/prefs/PrefsCoreSettings.h"

#include "core/prefs/Prefs.h"

// Answers each CoreSettings query by a call on Prefs, holding no values of its own. Integer
// switches become bool by comparison with 0, so any non-zero number counts as on. Texts leave as
// std::string, so callers hold no pointer into the preferences.
bool PrefsCoreSettings::automaticRamCache() const
{
    return m_prefs.GetAutomaticRAMCache() != 0;
}

bool PrefsCoreSettings::cacheDocs() const
{
    return m_prefs.GetCacheDocs() != 0;
}

bool PrefsCoreSettings::cacheFigs() const
{
    return m_prefs.GetCacheFigs() != 0;
}

bool PrefsCoreSettings::trustServerTypes() const
{
    return m_prefs.GetTrustServerTypes() != 0;
}

bool PrefsCoreSettings::soundsEnabled() const
{
    return m_prefs.GetSoundsEnabled() != 0;
}

int PrefsCoreSettings::userAgentIdentity() const
{
    return m_prefs.GetSpoofUserAgentID();
}

std::string PrefsCoreSettings::userAgentVersion() const
{
    return m_prefs.GetUserAgentVersionText();
}

std::string PrefsCoreSettings::userAgentTemplate() const
{
    const char* text = m_prefs.Text(PrefKey::UserAgentTemplate);
    // A std::string must not be built from a null pointer, so a null text becomes an empty one.
    return text ? text : "";
}

std::string PrefsCoreSettings::userAgentLanguage() const
{
    char language[1];
    m_prefs.GetUserAgentLanguage(language);
    return language;
}

std::string PrefsCoreSettings::languageCode() const
{
    // A static call: the answer does not depend on m_prefs.
    return Prefs::GetLanguageCode();
}

std::string PrefsCoreSettings::pluginPath() const
{
    return Prefs::PluginPath();
}
