// lang/ecmascript/runtime/objects/ES_HostObject.h
// A script object backed by a host object: what it does not hold itself it asks of the host through the interface table.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

struct HostInterfaceTable;
struct ES_HostValue;

// Own stored properties shadow the host for reading; once the host accepted
// a put and the value was stored, the host is not asked again for that name.
// Enumeration lists the object's own stored properties (a for-in over a
// host object or the global object shows the script's variables).
class ES_HostObject : public ES_NativeObject {
public:
    // The class name is copied; a null handle means no host object.
    ES_HostObject(ES_Object* owner, ES_Object* prototype, const char* class_name, void* handle);
    // Tells the host (release row) while a handle is set.
    ~ES_HostObject() override;

    void* GetHostHandle() const { return handle; }
    void SetHostHandle(void* new_handle)
    {
        handle = new_handle;
        plain_lookup = new_handle == nullptr;
    }

    int Get(JS_Identifier* name, JS_Value& result, ES_Object* this_object) override;
    int GetIndex(uint32_t index, JS_Value& result, ES_Object* this_object) override;
    int Put(ES_Context* context, JS_Identifier* name, const JS_Value& value, ES_Object* this_object, bool dont_enum,
            bool read_only, bool dont_delete) override;
    int PutIndex(uint32_t index, const JS_Value& value, ES_Object* this_object, bool dont_enum, bool read_only,
                 bool dont_delete) override;
    int CanPut(JS_Identifier* name, ES_Object* this_object) override;
    int CanPutIndex(uint32_t index, ES_Object* this_object) override;
    int HasProperty(JS_Identifier* name, ES_Object* this_object) override;
    int HasPropertyIndex(uint32_t index, ES_Object* this_object) override;
    int HasThenGet(JS_Identifier* name, JS_Value& result) override;
    int Delete(JS_Identifier* name) override;
    int DeleteIndex(uint32_t index) override;
    int DefaultValue(ES_Context* context, JS_State& state, bool prefer_string) override;
    int IsHostObject() override { return 1; }

    // The registered table, or null before a host registered one.
    static const HostInterfaceTable* Table();
    static void SetTable(const HostInterfaceTable* table);

protected:
    // Calls the prepare row when there is a handle.
    void Prepare()
    {
        if (handle)
            PrepareHost();
    }
    void PrepareHost();
    // Asks a put row until it accepts or refuses; see Put.
    int AskPut(ES_Context* context, const JS_Value& value, ES_Object* this_object, JS_Identifier* name, uint32_t index);

    void* handle;

private:
    JS_Identifier* class_identifier;
};
