// dom/navigator/PluginObject.h
// One plug-in entry of the viewer list as scripts see it: class "Plugin" with its texts and the MIME types that list it.
#pragma once

#include "dom/host/DomObject.h"

#include <string>

class NavigatorObject;

// Holds copies of its three texts; its MIME types are the viewers of the current list that
// name it among their candidate plug-ins, in the list's order.
class PluginObject : public DomObject {
public:
    PluginObject(NavigatorObject& navigator, const char* description, const char* fileName, const char* name);

    const std::string& Name() const { return m_name; }
    const std::string& FileName() const { return m_fileName; }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* thisObject) override;

private:
    NavigatorObject& m_navigator;
    std::string m_description;
    std::string m_fileName;
    std::string m_name;
};
