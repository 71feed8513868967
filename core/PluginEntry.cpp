// core/PluginEntry.cpp
// One plug-in library found by the plug-in scan: its path and its two descriptions.
#include "core/PluginEntry.h"

#include "core/StringRoutines.h"

PluginEntry::PluginEntry(const char* path, const char* typeDescription, const char* pluginDescription)
    : path_(StrDupTrim(path)),
      typeDescription_(StrDupTrim(typeDescription)),
      pluginDescription_(StrDupTrim(pluginDescription))
{
}

PluginEntry::~PluginEntry()
{
    delete[] path_;
    delete[] typeDescription_;
    delete[] pluginDescription_;
}
