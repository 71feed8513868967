// lang/ecmascript/builtins/ES_BooleanConstructor.cpp
// Boolean conversion and construction, and Boolean.prototype's toString and valueOf.
#include "lang/ecmascript/builtins/ES_BooleanConstructor.h"

#include "lang/ecmascript/builtins/ES_BooleanObject.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"

#include <new>

// Converts a value to a boolean, either as a plain primitive when called or inside a wrapper
// object when constructed. Both paths take the first argument from the calling state and put their
// result in the method's own state. The prototype methods go the other way and read the primitive
// back out of the wrapper passed as this.
ES_BooleanConstructor::ES_BooleanConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_BooleanConstructor::Call(ES_Context*, JS_State& parent, JS_State& state)
{
    return ES_ReturnBoolean(state, ToBoolean(ES_Argument(parent, 0)));
}

int ES_BooleanConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    ES_GlobalObject* global = ES_ContextGlobal(context);
    auto* wrapper = new (std::nothrow) ES_BooleanObject(global, global->GetStandardObject(ES_STANDARD_BOOLEAN),
                                                        JS_Value::Boolean(ToBoolean(ES_Argument(parent, 0))));
    // The nothrow new reports exhausted memory as null, which becomes a script failure here
    // instead of a C++ exception.
    if (!wrapper)
        return ES_Fail(context, "out of memory");
    JS_Value value;
    value.SetObject(wrapper);
    return ES_ReturnValue(state, value);
}

int ES_BooleanConstructor::PrototypeMethod(ES_Context* context, JS_State&, JS_State& state, int selector)
{
    ES_Object* self = context->ThisObject();
    // Unlike the generic Array methods, these accept only Boolean objects; the test must come
    // before the internal value is read as a boolean.
    if (!self->IsBoolean())
        return ES_Fail(context,
                       selector == VALUE_OF ? "Boolean.valueOf() attempted on non-boolean object"
                                            : "Boolean.toString() attempted on non-boolean object");
    bool b = self->GetInternalValue().GetBoolean();
    if (selector == VALUE_OF)
        return ES_ReturnBoolean(state, b);
    // Every selector other than VALUE_OF ends here as text.
    return ES_ReturnText(state, b ? "true" : "false");
}
