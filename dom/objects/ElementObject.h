// dom/objects/ElementObject.h
// An element's script object: class by element type, its compiled handler attributes, and its style object.
#pragma once

#include "doc/tree/ElementScriptObject.h"
#include "dom/host/DomObject.h"

#include <memory>

class HtmlElement;
class StyleObject;

// Owned by its element (deleted when the tree releases its values); the engine object then
// no longer reaches the element and answers nothing. Handler attributes compile the first
// time the object is used: onto the element's script object, or for BODY and FRAMESET onto
// the window unless the window already has a property of that name.
class ElementObject : public ElementScriptObject, public DomObject {
public:
    explicit ElementObject(HtmlElement* element);
    ~ElementObject() override;

    HtmlElement* Element() const { return m_element; }
    // The environment goes before the element: the engine objects are given back and the
    // object answers nothing from now on.
    void Orphan();
    // Compiles the handler attributes (once).
    void EnsureHandlers();
    void Init(void*) override { EnsureHandlers(); }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    HtmlElement* m_element;
    std::unique_ptr<StyleObject> m_style;
    bool m_handlersDone = false;
};
