// lang/ecmascript/runtime/ES_FunctionDeclaration.h
// A function declared by name: its compiled code and the name it is bound to.
#pragma once

#include "lang/ecmascript/runtime/ES_FunctionCode.h"

class ES_FunctionDeclaration : public ES_FunctionCode {
public:
    // Holds a reference to the name.
    explicit ES_FunctionDeclaration(JS_Identifier* name);
    ~ES_FunctionDeclaration() override;

    JS_Identifier* GetName() const { return name; }

private:
    JS_Identifier* name;
};
