// core/PluginEntry.h
// One plug-in library found by the plug-in scan: its path and its two descriptions.
#pragma once

#include "core/ListElement.h"

class PluginEntry : public ListElement {
public:
    // The texts are copied trimmed.
    PluginEntry(const char* path, const char* typeDescription, const char* pluginDescription);
    ~PluginEntry() override;

    const char* path() const { return path_; }
    const char* typeDescription() const { return typeDescription_; }
    const char* pluginDescription() const { return pluginDescription_; }
    PluginEntry* Next() const { return static_cast<PluginEntry*>(NextElement()); }

private:
    char* path_;
    char* typeDescription_;
    char* pluginDescription_;
};
