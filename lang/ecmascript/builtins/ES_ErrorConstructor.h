// lang/ecmascript/builtins/ES_ErrorConstructor.h
// The Error constructor and Error.prototype.toString.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"

class ES_ErrorConstructor : public ES_Function {
public:
    ES_ErrorConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // Call and Construct alike: a new object of class "Error" whose
    // prototype is Error.prototype; a first argument other than undefined
    // becomes its own "message" (as a string).
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // toString: the "name", then ": " and the "message" when there is one.
    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};
