// lang/ecmascript/runtime/objects/ES_NativeFunction.h
// A function object that runs an entry point of the engine: the built-in methods.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_Function.h"

// A native entry point: (context, calling state, own state, selector) ->
// phase or completion status, the same protocol as a statement's Execute.
// The arguments are the calling state's values.
using ES_NativeEntry = int (*)(ES_Context* context, JS_State& caller, JS_State& state, int selector);

class ES_NativeFunction : public ES_Function {
public:
    // Puts the own "length" = length (DontEnum, ReadOnly, DontDelete).
    ES_NativeFunction(ES_Object* owner, ES_Object* prototype, ES_NativeEntry entry, JS_Identifier* name, int32_t length,
                      int32_t selector);
    ~ES_NativeFunction() override;

    int Call(ES_Context* context, JS_State& caller, JS_State& state) override;
    ES_NativeFunction* AsNativeFunction() override { return this; }

    ES_NativeEntry Entry() const { return entry; }
    int32_t Selector() const { return selector; }

private:
    ES_NativeEntry entry;
    int32_t selector;
};
