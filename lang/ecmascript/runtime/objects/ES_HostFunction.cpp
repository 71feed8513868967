// lang/ecmascript/runtime/objects/ES_HostFunction.cpp
// Calls and constructions of host methods: argument conversion, the host's call rows, and the result.
#include "lang/ecmascript/runtime/objects/ES_HostFunction.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/ES_ValueExchange.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/JS_State.h"

#include <cstring>

// Makes a host method callable from scripts. The constructor keeps an interned name and its own
// copy of the signature. Call and Construct both run CallHost, which converts the caller's
// arguments when there is a signature, hands them to the host's row as host values and pushes the
// row's answer on this call's state. The handle and the interface table come from the base class;
// without a handle or a matching row, the call ends normally with no result.
ES_HostFunction::ES_HostFunction(ES_Object* owner, ES_Object* prototype_object, void* host_handle,
                                 const char* function_name, const char* class_name, const char* signature_text)
    : ES_HostObject(owner, prototype_object, class_name, host_handle)
{
    name = JS_Identifier::Intern(function_name ? function_name : "");
    if (name)
        name->AddRef();
    if (signature_text && *signature_text) {
        std::size_t length = std::strlen(signature_text);
        signature = static_cast<char*>(ES_Malloc(length + 1));
        if (signature) {
            std::memcpy(signature, signature_text, length + 1);
            // Set only once the copy exists: if the allocation fails, the signature stays null and
            // arguments pass unconverted. For "sn" the length is 2 and this becomes 1, so a third
            // argument is converted by "n" again.
            last_letter = uint32_t(length - 1);
        }
    }
}

// The base destructor runs after this one and calls the host's release row, so the name and
// signature are already gone by then.
ES_HostFunction::~ES_HostFunction()
{
    if (name)
        name->Release();
    ES_Free(signature);
}

int ES_HostFunction::CallHost(ES_Context* context, JS_State& parent, JS_State& state, bool construct)
{
    // Arguments converted by the signature become this state's values;
    // without one the caller's values are passed as they are.
    const NewStack<JS_Value>* source = &parent.values;
    if (signature) {
        // A nonzero result goes straight back to the caller, before the host is prepared or
        // called.
        int r = ConvertArguments(context, parent, state, signature, last_letter);
        if (r != 0)
            return r;
        source = &state.values;
    }
    Prepare();
    uint32_t limit = construct ? kMaxConstructArguments : kMaxCallArguments;
    // The smaller size keeps the loop inside both stacks, and the limit keeps it inside the array
    // below. Of 300 arguments a call passes on 256 and a construction 8; the rest are dropped.
    uint32_t count = parent.values.Size() < source->Size() ? parent.values.Size() : source->Size();
    if (count > limit)
        count = limit;
    ES_HostValue arguments[kMaxCallArguments];
    for (uint32_t i = 0; i < count; ++i)
        ES_ValueToHostValue(arguments[i], (*source)[i]);

    const HostInterfaceTable* table = Table();
    int (*row)(void*, ES_Object*, void*, ES_HostValue*, int, ES_HostValue*) =
        table ? (construct ? table->construct : table->call) : nullptr;
    if (!handle || !row)
        return ES_NORMAL;
    ES_HostValue result;
    int bits = row(handle, context->ThisObject(), context->host_data, arguments, int(count), &result);
    // The bits are tested separately, so a row can end the slice and still return a value.
    if (bits & ES_HOST_END_SLICE)
        context->step_budget = 0;
    if (!(bits & ES_HOST_RESULT_STORED))
        return ES_NORMAL;
    JS_Value value;
    ES_HostValueToValue(result, value);
    if (!state.values.Push(value))
        return ES_NORMAL;
    return ES_RETURN;
}

int ES_HostFunction::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    return CallHost(context, parent, state, false);
}

int ES_HostFunction::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    return CallHost(context, parent, state, true);
}

int ES_HostFunction::HasInstance(const JS_Value& value)
{
    return ES_PrototypeChainHasInstance(this, value);
}

void ES_HostFunction::AppendSourceText(ES_StringBuffer& buffer)
{
    ES_AppendNativeSource(buffer, name);
}
