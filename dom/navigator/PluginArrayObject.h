// dom/navigator/PluginArrayObject.h
// navigator.plugins: class "PluginArray", the plug-in entries of the program's list by index and by name.
#pragma once

#include "dom/host/DomObject.h"

class NavigatorObject;

// length is the number of plug-in entries; a name that no entry has is not answered.
class PluginArrayObject : public DomObject {
public:
    explicit PluginArrayObject(NavigatorObject& navigator) : m_navigator(navigator) {}

    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* thisObject) override;

private:
    NavigatorObject& m_navigator;
};
