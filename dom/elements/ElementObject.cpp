// dom/elements/ElementObject.cpp
// An element's script object: class by element type, its compiled handler attributes, and the objects it keeps (style, form control groups, options).
#include "dom/elements/ElementObject.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "dom/elements/ElementProperties.h"
#include "dom/elements/FormControlGroupObject.h"
#include "dom/elements/OptionCollectionObject.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/host/HostArguments.h"
#include "dom/elements/StyleObject.h"
#include "dom/window/WindowObject.h"
#include "dom/scheduler/EventTable.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostInterfaceTable.h"

#include <cstring>

// Holds the script side of one element and the helper objects scripts reach through it. Reads and
// writes come in by GetName, GetIndex and PutName and go to ElementProperties, which calls back
// into StyleValue, FormGroup and Options when a helper is wanted. Helpers are made on first use,
// owned here, and also stored as script properties. The environment pointer is the shared sign of
// life: once Orphan clears it, Element() is null and those entry points stop before
// ElementProperties.
ElementObject::ElementObject(HtmlElement* element) : m_element(element)
{
}

ElementObject::~ElementObject()
{
    // After Orphan the environment is null, so one that went first is not called from here.
    if (DomEnvironment* environment = GetEnvironment())
        environment->ElementGone(this, m_element);
    m_style.reset();
    m_groups.clear();
    m_options.reset();
}

void ElementObject::Orphan()
{
    m_style.reset();
    m_groups.clear();
    m_options.reset();
    if (ES_Object* object = ScriptObject()) {
        // The pointer is cleared before the reference is given back, so this object does not go on
        // pointing at an engine object it no longer holds.
        SetScriptObject(nullptr);
        ES_ReleaseObject(object);
    }
    // This comes last: from here on Element() returns null, which is what GetName, GetIndex and
    // PutName test.
    SetEnvironment(nullptr);
}

void ElementObject::EnsureHandlers()
{
    DomEnvironment* environment = GetEnvironment();
    // Leaving here does not set m_handlersDone, so a call that comes before the script object
    // exists does not use up the one compilation.
    if (m_handlersDone || !environment || !ScriptObject())
        return;
    // Set before the loop, so a call that comes back in while handlers compile returns at once,
    // and a handler that fails to compile is not tried again.
    m_handlersDone = true;
    const bool onWindow = m_element->Type() == HE_BODY || m_element->Type() == HE_FRAMESET;
    WindowObject* window = environment->Window();
    for (int i = 0; i < m_element->AttrCount(); ++i) {
        const HtmlAttr& entry = m_element->AttrAt(i);
        const int kind = EventKindOfHandlerAttribute(entry.code);
        if (kind < 0 || entry.Type() != ATTR_TYPE_STRING || !entry.value)
            continue;
        const char* name = GetEventRow(kind)->name;
        if (onWindow && window) {
            ES_HostValue existing;
            window->GetProperty(name, &existing);
            // Whatever is not undefined counts as existing, null included, so a window handler
            // that a script has set to null is not replaced by the attribute.
            if (existing.tag != ES_HostValue::HV_UNDEFINED)
                continue;
        }
        ES_Object* function = environment->CompileHandler(ScriptObject(), reinterpret_cast<const char*>(entry.value));
        if (!function)
            continue;
        if (onWindow && window)
            window->PutObjectProperty(name, function);
        else
            PutObjectProperty(name, function);
        // The property now holds the function, so the reference that came from CompileHandler is
        // given back.
        ES_ReleaseObject(function);
    }
}

int ElementObject::AnswerText(const std::string& text, ES_HostValue* result)
{
    return host_arguments::AnswerText(m_text, text, result);
}

int ElementObject::StyleValue(ES_HostValue* result)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment)
        return 0;
    if (!m_style) {
        m_style = std::make_unique<StyleObject>(m_element);
        if (!m_style->CreateScriptObject(environment, environment->Prototype(kCollectionPrototype),
                                         "CSSStyleDeclaration")) {
            // A style object without a script object is dropped again, so the next read makes a
            // fresh attempt.
            m_style.reset();
            return 0;
        }
        // Stored as the element's property: later reads find it there.
        PutObjectProperty("style", m_style->ScriptObject());
    }
    if (result)
        *result = ES_HostValue::Object(m_style->ScriptObject());
    return 1;
}

ES_Object* ElementObject::FormGroup(const char* name)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || m_element->Type() != HE_FORM)
        return nullptr;
    // A null name matches only the group of all controls. Named groups are compared with case, so
    // "City" and "city" get separate groups.
    for (const std::unique_ptr<FormControlGroupObject>& group : m_groups)
        if ((!name && !group->Name()) || (name && group->Name() && std::strcmp(name, group->Name()) == 0))
            return group->ScriptObject();
    auto group = std::make_unique<FormControlGroupObject>(m_element, name);
    if (!group->CreateScriptObject(environment, environment->Prototype(kCollectionPrototype), "ElementArray"))
        return nullptr;
    // Taken before the move below, which leaves group empty.
    ES_Object* object = group->ScriptObject();
    m_groups.push_back(std::move(group));
    PutObjectProperty(name ? name : "elements", object);
    return object;
}

ES_Object* ElementObject::Options()
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || m_element->Type() != HE_SELECT)
        return nullptr;
    if (!m_options) {
        auto options = std::make_unique<OptionCollectionObject>(m_element);
        if (!options->CreateScriptObject(environment, environment->Prototype(kCollectionPrototype), "OptionArray"))
            return nullptr;
        // Kept only after the script object was made; a failure leaves m_options null, and the
        // next call tries again.
        m_options = std::move(options);
        PutObjectProperty("options", m_options->ScriptObject());
    }
    return m_options->ScriptObject();
}

int ElementObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (!Element())
        return 0;
    return ElementProperties::Get(*this, name, result);
}

int ElementObject::GetIndex(uint32_t index, ES_HostValue* result, ES_Object*)
{
    if (!Element())
        return 0;
    return ElementProperties::GetIndex(*this, index, result);
}

int ElementObject::PutName(const char* name, const ES_HostValue* value, ES_Object*, void*)
{
    // The same answer that ElementProperties::Put gives for a name it does not handle.
    if (!Element())
        return ES_HOST_PUT_ACCEPTED;
    return ElementProperties::Put(*this, name, value);
}
