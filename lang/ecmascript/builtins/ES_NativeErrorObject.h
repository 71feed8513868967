// lang/ecmascript/builtins/ES_NativeErrorObject.h
// The native error objects the engine throws as values (SyntaxError, TypeError and the others).
#pragma once

#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"

// A function without code whose own "name" is its name as a string. The
// object itself is the thrown value, not an instance of it. Calling it
// stores its first argument (undefined without one) as its own "message".
class ES_NativeErrorObject : public ES_ScriptFunction {
public:
    ES_NativeErrorObject(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
};
