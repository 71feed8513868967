// dom/window/ImageConstructorObject.cpp
// The window's Image constructor: a new IMG element outside the page's tree, as its script object.
#include "dom/window/ImageConstructorObject.h"

#include "core/memory/CurrentPoolScope.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "windows/documents/FramesDocument.h"

// Builds an IMG element in the tree's memory and answers its script object. The pool scope has to
// surround the element's construction; afterwards the element is handed to the tree's data and
// only then wrapped for the script. Call forwards to Construct, so both forms share one path.
int ImageConstructorObject::Construct(ES_Object*, ES_HostValue*, int, ES_HostValue* result)
{
    DomEnvironment* environment = GetEnvironment();
    FramesDocument* page = environment ? environment->GetDocument() : nullptr;
    LogicalDocument* tree = page ? page->GetLogicalDocument() : nullptr;
    if (!tree)
        return 0;
    // ConstructFromToken is given no count: one attribute is filled in and the second entry stays
    // as constructed.
    TokenAttribute attributes[2];
    attributes[0].code = ATTR_SRC;
    attributes[0].name = "src";
    attributes[0].nameLength = 3;
    attributes[0].value = "x";
    attributes[0].valueLength = 1;
    HtmlElement* image = nullptr;
    {
        CurrentPoolScope pool(tree->GetPool());
        image = HtmlElement::ConstructFromToken(*tree->GetData(), HE_IMG, attributes, false);
    }
    if (!image)
        return 0;
    // Done before the script object is made, so the tree already holds the element if the next
    // step fails and returns early.
    tree->GetData()->AddDetachedElement(image);
    ES_Object* object = environment->ElementScript(image);
    if (!object)
        return 0;
    if (result)
        *result = ES_HostValue::Object(object);
    return 1;
}

int ImageConstructorObject::Call(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result, void*)
{
    return Construct(thisObject, arguments, count, result);
}
