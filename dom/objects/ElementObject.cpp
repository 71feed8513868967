// dom/objects/ElementObject.cpp
// An element's script object: class by element type, its compiled handler attributes, and its style object.
#include "dom/objects/ElementObject.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/objects/StyleObject.h"
#include "dom/objects/WindowObject.h"
#include "dom/scheduler/EventTable.h"
#include "lang/ecmascript/ES_EngineAPI.h"

#include <cstring>

// Ties an element to the engine object that scripts see. Handler attributes are compiled into
// function properties once, and the style object is made at its first read. Both need the
// environment, and the handlers also need the script object to exist first. Once Orphan has
// cleared the environment, handlers no longer compile, "style" is not answered and the destructor
// has no environment to tell.
ElementObject::ElementObject(HtmlElement* element) : m_element(element)
{
}

ElementObject::~ElementObject()
{
    if (DomEnvironment* environment = GetEnvironment())
        environment->ElementGone(this, m_element);
    m_style.reset();
}

void ElementObject::Orphan()
{
    m_style.reset();
    if (ES_Object* object = ScriptObject()) {
        // The pointer is cleared before the reference is given back, so this object never holds a
        // released engine object.
        SetScriptObject(nullptr);
        ES_ReleaseObject(object);
    }
    SetEnvironment(nullptr);
}

void ElementObject::EnsureHandlers()
{
    DomEnvironment* environment = GetEnvironment();
    if (m_handlersDone || !environment || !ScriptObject())
        return;
    // Set only once the environment and the script object exist, so an earlier call leaves the
    // work to a later one; set before compiling, so a nested call cannot start it again.
    m_handlersDone = true;
    const bool onWindow = m_element->Type() == HE_BODY || m_element->Type() == HE_FRAMESET;
    WindowObject* window = environment->Window();
    for (int i = 0; i < m_element->AttrCount(); ++i) {
        const HtmlAttr& entry = m_element->AttrAt(i);
        const int kind = EventKindOfHandlerAttribute(entry.code);
        if (kind < 0 || entry.Type() != ATTR_TYPE_STRING || !entry.value)
            continue;
        const char* name = GetEventRow(kind)->name;
        // For BODY and FRAMESET a property the window already has wins over the attribute. Without
        // a window the handler goes onto the element itself.
        if (onWindow && window) {
            ES_HostValue existing;
            window->GetProperty(name, &existing);
            if (existing.tag != ES_HostValue::HV_UNDEFINED)
                continue;
        }
        ES_Object* function = environment->CompileHandler(ScriptObject(), reinterpret_cast<const char*>(entry.value));
        // An attribute that does not compile is passed over, and the others still get their
        // handlers.
        if (!function)
            continue;
        if (onWindow && window)
            window->PutObjectProperty(name, function);
        else
            PutObjectProperty(name, function);
        ES_ReleaseObject(function);
    }
}

int ElementObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || std::strcmp(name, "style") != 0)
        return 0;
    if (!m_style) {
        m_style = std::make_unique<StyleObject>(m_element);
        if (!m_style->CreateScriptObject(environment, environment->Prototype(kCollectionPrototype),
                                         "CSSStyleDeclaration")) {
            // Dropping the half-made object lets the next read of "style" try again.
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
