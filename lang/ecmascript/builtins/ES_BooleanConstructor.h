// lang/ecmascript/builtins/ES_BooleanConstructor.h
// The Boolean constructor and the methods of Boolean.prototype.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_Function.h"
#include "lang/ecmascript/runtime/objects/ES_NativeFunction.h"

class ES_BooleanConstructor : public ES_Function {
public:
    ES_BooleanConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // ToBoolean of the first argument, false without one.
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    // A Boolean wrapper of that boolean.
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // Boolean.prototype.toString and valueOf (selector 0 and 1).
    static int PrototypeMethod(ES_Context* context, JS_State& caller, JS_State& state, int selector);
    enum {
        TO_STRING = 0,
        VALUE_OF = 1
    };
};
