// lang/ecmascript/builtins/ES_NumberConstructor.cpp
// Number conversion and construction, the Number constants, and number text in a radix.
#include "lang/ecmascript/builtins/ES_NumberConstructor.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/builtins/ES_NumberObject.h"
#include "lang/ecmascript/runtime/values/ES_NumberText.h"

#include <cfloat>
#include <new>

namespace {
// Implements Number as a function, as a constructor and as the methods of its prototype. Call and
// Construct share NumberArgument, which leaves one number in `state.values[0]`; Call returns it as
// it is, while Construct wraps it in an object. The prototype methods share one entry that picks
// its work by selector and reads the number held inside the `this` object.
enum NumberMethod {
    NUMBER_TO_STRING = 0,
    NUMBER_TO_LOCALE_STRING = 1,
    NUMBER_VALUE_OF = 2
};

// The number of the first argument (hint Number for objects), +0 without
// one: 0 when it is in the state's value 0, otherwise a phase or status.
int NumberArgument(ES_Context* context, JS_State& parent, JS_State& state)
{
    // Both callers read value 0 afterwards, so it must exist even without arguments; the size test
    // keeps a second pass from pushing another.
    if (ES_ArgumentCount(parent) == 0) {
        if (state.values.Size() == 0)
            state.values.Push(JS_Value::Number(0));
        return 0;
    }
    int r = ES_PrimitiveArguments(context, parent, state, 1, ES_KIND_TO_NUMBER_HINT);
    if (r != 0)
        return r;
    // Converts in place, since the callers return or wrap this very value: the string "12" becomes
    // the number 12.
    ToNumber(state.values[0]);
    return 0;
}

int NumberMethodEntry(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    ES_Object* self = context->ThisObject();
    // The method can be called on an object of another kind, whose internal value need not be a
    // number, so the kind is checked before that value is read.
    if (!self->IsNumber())
        return ES_Fail(context,
                       selector == NUMBER_VALUE_OF ? "Number.valueOf() attempted on non-number object"
                                                   : "Number.toString() attempted on non-number object");
    double number = self->GetInternalValue().GetNumber();
    // From here on toString and toLocaleString run the same code, including the radix argument.
    if (selector == NUMBER_VALUE_OF)
        return ES_ReturnNumber(state, number);

    // An undefined radix (absent or passed) is radix 10.
    double radix = 10;
    if (ES_ArgumentCount(caller) > 0 && !ES_Argument(caller, 0).IsUndefined()) {
        int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_NUMBER_HINT);
        if (r != 0)
            return r;
        // Rounded before the comparison with 10, so a radix of 10.4 counts as 10 and keeps the
        // number's fraction.
        radix = ES_RoundHalfEven(ToNumberValue(state.values[0]));
    }
    if (radix != 10) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(radix >= 2 && radix <= 36))
            return ES_Fail(context, "Number.toString() radix must be between 2 and 36", ES_RANGE_ERROR);
        // The fraction is lost: the number is rounded, halves to even.
        number = ES_RoundHalfEven(number);
    }
    char text[kRadixTextSize];
    int length = NumberToRadixText(text, sizeof text, number, radix);
    // Checked before the cast below, which would turn a negative length into a huge one.
    if (length < 0)
        return ES_Fail(context, "Number.toString() radix must be between 2 and 36", ES_RANGE_ERROR);
    return ES_ReturnString(state, text, uint32_t(length));
}

// Used while the constructor object is being built, hence the null context; the flags are the ones
// the Math constants get.
void PutConstant(ES_Object* object, const char* name, double value)
{
    ES_Object::PutByText(object, nullptr, name, JS_Value::Number(value), nullptr, true, true, true);
}
}  // namespace

const ES_BuiltinSpec ES_NumberConstructor::kPrototypeMethods[] = {
    {"toString", NumberMethodEntry, 0, NUMBER_TO_STRING, ES_BUILTIN_DONT_ENUM},
    {"toLocaleString", NumberMethodEntry, 0, NUMBER_TO_LOCALE_STRING, ES_BUILTIN_DONT_ENUM},
    {"valueOf", NumberMethodEntry, 0, NUMBER_VALUE_OF, ES_BUILTIN_DONT_ENUM},
};
const uint32_t ES_NumberConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_NumberConstructor::ES_NumberConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
    PutConstant(this, "MAX_VALUE", DBL_MAX);
    PutConstant(this, "MIN_VALUE", DBL_MIN);
    PutConstant(this, "NaN", ES_NaN);
    PutConstant(this, "NEGATIVE_INFINITY", -ES_Infinity);
    PutConstant(this, "POSITIVE_INFINITY", ES_Infinity);
}

int ES_NumberConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    int r = NumberArgument(context, parent, state);
    if (r != 0)
        return r;
    return ES_ReturnValue(state, state.values[0]);
}

// The argument is converted before anything is allocated, so a conversion that has not finished or
// has failed leaves no wrapper behind.
int ES_NumberConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    int r = NumberArgument(context, parent, state);
    if (r != 0)
        return r;
    // The wrapper's owner and prototype both come from the context's global object.
    ES_GlobalObject* global = ES_ContextGlobal(context);
    // The nothrow form gives null when memory runs out, which is then reported as a script failure
    // instead of a C++ exception.
    auto* wrapper =
        new (std::nothrow) ES_NumberObject(global, global->GetStandardObject(ES_STANDARD_NUMBER), state.values[0]);
    if (!wrapper)
        return ES_Fail(context, "out of memory");
    JS_Value value;
    value.SetObject(wrapper);
    return ES_ReturnValue(state, value);
}
