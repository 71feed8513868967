// lang/ecmascript/runtime/values/ES_Conversion.cpp
// ToObject, GetValue and PutValue, and the resumable ToString and ToPrimitive steps that may call script methods.
#include "lang/ecmascript/runtime/values/ES_Conversion.h"

#include "lang/ecmascript/builtins/ES_BooleanObject.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/builtins/ES_NumberObject.h"
#include "lang/ecmascript/text/ES_StringObject.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/JS_State.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstdio>
#include <new>

// Conversions and reference operations run in two ways here. Wrapping primitives, reading and
// assigning through references finish in one call and report failure through the return code. The
// string and primitive steps may have to run script, so they push a child step, return a phase
// number and are entered again with the child's status in the state. An object headed for a string
// goes from the string step to a child primitive step, which calls its methods in an order set by
// the kind and leaves the answer on the value stack for its parent.
int ToObject(const JS_Value& value, ES_Context* context, JS_Value& result)
{
    if (value.IsObject()) {
        result = value;
        return 1;
    }
    ES_Object* global = context ? context->global_object : nullptr;
    ES_Object* wrapper = nullptr;
    switch (value.GetType()) {
    case JS_Value::IS_BOOLEAN:
        wrapper = new (std::nothrow) ES_BooleanObject(global, ES_GetStandardObject(global, ES_STANDARD_BOOLEAN), value);
        break;
    case JS_Value::IS_NUMBER:
        wrapper = new (std::nothrow) ES_NumberObject(global, ES_GetStandardObject(global, ES_STANDARD_NUMBER), value);
        break;
    case JS_Value::IS_STRING:
        wrapper = new (std::nothrow) ES_StringObject(global, ES_GetStandardObject(global, ES_STANDARD_STRING), value);
        break;
    default:
        ES_ReportError(context, "cannot convert undefined or null to object");
        return 0;
    }
    if (!wrapper) {
        ES_ReportError(context, "out of memory");
        return 0;
    }
    result.SetObject(wrapper);
    return 1;
}

// Builds the wrapper in a temporary and overwrites the operand only on success, so after a failure
// the caller still holds the original primitive.
int ES_ToObjectInPlace(JS_Value& value, ES_Context* context)
{
    if (value.IsObject())
        return 1;
    JS_Value object;
    if (!ToObject(value, context, object))
        return 0;
    value = std::move(object);
    return 1;
}

int GetValue(const JS_Value& reference, ES_Context* context, JS_Value& result)
{
    switch (reference.GetType()) {
    case JS_Value::IS_REFERENCE:
        if (ES_Object* base = reference.GetBase()) {
            // The local receives the property before result is written, so result is not touched
            // while the base is still answering.
            JS_Value read;
            base->Get(reference.GetPropertyName(), read, nullptr);
            result = std::move(read);
            return 1;
        } else {
            // Longer names are cut by snprintf: the fixed text takes 19 of the 126 usable
            // characters, so a name of up to 107 bytes appears whole.
            char message[127];
            JS_Identifier* name = reference.GetPropertyName();
            std::snprintf(message, sizeof message, "no such variable \"%s\"", name ? name->Text() : "");
            ES_ReportError(context, message, ES_REFERENCE_ERROR);
            return 0;
        }
    case JS_Value::IS_ARRAY_REFERENCE: {
        JS_Value read;
        // Unlike a named reference, an indexed one without a base is no error: it reads as
        // undefined.
        if (ES_Object* base = reference.GetBase())
            base->GetIndex(reference.GetPropertyIndex(), read, nullptr);
        result = std::move(read);
        return 1;
    }
    default:
        result = reference;
        return 1;
    }
}

int ES_ReadThroughReference(JS_Value& value, ES_Context* context)
{
    // Read into a temporary: overwriting the reference releases its base,
    // which must stay alive while it answers.
    JS_Value read;
    if (!GetValue(value, context, read))
        return 0;
    value = std::move(read);
    return 1;
}

int PutValue(const JS_Value& reference, ES_Context* context, const JS_Value& value)
{
    if (reference.GetType() == JS_Value::IS_REFERENCE) {
        ES_Object* base = reference.GetBase();
        if (!base && context) {
            // Index 0 is the outermost scope, so assigning an undeclared name inside nested
            // functions creates it there and not in the innermost activation.
            Stack<ES_Object*>& chain = context->CurrentScopeChain();
            base = chain.Size() ? chain[0] : context->global_object;
        }
        if (!base) {
            ES_ReportError(context, "PutValue() attempted on non-reference", ES_REFERENCE_ERROR);
            return 3;
        }
        int r = base->Put(context, reference.GetPropertyName(), value, nullptr, false, false, false);
        // The target's own 3 means a refused array length, but 3 from this function means an error
        // already reported, so it is renumbered to 4 to keep the two apart.
        return r == 3 ? ES_PUT_INVALID_LENGTH : r;
    }
    if (reference.GetType() == JS_Value::IS_ARRAY_REFERENCE && reference.GetBase())
        return reference.GetBase()->PutIndex(reference.GetPropertyIndex(), value, nullptr, false, false, false);
    ES_ReportError(context, "PutValue() attempted on non-reference", ES_REFERENCE_ERROR);
    return 3;
}

