// lang/ecmascript/text/ES_StringObject.h
// The String wrapper object: an ordinary object with a primitive string inside.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

class ES_StringObject : public ES_NativeObject {
public:
    // The internal value is a new empty string.
    ES_StringObject(ES_Object* owner, ES_Object* prototype);
    // The internal value must be a string (callers convert first); its
    // length in bytes becomes the own "length" property (DontEnum, ReadOnly,
    // DontDelete).
    ES_StringObject(ES_Object* owner, ES_Object* prototype, const JS_Value& value);
    ~ES_StringObject() override;

    JS_Value& GetInternalValue() override { return internal_value; }
    int IsString() override { return 1; }

private:
    JS_Value internal_value;
};
