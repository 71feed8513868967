// lang/ecmascript/runtime/objects/ES_HostObject.cpp
// The host object's operations: own properties first, then the host's answers through the interface table.
#include "lang/ecmascript/runtime/objects/ES_HostObject.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/ES_ValueExchange.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

namespace {
// Lets a script object fall back on a host for what it does not hold itself. One interface table,
// shared by all host objects, supplies the rows, and each operation checks the handle, the table
// and the row before calling, so a missing one means the host has no say. Lookups, put checks and
// deletes try the script side first and the host afterwards. Puts go the other way: the host is
// asked through AskPut, and the value is stored on the object only after it accepts.
const HostInterfaceTable* g_table = nullptr;

// Index puts arrive without a context, so null has to be handled here.
void* HostData(ES_Context* context)
{
    return context ? context->host_data : nullptr;
}

// Put codes of a put row (a missing row accepts).
int CallPutRow(void* handle, ES_Object* this_object, JS_Identifier* name, uint32_t index, void* host_data,
               const ES_HostValue& value)
{
    // A non-null name selects the name row and the index is then ignored. Accepting when the row
    // is missing lets the value be stored as on an ordinary object.
    if (name)
        return g_table && g_table->put_name ? g_table->put_name(handle, this_object, name->Text(), host_data, &value)
                                            : ES_HOST_PUT_ACCEPTED;
    return g_table && g_table->put_index ? g_table->put_index(handle, this_object, index, &value)
                                         : ES_HOST_PUT_ACCEPTED;
}
}  // namespace

const HostInterfaceTable* ES_HostObject::Table()
{
    return g_table;
}

// Only the pointer is kept, so the table must stay alive while it is registered. Objects look it
// up on each operation, so a new table also applies to those that already exist.
void ES_HostObject::SetTable(const HostInterfaceTable* table)
{
    g_table = table;
}

ES_HostObject::ES_HostObject(ES_Object* owner, ES_Object* prototype_object, const char* name, void* host_handle)
    : ES_NativeObject(owner, prototype_object, "Object"),
      handle(host_handle)
{
    // With a handle its lookups prepare the object and may ask the host;
    // without one they are an ordinary object's.
    plain_lookup = host_handle == nullptr;
    // The base class was given "Object"; the class code is now taken from the real name, and stays
    // as the base set it if interning fails.
    class_identifier = JS_Identifier::Intern(name ? name : "Object");
    if (class_identifier) {
        class_identifier->AddRef();
        class_code = ES_ClassNames::CodeOf(class_identifier->Text());
    }
}

ES_HostObject::~ES_HostObject()
{
    // The host is told before the base destructors run, and only if a table with a release row is
    // registered at that moment.
    if (handle && g_table && g_table->release)
        g_table->release(handle);
    handle = nullptr;
    class_code = 0;
    if (class_identifier)
        class_identifier->Release();
}

void ES_HostObject::PrepareHost()
{
    if (handle && g_table && g_table->prepare)
        g_table->prepare(handle);
}

// Tries the stored properties, then the host's row, then the prototype once more. The answer is
// converted only when the row reports success; if every step fails, the result is undefined and 0
// is returned.
int ES_HostObject::Get(JS_Identifier* name, JS_Value& result, ES_Object* this_object)
{
    Prepare();
    if (ES_NativeObject::Get(name, result, this_object))
        return 1;
    if (handle && g_table && g_table->get_name) {
        ES_HostValue answer;
        if (g_table->get_name(handle, this_object ? this_object : this, name->Text(), &answer)) {
            ES_HostValueToValue(answer, result);
            return 1;
        }
    }
    // The host may have defined the name on the prototype meanwhile.
    if (prototype)
        return prototype->Get(name, result, this_object);
    result.SetUndefined();
    return 0;
}

// Unlike the lookup by name, this does not go back to the prototype after the host declines.
int ES_HostObject::GetIndex(uint32_t index, JS_Value& result, ES_Object* this_object)
{
    Prepare();
    if (ES_NativeObject::GetIndex(index, result, this_object))
        return 1;
    if (handle && g_table && g_table->get_index) {
        ES_HostValue answer;
        if (g_table->get_index(handle, this_object ? this_object : this, index, &answer)) {
            ES_HostValueToValue(answer, result);
            return 1;
        }
    }
    result.SetUndefined();
    return 0;
}

int ES_HostObject::AskPut(ES_Context* context, const JS_Value& value, ES_Object* this_object, JS_Identifier* name,
                          uint32_t index)
{
    ES_Object* self = this_object ? this_object : this;
    ES_HostValue host_value;
    ES_ValueToHostValue(host_value, value);
    int code = CallPutRow(handle, self, name, index, HostData(context), host_value);
    // Any other code is a request for a different type and is handled below.
    if (code == ES_HOST_PUT_REFUSED || code == ES_HOST_PUT_ACCEPTED)
        return code;
    // The host wants a primitive of its choice; an object is handed back to
    // the assignment, which makes it primitive and assigns again.
    if (value.IsObject())
        return 2;
    // The conversion works on a copy, so the caller's value keeps its type.
    JS_Value converted = value;
    if (code == ES_HOST_PUT_AS_NUMBER)
        ToNumber(converted);
    else
        ToString(converted);
    ES_ValueToHostValue(host_value, converted);
    code = CallPutRow(handle, self, name, index, HostData(context), host_value);
    // The host is asked at most twice: after the conversion, anything but a refusal counts as
    // accepted, even another request to convert. A string "5" offered to a host that wants a
    // number is sent again as 5.
    return code == ES_HOST_PUT_REFUSED ? ES_HOST_PUT_REFUSED : ES_HOST_PUT_ACCEPTED;
}

