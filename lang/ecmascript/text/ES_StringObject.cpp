// lang/ecmascript/text/ES_StringObject.cpp
// The String wrapper: its internal string and its read-only "length" property.
#include "lang/ecmascript/text/ES_StringObject.h"

#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

namespace {
// Called once internal_value is set. The true flags hide the property from enumeration and keep
// script from changing or deleting it, so it stays in step with the string.
void PutLength(ES_Object* object, uint32_t length)
{
    ES_Object::PutByText(object, nullptr, "length", JS_Value::Number(length), nullptr, true, true, true);
}
}  // namespace

ES_StringObject::ES_StringObject(ES_Object* owner, ES_Object* prototype_object)
    : ES_NativeObject(owner, prototype_object, "String")
{
    internal_value.SetString(ES_StringBuffer::Make(nullptr, 0));
    PutLength(this, 0);
}

ES_StringObject::ES_StringObject(ES_Object* owner, ES_Object* prototype_object, const JS_Value& value)
    : ES_NativeObject(owner, prototype_object, "String"),
      internal_value(value)
{
    // Counts bytes, so a character stored in two bytes adds two.
    PutLength(this, internal_value.GetStringLength());
}

ES_StringObject::~ES_StringObject() = default;
