// lang/ecmascript/runtime/ES_FunctionCode.cpp
// One compiled function, shared by every function object made from it: body, parameters, variables and nested declarations.
#include "lang/ecmascript/runtime/ES_FunctionCode.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/JS_Identifier.h"

ES_FunctionCode::~ES_FunctionCode()
{
    for (uint32_t i = 0; i < parameters.Size(); ++i)
        parameters[i]->Release();
    for (uint32_t i = 0; i < variables.Size(); ++i)
        variables[i]->Release();
    for (uint32_t i = 0; i < declarations.Size(); ++i)
        declarations[i]->Release();
    delete body;
}

void ES_FunctionCode::SetBody(AST_Block* new_body)
{
    if (new_body == body)
        return;
    delete body;
    body = new_body;
}

namespace {
int Hold(Stack<JS_Identifier*>& list, JS_Identifier* name)
{
    if (!name || !list.Push(name))
        return 0;
    name->AddRef();
    return 1;
}
}  // namespace

int ES_FunctionCode::AddParameter(JS_Identifier* name)
{
    return Hold(parameters, name);
}

int ES_FunctionCode::AddVariable(JS_Identifier* name)
{
    return Hold(variables, name);
}

int ES_FunctionCode::AddFunctionDeclaration(ES_FunctionDeclaration* declaration)
{
    if (!declaration)
        return 0;
    if (!declarations.Push(declaration)) {
        if (declaration->RefCount() == 0)
            delete declaration;
        return 0;
    }
    declaration->AddRef();
    return 1;
}

void ES_FunctionCode::Release()
{
    if (ref_count == 0)
        return;
    if (--ref_count == 0)
        delete this;
}
