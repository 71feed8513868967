// lang/ecmascript/runtime/ES_FunctionCode.cpp
// One compiled function, shared by every function object made from it: body, parameters, variables and nested declarations.
#include "lang/ecmascript/runtime/ES_FunctionCode.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// The names in distinct_variables are not released here: they borrow the references held by
// variables, and a second release would drop one too many.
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
    // Without this check, setting the same body again would delete the very block that is kept.
    if (new_body == body)
        return;
    delete body;
    body = new_body;
}

namespace {
int Hold(Stack<JS_Identifier*>& list, JS_Identifier* name)
{
    // The reference is taken only once the name is in the list, so a failed push leaves the count
    // unchanged and the destructor releases exactly what was added.
    if (!name || !list.Push(name))
        return 0;
    name->AddRef();
    return 1;
}
}  // namespace

int ES_FunctionCode::AddParameter(JS_Identifier* name)
{
    // A new name may clash with one already bound, so the cached answer is dropped and worked out
    // again at the next question.
    bindings_state = 0;
    return Hold(parameters, name);
}

int ES_FunctionCode::AddVariable(JS_Identifier* name)
{
    bindings_state = 0;
    return Hold(variables, name);
}

bool ES_FunctionCode::HasDistinctBindings()
{
    if (bindings_state == 0)
        FindDistinctBindings();
    return bindings_state == 1;
}

void ES_FunctionCode::FindDistinctBindings()
{
    while (distinct_variables.Size() > 0)
        distinct_variables.Pop();
    // Starts from "not distinct", so every early return below, a failed allocation included,
    // leaves that answer standing.
    bindings_state = 2;
    JS_Identifier* arguments_name = ES_KnownIdentifier(ES_NAME_ARGUMENTS);
    if (!arguments_name)
        return;
    // The names bound so far, in binding order; quadratic, but done once
    // per code and functions have few names.
    Stack<JS_Identifier*> bound;
    // Names are compared by address, not by text.
    auto is_bound = [&bound](JS_Identifier* name) {
        for (uint32_t i = 0; i < bound.Size(); ++i)
            if (bound[i] == name)
                return true;
        return false;
    };
    for (uint32_t i = 0; i < parameters.Size(); ++i) {
        // A repeated parameter, as in function(a, a), ends the search.
        if (parameters[i] == arguments_name || is_bound(parameters[i]) || !bound.Push(parameters[i]))
            return;
    }
    for (uint32_t i = 0; i < declarations.Size(); ++i) {
        JS_Identifier* name = declarations[i]->GetName();
        // A nested function that shares a parameter's name or an earlier function's name also
        // rules out distinct bindings.
        if (!name || name == arguments_name || is_bound(name) || !bound.Push(name))
            return;
    }
    for (uint32_t i = 0; i < variables.Size(); ++i) {
        JS_Identifier* name = variables[i];
        if (name == arguments_name)
            return;
        // A repeated var is harmless and skipped. With parameter a, nested function g and "var a,
        // b, b", bound becomes a, g, b and distinct_variables holds just b.
        if (is_bound(name))
            continue;
        if (!bound.Push(name) || !distinct_variables.Push(name)) {
            // Empties the half-built list, so that no partial set of variables remains beside the
            // answer "not distinct".
            while (distinct_variables.Size() > 0)
                distinct_variables.Pop();
            return;
        }
    }
    bindings_state = 1;
}

int ES_FunctionCode::AddFunctionDeclaration(ES_FunctionDeclaration* declaration)
{
    if (!declaration)
        return 0;
    bindings_state = 0;
    if (!declarations.Push(declaration)) {
        // A declaration nobody holds would be lost after the failed push, so it is deleted here;
        // one with holders stays theirs. The caller must not use an unheld declaration after a 0.
        if (declaration->RefCount() == 0)
            delete declaration;
        return 0;
    }
    declaration->AddRef();
    return 1;
}

void ES_FunctionCode::Release()
{
    // A count of 0 means no holder was ever added, as with the local record in ES_Eval; deleting
    // such an object here would be wrong.
    if (ref_count == 0)
        return;
    if (--ref_count == 0)
        delete this;
}
