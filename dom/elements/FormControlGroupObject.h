// dom/elements/FormControlGroupObject.h
// A form's controls as a collection: all of them (the form's elements) or those of one NAME.
#pragma once

#include "dom/document/CollectionObject.h"

#include <string>

// Owned by the form's element object, so that it never outlives the form. The members are
// the INPUT, SELECT, TEXTAREA and KEYGEN elements of the form's number, in document order.
class FormControlGroupObject : public CollectionObject {
public:
    // name null: every control of the form.
    FormControlGroupObject(HtmlElement* form, const char* name);

    const char* Name() const { return m_all ? nullptr : m_name.c_str(); }
    int Count() override;
    HtmlElement* Item(int index) override;
    HtmlElement* NamedItem(const char* name) override;

    // The controls of the form (of the name when given): the count, the n-th, the first.
    static int CountControls(HtmlElement* form, const char* name);
    static HtmlElement* ControlAt(HtmlElement* form, int index, const char* name);

private:
    HtmlElement* m_form;
    std::string m_name;
    bool m_all;
};
