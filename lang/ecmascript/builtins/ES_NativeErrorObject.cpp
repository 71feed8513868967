// lang/ecmascript/builtins/ES_NativeErrorObject.cpp
// Native error objects: their name and the message a call stores on them.
#include "lang/ecmascript/builtins/ES_NativeErrorObject.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Builds an error value that carries its own text: the constructor stores "name", accepting a null
// identifier, and a later Call stores "message" on the same object. Because no new object is made,
// a second Call replaces the first one's message.
ES_NativeErrorObject::ES_NativeErrorObject(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_ScriptFunction(owner, prototype_object, name)
{
    JS_Value text;
    text.SetStringText(name ? name->Text() : "");
    ES_Object::PutByText(this, nullptr, "name", text, nullptr, false, false, false);
}

int ES_NativeErrorObject::Call(ES_Context* context, JS_State& parent, JS_State&)
{
    ES_Object::PutByText(this, context, "message", ES_Argument(parent, 0), nullptr, false, false, false);
    return ES_NORMAL;
}
