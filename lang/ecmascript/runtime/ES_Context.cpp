// lang/ecmascript/runtime/ES_Context.cpp
// Context set-up and teardown, the run loop that dispatches resumable steps within a budget, and time slices.
#include "lang/ecmascript/runtime/ES_Context.h"

#include "lang/ecmascript/runtime/objects/ES_ActivationObject.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

#include <cstdio>
#include <new>

namespace {
ES_ErrorCallback g_error_callback = nullptr;
}

void ES_SetErrorCallback(ES_ErrorCallback callback)
{
    g_error_callback = callback;
}

void ES_ReportError(ES_Context* context, const char* message)
{
    ES_ReportError(context, message, ES_TYPE_ERROR);
}

void ES_ReportError(ES_Context* context, const char* message, int error_kind)
{
    if (context) {
        context->error_kind = error_kind;
        std::snprintf(context->error_message, sizeof context->error_message, "%s", message ? message : "");
    }
    if (g_error_callback)
        g_error_callback(message, context ? context->host_data : nullptr);
}

ES_Context::ES_Context(ES_Object* global, int32_t version, void* data)
    : global_object(global),
      language_version(version),
      host_data(data)
{
    if (this_objects.Push(global))
        global->AddRef();
    else
        valid = false;
    if (scope_chains.Push())
        valid = scope_chains.Top().Push(global) && valid;
    else
        valid = false;
}

ES_Context::~ES_Context()
{
    // The states go with the stack, releasing their values.
    ClearStates();
    while (spare_activation_count > 0)
        spare_activations[--spare_activation_count]->Release();
    while (this_objects.Size() > 0) {
        ES_Object* object = this_objects.Top();
        this_objects.Pop();
        object->Release();
    }
}

JS_State* ES_Context::PushConversion(ES_StateKind kind, uint32_t value_index)
{
    JS_State* state = PushState();
    if (state)
        state->SetConversion(kind, value_index);
    return state;
}

void ES_Context::ClearStates()
{
    while (states.Size() > 0)
        PopState();
    // Chains pushed by calls hold one reference per entry; on the program's
    // own chain only the global object at its bottom is not counted.
    while (scope_chains.Size() > 1)
        PopScopeChain();
    if (scope_chains.Size() == 1) {
        Stack<ES_Object*>& chain = scope_chains.Top();
        while (chain.Size() > 1) {
            ES_Object* object = chain.Top();
            chain.Pop();
            object->Release();
        }
    }
    while (this_objects.Size() > kept_this_objects)
        PopThisObject();
    while (eval_bodies.Size() > 0)
        DeleteNewestEvalBody();
    pending_label = nullptr;
}

int ES_Context::PushScopeChain()
{
    return scope_chains.Push();
}

void ES_Context::PopScopeChain()
{
    if (scope_chains.Size() == 0)
        return;
    Stack<ES_Object*>& chain = scope_chains.Top();
    while (chain.Size() > 0) {
        ES_Object* object = chain.Top();
        chain.Pop();
        object->Release();
    }
    // Empty now, so blank as the spare above the top must be (its storage
    // is kept for the next call).
    scope_chains.PopBlank();
}

int ES_Context::AddEvalBody(AST_Statement* body)
{
    return eval_bodies.Push(body);
}

void ES_Context::DeleteNewestEvalBody()
{
    if (eval_bodies.Size() == 0)
        return;
    AST_Statement* body = eval_bodies.Top();
    eval_bodies.Pop();
    delete body;
}

