// lang/ecmascript/ES_Function.cpp
// The function base class and native functions: instanceof through "prototype", the native source text, calling an entry point.
#include "lang/ecmascript/ES_Function.h"

#include "lang/ecmascript/ES_NativeFunction.h"
#include "lang/ecmascript/ES_StringBuffer.h"
#include "lang/ecmascript/JS_Identifier.h"

// Gives function objects their name, instanceof test and source text, and lets native ones run a
// C++ entry point. The base keeps a reference on its name, which may be null, until destruction.
// The native subclass adds "length" and passes each call on to its entry.
ES_Function::ES_Function(ES_Object *owner, ES_Object *prototype_object, JS_Identifier *function_name)
    : ES_NativeObject(owner, prototype_object, "Function"), name(function_name)
{
    if (name)
        name->AddRef();
}

ES_Function::~ES_Function()
{
    if (name)
        name->Release();
}

// Returns 0 for an instance, 1 for a non-instance and 2 when "prototype" is not an object, so zero
// means yes here.
int ES_Function::HasInstance(const JS_Value &value)
{
    if (!value.IsObject())
        return 1;
    JS_Value prototype_value;
    ES_Object::GetByText(this, "prototype", prototype_value, nullptr);
    if (!prototype_value.IsObject())
        return 2;
    ES_Object *wanted = prototype_value.GetObject();
    // The walk starts one step above the value, so the "prototype" object does not count as an
    // instance merely by being itself.
    for (ES_Object *o = value.GetObject()->GetPrototype(); o; o = o->GetPrototype())
        if (o == wanted)
            return 0;
    return 1;
}

void ES_Function::AppendSourceText(ES_StringBuffer &buffer)
{
    buffer.Append("function ");
    if (name)
        buffer.Append(name->Text());
    buffer.Append("() [native code]");
}

ES_NativeFunction::ES_NativeFunction(ES_Object *owner, ES_Object *prototype_object, ES_NativeEntry native_entry,
                                     JS_Identifier *function_name, int32_t length, int32_t function_selector)
    : ES_Function(owner, prototype_object, function_name), entry(native_entry), selector(function_selector)
{
    ES_Object::PutByText(this, nullptr, "length", JS_Value::Number(length), nullptr, true, true, true);
}

ES_NativeFunction::~ES_NativeFunction() = default;

int ES_NativeFunction::Call(ES_Context *context, JS_State &caller, JS_State &state)
{
    // The selector lets one entry serve several function objects.
    return entry(context, caller, state, selector);
}
