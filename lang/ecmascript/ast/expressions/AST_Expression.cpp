// lang/ecmascript/ast/expressions/AST_Expression.cpp
// The expression statement: evaluate, read through the reference, complete with the value.
#include "lang/ecmascript/ast/expressions/AST_Expression.h"

#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"
#include "lang/ecmascript/ast/expressions/access/AST_MemberExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_This.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_HostObject.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cstring>

int AST_Expression::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        ES_StartChild(context, state, this);
        return 1;
    }
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    if (state.values.Size() == 0)
        return ES_NORMAL;
    if (!GetValue(state.values[0], context))
        return ES_ERROR;
    return ES_NORMAL_VALUE;
}

namespace {
// A pure expression's whole evaluation inside the parent's step, charged to
// the budget as its own steps would have been. False when an operand is no
// number (nothing was changed or charged): the expression then runs in its
// own steps.
bool RunPure(ES_Context* context, JS_State& state, AST_Expression* child)
{
    JS_Value value;
    if (!child->EvaluatePure(context, value)) {
        child->MissedPure();
        return false;
    }
    context->step_budget -= child->pure_steps;
    state.values.PushMoved(value);  // there is room, as the caller checked
    state.child_status = ES_NORMAL_VALUE;
    return true;
}

// ES_StartChild without the pure way: a leaf at once, anything else in a
// state of its own.
bool StartLeafOrPush(ES_Context* context, JS_State& state, AST_Expression* child)
{
    NewStack<JS_Value>& v = state.values;
    // The room on the value stack is checked first, so that a leaf never
    // runs twice (once here, once in its own state) for want of memory.
    if (child->leaf_kind == ES_LEAF_NONE || v.Size() >= v.Capacity() || !ES_TakeStep(context)) {
        context->PushExpression(child);
        return false;
    }
    // Written in place: there is room, as checked above.
    JS_Value* slot = v.Append();
    switch (child->leaf_kind) {
    case ES_LEAF_NAME:
        static_cast<AST_Identifier*>(child)->MakeReference(context, *slot);
        break;
    case ES_LEAF_LITERAL:
        *slot = static_cast<AST_Literal*>(child)->GetValue();
        break;
    default:
        slot->SetObject(context->ThisObject());
        break;
    }
    state.child_status = ES_NORMAL_VALUE;
    return true;
}
}  // namespace

bool ES_StartChild(ES_Context* context, JS_State& state, AST_Expression* child)
{
    if (child->pure_steps && !child->pure_reference && context->step_budget >= child->pure_steps &&
        state.values.Size() < state.values.Capacity() && RunPure(context, state, child))
        return true;
    return StartLeafOrPush(context, state, child);
}

bool AST_Expression::EvaluatePure(ES_Context*, JS_Value&)
{
    return false;
}

bool ES_IsPureObject(ES_Object* object)
{
    // A host object without a handle (the global object of a run without a
    // window) looks up as an ordinary object.
    for (; object; object = object->GetPrototype())
        if (!object->HasPlainLookup() && object->IsHostObject() && static_cast<ES_HostObject*>(object)->GetHostHandle())
            return false;
    return true;
}

bool ES_PureValue(ES_Context* context, AST_Expression* operand, JS_Value& value)
{
    switch (operand->leaf_kind) {
    case ES_LEAF_NAME:
        return static_cast<AST_Identifier*>(operand)->ReadPure(context, value);
    case ES_LEAF_LITERAL:
        value = static_cast<AST_Literal*>(operand)->GetValue();
        return true;
    case ES_LEAF_THIS:
        value.SetObject(context->ThisObject());
        return true;
    default:
        return operand->pure_steps && operand->EvaluatePure(context, value);
    }
}

