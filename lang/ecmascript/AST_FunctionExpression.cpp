// lang/ecmascript/AST_FunctionExpression.cpp
// Function expressions, and var declarations and their lists.
#include "lang/ecmascript/AST_FunctionExpression.h"

#include "lang/ecmascript/AST_Block.h"
#include "lang/ecmascript/AST_Identifier.h"
#include "lang/ecmascript/AST_VarDeclarationList.h"
#include "lang/ecmascript/AST_VariableDeclaration.h"
#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_FunctionCode.h"
#include "lang/ecmascript/ES_GlobalObject.h"
#include "lang/ecmascript/ES_ScriptFunction.h"
#include "lang/ecmascript/ES_StringBuffer.h"
#include "lang/ecmascript/JS_Identifier.h"

#include <new>

// Makes function objects from function expressions, stores var initialisers, and prints both back
// as source. A function expression holds counted references to its name and code, either of which
// may be null, and builds a new ES_ScriptFunction over the current scope chain at each evaluation.
// A declaration list runs its left part, then its right, and each declaration leaves its
// identifier's reference as its result.
AST_FunctionExpression::AST_FunctionExpression(JS_Identifier *name, ES_FunctionCode *code) : name(name), code(code)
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

int AST_FunctionExpression::Evaluate(ES_Context *context, JS_State &state)
{
    auto *global = static_cast<ES_GlobalObject *>(context->global_object);
    ES_Object *object_prototype = global->GetStandardObject(ES_STANDARD_OBJECT);
    Stack<ES_Object *> &chain = context->CurrentScopeChain();
    // A named function sees its own name in a scope object of its own.
    ES_Object *scope = nullptr;
    if (name) {
        scope = new (std::nothrow) ES_NativeObject(global, object_prototype, "Object");
        // No reference has been taken yet, so a scope that could not be pushed is deleted rather
        // than released.
        if (!scope || !chain.Push(scope)) {
            delete scope;
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        // This reference keeps the scope alive past the Pop below, until the name has been stored
        // in it.
        scope->AddRef();
    }
    auto *function = new (std::nothrow) ES_ScriptFunction(
        global, object_prototype, global->GetStandardObject(ES_STANDARD_FUNCTION), chain, code, name);
    JS_Value value;
    value.SetObject(function);
    if (scope) {
        // The scope is on the chain only while the function is made; code after the expression
        // must not see the name there.
        chain.Pop();
        if (function)
            scope->Put(context, name, value, nullptr, false, true, true);
        scope->Release();
    }
    // A failed function allocation is reported only here, after the chain has been restored and
    // the scope released.
    if (!function || !state.values.Push(value)) {
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    return ES_NORMAL_VALUE;
}

namespace {
// Null code prints an empty parameter list and no body; without a name the text starts "function
// (".
void PrintFunction(ES_StringBuffer &buffer, JS_Identifier *name, ES_FunctionCode *code)
{
    buffer.Append("function ");
    if (name)
        buffer.Append(name->Text());
    buffer.Append("(");
    for (uint32_t i = 0; code && i < code->ParameterCount(); ++i) {
        if (i)
            buffer.Append(", ");
        buffer.Append(code->Parameter(i)->Text());
    }
    buffer.Append(") ");
    if (code && code->Body())
        code->Body()->PrintStatement(buffer);
}
}

void AST_FunctionExpression::Print(ES_StringBuffer &buffer)
{
    PrintFunction(buffer, name, code);
}

void ES_PrintFunctionSource(ES_StringBuffer &buffer, JS_Identifier *name, ES_FunctionCode *code)
{
    PrintFunction(buffer, name, code);
}

int AST_VarDeclarationList::Evaluate(ES_Context *context, JS_State &state)
{
    switch (state.phase) {
    case 0:
        context->PushExpression(left);
        return 1;
    case 1:
        context->PushExpression(right);
        return 2;
    default:
        return ES_NORMAL_VALUE;
    }
}

void AST_VarDeclarationList::Print(ES_StringBuffer &buffer)
{
    PrintOperator(buffer, ", ");
}

AST_VariableDeclaration::AST_VariableDeclaration(AST_Identifier *identifier, AST_Expression *initialiser)
    : identifier(identifier), initialiser(initialiser)
{
}

AST_VariableDeclaration::~AST_VariableDeclaration()
{
    delete identifier;
    delete initialiser;
}

// In var x = 5, v[0] is the reference to x and v[1] the 5. Without an initialiser nothing is
// stored, so x keeps the value it has.
int AST_VariableDeclaration::Evaluate(ES_Context *context, JS_State &state)
{
    NewStack<JS_Value> &v = state.values;
    switch (state.phase) {
    case 0:
        context->PushExpression(identifier);
        return 1;
    case 1:
        if (!initialiser)
            return ES_NORMAL_VALUE; // the reference is the value
        context->PushExpression(initialiser);
        return 2;
    default:
        if (!GetValue(v[1], context))
            return ES_ERROR;
        if (PutValue(v[0], context, v[1]) == 3)
            return ES_ERROR;
        // Dropping the value puts the reference back on top, the same result as without an
        // initialiser.
        v.Pop();
        return ES_NORMAL_VALUE;
    }
}

void AST_VariableDeclaration::Print(ES_StringBuffer &buffer)
{
    identifier->Print(buffer);
    if (initialiser) {
        buffer.Append(" = ");
        initialiser->Print(buffer);
    }
}
