// core/viewers/PluginEntry.cpp
// One plug-in library found by the plug-in scan: its path and its two descriptions.
#include "core/viewers/PluginEntry.h"

#include "core/text/StringRoutines.h"

PluginEntry::PluginEntry(const char* path, const char* typeDescription, const char* pluginDescription)
    : m_path(StrDupTrim(path)),
      m_typeDescription(StrDupTrim(typeDescription)),
      m_pluginDescription(StrDupTrim(pluginDescription))
{
}

PluginEntry::~PluginEntry()
{
    delete[] m_path;
    delete[] m_typeDescription;
    delete[] m_pluginDescription;
}
