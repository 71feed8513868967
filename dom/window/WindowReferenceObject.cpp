// dom/window/WindowReferenceObject.cpp
// What a page's script holds for another window or frame: it answers for the page shown there as far as the origin allows.
#include "dom/window/WindowReferenceObject.h"

#include "dom/host/ScriptOrigin.h"
#include "dom/window/WindowObject.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/Window.h"

#include <cstring>

namespace {

bool Is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

}  // namespace

WindowReferenceObject::WindowReferenceObject(int windowId, int frameId) : m_windowId(windowId), m_frameId(frameId)
{
}

// Only the two ids are kept, so a window that has closed since the last access comes out as null
// here instead of leaving a stale pointer behind.
Document* WindowReferenceObject::Target() const
{
    Window* window = WindowListServices::Installed()->FindWindow(m_windowId);
    DocumentManager* manager = window ? window->GetDocManager(m_frameId) : nullptr;
    return manager ? manager->GetCurrentDoc() : nullptr;
}

WindowObject* WindowReferenceObject::TargetWindow() const
{
    return WindowObject::OfDocument(Target());
}

int WindowReferenceObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    WindowObject* window = TargetWindow();
    if (!window || !window->ScriptObject())
        return 0;
    // These two come before the origin check, so same-origin and foreign scripts alike get the
    // value chosen for the running script, not what the target's global object holds under the
    // name.
    if (Is(name, "self") || Is(name, "window")) {
        // A null result asks only whether the name exists; the return value still says so.
        if (result)
            *result = ES_HostValue::Object(window->ScriptValueForRunning());
        return 1;
    }
    if (ScriptOrigin::RunningMayReach(Target())) {
        ES_HostValue value;
        ES_GetProperty(window->ScriptObject(), name, &value);
        // A property that exists but holds undefined is answered just like a missing one.
        if (value.tag == ES_HostValue::HV_UNDEFINED)
            return 0;
        if (result)
            *result = value;
        return 1;
    }
    // From here on the running script is of another origin, so the page's global object is not
    // read.
    if (ES_Object* method = window->CrossOriginMethod(name)) {
        if (result)
            *result = ES_HostValue::Object(method);
        return 1;
    }
    // The window object is asked directly, and its return code is passed on unchanged.
    if (Is(name, "frames") || Is(name, "length") || Is(name, "parent") || Is(name, "top") || Is(name, "opener") ||
        Is(name, "location"))
        return window->GetName(name, result, nullptr);
    return 0;
}

int WindowReferenceObject::PutName(const char* name, const ES_HostValue* value, ES_Object*, void*)
{
    WindowObject* window = TargetWindow();
    if (!window || !window->ScriptObject())
        return ES_HOST_PUT_REFUSED;
    if (ScriptOrigin::RunningMayReach(Target())) {
        // A page's own global object is never stored in another page, which may outlive it:
        // the other page keeps its reference object for that window instead.
        ES_HostValue stored = *value;
        if (value->tag == ES_HostValue::HV_OBJECT)
            if (ES_Object* reference = window->ForeignValue(value->value.object))
                stored = ES_HostValue::Object(reference);
        ES_PutProperty(window->ScriptObject(), name, &stored);
        // Refused is also the answer after a successful put: the value already went to the
        // target's global object.
        return ES_HOST_PUT_REFUSED;
    }
    if (!Is(name, "location"))
        return ES_HOST_PUT_REFUSED;
    // Assigning the number 5, for instance, navigates nowhere in this call; only a string with
    // non-null text gets to Navigate.
    if (value->tag != ES_HostValue::HV_STRING || !value->value.string)
        return ES_HOST_PUT_AS_STRING;
    // Passing true is what makes Navigate turn down a javascript: address.
    window->Navigate(value->value.string, true);
    return ES_HOST_PUT_REFUSED;
}
