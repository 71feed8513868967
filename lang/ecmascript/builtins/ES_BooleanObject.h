// lang/ecmascript/builtins/ES_BooleanObject.h
// The Boolean wrapper object: an ordinary object with a primitive boolean inside.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

class ES_BooleanObject : public ES_NativeObject {
public:
    // The internal value is false.
    ES_BooleanObject(ES_Object* owner, ES_Object* prototype);
    ES_BooleanObject(ES_Object* owner, ES_Object* prototype, const JS_Value& value);
    ~ES_BooleanObject() override;

    JS_Value& GetInternalValue() override { return internal_value; }
    int IsBoolean() override { return 1; }

private:
    JS_Value internal_value;
};
