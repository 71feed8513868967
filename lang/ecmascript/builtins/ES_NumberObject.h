// lang/ecmascript/builtins/ES_NumberObject.h
// The Number wrapper object: an ordinary object with a primitive number inside.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

class ES_NumberObject : public ES_NativeObject {
public:
    // The internal value is 0.
    ES_NumberObject(ES_Object* owner, ES_Object* prototype);
    ES_NumberObject(ES_Object* owner, ES_Object* prototype, const JS_Value& value);
    ~ES_NumberObject() override;

    JS_Value& GetInternalValue() override { return internal_value; }
    int IsNumber() override { return 1; }

private:
    JS_Value internal_value;
};
