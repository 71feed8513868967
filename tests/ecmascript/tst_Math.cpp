// tests/ecmascript/tst_Math.cpp
// The Math functions at NaN, the zeros and the infinities, and the rounding, power and extreme-value rules, called through the engine API.
#include "BuiltinFixture.h"

#include "lang/ecmascript/builtins/ES_MathObject.h"
#include "tests/support/TestNames.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Calls Math functions by name through the engine API and compares the results as doubles. Tables
// of MathCase feed one parameterized test: Call finds the function, runs it in a context of its
// own and returns the number, and SameNumber judges it against the expected value. NumberName and
// MathCaseName turn the arguments into test names and failure messages. Outside the tables, the
// constants are read and attacked as properties of the Math object, and Random is called directly.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The function name comes without "Math.", which Call adds. An empty argument list means a call
// without arguments, not one with zero.
struct MathCase {
    const char* function;
    std::vector<double> arguments;
    double expected;
};

// The result becomes part of a test name, where gtest takes just letters, digits and underscores,
// so the infinities and negative zero are spelled out.
std::string NumberName(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Inf" : "minusInf";
    // Both zeros compare equal to 0, so only the sign bit can tell them apart.
    if (d == 0)
        return std::signbit(d) ? "minus0" : "0";
    char text[64];
    // 17 significant digits distinguish any two doubles. With fewer, 0.49999999999999994 could be
    // printed as 0.5.
    std::snprintf(text, sizeof text, "%.17g", d);
    return tirel::test::NameFromText(text);
}

std::ostream& operator<<(std::ostream& out, const MathCase& c)
{
    out << c.function << "(";
    for (double d : c.arguments)
        out << NumberName(d) << ",";
    return out << ")";
}

// Gives names such as round_minus0 or abs_none. Names must be unique within a suite, so the same
// function with the same arguments cannot stand twice in one table.
std::string MathCaseName(const ::testing::TestParamInfo<MathCase>& info)
{
    std::string name = info.param.function;
    if (info.param.arguments.empty())
        name += "_none";
    for (double d : info.param.arguments)
        name += "_" + NumberName(d);
    return name;
}

// Equal as numbers of the language's results: NaN matches NaN, and the
// zeros differ by sign.
bool SameNumber(double a, double b)
{
    // NaN is unequal even to itself, so it has to be handled before the comparison below.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Finite results must match exactly, without a tolerance, and the sign bits are compared
    // because 0.0 == -0.0 holds.
    return a == b && std::signbit(a) == std::signbit(b);
}

class MathTest : public BuiltinTest, public ::testing::WithParamInterface<MathCase> {
protected:
    // The function's result as a number; NaN with a failure when it is none.
    double Call(const char* function, const std::vector<double>& arguments)
    {
        ES_Object* f = Lookup(std::string("Math.") + function);
        // The checks in this function are EXPECT and not ASSERT, because gtest's fatal assertions
        // need a function that returns void. The null case therefore has to return by hand.
        EXPECT_NE(f, nullptr) << function;
        if (!f)
            return kNaN;
        std::vector<ES_HostValue> values;
        for (double d : arguments)
            values.push_back(ES_HostValue::Number(d));
        ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
        ES_CallFunction(context, f, int(values.size()), values.data(), true);
        int r = 0;
        // Zero means the call has not finished. After 100 slices the loop gives up, so an endless
        // call fails at the check for 2 below instead of hanging the test.
        for (int slices = 0; slices < 100 && r == 0; ++slices)
            r = ES_RunSlice(context, 10000, false);
        ES_HostValue result;
        // The result has to be fetched while the context still exists; it is a plain number
        // afterwards.
        ES_GetResult(context, &result);
        ES_DeleteContext(context);
        EXPECT_EQ(r, 2) << function;
        EXPECT_EQ(result.tag, ES_HostValue::HV_NUMBER) << function;
        // The number is read only under its own tag. The NaN given otherwise could equal an
        // expected NaN, but the check above has already recorded the failure.
        return result.tag == ES_HostValue::HV_NUMBER ? result.value.number : kNaN;
    }
};

TEST_P(MathTest, GivesTheLanguagesResult)
{
    const MathCase& c = GetParam();
    double actual = Call(c.function, c.arguments);
    EXPECT_TRUE(SameNumber(actual, c.expected)) << NumberName(actual) << " for " << NumberName(c.expected);
}

