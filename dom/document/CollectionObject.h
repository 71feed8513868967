// dom/document/CollectionObject.h
// The base of the element collections scripts see: length, index and name access, and the call by name.
#pragma once

#include "dom/host/DomObject.h"

class HtmlElement;

// Subclasses say which elements are members: Count, Item (an index past the end answers
// null) and NamedItem. length answers Count; an index answers Item's element, any other name
// NamedItem's, as the element's script object; used as a function with an argument it
// answers NamedItem of that argument. Nothing is cached: every access searches anew.
class CollectionObject : public DomObject {
public:
    virtual int Count() = 0;
    virtual HtmlElement* Item(int index) = 0;
    virtual HtmlElement* NamedItem(const char* name) = 0;

    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* thisObject) override;
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int Call(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result, void* hostData) override;

protected:
    // Whether the running script may read the collection's page.
    virtual bool MayRead();
    int AnswerElement(HtmlElement* element, ES_HostValue* result);
};
