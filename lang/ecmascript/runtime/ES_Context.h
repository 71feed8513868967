// lang/ecmascript/runtime/ES_Context.h
// The context of one script run: its stack of resumable steps, scope chains and this-objects, and the time-sliced run loop.
#pragma once

#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/ES_Stack.h"
#include "lang/ecmascript/runtime/JS_State.h"

#include <cstdint>

class AST_Statement;
class ES_ActivationObject;
class ES_Object;
class JS_Identifier;

// Nothing in a context evaluates script code by recursion on the machine
// stack: all work in progress is in its states, so a run can stop after any
// step and continue later exactly there.
//
// A handler that pushes a child state must not use references to states
// (its own or its parent) afterwards: the push may move the state stack.
class ES_Context {
public:
    // The global object becomes the bottom this-object (one reference) and the
    // only entry of the program's scope chain (no reference).
    ES_Context(ES_Object* global_object, int32_t language_version, void* host_data);
    ES_Context(const ES_Context&) = delete;
    ES_Context& operator=(const ES_Context&) = delete;
    ~ES_Context();

    // False when the context could not get its first scope chain or
    // this-object for lack of memory; such a context must not run.
    bool IsValid() const { return valid; }

    // Pushes a blank state and returns it, or null without memory (the
    // child then does not run).
    JS_State* PushState();
    JS_State* PushStatement(AST_Statement* statement);
    JS_State* PushExpression(AST_Expression* expression);
    JS_State* PushConversion(ES_StateKind kind, uint32_t value_index);
    JS_State* PushFunction(ES_StateKind kind, ES_Object* function);
    // Pops the top state, keeping the count of calls in progress.
    void PopState();
    // Pops the finished top state (n states, at least two) of the run loop:
    // a completion with a value moves the value to the parent (undefined when
    // the state has none), and the parent gets the completion status.
    void PopFinishedState(uint32_t n, int result);
    // Drops the run in progress: every state, and what its calls and with
    // statements left on the scope chains and this-objects (the entries the
    // context began with stay), its eval code and a pending label.
    void ClearStates();
    // Makes the current this-objects the ones a dropped run leaves in place
    // (the host's this-object of the run, pushed after construction).
    void KeepThisObjects() { kept_this_objects = this_objects.Size(); }

    // The innermost scope chain (outermost object at index 0).
    Stack<ES_Object*>& CurrentScopeChain() { return scope_chains.Top(); }
    // Pushes an empty scope chain. 0 without memory.
    int PushScopeChain();
    // Releases every object of the current chain, innermost first, and pops it.
    void PopScopeChain();

    ES_Object* ThisObject() { return this_objects.Top(); }
    // Adds a reference to the object and makes it the this-object. 0 without memory.
    int PushThisObject(ES_Object* object);
    // Pops the this-object (releasing it); the bottom entry is never popped.
    void PopThisObject();

    // Keeps compiled eval code alive while it runs; deleted with the context
    // when still here.
    int AddEvalBody(AST_Statement* body);
    // Deletes the newest eval body.
    void DeleteNewestEvalBody();

    Stack<JS_State> states;
    ES_Object* global_object;
    Stack<Stack<ES_Object*>> scope_chains;
    Stack<ES_Object*> this_objects;
    Stack<AST_Statement*> eval_bodies;
    JS_Identifier* pending_label = nullptr;
    // Emptied activations of finished calls that nothing else held (one
    // reference each), for the next calls instead of new ones; released with
    // the context. A few are kept, so that a call that makes two calls in a
    // row (a recursion's two branches) finds one for each.
    static constexpr uint32_t kMaxSpareActivations = 8;
    ES_ActivationObject* spare_activations[kMaxSpareActivations] = {};
    uint32_t spare_activation_count = 0;
    // Call and construct states on the stack (eval and conversion method
    // calls included): a call that would pass kMaxCallDepth throws instead.
    uint32_t call_depth = 0;
    int32_t step_budget = 0;
    // The newest engine error: the native error kind (an ES_NativeErrorKind)
    // whose object a statement list throws in its place, and its message.
    int error_kind = 0;
    char error_message[160] = {};
    int32_t language_version;
    void* host_data;

private:
    bool valid = true;
    uint32_t kept_this_objects = 1;
};

inline JS_State* ES_Context::PushState()
{
    if (!states.Push())
        return nullptr;
    return &states.Top();
}

inline JS_State* ES_Context::PushStatement(AST_Statement* statement)
{
    JS_State* state = PushState();
    if (state)
        state->SetStatement(statement);
    return state;
}

inline JS_State* ES_Context::PushExpression(AST_Expression* expression)
{
    JS_State* state = PushState();
    if (state)
        state->SetExpression(expression);
    return state;
}

inline JS_State* ES_Context::PushFunction(ES_StateKind kind, ES_Object* function)
{
    JS_State* state = PushState();
    if (state) {
        state->SetFunction(kind, function);
        ++call_depth;
    }
    return state;
}

inline int ES_Context::PushThisObject(ES_Object* object)
{
    if (!this_objects.Push(object))
        return 0;
    object->AddRef();
    return 1;
}

inline void ES_Context::PopThisObject()
{
    if (this_objects.Size() <= 1)
        return;
    ES_Object* object = this_objects.Top();
    this_objects.Pop();
    object->Release();
}

inline void ES_Context::PopState()
{
    if (states.Size() == 0)
        return;
    uint32_t kind = states.Top().kind;
    if ((kind == ES_KIND_CALL || kind == ES_KIND_CONSTRUCT) && call_depth > 0)
        --call_depth;
    states.Top().Reset();
    states.PopBlank();
}

inline void ES_Context::PopFinishedState(uint32_t n, int result)
{
    JS_State* finished = &states[n - 1];
    JS_State* parent = finished - 1;
    if (ES_CompletionHasValue(result)) {
        // The finished state is popped next: its value moves.
        if (finished->values.Size() > 0)
            parent->values.PushMoved(finished->values.Top());
        else
            parent->values.Push(JS_Value());
    }
    if (finished->kind >= ES_KIND_CALL) {
        if (call_depth > 0)
            --call_depth;
        finished->Reset();
    } else {
        finished->ResetValues();
    }
    states.PopBlank();
    parent->child_status = result;
}

// Nested calls a script may make. Every call keeps its states, activation
// and arguments objects until it returns, so endless recursion would
// otherwise grow the memory without end; pages need far fewer frames.
inline constexpr uint32_t kMaxCallDepth = 10000;

// True, charging one step to the budget, when the budget has room for
// another step after the current one: a handler may then do the work of that
// step at once (a leaf child's evaluation, or its own next phase, as if it
// had been called again for it). A slice therefore still ends after exactly
// as many steps as when every step is dispatched on its own.
inline bool ES_TakeStep(ES_Context* context)
{
    if (context->step_budget < 1)
        return false;
    --context->step_budget;
    return true;
}

// Runs steps until the budget is spent: 0 when work is left; otherwise the
// completion status of the bottom state, which stays with its values.
int ES_RunContext(ES_Context* context, int32_t budget);

// Passes a message to the error callback with the context's host data (null
// host data without a context), and records it with the native error kind
// (an ES_NativeErrorKind; TypeError when not given) that the error becomes
// when a statement list turns it into a throw.
void ES_ReportError(ES_Context* context, const char* message);
void ES_ReportError(ES_Context* context, const char* message, int error_kind);
