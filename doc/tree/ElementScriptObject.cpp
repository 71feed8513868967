// doc/tree/ElementScriptObject.cpp
// An element's script object: made through the environment's maker on first use and kept as an owned internal attribute.
#include "doc/tree/ElementScriptObject.h"

#include "doc/attr/AttrValue.h"
#include "doc/tree/ElementScriptMaker.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"

ElementScriptObject::~ElementScriptObject() = default;
ElementScriptMaker::~ElementScriptMaker() = default;

ElementScriptObject* HtmlElement::GetScriptObject() const
{
    if (IsText())
        return nullptr;
    return reinterpret_cast<ElementScriptObject*>(GetAttr(ATTR_SCRIPT_OBJECT, ATTR_TYPE_SCRIPT_OBJECT, 0));
}

ElementScriptObject* HtmlElement::MakeScriptObject(LogicalDocumentData& data, ElementScriptMaker& maker)
{
    if (IsText())
        return nullptr;
    if (ElementScriptObject* made = GetScriptObject())
        return made;
    ElementScriptObject* object = maker.MakeElementScriptObject(this);
    if (object)
        SetAttr(data, ATTR_SCRIPT_OBJECT, ATTR_TYPE_SCRIPT_OBJECT, reinterpret_cast<uintptr_t>(object), true);
    return object;
}
