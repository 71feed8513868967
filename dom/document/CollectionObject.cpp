// dom/document/CollectionObject.cpp
// The base of the element collections scripts see: length, index and name access, and the call by name.
#include "dom/document/CollectionObject.h"

#include "dom/environment/DomEnvironment.h"
#include "dom/host/ScriptOrigin.h"
#include "windows/documents/FramesDocument.h"

#include <climits>
#include <cstring>

// Turns a script's index, name or call access into a search by the subclass and the found element
// into its script object. GetIndex, GetName and Call each ask MayRead before they search, then
// pass the element to AnswerElement. A 0 means nothing was answered and the result is untouched.
bool CollectionObject::MayRead()
{
    DomEnvironment* environment = GetEnvironment();
    return environment && ScriptOrigin::RunningMayReach(environment->GetDocument());
}

int CollectionObject::AnswerElement(HtmlElement* element, ES_HostValue* result)
{
    ES_Object* object = element && GetEnvironment() ? GetEnvironment()->ElementScript(element) : nullptr;
    if (!object)
        return 0;
    if (result)
        *result = ES_HostValue::Object(object);
    return 1;
}

int CollectionObject::GetIndex(uint32_t index, ES_HostValue* result, ES_Object*)
{
    // Item takes an int, so a larger index is turned away before the cast could make it negative.
    if (!MayRead() || index > static_cast<uint32_t>(INT_MAX))
        return 0;
    return AnswerElement(Item(static_cast<int>(index)), result);
}

int CollectionObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (!MayRead())
        return 0;
    // Tested before the elements, so a member named "length" is reached only through Call or
    // NamedItem.
    if (std::strcmp(name, "length") == 0) {
        if (result)
            *result = ES_HostValue::Number(Count());
        return 1;
    }
    return AnswerElement(NamedItem(name), result);
}

int CollectionObject::Call(ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*)
{
    if (count < 1 || arguments[0].tag != ES_HostValue::HV_STRING || !arguments[0].value.string || !MayRead())
        return 0;
    return AnswerElement(NamedItem(arguments[0].value.string), result);
}
