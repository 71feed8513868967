// dom/navigator/MimeTypeArrayObject.h
// navigator.mimeTypes: class "MimeTypeArray", the viewers of the program's list by index and by MIME type.
#pragma once

#include "dom/host/DomObject.h"

class NavigatorObject;

// length is the number of viewers; a name that is no MIME type of the list answers null.
class MimeTypeArrayObject : public DomObject {
public:
    explicit MimeTypeArrayObject(NavigatorObject& navigator) : m_navigator(navigator) {}

    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* thisObject) override;

private:
    NavigatorObject& m_navigator;
};
