// lang/ecmascript/builtins/ES_ErrorConstructor.cpp
// Error objects with their message, and their text.
#include "lang/ecmascript/builtins/ES_ErrorConstructor.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <new>

namespace {
// Creates Error objects and turns them into text. Call and Construct both hand over to MakeError,
// which converts the first argument into this state's values, allocates the object and stores the
// text as its "message". The toString method later reads "name" and "message" back from the this
// object through StringProperty, so it works from the current property values, not from anything
// kept at creation.
int MakeError(ES_Context* context, JS_State& parent, JS_State& state)
{
    bool has_message = !ES_Argument(parent, 0).IsUndefined();
    if (has_message) {
        // Any non-zero result goes straight back to the caller, before an object exists that would
        // need cleaning up.
        int r = ES_PrimitiveArguments(context, parent, state, 1, ES_KIND_TO_STRING);
        if (r != 0)
            return r;
    }
    ES_GlobalObject* global = ES_ContextGlobal(context);
    auto* error = new (std::nothrow) ES_NativeObject(global, global->GetStandardObject(ES_STANDARD_ERROR), "Error");
    if (!error)
        return ES_Fail(context, "out of memory");
    JS_Value value;
    value.SetObject(error);
    if (has_message)
        ES_Object::PutByText(error, context, "message", state.values[0], nullptr, true, false, false);
    return ES_ReturnValue(state, value);
}

// The text of a string property of the object, or the fallback.
const char* StringProperty(ES_Object* object, const char* name, JS_Value& holder, const char* fallback)
{
    // The returned text may belong to the string in holder, so holder must outlive its use. A
    // property that is not a string, such as a number, gives the fallback and is not converted.
    ES_Object::GetByText(object, name, holder, object);
    return holder.IsString() ? holder.GetStringText() : fallback;
}

int ErrorToString(ES_Context* context, JS_State&, JS_State& state, int)
{
    ES_Object* self = context->ThisObject();
    // Two holders are needed because both texts are still in use when the result is put together.
    JS_Value name_value, message_value;
    const char* name = StringProperty(self, "name", name_value, "Error");
    const char* message = StringProperty(self, "message", message_value, "");
    ES_StringBuffer text(name);
    // An empty message drops the separator too: "Error" with "bad" gives "Error: bad", with ""
    // just "Error".
    if (*message) {
        text.Append(": ");
        text.Append(message);
    }
    return ES_ReturnString(state, text.Text(), text.Length());
}
}  // namespace

const ES_BuiltinSpec ES_ErrorConstructor::kPrototypeMethods[] = {
    {"toString", ErrorToString, 0, -1, ES_BUILTIN_DONT_ENUM},
};
const uint32_t ES_ErrorConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_ErrorConstructor::ES_ErrorConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_ErrorConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    return MakeError(context, parent, state);
}

int ES_ErrorConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    return MakeError(context, parent, state);
}
