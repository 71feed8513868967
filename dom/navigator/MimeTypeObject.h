// dom/navigator/MimeTypeObject.h
// One MIME type of the viewer list as scripts see it: class "MimeType" with its type, description, suffixes and chosen plug-in.
#pragma once

#include "dom/host/DomObject.h"

#include <string>

class NavigatorObject;

// Holds copies of its three texts, so that it outlives a viewer list that a preference page
// replaced; the chosen plug-in is looked up in the current list on each read.
class MimeTypeObject : public DomObject {
public:
    MimeTypeObject(NavigatorObject& navigator, const char* description, const char* suffixes, const char* type);

    const std::string& Type() const { return m_type; }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    NavigatorObject& m_navigator;
    std::string m_description;
    std::string m_suffixes;
    std::string m_type;
};
