// lang/ecmascript/builtins/ES_ArrayConstructor.h
// The Array constructor and the methods of Array.prototype.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"

// Calling Array as a function does what new Array does.
class ES_ArrayConstructor : public ES_Function {
public:
    ES_ArrayConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // toString, toLocaleString, concat, join, pop, push, reverse, shift,
    // slice, sort, splice, unshift. They are generic: `this` may be any
    // object, whose "length" they read and write.
    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};
