// dom/elements/ElementMethods.cpp
// The methods of the element prototypes: Node, Element and HTMLElement, and those of forms and their controls.
#include "dom/elements/ElementMethods.h"

#include "doc/document/EventDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "dom/elements/ElementProperties.h"
#include "dom/elements/FormControlAccess.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/PrototypeObject.h"
#include "dom/environment/PrototypeTable.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "dom/document/DocumentObject.h"
#include "dom/elements/ElementObject.h"
#include "url/names/UrlParts.h"
#include "url/registry/Url.h"
#include "windows/documents/FramesDocument.h"

#include <climits>
#include <cstring>

using host_arguments::HostOf;
using host_arguments::StringArgument;

namespace {

// Puts native functions on the script prototypes and runs them on the element behind this. AddTo
// picks the set for a slot, and Add wraps each body so that Usable runs first; the bodies
// therefore use the element and its environment without testing them again. A body that returns 0
// has set no result. Attribute work goes on to ElementProperties and widget work to
// FormControlAccess, while the submit method and a submitting click meet in Submit.
constexpr int kResultSet = 1;

// Slots of the five form interfaces.
constexpr int kFormSlot = 34;
constexpr int kInputSlot = 41;
constexpr int kSelectSlot = 50;
constexpr int kButtonSlot = 53;
constexpr int kTextAreaSlot = 58;

// The element object behind this, when the running script may use it.
ElementObject* Usable(ES_Object* self)
{
    ElementObject* object = HostOf<ElementObject>(self);
    // Element() is null once the environment is gone, so testing it first keeps the
    // GetEnvironment() call after it from being used as a null pointer. The origin test compares
    // with the element's own page, not the page of the running script.
    if (!object || !object->Element() || !ScriptOrigin::RunningMayReach(object->GetEnvironment()->GetDocument()))
        return nullptr;
    return object;
}

FramesDocument* PageOf(ElementObject& object)
{
    return object.GetEnvironment()->GetDocument();
}

using Body = int (*)(ElementObject& object, ES_HostValue* arguments, int count, ES_HostValue* result);

// The body pointer is captured by value, so the registered callable does not depend on this call's
// frame. For an object that Usable turns down it returns 0 and leaves the result untouched.
void Add(PrototypeObject& prototype, const char* name, const char* signature, Body body)
{
    prototype.AddMethod(name, signature,
                        [body](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                            ElementObject* object = Usable(self);
                            return object ? body(*object, arguments, count, result) : 0;
                        });
}

int Contains(ElementObject& object, ES_HostValue* arguments, int count, ES_HostValue* result)
{
    bool found = false;
    // A missing argument, a value that is no object, or an object without a live element leaves
    // found false, so the script still gets a boolean rather than no result.
    if (count >= 1 && arguments[0].tag == ES_HostValue::HV_OBJECT)
        if (ElementObject* other = HostOf<ElementObject>(arguments[0].value.object); other && other->Element())
            for (HtmlElement* child = object.Element()->FirstChildElement(); child && !found;
                 child = child->NextSiblingElement())
                found = child == other->Element();
    if (result)
        *result = ES_HostValue::Boolean(found);
    return kResultSet;
}

int GetAttribute(ElementObject& object, ES_HostValue* arguments, int count, ES_HostValue* result)
{
    const char* name = StringArgument(arguments, count, 0);
    // A null text means the attribute is unknown or absent and is answered as null. An attribute
    // that is present but empty comes back as "" and is answered as an empty string, so scripts
    // can tell the two apart.
    const char* text = name ? ElementProperties::AttributeText(object, name) : nullptr;
    if (!text) {
        if (result)
            *result = ES_HostValue::Null();
        return kResultSet;
    }
    return object.AnswerText(text, result);
}

int SetAttribute(ElementObject& object, ES_HostValue* arguments, int count, ES_HostValue*)
{
    const char* name = StringArgument(arguments, count, 0);
    const char* text = StringArgument(arguments, count, 1);
    // Both texts are needed; with either one missing nothing is written. Whether WriteAttribute
    // took the value is not reported to the script.
    if (name && text)
        ElementProperties::WriteAttribute(object, name, text);
    return 0;
}

int GetElementsByTagName(ElementObject& object, ES_HostValue* arguments, int count, ES_HostValue* result)
{
    const char* name = StringArgument(arguments, count, 0);
    DocumentObject* document = object.GetEnvironment()->Document();
    if (!name || !document)
        return 0;
    // GetTagCode gets an int length, so the size_t from strlen is capped at INT_MAX before the
    // cast instead of wrapping to a negative number.
    const int length = static_cast<int>(std::min<size_t>(std::strlen(name), INT_MAX));
    // The search starts at this element, which becomes the root of the collection, not at the
    // document.
    ES_Object* collection = document->MakeTagCollection(object.Element(), GetTagCode(name, length));
    if (!collection)
        return 0;
    if (result)
        *result = ES_HostValue::Object(collection);
    return kResultSet;
}

int ToString(ElementObject& object, ES_HostValue*, int, ES_HostValue* result)
{
    HtmlElement* element = object.Element();
    // A link turns into its address text. Without an HREF, or with an empty one, it returns 0 and
    // sets no result, unlike the empty string that ordinary elements answer at the end.
    if (element->Type() == HE_A || element->Type() == HE_AREA) {
        const Url* url = element->GetUrlAttr(ATTR_HREF);
        if (!url || url->IsEmpty())
            return 0;
        const char* name = url->GetNameWithAnchor(URL_NAME_MASKED);
        return object.AnswerText(name ? name : "", result);
    }
    // An image answers null here, and not the empty string.
    if (element->Type() == HE_IMG) {
        if (result)
            *result = ES_HostValue::Null();
        return kResultSet;
    }
    return object.AnswerText("", result);
}

int Reset(ElementObject& object, ES_HostValue*, int, ES_HostValue*)
{
    PageOf(object)->ResetForm(object.Element()->GetFormNr());
    return 0;
}

int Focus(ElementObject& object, ES_HostValue*, int, ES_HostValue*)
{
    // ControlOf gives null when there is no control to act on, and the call then does nothing.
    if (FormObject* control = FormControlAccess::ControlOf(PageOf(object), object.Element()))
        control->Focus();
    return 0;
}

int Select(ElementObject& object, ES_HostValue*, int, ES_HostValue*)
{
    if (FormObject* control = FormControlAccess::ControlOf(PageOf(object), object.Element()))
        control->Select();
    return 0;
}

int SubmitMethod(ElementObject& object, ES_HostValue*, int, ES_HostValue*)
{
    ElementMethods::Submit(object);
    return 0;
}

int ClickMethod(ElementObject& object, ES_HostValue*, int, ES_HostValue*)
{
    ElementMethods::Click(object);
    return 0;
}

}  // namespace

