// lang/ecmascript/builtins/ES_FunctionPrototype.h
// Function.prototype: a function without code that every function inherits toString, apply and call from.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"

// Calling it gives undefined; constructing with it makes a plain object.
class ES_FunctionPrototype : public ES_ScriptFunction {
public:
    ES_FunctionPrototype(ES_Object* owner, ES_Object* object_prototype, JS_Identifier* name);

    // toString, apply, call.
    static const ES_BuiltinSpec kMethods[];
    static const uint32_t kMethodCount;
};
