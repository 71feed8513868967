// lang/ecmascript/builtins/ES_ObjectConstructor.cpp
// Object construction and conversion, and the Object.prototype methods every object inherits.
#include "lang/ecmascript/builtins/ES_ObjectConstructor.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <cmath>
#include <new>

namespace {
// Makes an empty object that inherits from the global object's standard Object prototype and
// leaves it in state as the return value. The nothrow new gives null when memory runs out, and
// that is reported through ES_Fail.
int NewPlainObject(ES_Context* context, JS_State& state)
{
    ES_GlobalObject* global = ES_ContextGlobal(context);
    auto* object = new (std::nothrow) ES_NativeObject(global, global->GetStandardObject(ES_STANDARD_OBJECT), "Object");
    if (!object)
        return ES_Fail(context, "out of memory");
    JS_Value value;
    value.SetObject(object);
    return ES_ReturnValue(state, value);
}

// Call and Construct agree: every value but undefined and null is converted.
int ObjectFromArgument(ES_Context* context, JS_State& parent, JS_State& state)
{
    const JS_Value& argument = ES_Argument(parent, 0);
    // Undefined and null fail all four tests and lead to a new plain object, while `Object(5)`
    // passes IsNumber and goes on to ToObject.
    bool convert = argument.IsBoolean() || argument.IsNumber() || argument.IsString() || argument.IsObject();
    if (!convert)
        return NewPlainObject(context, state);
    JS_Value object;
    if (!ToObject(argument, context, object))
        return ES_ERROR;
    return ES_ReturnValue(state, object);
}

// Serves both toString and toLocaleString. The text is built from the class name alone, so a class
// name of Number gives `[object Number]` whatever the object holds.
int ObjectToString(ES_Context* context, JS_State&, JS_State& state, int)
{
    ES_Object* self = context->ThisObject();
    ES_StringBuffer text("[object ");
    text.Append(self->GetClassName());
    text.Append("]");
    return ES_ReturnString(state, text.Text(), text.Length());
}

int ObjectValueOf(ES_Context* context, JS_State&, JS_State& state, int)
{
    JS_Value value;
    value.SetObject(context->ThisObject());
    return ES_ReturnValue(state, value);
}

int ObjectHasProperty(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    // Any result but 0 is passed straight back, so state.values[0] is read only when the
    // conversion has succeeded.
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
    if (r != 0)
        return r;
    const JS_Value& name = state.values[0];
    // A text that was never interned names no property anywhere.
    JS_Identifier* identifier = FindIdentifier(name.GetStringText(), name.GetStringLength());
    ES_Object* self = context->ThisObject();
    return ES_ReturnBoolean(state, identifier && self->HasProperty(identifier, self));
}

// Compares object identity, not contents, along the prototype links. A primitive argument has no
// chain and gives false, not an error.
int ObjectIsPrototypeOf(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    const JS_Value& value = ES_Argument(caller, 0);
    if (!value.IsObject())
        return ES_ReturnBoolean(state, false);
    ES_Object* self = context->ThisObject();
    for (ES_Object* p = value.GetObject(); p; p = p->GetPrototype())
        if (p == self)
            return ES_ReturnBoolean(state, true);
    return ES_ReturnBoolean(state, false);
}

// Looks the property up by index or by text, and answers false both for a missing property and for
// one marked DontEnum.
int ObjectPropertyIsEnumerable(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING_HINT);
    if (r != 0)
        return r;
    // A copy, because ToString below converts it in place.
    JS_Value key = state.values[0];
    ES_Object* self = context->ThisObject();
    JS_Property* property = nullptr;
    // Only a whole number from 0 to 4294967295 is an index: 7 is looked up as index 7, while 1.5,
    // -1 and NaN go through their text. The range has to be checked before the cast, which is
    // undefined for a double outside uint32_t.
    if (key.IsNumber() && key.GetNumber() == ES_RoundHalfEven(key.GetNumber()) && key.GetNumber() >= 0 &&
        key.GetNumber() <= 4294967295.0) {
        property = self->FindIndexProperty(uint32_t(key.GetNumber()));
    } else {
        ToString(key);
        property = ES_Object::FindOwnPropertyByText(self, key.GetStringText());
    }
    return ES_ReturnBoolean(state, property && !property->IsDontEnum());
}
}  // namespace

const ES_BuiltinSpec ES_ObjectConstructor::kPrototypeMethods[] = {
    {"toString", ObjectToString, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"toLocaleString", ObjectToString, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"valueOf", ObjectValueOf, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"hasProperty", ObjectHasProperty, 1, -1, ES_BUILTIN_DONT_ENUM},
    {"isPrototypeOf", ObjectIsPrototypeOf, 1, -1, ES_BUILTIN_DONT_ENUM},
    {"propertyIsEnumerable", ObjectPropertyIsEnumerable, 0, -1, ES_BUILTIN_DONT_ENUM},
};
// Worked out from the array, here 6, so a new row needs no second edit. The header declares the
// array without a size, so other files have to use this count.
const uint32_t ES_ObjectConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_ObjectConstructor::ES_ObjectConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_ObjectConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    return ObjectFromArgument(context, parent, state);
}

int ES_ObjectConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    return ObjectFromArgument(context, parent, state);
}
