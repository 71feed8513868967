// dom/elements/OptionCollectionObject.h
// A SELECT's options as a collection (class "OptionArray"), with the list's selectedIndex.
#pragma once

#include "dom/document/CollectionObject.h"

// Owned by the SELECT's element object. The members are the OPTION elements inside it.
class OptionCollectionObject : public CollectionObject {
public:
    explicit OptionCollectionObject(HtmlElement* select) : m_select(select) {}

    int Count() override;
    HtmlElement* Item(int index) override;
    HtmlElement* NamedItem(const char* name) override;
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    HtmlElement* m_select;
};
