// lang/ecmascript/ast/expressions/primary/AST_FunctionExpression.cpp
// A function expression: makes a script function closed over the current scope chain.
#include "lang/ecmascript/ast/expressions/primary/AST_FunctionExpression.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <new>

// Creates a new function object at each evaluation and prints the function's source. The node
// shares its name and code by reference count: the constructor takes a reference to each one
// present and the destructor gives it back. For a named function, Evaluate puts a scope object on
// the current chain while the function is built and takes it off afterwards, so the chain is left
// as it was found.
AST_FunctionExpression::AST_FunctionExpression(JS_Identifier* name, ES_FunctionCode* code) : name(name), code(code)
{
    if (name)
        name->AddRef();
    if (code)
        code->AddRef();
}

AST_FunctionExpression::~AST_FunctionExpression()
{
    if (code)
        code->Release();
    if (name)
        name->Release();
}

int AST_FunctionExpression::Evaluate(ES_Context* context, JS_State& state)
{
    auto* global = static_cast<ES_GlobalObject*>(context->global_object);
    ES_Object* object_prototype = global->GetStandardObject(ES_STANDARD_OBJECT);
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    // A named function sees its own name in a scope object of its own.
    ES_Object* scope = nullptr;
    if (name) {
        scope = new (std::nothrow) ES_NativeObject(global, object_prototype, "Object");
        if (!scope || !chain.Push(scope)) {
            delete scope;
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        // This reference keeps the scope object alive until the name has been put into it.
        scope->AddRef();
    }
    auto* function = new (std::nothrow)
        ES_ScriptFunction(global, object_prototype, global->GetStandardObject(ES_STANDARD_FUNCTION), chain, code, name);
    JS_Value value;
    value.SetObject(function);
    if (scope) {
        // The pop comes before the failure test below, so a failed allocation cannot leave the
        // extra scope on the chain.
        chain.Pop();
        // The name can be bound only now, since its value is the function itself. It lets g call
        // itself in f = function g() { g(); }.
        if (function)
            scope->Put(context, name, value, nullptr, false, true, true);
        scope->Release();
    }
    if (!function || !state.values.Push(value)) {
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    return ES_NORMAL_VALUE;
}

void AST_FunctionExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    // At a statement's start the keyword would begin a declaration.
    const bool wrapped = OpenParenthesis(buffer, place & ES_PLACE_STATEMENT_START);
    ES_PrintFunctionSource(buffer, name, code);
    CloseParenthesis(buffer, wrapped);
}
