// lang/ecmascript/ES_FunctionCode.cpp
// The compiled function record and the declared-function record built on it.
#include "lang/ecmascript/ES_FunctionCode.h"

#include "lang/ecmascript/AST_Block.h"
#include "lang/ecmascript/ES_FunctionDeclaration.h"
#include "lang/ecmascript/JS_Identifier.h"

// Keeps what a compiled function needs: counted references to its names and declarations, and sole
// ownership of its body. The Add methods take a reference for each stored entry, and the
// destructor gives each one back when the last Release deletes the record.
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

void ES_FunctionCode::SetBody(AST_Block *new_body)
{
    // Setting the same body again must not delete the tree that is about to be kept.
    if (new_body == body)
        return;
    delete body;
    body = new_body;
}

namespace {
int Hold(Stack<JS_Identifier *> &list, JS_Identifier *name)
{
    // The reference is taken only after the push succeeds, so a failure leaves the name's count
    // unchanged.
    if (!name || !list.Push(name))
        return 0;
    name->AddRef();
    return 1;
}
}

int ES_FunctionCode::AddParameter(JS_Identifier *name)
{
    return Hold(parameters, name);
}

int ES_FunctionCode::AddVariable(JS_Identifier *name)
{
    return Hold(variables, name);
}

int ES_FunctionCode::AddFunctionDeclaration(ES_FunctionDeclaration *declaration)
{
    if (!declaration)
        return 0;
    if (!declarations.Push(declaration)) {
        // A declaration nobody holds yet is destroyed on failure, so the caller must not touch it
        // after a 0.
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

ES_FunctionDeclaration::ES_FunctionDeclaration(JS_Identifier *declared_name) : name(declared_name)
{
    if (name)
        name->AddRef();
}

ES_FunctionDeclaration::~ES_FunctionDeclaration()
{
    if (name)
        name->Release();
}
