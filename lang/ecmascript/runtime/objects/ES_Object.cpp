// lang/ecmascript/runtime/objects/ES_Object.cpp
// Owner-list linking, reference counting, the default object operations and access by text.
#include "lang/ecmascript/runtime/objects/ES_Object.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cerrno>
#include <cstdlib>

ES_Object::ES_Object(ES_Object* owner, ES_Object* prototype_object, const char* name)
    : prototype(prototype_object),
      class_code(ES_ClassNames::CodeOf(name))
{
    // The prototype link holds a reference: a prototype may be replaced on
    // its constructor while objects made from it live on.
    if (prototype)
        prototype->AddRef();
    if (owner) {
        next = owner->next;
        previous = owner;
        if (next)
            next->previous = this;
        owner->next = this;
    }
}

ES_Object::~ES_Object()
{
    Unlink();
    ReleasePrototype();
}

void ES_Object::ReleasePrototype()
{
    ES_Object* old = prototype;
    prototype = nullptr;
    if (old)
        old->Release();
}

void ES_Object::Unlink()
{
    if (previous)
        previous->next = next;
    if (next)
        next->previous = previous;
    next = previous = nullptr;
}

void ES_Object::UnlinkOwnedObjects()
{
    ES_Object* object = next;
    next = nullptr;
    while (object) {
        ES_Object* following = object->next;
        object->next = object->previous = nullptr;
        object = following;
    }
}

void ES_Object::Finalise()
{
    ReleasePrototype();
}

JS_Value& ES_Object::GetInternalValue()
{
    // Objects without a primitive inside share one scratch value, reset on
    // every request, so that a write through it changes nothing lasting.
    static JS_Value scratch;
    scratch.SetUndefined();
    return scratch;
}

namespace {
// Objects whose last reference went while another object was being
// destroyed, linked through their `next` field. Destroying an object
// releases what it holds, and a long chain of objects holding each other
// would otherwise recurse once per link.
ES_Object* g_doomed = nullptr;
bool g_destroying = false;
}  // namespace

void ES_Object::ReleaseLast()
{
    if (ref_count == 0)
        return;
    if (--ref_count == 0)
        Destroy();
}

void ES_Object::Destroy()
{
    // The head of an object list (a global object) keeps its list in `next`
    // until its own teardown: it goes at once, and its teardown destroys what
    // it owns without recursing.
    if (!previous && next) {
        delete this;
        return;
    }
    // Off the owner's list at once: nothing may find it any more.
    Unlink();
    next = g_doomed;
    g_doomed = this;
    if (!g_destroying)
        DestroyDoomedObjects();
}

void ES_Object::DestroyDoomedObjects()
{
    bool outer = !g_destroying;
    g_destroying = true;
    while (ES_Object* object = g_doomed) {
        g_doomed = object->next;
        object->next = nullptr;
        delete object;
    }
    if (outer)
        g_destroying = false;
}

int ES_Object::DefaultValue(ES_Context* context, JS_State&, bool)
{
    ES_ReportError(context, "object has no primitive value");
    return ES_ERROR;
}

int ES_Object::Construct(ES_Context* context, JS_State&, JS_State&)
{
    ES_ReportError(context, "object does not implement Construct(...)");
    return ES_ERROR;
}

int ES_Object::Call(ES_Context* context, JS_State&, JS_State&)
{
    ES_ReportError(context, "object does not implement Call(...)");
    return ES_ERROR;
}

int ES_Object::HasInstance(const JS_Value&)
{
    return 1;
}

void ES_Object::AppendSourceText(ES_StringBuffer& buffer)
{
    buffer.SetText("internal error--not a function");
}

int ES_Object::GetByText(ES_Object* object, const char* text, JS_Value& result, ES_Object* this_object)
{
    JS_Identifier* name = JS_Identifier::Intern(text);
    if (!name) {
        result.SetUndefined();
        return 0;
    }
    return object->Get(name, result, this_object);
}

int ES_Object::PutByText(ES_Object* object, ES_Context* context, const char* text, const JS_Value& value,
                         ES_Object* this_object, bool dont_enum, bool read_only, bool dont_delete)
{
    JS_Identifier* name = JS_Identifier::Intern(text);
    if (!name)
        return 1;
    return object->Put(context, name, value, this_object, dont_enum, read_only, dont_delete);
}

int ES_Object::HasThenGet(JS_Identifier* name, JS_Value& result)
{
    if (!HasProperty(name, nullptr))
        return 0;
    JS_Value read;
    Get(name, read, nullptr);
    result = std::move(read);
    return 1;
}

int ES_Object::GetKnown(ES_Object* object, ES_KnownName which, JS_Value& result, ES_Object* this_object)
{
    JS_Identifier* name = ES_KnownIdentifier(which);
    if (!name) {
        result.SetUndefined();
        return 0;
    }
    return object->Get(name, result, this_object);
}

int ES_Object::PutKnown(ES_Object* object, ES_Context* context, ES_KnownName which, const JS_Value& value,
                        ES_Object* this_object, bool dont_enum, bool read_only, bool dont_delete)
{
    JS_Identifier* name = ES_KnownIdentifier(which);
    if (!name)
        return 1;
    return object->Put(context, name, value, this_object, dont_enum, read_only, dont_delete);
}

JS_Property* ES_Object::FindOwnPropertyByText(ES_Object* object, const char* text)
{
    const char* p = text ? text : "";
    const char* q = p;
    while (*q == ' ' || (*q >= 9 && *q <= 13))
        ++q;
    const char* digits = q;
    while (*q >= '0' && *q <= '9')
        ++q;
    if (q != digits && *q == '\0') {
        errno = 0;
        long index = std::strtol(digits, nullptr, 10);
        if (errno == 0 && index >= 0 && index <= long(UINT32_MAX))
            return object->FindIndexProperty(uint32_t(index));
        return nullptr;
    }
    JS_Identifier* name = FindIdentifier(p);
    return name ? object->FindProperty(name) : nullptr;
}
