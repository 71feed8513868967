// core/prefs/IniEntry.cpp
// One key of an ini section with its value.
#include "core/prefs/IniEntry.h"

#include <QByteArrayAlgorithms>

IniEntry::IniEntry(std::string_view key, const char* value) : m_key(key)
{
    SetValue(value);
}

void IniEntry::SetValue(const char* value)
{
    if (value)
        m_value = std::string(value);
    else
        m_value.reset();
}

bool IniEntry::HasKey(const char* key) const
{
    return key && qstricmp(m_key.c_str(), key) == 0;
}
