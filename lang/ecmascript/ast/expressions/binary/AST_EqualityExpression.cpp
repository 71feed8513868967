// lang/ecmascript/ast/expressions/binary/AST_EqualityExpression.cpp
// The equality operators "==", "!=", "===" and "!==".
#include "lang/ecmascript/ast/expressions/binary/AST_EqualityExpression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Decides the four equality operators with one equality test and a final negation for the two
// unequal forms. EvaluatePure answers where nothing needs converting and otherwise returns false
// with the value not set. Evaluate runs the operands in phases, then converts step by step until
// both sides have one type or no rule applies. An object operand is handed to PushConversion and
// the method is entered again at the comparison, so slots 1 and 2 of the value stack must hold the
// two sides each time.
bool IsNumberOrString(const JS_Value& v)
{
    return v.IsNumber() || v.IsString();
}

bool SameTypeEquals(const JS_Value& x, const JS_Value& y)
{
    // Compared as doubles, so NaN is unequal to itself and 0 equals -0.
    if (x.IsNumber())
        return x.GetNumber() == y.GetNumber();
    return StrictEquals(x, y);
}
}  // namespace

bool AST_EqualityExpression::EvaluatePure(ES_Context* context, JS_Value& value)
{
    JS_Value x, y;
    if (!ES_PureValue(context, left, x) || !ES_PureValue(context, right, y))
        return false;
    bool equal;
    if (code == ES_EQ_STRICT_EQUAL || code == ES_EQ_STRICT_NOT_EQUAL)
        equal = StrictEquals(x, y);
    else if (x.GetType() == y.GetType())
        equal = SameTypeEquals(x, y);
    else if (x.IsNull() || x.IsUndefined() || y.IsNull() || y.IsUndefined())
        equal = (x.IsNull() || x.IsUndefined()) && (y.IsNull() || y.IsUndefined());
    else
        return false;
    value.SetBoolean(code == ES_EQ_EQUAL || code == ES_EQ_STRICT_EQUAL ? equal : !equal);
    return true;
}

int AST_EqualityExpression::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
        v.Push(JS_Value());  // a holding slot for objects under conversion
        if (!ES_FinishValueNow(context, state, left))
            return 1;
        [[fallthrough]];
    case 1:
        if (!GetValue(v[1], context))
            return ES_ERROR;
        if (!ES_FinishValueNow(context, state, right))
            return 2;
        [[fallthrough]];
    default:
        break;
    }
    if (!GetValue(v[2], context))
        return ES_ERROR;
    bool equal;
    if (code == ES_EQ_STRICT_EQUAL || code == ES_EQ_STRICT_NOT_EQUAL) {
        equal = StrictEquals(v[1], v[2]);
    } else {
        // Each pass converts one side and compares again. For true == "1" the first pass turns
        // true into 1, the second turns "1" into 1, and the third finds equal numbers.
        for (;;) {
            JS_Value &x = v[1], &y = v[2];
            if (x.GetType() == y.GetType()) {
                equal = SameTypeEquals(x, y);
                break;
            }
            if ((x.IsNull() || x.IsUndefined()) && (y.IsNull() || y.IsUndefined())) {
                equal = true;
                break;
            }
            if (x.IsNumber() && y.IsString()) {
                ToNumber(y);
                continue;
            }
            if (x.IsString() && y.IsNumber()) {
                ToNumber(x);
                continue;
            }
            if (x.IsBoolean()) {
                ToNumber(x);
                continue;
            }
            if (y.IsBoolean()) {
                ToNumber(y);
                continue;
            }
            if (IsNumberOrString(x) && y.IsObject()) {
                ES_StateKind hint = x.IsString() ? ES_KIND_TO_STRING_HINT : ES_KIND_TO_NUMBER_HINT;
                // The object moves to slot 0 and its old slot is popped, so that the converted
                // primitive comes back as slot 2, beside x in slot 1. Phase 2 then enters the loop
                // again.
                v[0] = y;
                v.Pop();
                context->PushConversion(hint, 0);
                return 2;
            }
            if (x.IsObject() && IsNumberOrString(y)) {
                ES_StateKind hint = y.IsString() ? ES_KIND_TO_STRING_HINT : ES_KIND_TO_NUMBER_HINT;
                // The sides change places here: y moves to slot 1 and the converted x returns in
                // slot 2. Equality is symmetric, so the answer is the same.
                v[0] = x;
                v[1] = y;
                v.Pop();
                context->PushConversion(hint, 0);
                return 2;
            }
            // Reached for example by null == 0, which converts nothing and is false.
            equal = false;
            break;
        }
    }
    if (code == ES_EQ_NOT_EQUAL || code == ES_EQ_STRICT_NOT_EQUAL)
        equal = !equal;
    v[2].SetBoolean(equal);
    return ES_NORMAL_VALUE;
}

void AST_EqualityExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    static const char* const texts[] = {" == ", " != ", " === ", " !== "};
    PrintOperator(buffer, code >= 0 && code <= 3 ? texts[code] : " ?= ", place);
}

int AST_EqualityExpression::PrintLevel() const
{
    return ES_PRINT_EQUALITY;
}
