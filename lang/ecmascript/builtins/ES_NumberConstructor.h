// lang/ecmascript/builtins/ES_NumberConstructor.h
// The Number constructor, its constants, and the methods of Number.prototype.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"

class ES_NumberConstructor : public ES_Function {
public:
    // Puts the constants MAX_VALUE, MIN_VALUE, NaN, NEGATIVE_INFINITY and
    // POSITIVE_INFINITY (DontEnum, ReadOnly, DontDelete).
    ES_NumberConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // ToNumber of the first argument, +0 without one.
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    // A Number wrapper of that number.
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // toString, toLocaleString, valueOf.
    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};
