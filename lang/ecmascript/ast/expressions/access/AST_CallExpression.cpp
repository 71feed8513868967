// lang/ecmascript/ast/expressions/access/AST_CallExpression.cpp
// A function call, and with the construct flag a new expression: arguments evaluated in order, then a Call or Construct step.
#include "lang/ecmascript/ast/expressions/access/AST_CallExpression.h"

#include "lang/ecmascript/builtins/ES_MathObject.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_NativeFunction.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

AST_CallExpression::AST_CallExpression(AST_Expression* callee) : AST_CallExpression(callee, false, true)
{
}

AST_CallExpression::AST_CallExpression(AST_Expression* callee, bool construct, bool has_argument_list)
    : callee(callee),
      construct(construct),
      has_argument_list(has_argument_list)
{
}

AST_CallExpression::~AST_CallExpression()
{
    delete callee;
    for (uint32_t i = 0; i < arguments.Size(); ++i)
        delete arguments[i];
}

int AST_CallExpression::AddArgument(AST_Expression* argument)
{
    if (!argument || !arguments.Push(argument)) {
        delete argument;
        return 0;
    }
    has_argument_list = true;
    // Its start, the callee's steps and the step after them, the argument's
    // and the one that reads it, the built-in's step and the call's last.
    pure_steps = 0;
    if (!construct && arguments.Size() == 1 &&
        (callee->leaf_kind == ES_LEAF_NAME || (callee->pure_steps && callee->member_steps)))
        pure_steps = ES_CombinePureSteps(ES_PureSteps(callee), ES_PureSteps(arguments[0]), 5);
    return 1;
}

bool AST_CallExpression::EvaluatePure(ES_Context* context, JS_Value& value)
{
    // A call past the depth limit is a RangeError of its own step.
    if (context->call_depth >= kMaxCallDepth)
        return false;
    JS_Value function;
    if (!ES_PureValue(context, callee, function) || !function.IsObject())
        return false;
    ES_NativeFunction* native = function.GetObject()->AsNativeFunction();
    if (!native || !ES_MathObject::IsOneArgumentEntry(native->Entry()))
        return false;
    JS_Value argument;
    if (!ES_PureValue(context, arguments[0], argument) || !argument.IsNumber())
        return false;
    value.SetNumber(ES_MathObject::OneArgument(native->Selector(), argument.GetNumber()));
    return true;
}

namespace {
// The error of a call or new expression whose callee is no object (out of
// line: its message buffer would cost every call saved registers).
[[gnu::noinline]] void ReportNotCallable(ES_Context* context, bool construct, const JS_Value& reference,
                                         const JS_Value& function)
{
    if (construct) {
        ES_ReportError(context, "attempted new on non-object");
    } else if (reference.GetType() == JS_Value::IS_REFERENCE && reference.GetPropertyName()) {
        ES_StringBuffer message("attempted function call on '");
        message.Append(reference.GetPropertyName()->Text());
        message.Append(function.IsUndefined() ? "', which is undefined" : "', which has non-object value");
        ES_ReportError(context, message.Text());
    } else {
        ES_ReportError(context, "attempted function call on non-object");
    }
}
}  // namespace

bool AST_CallExpression::TakesAbruptCompletion(const JS_State& state) const
{
    return uint32_t(state.phase) == arguments.Size() + 2;
}

int AST_CallExpression::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    int n = int(arguments.Size());
    int phase = state.phase;
    if (phase == 0) {
        if (!ES_FinishChildNow(context, state, callee))
            return 1;
        phase = 1;
    }
    while (phase <= n + 1) {
        if (phase >= 2) {
            // Argument phase - 2 is on top: its value takes the callee's slot
            // and the callee moves up, so it ends on top of the arguments.
            JS_Value argument;
            if (!GetValue(v.Top(), context, argument))
                return ES_ERROR;
            v.Top() = v[phase - 2];
            v[phase - 2] = argument;
        }
        if (phase > n)
            break;
        if (!ES_FinishValueNow(context, state, arguments[phase - 1]))
            return phase + 1;
        ++phase;
    }
    if (phase == n + 1) {
        JS_Value function;
        const JS_Value& reference = v.Top();
        if (reference.GetType() == JS_Value::IS_REFERENCE && reference.GetBase()) {
            // GetValue's read, found where this call's callee was last time.
            ES_NativeObject::GetHinted(reference.GetBase(), reference.GetPropertyName(), function, callee_hint);
        } else if (!GetValue(reference, context, function)) {
            return ES_ERROR;
        }
        if (!function.IsObject()) {
            ReportNotCallable(context, construct, reference, function);
            return ES_ERROR;
        }
        ES_Object* this_object = context->global_object;
        if (reference.IsReference() && reference.GetBase() && !reference.GetBase()->IsActivationObject())
            this_object = reference.GetBase();
        if (!context->PushThisObject(this_object)) {
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        v.Pop();
        if (!context->PushFunction(construct ? ES_KIND_CONSTRUCT : ES_KIND_CALL, function.GetObject())) {
            context->PopThisObject();
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        return n + 2;
    }
    // The call is over: take back the this-object, whatever the completion.
    context->PopThisObject();
    int s = state.child_status;
    if (s == ES_THROW || s == ES_ERROR)
        return s;
    if (construct) {
        if (s == ES_RETURN && v.Size() && v.Top().IsObject())
            return ES_NORMAL_VALUE;
        ES_ReportError(context,
                       s == ES_RETURN ? "constructor did not return object" : "constructor did not return value");
        return ES_ERROR;
    }
    if (s == ES_RETURN)
        return ES_NORMAL_VALUE;
    v.Push(JS_Value());
    return ES_NORMAL_VALUE;
}

void AST_CallExpression::PrintArguments(ES_StringBuffer& buffer)
{
    buffer.Append("(");
    for (uint32_t i = 0; i < arguments.Size(); ++i) {
        if (i)
            buffer.Append(", ");
        PrintOperand(buffer, arguments[i], ES_PRINT_ASSIGN, 0);
    }
    buffer.Append(")");
}

void AST_CallExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    PrintOperand(buffer, callee, ES_PRINT_CALL, place);
    PrintArguments(buffer);
}

int AST_CallExpression::PrintLevel() const
{
    return ES_PRINT_CALL;
}