// Every one-argument function at NaN, +0, -0, +Infinity and -Infinity, and
// without an argument.
const MathCase kSpecialValueCases[] = {
    {"abs", {kNaN}, kNaN},       {"abs", {0.0}, 0.0},          {"abs", {-0.0}, 0.0},
    {"abs", {kInf}, kInf},       {"abs", {-kInf}, kInf},       {"abs", {}, kNaN},
    {"acos", {kNaN}, kNaN},      {"acos", {0.0}, M_PI / 2},    {"acos", {-0.0}, M_PI / 2},
    {"acos", {kInf}, kNaN},      {"acos", {-kInf}, kNaN},      {"acos", {1.0}, 0.0},
    {"acos", {1.5}, kNaN},       {"asin", {kNaN}, kNaN},       {"asin", {0.0}, 0.0},
    {"asin", {-0.0}, -0.0},      {"asin", {kInf}, kNaN},       {"asin", {-kInf}, kNaN},
    {"asin", {-1.5}, kNaN},      {"atan", {kNaN}, kNaN},       {"atan", {0.0}, 0.0},
    {"atan", {-0.0}, -0.0},      {"atan", {kInf}, M_PI / 2},   {"atan", {-kInf}, -M_PI / 2},
    {"ceil", {kNaN}, kNaN},      {"ceil", {0.0}, 0.0},         {"ceil", {-0.0}, -0.0},
    {"ceil", {kInf}, kInf},      {"ceil", {-kInf}, -kInf},     {"ceil", {-0.5}, -0.0},
    {"ceil", {1.2}, 2.0},        {"cos", {kNaN}, kNaN},        {"cos", {0.0}, 1.0},
    {"cos", {-0.0}, 1.0},        {"cos", {kInf}, kNaN},        {"cos", {-kInf}, kNaN},
    {"exp", {kNaN}, kNaN},       {"exp", {0.0}, 1.0},          {"exp", {-0.0}, 1.0},
    {"exp", {kInf}, kInf},       {"exp", {-kInf}, 0.0},        {"exp", {1.0}, M_E},
    {"floor", {kNaN}, kNaN},     {"floor", {0.0}, 0.0},        {"floor", {-0.0}, -0.0},
    {"floor", {kInf}, kInf},     {"floor", {-kInf}, -kInf},    {"floor", {-0.5}, -1.0},
    {"floor", {0.5}, 0.0},       {"log", {kNaN}, kNaN},        {"log", {0.0}, -kInf},
    {"log", {-0.0}, -kInf},      {"log", {kInf}, kInf},        {"log", {-kInf}, kNaN},
    {"log", {-1.0}, kNaN},       {"log", {1.0}, 0.0},          {"log", {10.0}, 2.302585092994046},
    {"round", {kNaN}, kNaN},     {"round", {0.0}, 0.0},        {"round", {-0.0}, -0.0},
    {"round", {kInf}, kInf},     {"round", {-kInf}, -kInf},    {"sin", {kNaN}, kNaN},
    {"sin", {0.0}, 0.0},         {"sin", {-0.0}, -0.0},        {"sin", {kInf}, kNaN},
    {"sin", {-kInf}, kNaN},      {"sqrt", {kNaN}, kNaN},       {"sqrt", {0.0}, 0.0},
    {"sqrt", {-0.0}, -0.0},      {"sqrt", {kInf}, kInf},       {"sqrt", {-kInf}, kNaN},
    {"sqrt", {-1.0}, kNaN},      {"tan", {kNaN}, kNaN},        {"tan", {0.0}, 0.0},
    {"tan", {-0.0}, -0.0},       {"tan", {kInf}, kNaN},        {"tan", {-kInf}, kNaN},
    {"atan2", {0.0, 0.0}, 0.0},  {"atan2", {-0.0, 0.0}, -0.0}, {"atan2", {0.0, -0.0}, M_PI},
    {"atan2", {1.0, kInf}, 0.0}, {"atan2", {kNaN, 1.0}, kNaN}, {"atan2", {1.0}, kNaN},
};
// The sign of zero matters in many rows: ceil(-0.5) must be -0, while abs(-0) must be +0. A
// missing argument counts as NaN, hence NaN for abs without arguments and for atan2 with one.
INSTANTIATE_TEST_SUITE_P(SpecialValues, MathTest, ::testing::ValuesIn(kSpecialValueCases), MathCaseName);

// round: halves up, from -0.5 to 0 a zero with the sign of x, and no
// double rounding of x + 0.5.
const MathCase kRoundCases[] = {
    {"round", {2.5}, 3.0},
    {"round", {-2.5}, -2.0},
    {"round", {-0.5}, -0.0},
    {"round", {-0.2}, -0.0},
    {"round", {0.2}, 0.0},
    {"round", {0.49999999999999994}, 0.0},
    {"round", {-0.5000000000000001}, -1.0},
    {"round", {4503599627370495.5}, 4503599627370496.0},
    {"round", {9007199254740991.0}, 9007199254740991.0},
    {"round", {-9007199254740991.0}, -9007199254740991.0},
};
// Halves go toward +Infinity, so -2.5 gives -2, where C's round gives -3. Computing floor(x + 0.5)
// would fail at both ends of the range: 0.49999999999999994 + 0.5 rounds to 1.0 as a double, and
// 9007199254740991 + 0.5 rounds to 9007199254740992.
INSTANTIATE_TEST_SUITE_P(Round, MathTest, ::testing::ValuesIn(kRoundCases), MathCaseName);

