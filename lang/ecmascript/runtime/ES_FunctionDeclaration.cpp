// lang/ecmascript/runtime/ES_FunctionDeclaration.cpp
// A function declared by name: its compiled code and the name it is bound to.
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

ES_FunctionDeclaration::ES_FunctionDeclaration(JS_Identifier* declared_name) : name(declared_name)
{
    if (name)
        name->AddRef();
}

ES_FunctionDeclaration::~ES_FunctionDeclaration()
{
    if (name)
        name->Release();
}