int ES_HostObject::Put(ES_Context* context, JS_Identifier* name, const JS_Value& value, ES_Object* this_object,
                       bool dont_enum, bool read_only, bool dont_delete)
{
    if (handle) {
        Prepare();
        // Only names not yet stored go to the host. The first put of a name asks it and stores the
        // value; a second put finds the property and goes directly to the base class.
        if (!FindProperty(name)) {
            int code = AskPut(context, value, this_object, name, 0);
            if (code == ES_HOST_PUT_REFUSED)
                return 0;
            // Nothing has been stored yet, so the assignment can safely repeat the whole put with
            // a primitive.
            if (code == 2)
                return 2;
        }
    }
    return ES_NativeObject::Put(context, name, value, this_object, dont_enum, read_only, dont_delete);
}

int ES_HostObject::PutIndex(uint32_t index, const JS_Value& value, ES_Object* this_object, bool dont_enum,
                            bool read_only, bool dont_delete)
{
    if (handle) {
        Prepare();
        // There is no check for a stored element here, so with a handle every index put asks the
        // host, even for an index already held.
        int code = AskPut(nullptr, value, this_object, nullptr, index);
        if (code == ES_HOST_PUT_REFUSED)
            return 0;
        if (code == 2)
            return 2;
    }
    return ES_NativeObject::PutIndex(index, value, this_object, dont_enum, read_only, dont_delete);
}

// The host is asked only when the ordinary check says no, so its row can widen the answer but not
// veto a put.
int ES_HostObject::CanPut(JS_Identifier* name, ES_Object* this_object)
{
    Prepare();
    if (ES_NativeObject::CanPut(name, this_object))
        return 1;
    if (handle && g_table && g_table->can_put_name)
        return g_table->can_put_name(handle, name->Text(), this_object ? this_object : this) ? 1 : 0;
    return 0;
}

int ES_HostObject::CanPutIndex(uint32_t index, ES_Object* this_object)
{
    Prepare();
    if (ES_NativeObject::CanPutIndex(index, this_object))
        return 1;
    if (handle && g_table && g_table->can_put_index)
        return g_table->can_put_index(handle, index, this_object ? this_object : this) ? 1 : 0;
    return 0;
}

int ES_HostObject::HasThenGet(JS_Identifier* name, JS_Value& result)
{
    // Without a handle the host is never asked: the lookups are the
    // ordinary object's.
    if (handle)
        return ES_Object::HasThenGet(name, result);
    return ES_NativeObject::HasThenGet(name, result);
}

int ES_HostObject::HasProperty(JS_Identifier* name, ES_Object* this_object)
{
    Prepare();
    if (FindProperty(name))
        return 1;
    // The prototype chain is searched before the host, so a name found there is reported without
    // calling the host's row.
    if (prototype && prototype->HasProperty(name, this_object))
        return 1;
    if (handle && g_table && g_table->has_name)
        return g_table->has_name(handle, name->Text(), this_object ? this_object : this) ? 1 : 0;
    return 0;
}

int ES_HostObject::HasPropertyIndex(uint32_t index, ES_Object* this_object)
{
    Prepare();
    if (FindIndexProperty(index))
        return 1;
    if (prototype && prototype->HasPropertyIndex(index, this_object))
        return 1;
    if (handle && g_table && g_table->has_index)
        return g_table->has_index(handle, index, this_object ? this_object : this) ? 1 : 0;
    return 0;
}

// When the ordinary delete reports success the host is not told; its row runs only after a 0, and
// its answer is reduced to 1 or 0.
int ES_HostObject::Delete(JS_Identifier* name)
{
    Prepare();
    if (ES_NativeObject::Delete(name))
        return 1;
    if (handle && g_table && g_table->delete_name)
        return g_table->delete_name(handle, name->Text()) ? 1 : 0;
    return 0;
}

int ES_HostObject::DeleteIndex(uint32_t index)
{
    Prepare();
    if (ES_NativeObject::DeleteIndex(index))
        return 1;
    if (handle && g_table && g_table->delete_index)
        return g_table->delete_index(handle, index) ? 1 : 0;
    return 0;
}

// The row receives only the handle, and ES_NORMAL is returned whether or not it ran.
int ES_HostObject::DefaultValue(ES_Context*, JS_State&, bool)
{
    Prepare();
    if (handle && g_table && g_table->default_value)
        g_table->default_value(handle);
    return ES_NORMAL;
}
