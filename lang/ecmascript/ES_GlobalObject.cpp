// lang/ecmascript/ES_GlobalObject.cpp
// The global object's standard-object slots and the two-pass teardown of its object list.
#include "lang/ecmascript/ES_GlobalObject.h"

ES_GlobalObject::ES_GlobalObject() : ES_NativeObject(nullptr, nullptr, "Object")
{
}

ES_GlobalObject::~ES_GlobalObject()
{
    // Objects that hold the global object let go of it during the teardown;
    // this hold keeps those releases from destroying it a second time.
    AddRef();
    ReleaseStandardObjects();
    ReleaseOwnedObjects();
}

void ES_GlobalObject::ReleaseStandardObjects()
{
    ClearProperties();
    for (ES_Object *&error : native_errors) {
        ES_Object *object = error;
        error = nullptr;
        if (object)
            object->Release();
    }
    for (ES_Object *&object : standard_objects)
        object = nullptr;
    for (ES_Object *&object : standard_constructors)
        object = nullptr;
    prototype = nullptr;
}

void ES_GlobalObject::ReleaseOwnedObjects()
{
    // Hold every owned object, then let each release what it holds: this
    // cuts every cycle while no object can die half-way through the walk.
    for (ES_Object *object = next; object; object = object->GetNext())
        object->AddRef();
    for (ES_Object *object = next; object; object = object->GetNext())
        object->Finalise();
    // Drop the hold; an object that nothing else keeps is destroyed and
    // unlinks itself, so the next one is taken first.
    for (ES_Object *object = next; object;) {
        ES_Object *following = object->GetNext();
        object->Release();
        object = following;
    }
    // What is left is still held from outside and outlives its owner.
    UnlinkOwnedObjects();
}

ES_Object *ES_GlobalObject::GetStandardObject(int kind) const
{
    if (kind < 0 || kind >= ES_STANDARD_KIND_COUNT)
        kind = ES_STANDARD_OBJECT;
    return standard_objects[kind];
}

void ES_GlobalObject::SetStandardObject(int kind, ES_Object *object)
{
    if (kind < 0 || kind >= ES_STANDARD_KIND_COUNT)
        return;
    standard_objects[kind] = object;
    if (kind == ES_STANDARD_OBJECT)
        prototype = object;
}

ES_Object *ES_GlobalObject::GetStandardConstructor(int kind) const
{
    return kind >= 0 && kind < ES_STANDARD_KIND_COUNT ? standard_constructors[kind] : nullptr;
}

void ES_GlobalObject::SetStandardConstructor(int kind, ES_Object *object)
{
    if (kind >= 0 && kind < ES_STANDARD_KIND_COUNT)
        standard_constructors[kind] = object;
}

ES_Object *ES_GlobalObject::GetNativeError(int kind) const
{
    return kind >= 0 && kind < ES_NATIVE_ERROR_COUNT ? native_errors[kind] : nullptr;
}

void ES_GlobalObject::SetNativeError(int kind, ES_Object *object)
{
    if (kind < 0 || kind >= ES_NATIVE_ERROR_COUNT)
        return;
    if (object)
        object->AddRef();
    ES_Object *old = native_errors[kind];
    native_errors[kind] = object;
    if (old)
        old->Release();
}

ES_Object *ES_GetStandardObject(ES_Object *global, int kind)
{
    // Every context's global object is an ES_GlobalObject.
    auto *g = static_cast<ES_GlobalObject *>(global);
    return g ? g->GetStandardObject(kind) : nullptr;
}