// pow as the C library computes it, with the language's cases where the C
// library differs.
const MathCase kPowCases[] = {
    {"pow", {2.0, 10.0}, 1024.0},     {"pow", {2.0, -1.0}, 0.5},    {"pow", {5.0, -3.0}, 0.008},
    {"pow", {0.0, 0.5}, 0.0},         {"pow", {kNaN, 0.0}, 1.0},    {"pow", {kNaN, -0.0}, 1.0},
    {"pow", {-8.0, 1.0 / 3.0}, kNaN}, {"pow", {1.0, kNaN}, kNaN},   {"pow", {2.0, kNaN}, kNaN},
    {"pow", {1.0, kInf}, kNaN},       {"pow", {-1.0, kInf}, kNaN},  {"pow", {1.0, -kInf}, kNaN},
    {"pow", {-0.0, 3.0}, -0.0},       {"pow", {-0.0, -3.0}, -kInf}, {"pow", {-0.0, 2.0}, 0.0},
    {"pow", {-2.0, kInf}, kInf},      {"pow", {0.5, kInf}, 0.0},    {"pow", {-kInf, 3.0}, -kInf},
    {"pow", {-kInf, -3.0}, -0.0},     {"pow", {kInf, -1.0}, 0.0},   {"pow", {2.0}, kNaN},
};
// C's pow gives 1 for a base of 1 with any exponent, even NaN, and for -1 with an infinite one;
// the language wants NaN there. An exponent of zero still gives 1 for a NaN base. With a base of
// -0 or -Infinity, an odd exponent keeps the sign and an even one drops it, as in pow(-0, 3) and
// pow(-0, 2).
INSTANTIATE_TEST_SUITE_P(Pow, MathTest, ::testing::ValuesIn(kPowCases), MathCaseName);

// max and min: the infinities without arguments, NaN wins, +0 above -0.
const MathCase kExtremeCases[] = {
    {"max", {}, -kInf},
    {"min", {}, kInf},
    {"max", {3.0}, 3.0},
    {"max", {1.0, 3.0, 2.0}, 3.0},
    {"min", {1.0, 3.0, 2.0}, 1.0},
    {"max", {1.0, kNaN, 3.0}, kNaN},
    {"min", {kNaN, 1.0}, kNaN},
    {"max", {-0.0, 0.0}, 0.0},
    {"max", {0.0, -0.0}, 0.0},
    {"min", {0.0, -0.0}, -0.0},
    {"min", {-0.0, 0.0}, -0.0},
    {"max", {-kInf, kInf}, kInf},
    {"min", {kNaN}, kNaN},
};
// NaN is tried in first and middle position, since an ordinary comparison with NaN is false and
// could lose it depending on order. The zeros are tried both ways round for a similar reason: <
// and > see them as equal.
INSTANTIATE_TEST_SUITE_P(Extremes, MathTest, ::testing::ValuesIn(kExtremeCases), MathCaseName);

class MathObjectTest : public BuiltinTest {};

TEST_F(MathObjectTest, ConstantsAreTheNearestDoubles)
{
    const struct {
        const char* name;
        double value;
    } kConstants[] = {{"E", M_E},           {"LN10", M_LN10}, {"LN2", M_LN2},     {"LOG2E", M_LOG2E},
                      {"LOG10E", M_LOG10E}, {"PI", M_PI},     {"SQRT2", M_SQRT2}, {"SQRT1_2", M_SQRT1_2}};
    ES_Object* math = Lookup("Math");
    ASSERT_NE(math, nullptr);
    EXPECT_STREQ(ES_GetClassName(math), "Math");
    for (const auto& constant : kConstants) {
        ES_HostValue value;
        ES_GetProperty(math, constant.name, &value);
        // Fatal, because the number may be read from the value only when the tag says it is one.
        ASSERT_EQ(value.tag, ES_HostValue::HV_NUMBER) << constant.name;
        EXPECT_EQ(value.value.number, constant.value) << constant.name;
        // ReadOnly and DontDelete.
        ES_HostValue other = ES_HostValue::Number(1);
        // None of the constants equals 1, so a write that got through would show in the second
        // read. The put reports nothing here, whereas a refused delete returns 0.
        ES_PutProperty(math, constant.name, &other);
        EXPECT_EQ(ES_DeleteProperty(math, constant.name), 0) << constant.name;
        ES_GetProperty(math, constant.name, &value);
        EXPECT_EQ(value.value.number, constant.value) << constant.name;
    }
}

TEST(MathRandom, StaysBelowOneAndVaries)
{
    double first = ES_MathObject::Random();
    bool varied = false;
    for (int i = 0; i < 100000; ++i) {
        double r = ES_MathObject::Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        // The range checks alone would accept a generator stuck at one value, so at least one of
        // the 100000 draws must differ from the first.
        varied = varied || r != first;
    }
    EXPECT_TRUE(varied);
}

}  // namespace
