// lang/ecmascript/runtime/ES_Eval.cpp
// eval: compiles program text and runs it inside the running context, in the caller's scope and with the caller's this.
#include "lang/ecmascript/runtime/ES_Eval.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/parser/ES_ParseState.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"

#include <new>

namespace {
// Phase once the evaluated code has completed.
constexpr int kEvaluated = 1;

// Throws the SyntaxError object after telling the host.
int ThrowSyntaxError(ES_Context* context, JS_State& state)
{
    // Reporting comes first because it stores the syntax kind and this message in the context
    // before ES_ErrorValue is asked for the object to throw.
    ES_ReportError(context, "program did not parse", ES_SYNTAX_ERROR);
    state.values.Push(ES_ErrorValue(context));
    return ES_THROW;
}

// Declares the eval code's functions and variables on the variable object.
void Instantiate(ES_Context* context, ES_FunctionCode& declarations)
{
    // Works on the scope chain as eval's caller left it, since ES_Eval pushes no chain of its own.
    // Functions go first, so a var of the same name finds the property and leaves it alone: after
    // "var f; function f(){}" f is still the function.
    ES_GlobalObject* global = ES_ContextGlobal(context);
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    // The innermost object takes the declarations; the global object stands in when the chain is
    // empty.
    ES_Object* variables = chain.Size() ? chain.Top() : global;
    for (uint32_t i = 0; i < declarations.DeclarationCount(); ++i) {
        ES_FunctionDeclaration* declaration = declarations.Declaration(i);
        auto* function = new (std::nothrow) ES_ScriptFunction(global, global->GetStandardObject(ES_STANDARD_OBJECT),
                                                              global->GetStandardObject(ES_STANDARD_FUNCTION), chain,
                                                              declaration, declaration->GetName());
        if (!function)
            break;
        variables->Put(context, declaration->GetName(), JS_Value::Object(function), nullptr, false, false, false);
    }
    for (uint32_t i = 0; i < declarations.VariableCount(); ++i) {
        JS_Identifier* name = declarations.Variable(i);
        // The check keeps an existing value: with x already 5, "var x" puts nothing, while a new
        // name starts as undefined.
        if (!variables->HasProperty(name, variables))
            variables->Put(context, name, JS_Value(), nullptr, false, false, false);
    }
}
}  // namespace

// Runs in two phases. The first compiles the text, sets up its body, this-object and statement
// state, and returns kEvaluated; the run loop then executes that statement, and the second phase
// undoes the set-up and passes the result on.
int ES_Eval(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    if (state.phase == kEvaluated) {
        // Clean-up precedes the look at the status, so a throw also gives back the body and the
        // this-object. The newest body is this call's own, because an eval nested in the code has
        // finished and removed its body by now.
        context->DeleteNewestEvalBody();
        context->PopThisObject();
        int status = state.child_status;
        if (status == ES_THROW || status == ES_ERROR)
            return status;
        // The finished statement's value was moved onto this state's values, so returning it needs
        // no new push.
        if (status == ES_NORMAL_VALUE && state.values.Size() > 0)
            return ES_RETURN;
        return ES_ReturnValue(state, JS_Value());
    }

    if (ES_ArgumentCount(caller) == 0)
        return ES_ReturnValue(state, JS_Value());
    const JS_Value& source = ES_Argument(caller, 0);
    if (!source.IsString())
        return ES_ReturnValue(state, source);

    // A local collector for the declared names and functions only; the body is a separate object
    // that must outlive this call, as the statement runs after it returns.
    ES_FunctionCode declarations;
    AST_Block* body = nullptr;
    {
        ES_ParseState parser(context->global_object, &declarations, source.GetStringText(), source.GetStringLength(),
                             false);
        body = parser.Parse();
    }
    if (!body)
        return ThrowSyntaxError(context, state);
    // From here the context owns the body; only when the push fails must it be deleted by hand.
    if (!context->AddEvalBody(body)) {
        delete body;
        return ES_Fail(context, "out of memory");
    }
    Instantiate(context, declarations);

    // The code runs with the this of eval's caller: the entry below the one
    // pushed for this call.
    uint32_t this_count = context->this_objects.Size();
    // With this-objects [global, o, eval's own], the size is 3 and index 1 gives o. A single entry
    // is used as it is.
    ES_Object* caller_this = this_count >= 2 ? context->this_objects[this_count - 2] : context->ThisObject();
    if (!context->PushThisObject(caller_this)) {
        context->DeleteNewestEvalBody();
        return ES_Fail(context, "out of memory");
    }
    // On failure the two earlier steps are undone in reverse. After a successful push neither
    // caller nor state may be used, since the state stack may have moved.
    if (!context->PushStatement(body)) {
        context->PopThisObject();
        context->DeleteNewestEvalBody();
        return ES_Fail(context, "out of memory");
    }
    return kEvaluated;
}