bool ES_RunChild(ES_Context* context, JS_State& state, AST_Expression* child)
{
    if (ES_RunsInOwnState(child)) {
        context->PushExpression(child);  // the common case, at once
        return false;
    }
    if (child->pure_steps && !child->pure_reference && !child->number_steps &&
        context->step_budget >= child->pure_steps && state.values.Size() < state.values.Capacity() &&
        RunPure(context, state, child))
        return true;
    // Room for a state above is checked too, so that one pushed by the
    // child's steps cannot move this state.
    if (child->member_steps && context->step_budget >= child->member_steps &&
        state.values.Size() < state.values.Capacity() && context->states.Size() + 1 < context->states.Capacity())
        return static_cast<AST_MemberExpression*>(child)->EvaluateAtOnce(context, state, false);
    if (child->number_steps && context->step_budget >= child->number_steps &&
        state.values.Size() < state.values.Capacity() && context->states.Size() + 1 < context->states.Capacity())
        return static_cast<AST_BinaryExpression*>(child)->EvaluateNumbersAtOnce(context, state);
    return StartLeafOrPush(context, state, child);
}

void ES_PushChild(ES_Context* context, AST_Expression* child)
{
    context->PushExpression(child);
}

bool ES_FinishChildInStep(ES_Context* context, JS_State& state, AST_Expression* child)
{
    return ES_RunChild(context, state, child) && state.child_status == ES_NORMAL_VALUE && ES_TakeStep(context);
}

bool ES_FinishValueInStep(ES_Context* context, JS_State& state, AST_Expression* child)
{
    NewStack<JS_Value>& v = state.values;
    if (child->member_steps && context->step_budget >= child->member_steps + 1 && v.Size() < v.Capacity() &&
        context->states.Size() + 1 < context->states.Capacity()) {
        // The member's steps and the handler's next, which reads.
        return static_cast<AST_MemberExpression*>(child)->EvaluateAtOnce(context, state, true) &&
            state.child_status == ES_NORMAL_VALUE;
    }
    // Both steps, the name's and the handler's next, must fit the budget.
    if (child->leaf_kind != ES_LEAF_NAME || v.Size() >= v.Capacity() || context->step_budget < 2) {
        // A member that is no member of leaves: its steps and the handler's next.
        if (child->pure_reference && child->pure_steps && !child->member_steps &&
            context->step_budget >= child->pure_steps + 1 && v.Size() < v.Capacity() &&
            RunPure(context, state, child)) {
            --context->step_budget;
            return true;
        }
        return ES_FinishChildInStep(context, state, child);
    }
    context->step_budget -= 2;
    static_cast<AST_Identifier*>(child)->ReadValue(context, *v.Append());
    state.child_status = ES_NORMAL_VALUE;
    return true;
}

void AST_Expression::PrintStatement(ES_StringBuffer& buffer)
{
    PrintAt(buffer, ES_PLACE_STATEMENT_START);
    buffer.Append(";\n");
}

int AST_Expression::PrintLevel() const
{
    return ES_PRINT_PRIMARY;
}

bool AST_Expression::OpenParenthesis(ES_StringBuffer& buffer, bool wrap)
{
    if (wrap)
        buffer.AppendChar('(');
    return wrap;
}

void AST_Expression::CloseParenthesis(ES_StringBuffer& buffer, bool wrapped)
{
    if (wrapped)
        buffer.AppendChar(')');
}

void AST_Expression::PrintOperand(ES_StringBuffer& buffer, AST_Expression* operand, int level, int place)
{
    const uint32_t at = buffer.Length();
    const bool wrapped = OpenParenthesis(buffer, operand->PrintLevel() < level);
    operand->PrintAt(buffer, wrapped ? 0 : place);
    CloseParenthesis(buffer, wrapped);
    // A sign or increment just before would fuse with the operand's own
    // first character ("- -a" must not read as "--a"): put a blank between.
    if (at == 0 || at >= buffer.Length())
        return;
    const char before = buffer.Text()[at - 1];
    if ((before != '+' && before != '-') || buffer.Text()[at] != before)
        return;
    if (!buffer.AppendChar(' '))
        return;
    char* text = buffer.WritableText();
    std::memmove(text + at + 1, text + at, buffer.Length() - 1 - at);
    text[at] = ' ';
}

bool AST_Expression::TakesAbruptCompletion(const JS_State&) const
{
    return false;
}
