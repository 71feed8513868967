// dom/elements/ElementObject.h
// An element's script object: class by element type, its compiled handler attributes, and the objects it keeps (style, form control groups, options).
#pragma once

#include "doc/tree/ElementScriptObject.h"
#include "dom/host/DomObject.h"

#include <memory>
#include <string>
#include <vector>

class FormControlGroupObject;
class HtmlElement;
class OptionCollectionObject;
class StyleObject;

// Owned by its element (deleted when the tree releases its values); the engine object then
// no longer reaches the element and answers nothing. Handler attributes compile the first
// time the object is used: onto the element's script object, or for BODY and FRAMESET onto
// the window unless the window already has a property of that name. The names it answers
// and takes are ElementProperties'.
class ElementObject : public ElementScriptObject, public DomObject {
public:
    explicit ElementObject(HtmlElement* element);
    ~ElementObject() override;

    // Null once the environment went first.
    HtmlElement* Element() const { return GetEnvironment() ? m_element : nullptr; }
    // The environment goes before the element: the engine objects are given back and the
    // object answers nothing from now on.
    void Orphan();
    // Compiles the handler attributes (once).
    void EnsureHandlers();
    void Init(void*) override { EnsureHandlers(); }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

    // Answers a string that stays valid until the next answer.
    int AnswerText(const std::string& text, ES_HostValue* result);
    // The style object, made on first use and stored as the "style" property.
    int StyleValue(ES_HostValue* result);
    // A form's control group (all controls for a null name), made on first use and stored
    // as the form's property of that name ("elements" for all); null when not made.
    ES_Object* FormGroup(const char* name);
    // A SELECT's options, stored as its "options" property.
    ES_Object* Options();
    // Whether the user agreed that scripts read this password field.
    bool PasswordAllowed() const { return m_passwordAllowed; }
    void SetPasswordAllowed() { m_passwordAllowed = true; }

private:
    HtmlElement* m_element;
    std::unique_ptr<StyleObject> m_style;
    std::vector<std::unique_ptr<FormControlGroupObject>> m_groups;
    std::unique_ptr<OptionCollectionObject> m_options;
    std::string m_text;
    bool m_handlersDone = false;
    bool m_passwordAllowed = false;
};
