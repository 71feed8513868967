// lang/ecmascript/runtime/objects/ES_NativeFunction.cpp
// A function object that runs an entry point of the engine: the built-in methods.
#include "lang/ecmascript/runtime/objects/ES_NativeFunction.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

ES_NativeFunction::ES_NativeFunction(ES_Object* owner, ES_Object* prototype_object, ES_NativeEntry native_entry,
                                     JS_Identifier* function_name, int32_t length, int32_t function_selector)
    : ES_Function(owner, prototype_object, function_name),
      entry(native_entry),
      selector(function_selector)
{
    ES_Object::PutKnown(this, nullptr, ES_NAME_LENGTH, JS_Value::Number(length), nullptr, true, true, true);
}

ES_NativeFunction::~ES_NativeFunction() = default;

int ES_NativeFunction::Call(ES_Context* context, JS_State& caller, JS_State& state)
{
    // An argument holder of a function this method called (ES_CallFromBuiltin).
    if (state.phase == kHolderPhase)
        return ES_FinishHolder(state);
    return entry(context, caller, state, selector);
}
