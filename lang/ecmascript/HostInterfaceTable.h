// lang/ecmascript/HostInterfaceTable.h
// The table of adapter functions through which the engine reaches the host's objects, one row per host operation.
#pragma once

#include "lang/ecmascript/ES_HostValue.h"

#include <cstdint>

class ES_Object;

// Every row takes the host handle (the host's object behind an
// ES_HostObject) first. `this_object` is the object on whose behalf the
// operation runs; `host_data` is the running context's host data, or null
// outside a context. Strings handed to a row are valid until the row returns.
//
// The engine calls rows 0 to 14; the enumeration rows (15 to 23) are kept
// for the host's side but the engine enumerates host objects by their own
// stored properties. A null row means the host's default answer.
struct HostInterfaceTable {
    // 0: the script object of this handle is being destroyed.
    void (*release)(void* handle);
    // 1: called first by every host-object operation; the host sets the
    // object up the first time.
    void (*prepare)(void* handle);
    // 2, 3: non-zero when answered (result filled). The result may be null
    // when the engine only asks whether there is an answer.
    int (*get_index)(void* handle, ES_Object* this_object, uint32_t index, ES_HostValue* result);
    int (*get_name)(void* handle, ES_Object* this_object, const char* name, ES_HostValue* result);
    // 4, 5: 0 refused (nothing stored), 1 accepted (the engine stores the
    // value as an own property), 3 give it again as a number, any other value
    // give it again as a string.
    int (*put_index)(void* handle, ES_Object* this_object, uint32_t index, const ES_HostValue* value);
    int (*put_name)(void* handle, ES_Object* this_object, const char* name, void* host_data, const ES_HostValue* value);
    // 6, 7: asked only when the engine's own check refused (read-only).
    int (*can_put_index)(void* handle, uint32_t index, ES_Object* this_object);
    int (*can_put_name)(void* handle, const char* name, ES_Object* this_object);
    // 8, 9: 0/1.
    int (*has_index)(void* handle, uint32_t index, ES_Object* this_object);
    int (*has_name)(void* handle, const char* name, ES_Object* this_object);
    // 10, 11: asked only when the engine refused to delete (DontDelete).
    int (*delete_index)(void* handle, uint32_t index);
    int (*delete_name)(void* handle, const char* name);
    // 12.
    void (*default_value)(void* handle);
    // 13, 14: bit 0 a result was stored, bit 1 end the current time slice.
    int (*construct)(void* handle, ES_Object* this_object, void* host_data, ES_HostValue* arguments, int count,
                     ES_HostValue* result);
    int (*call)(void* handle, ES_Object* this_object, void* host_data, ES_HostValue* arguments, int count,
                ES_HostValue* result);
    // 15 to 23: enumeration rows of the host's side.
    void (*unused15)(void* handle);
    void (*unused16)(void* handle);
    int (*count_properties)(void* handle);
    void (*unused18)(void* handle);
    int (*count_index_properties)(void* handle);
    void (*unused20)(void* handle);
    void (*remove_index_property_at)(void* handle, uint32_t position);
    void (*insert_index_property_at)(void* handle, uint32_t position);
    int (*find_index_position)(void* handle, uint32_t index);
};

// Answer bits of the call and construct rows.
enum ES_HostCallBits : int {
    ES_HOST_RESULT_STORED = 1 << 0,
    ES_HOST_END_SLICE = 1 << 1
};

// Put codes of the put rows.
enum ES_HostPutCode : int {
    ES_HOST_PUT_REFUSED = 0,
    ES_HOST_PUT_ACCEPTED = 1,
    ES_HOST_PUT_AS_NUMBER = 3,
    ES_HOST_PUT_AS_STRING = 2
};
