// lang/ecmascript/builtins/ES_BuiltinArguments.cpp
// Argument access, resumable conversion of arguments to primitives, and completion helpers of the built-in methods.
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cmath>
#include <utility>

// Lets built-in methods read arguments, convert them, call functions and complete, although script
// code may have to run in between. A method does not wait: ES_PrimitiveArguments pushes a
// conversion step and ES_CallFromBuiltin a function call, the method returns a phase, and it is
// entered again at that phase with the outcome in child_status and on top of its values. The
// number of values on the state records how many arguments are done, so a method must not push
// values of its own before its arguments are converted.
const JS_Value& ES_Argument(const JS_State& caller, uint32_t i)
{
    return i < caller.values.Size() ? caller.values[i] : JS_UndefinedValue();
}

int ES_PrimitiveArguments(ES_Context* context, const JS_State& caller, JS_State& state, uint32_t count,
                          ES_StateKind kind)
{
    if (state.phase == kResumePhase) {
        // A conversion has ended: the object sat in the slot it was to fill,
        // and its primitive (or the thrown value) is the newest value.
        if (state.child_status == ES_THROW || state.child_status == ES_ERROR)
            return state.child_status;
        if (state.child_status == ES_NORMAL_VALUE && state.values.Size() >= 2) {
            // The values [a, object, primitive] become [a, primitive], so the result ends up at
            // the index of its argument.
            JS_Value primitive = std::move(state.values.Top());
            state.values.Pop();
            state.values.Top() = std::move(primitive);
            // The conversion step may leave a primitive that is no string yet, such as the number
            // 5, which becomes "5" here.
            if (kind == ES_KIND_TO_STRING)
                ToString(state.values.Top());
        }
        // Taken in: a resumption after a failed push must not take it again.
        state.child_status = ES_NORMAL;
    }
    // The size is the index of the next argument to take. With count 3 and an object at index 1,
    // the first pass stops with two values; the resumption replaces the second by its primitive
    // and the loop goes on at index 2.
    while (state.values.Size() < count) {
        const JS_Value& argument = ES_Argument(caller, state.values.Size());
        if (!state.values.Push(argument)) {
            state.child_status = ES_NORMAL;
            return kResumePhase;  // no memory: try again when resumed
        }
        if (argument.IsObject()) {
            if (!context->PushConversion(kind, state.values.Size() - 1)) {
                // The object has to leave its slot again, or the next entry would count this
                // argument as done without converting it.
                state.values.Pop();
                state.child_status = ES_NORMAL;
            }
            return kResumePhase;
        }
        if (kind == ES_KIND_TO_STRING)
            ToString(state.values.Top());
    }
    return 0;
}

int ES_NumberArguments(ES_Context* context, const JS_State& caller, JS_State& state, uint32_t count)
{
    int r = ES_PrimitiveArguments(context, caller, state, count, ES_KIND_TO_NUMBER_HINT);
    if (r != 0)
        return r;
    // No object is left at this point, so these conversions run no script code and need no phase
    // of their own.
    for (uint32_t i = 0; i < count; ++i)
        ToNumber(state.values[i]);
    return 0;
}

int ES_ReturnValue(JS_State& state, const JS_Value& value)
{
    if (!state.values.Push(value))
        return ES_NORMAL;
    return ES_RETURN;
}

int ES_ReturnNumber(JS_State& state, double number)
{
    return ES_ReturnValue(state, JS_Value::Number(number));
}

int ES_ReturnBoolean(JS_State& state, bool b)
{
    return ES_ReturnValue(state, JS_Value::Boolean(b));
}

int ES_ReturnString(JS_State& state, const char* bytes, uint32_t length)
{
    JS_Value value;
    value.SetStringBytes(bytes, length);
    return ES_ReturnValue(state, value);
}

int ES_ReturnText(JS_State& state, const char* text)
{
    JS_Value value;
    value.SetStringText(text);
    return ES_ReturnValue(state, value);
}

int ES_Fail(ES_Context* context, const char* message)
{
    ES_ReportError(context, message);
    return ES_ERROR;
}

int ES_ThrowNativeError(ES_Context* context, JS_State& state, int kind, const char* message)
{
    ES_ReportError(context, message, kind);
    ES_Object* error = ES_ContextGlobal(context)->GetNativeError(kind);
    if (!error)
        return ES_ERROR;
    ES_Object::PutByText(error, context, "message", JS_Value::String(message), nullptr, false, false, false);
    if (!state.values.Push(JS_Value::Object(error)))
        return ES_ERROR;
    return ES_THROW;
}

int ES_Fail(ES_Context* context, const char* message, int error_kind)
{
    ES_ReportError(context, message, error_kind);
    return ES_ERROR;
}

int ES_CallFromBuiltin(ES_Context* context, JS_State& state, ES_Object* function, const JS_Value* arguments,
                       uint32_t count, int resume_phase)
{
    // Copied before any push: the pushes may move the states (and the
    // arguments may be values of this state).
    NewStack<JS_Value> copies;
    for (uint32_t i = 0; i < count; ++i)
        if (!copies.Push(arguments[i]))
            return ES_Fail(context, "out of memory");
    // Read before the first push, because the state reference may no longer hold afterwards;
    // nothing below uses it.
    ES_Object* own = state.GetFunction();
    JS_State* holder = context->PushFunction(ES_KIND_CALL, own);
    if (!holder)
        return ES_Fail(context, "out of memory");
    holder->phase = kHolderPhase;
    for (uint32_t i = 0; i < count; ++i) {
        if (!holder->values.Push(copies[i])) {
            context->PopState();
            return ES_Fail(context, "out of memory");
        }
    }
    // Pushed after the holder, so it lies on top of it and finds the copied arguments there. If
    // this fails the holder is popped too, which leaves the method's own state on top as before.
    if (!context->PushFunction(ES_KIND_CALL, function)) {
        context->PopState();
        return ES_Fail(context, "out of memory");
    }
    return resume_phase;
}

int ES_FinishHolder(JS_State& holder)
{
    int status = holder.child_status;
    if (status == ES_THROW || status == ES_ERROR)
        return status;
    if (status != ES_RETURN && status != ES_NORMAL_VALUE)
        holder.values.Push(JS_Value());  // a function that ends without return gives undefined
    return ES_RETURN;
}

int ES_AppendToString(JS_Value& target, const char* bytes, uint32_t length)
{
    ES_StringBuffer* buffer = target.GetString();
    // Growing in place needs a reference count of exactly 1; with a second holder, that holder's
    // text would change as well.
    if (!target.IsString() || !buffer || buffer->RefCount() != 1) {
        ES_StringBuffer* copy = ES_StringBuffer::Make(target.GetStringText(), target.GetStringLength());
        if (!copy)
            return 0;
        target.SetString(copy);
        buffer = copy;
    }
    return buffer->Append(bytes, length);
}

ES_GlobalObject* ES_ContextGlobal(ES_Context* context)
{
    // Every context runs on an ES_GlobalObject.
    return static_cast<ES_GlobalObject*>(context->global_object);
}

// Ties go to the even side: 2.5 gives 2 and 3.5 gives 4.
double ES_RoundHalfEven(double d)
{
    if (!std::isfinite(d))
        return d;
    double r = std::nearbyint(d);  // the default rounding mode: to nearest, ties to even
    return r;
}
