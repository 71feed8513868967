// dom/elements/StyleObject.h
// An element's style object (class "CSSStyleDeclaration"): its reads and writes go to the page's formatted styles.
#pragma once

#include "dom/host/DomObject.h"

#include <string>

class HtmlDocument;
class HtmlElement;

// Holds no state of its own: every read and write of the presentation names it knows asks the
// page's HTML document again, so a script always sees the box as it is formatted now. Names it
// does not know (and every name while the page has no HTML document, a frameset) are plain
// properties of the script object.
class StyleObject : public DomObject {
public:
    explicit StyleObject(HtmlElement* element) : m_element(element) {}

    HtmlElement* Element() const { return m_element; }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

private:
    // The HTML document of the element's page while the running script may reach that page.
    HtmlDocument* Page() const;

    HtmlElement* m_element;
    std::string m_text;  // the last text answered; the engine copies it
};
