// core/viewers/PluginEntry.h
// One plug-in library found by the plug-in scan: its path and its two descriptions.
#pragma once

#include "core/containers/ListElement.h"

class PluginEntry : public ListElement {
public:
    // The texts are copied trimmed.
    PluginEntry(const char* path, const char* typeDescription, const char* pluginDescription);
    ~PluginEntry() override;

    const char* path() const { return m_path; }
    const char* typeDescription() const { return m_typeDescription; }
    const char* pluginDescription() const { return m_pluginDescription; }
    PluginEntry* Next() const { return static_cast<PluginEntry*>(NextElement()); }

private:
    char* m_path;
    char* m_typeDescription;
    char* m_pluginDescription;
};
