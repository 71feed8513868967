// lang/ecmascript/runtime/ES_ActivationObject.h
// The object that holds a call's parameters, variables, nested functions and "arguments".
#pragma once

#include "lang/ecmascript/runtime/ES_NativeObject.h"

class ES_ActivationObject : public ES_NativeObject {
public:
    ES_ActivationObject(ES_Object* owner, ES_Object* object_prototype)
        : ES_NativeObject(owner, object_prototype, "Object")
    {
    }

    int IsActivation() override { return 1; }
};
