// dom/elements/StyleObject.h
// An element's style object (class "CSSStyleDeclaration"): its reads and writes go to the page's formatted styles.
#pragma once

#include "dom/host/DomObject.h"

class HtmlElement;

// Holds no state of its own. The page's element styles are not open to scripts yet, so reads
// answer nothing and writes are kept as plain properties.
class StyleObject : public DomObject {
public:
    explicit StyleObject(HtmlElement* element) : m_element(element) {}

    HtmlElement* Element() const { return m_element; }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

private:
    HtmlElement* m_element;
};