namespace {
// Throws a new RangeError-named Error object for a call past the depth
// limit; the call has set up nothing yet, so it simply ends in the throw.
[[gnu::noinline]] int TooMuchRecursion(ES_Context* context, JS_State& state)
{
    const char* message = "too much recursion";
    ES_ReportError(context, message);
    auto* global = static_cast<ES_GlobalObject*>(context->global_object);
    auto* error = new (std::nothrow) ES_NativeObject(global, global->GetStandardObject(ES_STANDARD_ERROR), "Error");
    if (!error)
        return ES_ERROR;
    JS_Value thrown = JS_Value::Object(error);
    ES_Object::PutByText(error, context, "name", JS_Value::String("RangeError"), nullptr, true, false, false);
    ES_Object::PutByText(error, context, "message", JS_Value::String(message), nullptr, true, false, false);
    if (!state.values.Push(thrown))
        return ES_ERROR;
    return ES_THROW;
}

// The conversion steps, with a copy of their operand (out of line: rare,
// and its copy would cost the run loop saved registers on every step).
[[gnu::noinline]] int DispatchConversion(ES_Context* context, uint32_t n)
{
    JS_State& state = context->states[n - 1];
    // The operand is copied: the step may push states, which can move
    // the parent's values.
    JS_Value operand;
    if (n >= 2) {
        JS_State& parent = context->states[n - 2];
        if (state.GetIndex() < parent.values.Size())
            operand = parent.values[state.GetIndex()];
    }
    if (state.kind == ES_KIND_TO_STRING)
        return ES_ToStringStep(operand, context, state);
    return ES_ToPrimitiveStep(operand, context, state, state.kind);
}

// Dispatches the top state by its kind.
int Dispatch(ES_Context* context, uint32_t n)
{
    JS_State& state = context->states[n - 1];
    switch (state.kind) {
    case ES_KIND_STATEMENT:
        return state.GetStatement()->Execute(context, state);
    case ES_KIND_EXPRESSION: {
        AST_Expression* expression = state.GetExpression();
        // An abrupt completion of a child (continue, break, throw, error)
        // ends the expression at once, except for the phase in which a call
        // or new expression takes back the this-object it pushed.
        if (state.child_status <= ES_CONTINUE && !expression->TakesAbruptCompletion(state))
            return state.child_status;
        return expression->Evaluate(context, state);
    }
    case ES_KIND_TO_STRING:
    case ES_KIND_TO_NUMBER_HINT:
    case ES_KIND_TO_PRIMITIVE:
    case ES_KIND_TO_STRING_HINT:
        return DispatchConversion(context, n);
    case ES_KIND_CALL:
    case ES_KIND_CONSTRUCT: {
        if (n < 2) {
            ES_ReportError(context, "call without a caller");
            return ES_ERROR;
        }
        if (state.phase == 0 && context->call_depth > kMaxCallDepth)
            return TooMuchRecursion(context, state);
        JS_State& parent = context->states[n - 2];
        ES_Object* function = state.GetFunction();
        if (state.kind == ES_KIND_CALL)
            return function->Call(context, parent, state);
        return function->Construct(context, parent, state);
    }
    default:
        ES_ReportError(context, "internal error: unknown step");
        return ES_ERROR;
    }
}
}  // namespace

int ES_RunContext(ES_Context* context, int32_t budget)
{
    context->step_budget = budget;
    if (budget < 0)
        return 0;
    if (context->states.Size() == 0)
        return ES_NORMAL;  // nothing was started
    for (;;) {
        uint32_t n = context->states.Size();
        int result = Dispatch(context, n);
        if (result >= 0) {
            context->states[n - 1].phase = result;
        } else if (n == 1) {
            return result;
        } else {
            context->PopFinishedState(n, result);
        }
        if (--context->step_budget < 0)
            return 0;
    }
}

int ES_RunSlice(ES_Context* context, int32_t budget, bool keep_result)
{
    int r = ES_RunContext(context, budget);
    if (r == 0)
        return 0;
    if (r == ES_NORMAL)
        return 1;
    if (r == ES_NORMAL_VALUE || r == ES_RETURN) {
        if (!keep_result)
            return 2;
        JS_State& bottom = context->states[0];
        if (bottom.values.Size() == 0 || bottom.values.Top().IsUndefined())
            return 1;
        if (bottom.values.Top().IsString())
            return 2;
        if (!context->PushConversion(ES_KIND_TO_STRING, bottom.values.Size() - 1))
            return 2;  // no memory to convert: hand over the value as it is
        return 0;
    }
    return 3;
}
