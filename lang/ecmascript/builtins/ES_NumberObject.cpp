// lang/ecmascript/builtins/ES_NumberObject.cpp
// The Number wrapper and its internal number.
#include "lang/ecmascript/builtins/ES_NumberObject.h"

ES_NumberObject::ES_NumberObject(ES_Object* owner, ES_Object* prototype_object)
    : ES_NativeObject(owner, prototype_object, "Number")
{
    internal_value.SetNumber(0);
}

// Stores the value as given, without converting it, so whoever builds the wrapper must pass a
// number for IsNumber to agree with what GetInternalValue hands out.
ES_NumberObject::ES_NumberObject(ES_Object* owner, ES_Object* prototype_object, const JS_Value& value)
    : ES_NativeObject(owner, prototype_object, "Number"),
      internal_value(value)
{
}

ES_NumberObject::~ES_NumberObject() = default;
