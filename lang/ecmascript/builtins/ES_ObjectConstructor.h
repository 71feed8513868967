// lang/ecmascript/builtins/ES_ObjectConstructor.h
// The Object constructor and the methods of Object.prototype.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"

class ES_ObjectConstructor : public ES_Function {
public:
    ES_ObjectConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // A boolean, number or string argument gives its wrapper, an object
    // itself; anything else a new plain object.
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;

    // toString, toLocaleString, valueOf, hasProperty, isPrototypeOf,
    // propertyIsEnumerable.
    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};
