// lang/ecmascript/ast/expressions/binary/AST_RelationalExpression.cpp
// The relational operators "<", ">", "<=", ">=", instanceof and in.
#include "lang/ecmascript/ast/expressions/binary/AST_RelationalExpression.h"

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
// Evaluates the relational operators in phases over one value stack. Two numbers are ordered at
// once, instanceof is answered from the unconverted operands, and in converts its left side alone.
// The other orderings make primitives of both sides in slots 2 and 3, above the operands in slots
// 0 and 1, and Compare settles all four by a single less-than test. Its third outcome, UNDEFINED,
// marks a NaN, which makes each ordering false.
enum Comparison {
    LESS,
    NOT_LESS,
    UNDEFINED
};

Comparison Compare(JS_Value& a, JS_Value& b)
{
    // Two strings compare byte by byte, and on a common prefix the shorter is less: "ab" comes
    // before "abc". So "10" < "9" is true as text, while 10 < "9" compares numbers and is false.
    if (a.IsString() && b.IsString()) {
        uint32_t la = a.GetStringLength(), lb = b.GetStringLength();
        int c = std::memcmp(a.GetStringText(), b.GetStringText(), la < lb ? la : lb);
        if (c != 0)
            return c < 0 ? LESS : NOT_LESS;
        return la < lb ? LESS : NOT_LESS;
    }
    ToNumber(a);
    ToNumber(b);
    double x = a.GetNumber(), y = b.GetNumber();
    if (std::isnan(x) || std::isnan(y))
        return UNDEFINED;
    return x < y ? LESS : NOT_LESS;
}

// The in operator's key: an index or a name of the object.
int HasKey(ES_Object* object, JS_Value& key)
{
    if (key.IsNumber()) {
        double d = key.GetNumber();
        // The range test comes first because converting a double outside the range of uint32_t is
        // undefined. Values such as 1.5 and -1 go on as text.
        if (d >= 0 && d < 4294967296.0 && d == double(uint32_t(d)))
            return object->HasPropertyIndex(uint32_t(d), nullptr);
    }
    ToString(key);
    const char* text = key.GetStringText();
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    // The length check rejects a string with a zero byte inside, where the scan stops early.
    if (p != digits && *p == '\0' && key.GetStringLength() == uint32_t(p - text)) {
        // strtoull reports overflow through errno but does not clear it, so it is reset first.
        // 4294967295 is the highest index; 4294967296 is looked up as a name.
        errno = 0;
        unsigned long long index = std::strtoull(digits, nullptr, 10);
        if (errno == 0 && index <= 0xffffffffull)
            return object->HasPropertyIndex(uint32_t(index), nullptr);
    }
    JS_Identifier* name = FindIdentifier(text, key.GetStringLength());
    // Without an identifier for the text the answer is 0 and the object is not asked.
    return name ? object->HasProperty(name, nullptr) : 0;
}
}  // namespace

namespace {
// "<", ">", "<=" or ">=" of two numbers; a NaN makes every comparison false.
inline bool CompareNumbers(int relation, double l, double r)
{
    return relation == ES_REL_LESS      ? l < r
        : relation == ES_REL_GREATER    ? l > r
        : relation == ES_REL_LESS_EQUAL ? l <= r
                                        : l >= r;
}
}  // namespace

void AST_RelationalExpression::ApplyToNumbers(double l, double r, JS_Value& result) const
{
    // CompareNumbers takes any code beyond the first three as ">=", so this path is only for the
    // four orderings; the constructor opens it for those alone.
    result.SetBoolean(CompareNumbers(relation, l, r));
}

bool AST_RelationalExpression::EvaluatePure(ES_Context* context, JS_Value& value)
{
    double l, r;
    if (!PureNumbers(context, l, r))
        return false;
    value.SetBoolean(CompareNumbers(relation, l, r));
    return true;
}

int AST_RelationalExpression::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
    case 1:
    case 2:
        if (int r = EvaluateOperands(context, state))
            return r;
        if (v[0].IsNumber() && v[1].IsNumber() && relation <= ES_REL_GREATER_EQUAL) {
            v[1].SetBoolean(CompareNumbers(relation, v[0].GetNumber(), v[1].GetNumber()));
            return ES_NORMAL_VALUE;
        }
        if (relation == ES_REL_INSTANCEOF) {
            if (!v[1].IsObject()) {
                ES_ReportError(context, "attempted to evaluate instanceof on non-object");
                return ES_ERROR;
            }
            int answer = v[1].GetObject()->HasInstance(v[0]);
            if (answer == 2) {
                ES_ReportError(context, "object does not implement instanceof");
                return ES_ERROR;
            }
            // HasInstance answers 0 for an instance, so zero becomes true here.
            v.Top().SetBoolean(answer == 0);
            return ES_NORMAL_VALUE;
        }
        if (v[0].IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 0);
            return 3;
        }
        v.Push(v[0]);
        [[fallthrough]];
    case 3:
        // The key is already a primitive in slot 2. The right operand must stay an object, so this
        // comes before its conversion.
        if (relation == ES_REL_IN) {
            if (!v[1].IsObject()) {
                ES_ReportError(context, "attempted to evaluate in on non-object");
                return ES_ERROR;
            }
            bool has = HasKey(v[1].GetObject(), v[2]) != 0;
            v[2].SetBoolean(has);
            return ES_NORMAL_VALUE;
        }
        if (v[1].IsObject()) {
            context->PushConversion(ES_KIND_TO_NUMBER_HINT, 1);
            return 4;
        }
        v.Push(v[1]);
        [[fallthrough]];
    default: {
        Comparison c;
        bool result;
        switch (relation) {
        case ES_REL_LESS:
            c = Compare(v[2], v[3]);
            result = c == LESS;
            break;
        case ES_REL_GREATER:
            c = Compare(v[3], v[2]);
            result = c == LESS;
            break;
        case ES_REL_LESS_EQUAL:
            // a <= b is computed as "not b < a": for "3" <= 3, Compare(3, "3") gives NOT_LESS and
            // the result is true.
            c = Compare(v[3], v[2]);
            result = c == NOT_LESS;
            break;
        default:
            c = Compare(v[2], v[3]);
            result = c == NOT_LESS;
            break;
        }
        v.Top().SetBoolean(c != UNDEFINED && result);
        return ES_NORMAL_VALUE;
    }
    }
}

void AST_RelationalExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    static const char* const texts[] = {" < ", " > ", " <= ", " >= ", " instanceof ", " in "};
    // In the first part of a for head an "in" stands in parentheses.
    const bool wrapped = OpenParenthesis(buffer, relation == ES_REL_IN && (place & ES_PLACE_NO_IN));
    // Parentheses already set the operands apart from the surroundings, so no place flags are
    // passed on.
    PrintOperator(buffer, relation >= 0 && relation <= 5 ? texts[relation] : " ? ", wrapped ? 0 : place);
    CloseParenthesis(buffer, wrapped);
}

int AST_RelationalExpression::PrintLevel() const
{
    return ES_PRINT_RELATIONAL;
}
