// lang/ecmascript/runtime/objects/ES_Function.cpp
// The base of every function object: its name, instanceof through "prototype", and the native source form.
#include "lang/ecmascript/runtime/objects/ES_Function.h"

#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Keeps a counted hold on an optional name from construction to destruction, and gives function
// objects an instanceof walk and a native source text, both of which can also be called as free
// functions without the class.
ES_Function::ES_Function(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* function_name)
    : ES_NativeObject(owner, prototype_object, "Function"),
      name(function_name)
{
    if (name)
        name->AddRef();
}

ES_Function::~ES_Function()
{
    if (name)
        name->Release();
}

int ES_Function::HasInstance(const JS_Value& value)
{
    return ES_PrototypeChainHasInstance(this, value);
}

void ES_Function::AppendSourceText(ES_StringBuffer& buffer)
{
    ES_AppendNativeSource(buffer, name);
}

int ES_PrototypeChainHasInstance(ES_Object* function, const JS_Value& value)
{
    // Tested before "prototype" is read, so a primitive gives 1 even where "prototype" is no
    // object.
    if (!value.IsObject())
        return 1;
    JS_Value prototype_value;
    ES_Object::GetKnown(function, ES_NAME_PROTOTYPE, prototype_value, nullptr);
    if (!prototype_value.IsObject())
        return 2;
    ES_Object* wanted = prototype_value.GetObject();
    // The walk starts at the value's prototype, so the "prototype" object does not count as an
    // instance merely by being that object.
    for (ES_Object* o = value.GetObject()->GetPrototype(); o; o = o->GetPrototype())
        if (o == wanted)
            return 0;
    return 1;
}

void ES_AppendNativeSource(ES_StringBuffer& buffer, JS_Identifier* name)
{
    buffer.Append("function ");
    if (name)
        buffer.Append(name->Text());
    buffer.Append("() [native code]");
}
