// lang/ecmascript/builtins/ES_BooleanObject.cpp
// The Boolean wrapper and its internal boolean.
#include "lang/ecmascript/builtins/ES_BooleanObject.h"

// Builds the wrapper object around one primitive boolean, which starts as false or as a copy of
// the value handed in.
ES_BooleanObject::ES_BooleanObject(ES_Object* owner, ES_Object* prototype_object)
    : ES_NativeObject(owner, prototype_object, "Boolean")
{
    internal_value.SetBoolean(false);
}

// The value is stored as given, without a ToBoolean, so it must already be a boolean.
ES_BooleanObject::ES_BooleanObject(ES_Object* owner, ES_Object* prototype_object, const JS_Value& value)
    : ES_NativeObject(owner, prototype_object, "Boolean"),
      internal_value(value)
{
}

ES_BooleanObject::~ES_BooleanObject() = default;
