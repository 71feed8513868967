// dom/elements/FormControlGroupObject.cpp
// A form's controls as a collection: all of them (the form's elements) or those of one NAME.
#include "dom/elements/FormControlGroupObject.h"

#include "doc/tree/HtmlElement.h"

#include <cstring>

namespace {

// A null name matches every control, also one without a NAME. Otherwise the case must match too,
// and a control without a NAME never does.
bool NameIs(const HtmlElement* element, const char* name)
{
    const char* own = element->GetName();
    return !name || (own && std::strcmp(own, name) == 0);
}

}  // namespace

// The flag keeps a null name apart from an empty one, which the string alone could not: null takes
// all controls, "" only those whose NAME is empty.
FormControlGroupObject::FormControlGroupObject(HtmlElement* form, const char* name)
    : m_form(form),
      m_name(name ? name : ""),
      m_all(name == nullptr)
{
}

int FormControlGroupObject::CountControls(HtmlElement* form, const char* name)
{
    if (!form)
        return 0;
    const int number = form->GetFormNr();
    int count = 0;
    // Walks the form anew on each call, so controls added or removed since the last call are
    // counted correctly.
    for (HtmlElement* e = form->NextFormElement(number, false, false); e; e = e->NextFormElement(number, false, false))
        count += NameIs(e, name) ? 1 : 0;
    return count;
}

HtmlElement* FormControlGroupObject::ControlAt(HtmlElement* form, int index, const char* name)
{
    if (!form || index < 0)
        return nullptr;
    const int number = form->GetFormNr();
    // The index drops only on a match, since the name is tested first. For index 1, the first
    // match lowers it to 0 and the second is returned.
    for (HtmlElement* e = form->NextFormElement(number, false, false); e; e = e->NextFormElement(number, false, false))
        if (NameIs(e, name) && index-- == 0)
            return e;
    return nullptr;
}

int FormControlGroupObject::Count()
{
    return CountControls(m_form, Name());
}

HtmlElement* FormControlGroupObject::Item(int index)
{
    return ControlAt(m_form, index, Name());
}

HtmlElement* FormControlGroupObject::NamedItem(const char* name)
{
    // A group of one NAME holds no control of another, so any other name ends here without a walk.
    if (!name || (Name() && std::strcmp(name, Name()) != 0))
        return nullptr;
    return ControlAt(m_form, 0, name);
}
