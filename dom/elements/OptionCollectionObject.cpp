// dom/elements/OptionCollectionObject.cpp
// A SELECT's options as a collection (class "OptionArray"), with the list's selectedIndex.
#include "dom/elements/OptionCollectionObject.h"

#include "doc/tree/HtmlElement.h"
#include "dom/elements/ElementProperties.h"
#include "dom/environment/DomEnvironment.h"

#include <cstring>

// Asked of the SELECT on each call; no count is kept that a change to the options could make
// stale.
int OptionCollectionObject::Count()
{
    return m_select->CountCollection(1, nullptr, false);
}

HtmlElement* OptionCollectionObject::Item(int index)
{
    if (index < 0)
        return nullptr;
    // The call gets a variable of its own, so the caller's index is left alone.
    int position = index;
    return m_select->GetCollectionItem(1, position, nullptr);
}

HtmlElement* OptionCollectionObject::NamedItem(const char* name)
{
    if (!name)
        return nullptr;
    int counter = 0;
    return m_select->FindInCollection(1, name, counter);
}

int OptionCollectionObject::GetName(const char* name, ES_HostValue* result, ES_Object* thisObject)
{
    // Taken before the base class sees the name, so this path makes the read check itself. Without
    // permission or an environment the name is left unanswered (0), and the result is not touched.
    if (std::strcmp(name, "selectedIndex") == 0) {
        if (!MayRead() || !GetEnvironment())
            return 0;
        return ElementProperties::SelectedIndex(*GetEnvironment(), m_select, result);
    }
    return CollectionObject::GetName(name, result, thisObject);
}
