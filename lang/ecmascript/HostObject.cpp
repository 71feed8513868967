// lang/ecmascript/HostObject.cpp
// Default answers of host objects and the adapter rows that forward the engine's requests to them.
#include "lang/ecmascript/HostObject.h"

#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostInterfaceTable.h"

// Connects host objects to the engine through a table of static rows that turn an untyped handle
// back into a HostObject and call its virtual-style methods with reordered arguments. The base
// methods supply the answers used when a host class adds nothing. Either side may go first: this
// destructor gives back the script object's reference, while the release row only makes the host
// forget the pointer.
HostObject::~HostObject()
{
    if (script_object) {
        ES_Object* object = script_object;
        script_object = nullptr;
        ES_ReleaseObject(object);
    }
}

void HostObject::Detach()
{
    // No reference is given back here, because the script object is already being destroyed when
    // the release row runs.
    script_object = nullptr;
}

void HostObject::Init(void*)
{
}

int HostObject::GetIndex(uint32_t, ES_HostValue*, ES_Object*)
{
    // Zero means not answered, so the result is left untouched.
    return 0;
}

int HostObject::GetName(const char*, ES_HostValue*, ES_Object*)
{
    return 0;
}

int HostObject::PutIndex(uint32_t, const ES_HostValue*, ES_Object*)
{
    // One accepts the write and has the engine store the value as an own property, so no storage
    // is needed here.
    return 1;
}

int HostObject::PutName(const char*, const ES_HostValue*, ES_Object*, void*)
{
    return 1;
}

int HostObject::CanPutIndex(uint32_t, ES_Object*)
{
    // The engine asks only after its own check refused, so 0 lets that refusal stand.
    return 0;
}

int HostObject::CanPutName(const char*, ES_Object*)
{
    return 0;
}

int HostObject::HasIndex(uint32_t index, ES_Object* this_object)
{
    // Presence is tested by a read without a result slot, so a GetIndex override must accept a
    // null result. Any non-zero answer becomes 1.
    return GetIndex(index, nullptr, this_object) ? 1 : 0;
}

int HostObject::HasName(const char* name, ES_Object* this_object)
{
    // As with indexes, a GetName override must cope with a null result.
    return GetName(name, nullptr, this_object) ? 1 : 0;
}

int HostObject::Construct(ES_Object*, ES_HostValue*, int, ES_HostValue*)
{
    return 0;
}

int HostObject::Call(ES_Object*, ES_HostValue*, int, ES_HostValue*, void*)
{
    // With neither answer bit set, no result is stored and the time slice goes on.
    return 0;
}

// The rows: each casts the handle back to its HostObject.
struct HostObjectRows {
    // The handle must have been made from a HostObject pointer, since a cast from void* cannot
    // adjust the address of some other base or derived type.
    static HostObject* Of(void* handle) { return static_cast<HostObject*>(handle); }

    static void Release(void* handle) { Of(handle)->Detach(); }
    static void Prepare(void* handle)
    {
        HostObject* object = Of(handle);
        // Without an environment, setup is put off and tried again at the next operation. The flag
        // is set before Init, so an operation that Init itself triggers on this object does not
        // start setup a second time.
        if (!object->initialised && object->environment) {
            object->initialised = true;
            object->Init(object->environment);
        }
    }
    static int GetIndex(void* handle, ES_Object* this_object, uint32_t index, ES_HostValue* result)
    {
        return Of(handle)->GetIndex(index, result, this_object);
    }
    static int GetName(void* handle, ES_Object* this_object, const char* name, ES_HostValue* result)
    {
        return Of(handle)->GetName(name, result, this_object);
    }
    static int PutIndex(void* handle, ES_Object* this_object, uint32_t index, const ES_HostValue* value)
    {
        return Of(handle)->PutIndex(index, value, this_object);
    }
    static int PutName(void* handle, ES_Object* this_object, const char* name, void* host_data,
                       const ES_HostValue* value)
    {
        return Of(handle)->PutName(name, value, this_object, host_data);
    }
    static int CanPutIndex(void* handle, uint32_t index, ES_Object* this_object)
    {
        return Of(handle)->CanPutIndex(index, this_object);
    }
    static int CanPutName(void* handle, const char* name, ES_Object* this_object)
    {
        return Of(handle)->CanPutName(name, this_object);
    }
    static int HasIndex(void* handle, uint32_t index, ES_Object* this_object)
    {
        return Of(handle)->HasIndex(index, this_object);
    }
    static int HasName(void* handle, const char* name, ES_Object* this_object)
    {
        return Of(handle)->HasName(name, this_object);
    }
    // Deleting what the engine keeps undeletable is refused.
    static int DeleteIndex(void*, uint32_t) { return 0; }
    static int DeleteName(void*, const char*) { return 0; }
    static void DefaultValue(void*) {}
    // The host data is dropped here, as Construct has no parameter for it, unlike Call.
    static int Construct(void* handle, ES_Object* this_object, void*, ES_HostValue* arguments, int count,
                         ES_HostValue* result)
    {
        return Of(handle)->Construct(this_object, arguments, count, result);
    }
    static int Call(void* handle, ES_Object* this_object, void* host_data, ES_HostValue* arguments, int count,
                    ES_HostValue* result)
    {
        return Of(handle)->Call(this_object, arguments, count, result, host_data);
    }
    static void Unused(void*) {}
    static int CountNothing(void*) { return 0; }
    static void AtPosition(void*, uint32_t) {}
    // Minus one stands for no position, since 0 would be a valid one.
    static int NoPosition(void*, uint32_t) { return -1; }
};

const HostInterfaceTable* HostObject::InterfaceTable()
{
    // The entries are matched to the table's fields by order alone. Some neighbours share a
    // signature, such as CanPutIndex and HasIndex, so swapping them would still compile and
    // misroute requests. The table is static, so the returned pointer stays valid and all host
    // objects share it.
    static const HostInterfaceTable table = {
        HostObjectRows::Release,      HostObjectRows::Prepare,      HostObjectRows::GetIndex,
        HostObjectRows::GetName,      HostObjectRows::PutIndex,     HostObjectRows::PutName,
        HostObjectRows::CanPutIndex,  HostObjectRows::CanPutName,   HostObjectRows::HasIndex,
        HostObjectRows::HasName,      HostObjectRows::DeleteIndex,  HostObjectRows::DeleteName,
        HostObjectRows::DefaultValue, HostObjectRows::Construct,    HostObjectRows::Call,
        HostObjectRows::Unused,       HostObjectRows::Unused,       HostObjectRows::CountNothing,
        HostObjectRows::Unused,       HostObjectRows::CountNothing, HostObjectRows::Unused,
        HostObjectRows::AtPosition,   HostObjectRows::AtPosition,   HostObjectRows::NoPosition};
    return &table;
}