int ES_PutValueFailure(ES_Context* context, JS_State& state, int put_result)
{
    // The range error is raised only at this point because throwing needs the state, which
    // PutValue does not receive.
    if (put_result == ES_PUT_INVALID_LENGTH)
        return ES_ThrowNativeError(context, state, ES_RANGE_ERROR, "invalid array length");
    return put_result == ES_PUT_ERROR ? ES_ERROR : 0;
}

int ES_ToStringStep(const JS_Value& operand, ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        if (operand.IsReference())
            return ES_ERROR;
        if (!operand.IsObject()) {
            if (!state.values.Push(ToStringCopy(operand)))
                return 0;  // no memory: try again
            return ES_NORMAL_VALUE;
        }
        // The size test keeps a retry from pushing the object twice: if the push succeeds but
        // PushConversion then fails, the step returns 0 and comes back in phase 0 with the operand
        // already in slot 0.
        if (state.values.Size() == 0 && !state.values.Push(operand))
            return 0;
        // The index 0 names the slot just filled, which is where the child finds its operand.
        if (!context->PushConversion(ES_KIND_TO_STRING_HINT, 0))
            return 0;
        return 1;
    }
    // A throw or error from the child ends this step with the same status, before the top value is
    // taken for a primitive.
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    // The child's primitive lies above the object copy and is converted where it lies; a toString
    // method that returns the number 12 leaves "12" on top.
    JS_Value& primitive = state.values.Top();
    ToString(primitive);
    return ES_NORMAL_VALUE;
}

namespace {
// Reads a method of the object and, when it is an object, starts calling it
// with the object as this. True when the call was started.
bool StartMethod(ES_Context* context, ES_Object* object, const char* name)
{
    JS_Value method;
    ES_Object::GetByText(object, name, method, object);
    // A property that holds a primitive counts as no method, so an object whose toString is 5
    // moves on to the other name.
    if (!method.IsObject())
        return false;
    // The this object goes on first and is taken off again if the call cannot be pushed. After a
    // successful start it stays, and ES_ToPrimitiveStep pops it when the method returns.
    if (!context->PushThisObject(object))
        return false;
    if (!context->PushFunction(ES_KIND_CALL, method.GetObject())) {
        context->PopThisObject();
        return false;
    }
    return true;
}

int NoPrimitiveValue(ES_Context* context, JS_State& state)
{
    ES_ReportError(context, "object has no primitive value", ES_TYPE_ERROR);
    // The error value must be on the stack before ES_THROW is returned, since that is where the
    // thrown value travels.
    state.values.Push(ES_ErrorValue(context));
    return ES_THROW;
}
}  // namespace

int ES_ToPrimitiveStep(const JS_Value& operand, ES_Context* context, JS_State& state, uint32_t kind)
{
    if (!operand.IsObject()) {
        if (!state.values.Push(operand))
            return 0;
        return ES_NORMAL_VALUE;
    }
    ES_Object* object = operand.GetObject();
    // Without a hint only dates prefer toString; a number hint puts valueOf first even for a date.
    bool string_order = kind == ES_KIND_TO_STRING_HINT || (kind == ES_KIND_TO_PRIMITIVE && object->IsDate());
    const char* first = string_order ? "toString" : "valueOf";
    const char* second = string_order ? "valueOf" : "toString";

    int phase = state.phase;
    if (phase == 0) {
        if (StartMethod(context, object, first))
            return 1;
        // Returning 2 although no first method ran is deliberate bookkeeping: the phase tells the
        // next entry that no further method remains to be tried.
        if (StartMethod(context, object, second))
            return 2;
        return NoPrimitiveValue(context, state);
    }

    // A method has returned: phase 1 after the first, 2 after the second.
    context->PopThisObject();
    int status = state.child_status;
    if (status == ES_NORMAL) {
        // A method that ends without return gives undefined, a primitive.
        state.values.Push(JS_Value());
        return ES_NORMAL_VALUE;
    }
    if (status != ES_NORMAL_VALUE && status != ES_RETURN)
        return status;
    // A primitive on top is already the result and stays there; an empty stack is given undefined.
    if (state.values.Size() == 0 || !state.values.Top().IsObject())
        return state.values.Size() ? ES_NORMAL_VALUE : (state.values.Push(JS_Value()), ES_NORMAL_VALUE);
    // An object answer is dropped so that it cannot be mistaken for the result. For a plain object
    // under the number hint, valueOf returns the object itself in phase 1, so toString is started
    // next; an object answer in phase 2 ends in the type error.
    state.values.Pop();
    if (phase == 1 && StartMethod(context, object, second))
        return 2;
    return NoPrimitiveValue(context, state);
}
