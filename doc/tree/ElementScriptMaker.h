// doc/tree/ElementScriptMaker.h
// The script environment's side of HtmlElement::MakeScriptObject: makes an element's script object.
#pragma once

class ElementScriptObject;
class HtmlElement;

// Implemented by the script environment of a document: makes the object of an element the
// first time a script or an event needs it (null: the element gets none).
class ElementScriptMaker {
public:
    virtual ~ElementScriptMaker();
    virtual ElementScriptObject* MakeElementScriptObject(HtmlElement* element) = 0;
};
