// lang/ecmascript/runtime/objects/ES_Function.h
// The base of every function object: its name, instanceof through "prototype", and the native source form.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class ES_Function : public ES_NativeObject {
public:
    // Holds a reference to the name (may be null). Class "Function".
    ES_Function(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);
    ~ES_Function() override;

    JS_Identifier* GetName() const { return name; }

    int HasInstance(const JS_Value& value) override;
    int IsFunction() override { return 1; }
    // "function ", the name, "() [native code]".
    void AppendSourceText(ES_StringBuffer& buffer) override;

protected:
    JS_Identifier* name;
};

// instanceof through the "prototype" of a function object (script, native
// or host): 0 when it is on the value's prototype chain, 1 when it is not or
// the value is no object, 2 when "prototype" is no object.
int ES_PrototypeChainHasInstance(ES_Object* function, const JS_Value& value);
// "function ", the name (when there is one), "() [native code]".
void ES_AppendNativeSource(ES_StringBuffer& buffer, JS_Identifier* name);