void ElementMethods::Submit(ElementObject& object)
{
    HtmlElement* element = object.Element();
    FramesDocument* page = PageOf(object);
    // The element may be the form itself or a control in it. A control outside a form finds none,
    // and the call ends without submitting.
    HtmlElement* form = element->Type() == HE_FORM ? element : element->GetFormElement();
    if (!form || !page)
        return;
    // The page's own submission: the address from the moved-to URL, the form's (or the base)
    // target, the insecure-form and mail questions; the form's onsubmit does not run.
    form->PerformDefaultAction(EventDocument::kSubmit, page, nullptr, element, -1, -1, -1, -1, 0, 0);
}

void ElementMethods::Click(ElementObject& object)
{
    HtmlElement* element = object.Element();
    FramesDocument* page = PageOf(object);
    if (element->Type() == HE_BUTTON) {
        // A BUTTON submits unless its TYPE says otherwise; it has no control of its own.
        const char* type = element->GetTypeText();
        // The TYPE text is compared without regard to case. "RESET" resets, "button" does nothing,
        // and a missing or unknown text such as "foo" submits.
        if (type && strcasecmp(type, "reset") == 0) {
            page->ResetForm(element->GetFormNr());
        } else if (!type || strcasecmp(type, "button") != 0) {
            Submit(object);
        }
        return;
    }
    if (element->Type() != HE_INPUT)
        return;
    switch (element->GetInputType()) {
    case FormControlAccess::kCheckbox: {
        // ValueText holds a value only while the box is checked, so has_value() is the checked
        // state. A checked box is written "false" and a clear one "true".
        const bool checked = FormControlAccess::ValueText(page, element).has_value();
        FormControlAccess::WriteValue(page, element, checked ? "false" : "true");
        break;
    }
    case FormControlAccess::kRadio:
        // A radio button does not toggle: clicking one that is already checked writes "true"
        // again.
        FormControlAccess::WriteValue(page, element, "true");
        break;
    case FormControlAccess::kSubmit:
        Submit(object);
        break;
    case FormControlAccess::kReset:
        page->ResetForm(element->GetFormNr());
        break;
    // Other input types, text fields among them, take no action on a click.
    default:
        break;
    }
}

void ElementMethods::AddTo(PrototypeObject& prototype, int slot)
{
    // Controls get submit as well as forms do, because Submit finds the form from whichever
    // element it is given. Slots without a case here get no methods from this function.
    switch (slot) {
    case kNodePrototype:
        Add(prototype, "contains", "-", Contains);
        break;
    case kElementPrototype:
        Add(prototype, "getAttribute", "s", GetAttribute);
        Add(prototype, "setAttribute", "ss", SetAttribute);
        Add(prototype, "getElementsByTagName", "s", GetElementsByTagName);
        break;
    case kHTMLElementPrototype:
        Add(prototype, "toString", nullptr, ToString);
        break;
    case kFormSlot:
        Add(prototype, "submit", nullptr, SubmitMethod);
        Add(prototype, "reset", nullptr, Reset);
        break;
    case kSelectSlot:
        Add(prototype, "focus", nullptr, Focus);
        Add(prototype, "submit", nullptr, SubmitMethod);
        break;
    case kInputSlot:
        Add(prototype, "focus", nullptr, Focus);
        Add(prototype, "select", nullptr, Select);
        Add(prototype, "click", nullptr, ClickMethod);
        Add(prototype, "submit", nullptr, SubmitMethod);
        break;
    case kTextAreaSlot:
        Add(prototype, "focus", nullptr, Focus);
        Add(prototype, "select", nullptr, Select);
        Add(prototype, "submit", nullptr, SubmitMethod);
        break;
    case kButtonSlot:
        Add(prototype, "click", nullptr, ClickMethod);
        break;
    default:
        break;
    }
}
