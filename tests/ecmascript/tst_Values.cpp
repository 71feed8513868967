// tests/ecmascript/tst_Values.cpp
// Script values: ownership, ToBoolean, ToNumber of texts, ToString, the 32-bit conversions, number text and strict equality.
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Checks the conversions between script values, numbers and texts, mostly through tables of edge
// cases, and then how values share and compare strings. TextOf and NumberText turn engine results
// into std::string so that checks and failure messages can use them directly. Number text is
// tested twice: against fixed forms, and on random doubles against an independent layout built
// from printf digits. The random test also reads each text back with StringToNumber, which ties
// the two directions together. NaN needs std::isnan throughout, since it never compares equal to
// itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ToStringCopy leaves v as it is, where ToString would convert it in place. The text is copied
// into the returned std::string before s goes out of scope and gives up its hold on it.
std::string TextOf(const JS_Value& v)
{
    JS_Value s = ToStringCopy(v);
    return s.GetStringText();
}

std::string NumberText(double d)
{
    ES_StringBuffer buffer;
    AppendNumberText(buffer, d);
    return buffer.Text();
}

// --- ToNumber of texts -----------------------------------------------------

struct TextNumberCase {
    const char* text;
    // When set, reading stops at the first character that cannot continue the number and keeps
    // what came before: "12px" gives 12 and "3.25.7" gives 3.25. A text with no number at all then
    // gives 0, not NaN.
    bool allow_trailing;
    double expected;  // NaN expected when isnan
    // Looked at only when expected is 0. The row for "-0" is the one that sets it.
    bool negative_zero = false;
};

class StringToNumberTest : public ::testing::TestWithParam<TextNumberCase> {};

TEST_P(StringToNumberTest, Reads)
{
    const TextNumberCase& c = GetParam();
    double d = StringToNumber(c.text, c.allow_trailing);
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(d)) << '"' << c.text << "\" gave " << d;
    } else {
        EXPECT_EQ(d, c.expected) << '"' << c.text << '"';
        // 0 and -0 compare equal, so the sign of a zero has to be checked separately.
        if (c.expected == 0) {
            EXPECT_EQ(std::signbit(d), c.negative_zero) << '"' << c.text << '"';
        }
    }
}

// Blank texts give 0, while a lone sign or point gives NaN. "inf", "nan" and "infinity" are here
// because strtod would accept them, but a script number must not. 9007199254740993 is 2^53 + 1,
// which no double can hold, so it reads as the even neighbour 9007199254740992. A new row needs a
// text whose generated name differs from the others.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringToNumberTest,
    ::testing::Values(
        TextNumberCase {"", false, 0}, TextNumberCase {" \t\n\r\v\f", false, 0}, TextNumberCase {"12", false, 12},
        TextNumberCase {"  12  ", false, 12}, TextNumberCase {"\t\n12\r\v\f", false, 12},
        TextNumberCase {"+12", false, 12}, TextNumberCase {"-12.5", false, -12.5}, TextNumberCase {".5", false, 0.5},
        TextNumberCase {"5.", false, 5}, TextNumberCase {"1e3", false, 1000}, TextNumberCase {"1E-3", false, 0.001},
        TextNumberCase {"1.5e+2", false, 150}, TextNumberCase {"1e400", false, kInf},
        TextNumberCase {"-1e400", false, -kInf}, TextNumberCase {"1e-400", false, 0},
        TextNumberCase {"0.0000000000000000000000000000001e-400", false, 0}, TextNumberCase {"0x10", false, 16},
        TextNumberCase {" 0x10 ", false, 16}, TextNumberCase {"0X1F", false, 31}, TextNumberCase {"0x1f", false, 31},
        TextNumberCase {"0x", false, 0}, TextNumberCase {"0x10z", false, kNaN}, TextNumberCase {"0xg", false, kNaN},
        TextNumberCase {"Infinity", false, kInf}, TextNumberCase {"  -Infinity ", false, -kInf},
        TextNumberCase {"+Infinity", false, kInf}, TextNumberCase {"Infinityx", false, kNaN},
        TextNumberCase {"infinity", false, kNaN}, TextNumberCase {"inf", false, kNaN},
        TextNumberCase {"nan", false, kNaN}, TextNumberCase {"-", false, kNaN}, TextNumberCase {"+", false, kNaN},
        TextNumberCase {"-0", false, 0, true}, TextNumberCase {"0", false, 0, false},
        TextNumberCase {"- 5", false, kNaN}, TextNumberCase {"--5", false, kNaN}, TextNumberCase {"12abc", false, kNaN},
        TextNumberCase {"1e", false, kNaN}, TextNumberCase {".", false, kNaN}, TextNumberCase {"1 2", false, kNaN},
        TextNumberCase {"12px", true, 12}, TextNumberCase {"1e", true, 1}, TextNumberCase {"3.25.7", true, 3.25},
        TextNumberCase {"abc", true, 0}, TextNumberCase {"0.1", false, 0.1},
        TextNumberCase {"9007199254740993", false, 9007199254740992.0},
        TextNumberCase {"1.7976931348623157e308", false, 1.7976931348623157e308},
        TextNumberCase {"4.9406564584124654e-324", false, 4.9406564584124654e-324}),
    [](const auto& info) {
        // "1e" appears once with trailing text allowed and once without. The suffix keeps the two
        // names apart, as GoogleTest rejects duplicates.
        return tirel::test::NameFromText(info.param.text) + (info.param.allow_trailing ? "_trailing_allowed" : "");
    });

TEST(ParseDigits, ReadsDigitsOfTheRadixAndStopsAtTheFirstOther)
{
    const char* end = nullptr;
    const char* text = "zz9";
    // Letters count on from 10, so z is 35 and the sum is 45360 + 1260 + 9 = 46629. All three
    // characters are digits here, and end lands on the terminator.
    EXPECT_EQ(ParseDigits(text, 36, &end), 35.0 * 36 * 36 + 35 * 36 + 9);
    EXPECT_EQ(end, text + 3);
    text = "1012";
    // The 2 is no binary digit, so only 101 is read, which is 5, and end points at the 2.
    EXPECT_EQ(ParseDigits(text, 2, &end), 5);
    EXPECT_EQ(end, text + 3);
    EXPECT_EQ(ParseDigits("xyz", 10, &end), 0);
    // Radixes outside 2..36 read no digits rather than misbehave.
    EXPECT_EQ(ParseDigits("111", 1, nullptr), 0);
    EXPECT_EQ(ParseDigits("111", 0, nullptr), 0);
    EXPECT_EQ(ParseDigits("111", 37, nullptr), 0);
}

// --- ToBoolean, ToNumber and ToString of every type -------------------------

TEST(Conversion, ToBooleanOfEveryPrimitive)
{
    struct Case {
        JS_Value value;
        bool expected;
    };
    // A default-constructed value is undefined; null has to be set explicitly.
    JS_Value undefined, null;
    null.SetNull();
    // Strings are judged by length alone, so "0" and "false" are true and only the empty one is
    // false. Among numbers both zeros and NaN are false, while 5e-324, the smallest positive
    // double, is still true and must not be rounded away.
    const Case cases[] = {
        {undefined, false},
        {null, false},
        {JS_Value::Boolean(true), true},
        {JS_Value::Boolean(false), false},
        {JS_Value::Number(0), false},
        {JS_Value::Number(-0.0), false},
        {JS_Value::Number(kNaN), false},
        {JS_Value::Number(-1), true},
        {JS_Value::Number(kInf), true},
        {JS_Value::Number(5e-324), true},
        {JS_Value::String(""), false},
        {JS_Value::String("0"), true},
        {JS_Value::String("false"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToBoolean(c.value), c.expected) << TextOf(c.value);
}

TEST(Conversion, ToNumberAndToStringOfEveryPrimitive)
{
    JS_Value undefined, null;
    null.SetNull();
    EXPECT_TRUE(std::isnan(ToNumberValue(undefined)));
    EXPECT_EQ(ToNumberValue(null), 0);
    EXPECT_EQ(ToNumberValue(JS_Value::Boolean(true)), 1);
    EXPECT_EQ(ToNumberValue(JS_Value::Boolean(false)), 0);
    EXPECT_EQ(ToNumberValue(JS_Value::String(" 42 ")), 42);
    JS_Value s = JS_Value::String("0x20");
    // ToNumber replaces the value itself, so s changes type from string to number. ToNumberValue,
    // used above, returns a double instead.
    ToNumber(s);
    EXPECT_TRUE(s.IsNumber());
    EXPECT_EQ(s.GetNumber(), 32);

    EXPECT_EQ(TextOf(undefined), "undefined");
    EXPECT_EQ(TextOf(null), "null");
    EXPECT_EQ(TextOf(JS_Value::Boolean(true)), "true");
    EXPECT_EQ(TextOf(JS_Value::Boolean(false)), "false");
    EXPECT_EQ(TextOf(JS_Value::Number(kNaN)), "NaN");
    EXPECT_EQ(TextOf(JS_Value::Number(-0.0)), "0");
    EXPECT_EQ(TextOf(JS_Value::String("as is")), "as is");
    JS_Value n = JS_Value::Number(1.5);
    ToString(n);
    EXPECT_TRUE(n.IsString());
    EXPECT_STREQ(n.GetStringText(), "1.5");
}

// Both integer fields describe the same 32 bits, read once as signed and once as unsigned: -1
// pairs with 4294967295.
struct IntegerCase {
    double number;
    int32_t int32;
    uint32_t uint32;
};

class Int32Test : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(Int32Test, ConvertsAtTheEdges)
{
    const IntegerCase& c = GetParam();
    JS_Value v = JS_Value::Number(c.number);
    EXPECT_EQ(v.Int32(), c.int32) << c.number;
    EXPECT_EQ(v.Uint32(), c.uint32) << c.number;
}

// The fraction is dropped first, then the number is reduced modulo 2^32. 4294967297.5 becomes
// 4294967297 and then 1, and -1.9 becomes -1, which is 4294967295 unsigned. NaN and the infinities
// give 0. The literal 9007199254740993.0 is already rounded to 2^53, a multiple of 2^32, hence 0.
// For -1e20 the unsigned result is 4294967296 - 1661992960 = 2632974336.
INSTANTIATE_TEST_SUITE_P(
    Edges, Int32Test,
    ::testing::Values(IntegerCase {0, 0, 0}, IntegerCase {-0.0, 0, 0}, IntegerCase {kNaN, 0, 0},
                      IntegerCase {kInf, 0, 0}, IntegerCase {-kInf, 0, 0}, IntegerCase {1.9, 1, 1},
                      IntegerCase {-1.9, -1, 4294967295u}, IntegerCase {2147483647, 2147483647, 2147483647u},
                      IntegerCase {2147483648.0, -2147483647 - 1, 2147483648u},
                      IntegerCase {-2147483648.0, -2147483647 - 1, 2147483648u},
                      IntegerCase {-2147483649.0, 2147483647, 2147483647u}, IntegerCase {4294967295.0, -1, 4294967295u},
                      IntegerCase {4294967296.0, 0, 0}, IntegerCase {4294967297.5, 1, 1},
                      IntegerCase {-4294967297.0, -1, 4294967295u}, IntegerCase {9007199254740993.0, 0, 0},
                      IntegerCase {1e20, 1661992960, 1661992960u}, IntegerCase {-1e20, -1661992960, 2632974336u}),
    [](const auto& info) { return tirel::test::NameFromNumber(info.param.number); });

// Unlike the 32-bit conversions, which turn NaN and infinities into 0, Integer() passes them
// through and has no range to wrap in.
TEST(Conversion, IntegerTruncatesTowardZeroKeepingSpecialValues)
{
    EXPECT_EQ(JS_Value::Number(-2.7).Integer(), -2);
    EXPECT_EQ(JS_Value::Number(2.7).Integer(), 2);
    EXPECT_TRUE(std::isnan(JS_Value::Number(kNaN).Integer()));
    EXPECT_EQ(JS_Value::Number(-kInf).Integer(), -kInf);
}

// --- Number text -------------------------------------------------------------

struct NumberTextCase {
    double number;
    const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextTest, Writes)
{
    EXPECT_EQ(NumberText(GetParam().number), GetParam().text);
}

// The rows sit on both sides of the switch between plain and exponential form: 0.000001 and 1e20
// are written out, while 1e-7 and 1e21 take an exponent. 0.1 + 0.2 needs all 17 digits to be told
// apart from 0.3. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Forms, NumberTextTest,
    ::testing::Values(
        NumberTextCase {0, "0"}, NumberTextCase {-0.0, "0"}, NumberTextCase {123, "123"}, NumberTextCase {-1.5, "-1.5"},
        NumberTextCase {0.1, "0.1"}, NumberTextCase {0.001, "0.001"}, NumberTextCase {0.000001, "0.000001"},
        NumberTextCase {-0.000001, "-0.000001"}, NumberTextCase {0.0000001, "1e-7"}, NumberTextCase {1.5e-7, "1.5e-7"},
        NumberTextCase {1e20, "100000000000000000000"}, NumberTextCase {1e21, "1e+21"},
        NumberTextCase {-1e21, "-1e+21"}, NumberTextCase {123456789012345680000.0, "123456789012345680000"},
        NumberTextCase {1.7976931348623157e308, "1.7976931348623157e+308"},
        NumberTextCase {-1.7976931348623157e308, "-1.7976931348623157e+308"}, NumberTextCase {5e-324, "5e-324"},
        NumberTextCase {1e100, "1e+100"}, NumberTextCase {1.25e-100, "1.25e-100"},
        NumberTextCase {0.1 + 0.2, "0.30000000000000004"}, NumberTextCase {4294967295.0, "4294967295"},
        NumberTextCase {kInf, "Infinity"}, NumberTextCase {-kInf, "-Infinity"}, NumberTextCase {kNaN, "NaN"}),
    [](const auto& info) { return tirel::test::NameFromNumber(info.param.number); });

// The reference: the fewest significant digits (1 to 17) that printf writes
// for the number and that read back as the same double, laid out by the
// language's rules from the digits and the exponent.
std::string ReferenceNumberText(double d)
{
    char sci[64];
    // Seventeen significant digits are enough to identify any double, so for a finite number the
    // loop leaves sci holding a text that reads back exactly.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, d);
        if (std::strtod(sci, nullptr) == d)
            break;
    }
    std::string digits;
    const char* p = sci;
    bool negative = *p == '-';
    if (negative)
        ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    // n is where the decimal point falls, counted from the start of the digits. p stands on the
    // 'e' here, so for "1.5e-07" the exponent is -7 and n is -6.
    int n = std::atoi(p + 1) + 1;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int k = int(digits.size());
    std::string out = negative ? "-" : "";
    // These bounds are the switch between the two forms. 0.000001 has n = -5 and stays plain, and
    // 1e-7 has n = -6 and does not. At the top, 1e20 has n = 21 and 1e21 has n = 22.
    if (n >= -5 && n <= 21) {
        if (n > 0) {
            // With digits 1235 and n = 3 this gives 123, and then .5 is added. When there are
            // fewer digits than places, zeros fill the rest: 1e20 is a 1 followed by 21 - 1 = 20
            // zeros.
            out += digits.substr(0, std::min(k, n));
            if (k > n)
                out += "." + digits.substr(n);
            else
                out += std::string(n - k, '0');
        } else {
            // For 0.000001 n is -5, so five zeros go between the point and the digit 1.
            out += "0." + std::string(-n, '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        // The sign is written by hand because a plus is required too, so std::to_string gets the
        // absolute value. 1.25e-100 has n = -99 and ends in e-100.
        out += std::string("e") + (n - 1 < 0 ? "-" : "+") + std::to_string(std::abs(n - 1));
    }
    return out;
}

TEST(NumberText, AgreesWithAReferenceOnRandomDoubles)
{
    // The constant seed makes a failing number come up again on the next run.
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> unit(-1, 1);
    int mismatches = 0;
    // Stopping after ten mismatches keeps a systematic error from flooding the report.
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        double d;
        switch (i % 4) {
        case 0: {  // any bit pattern
            uint64_t bits = random();
            std::memcpy(&d, &bits, sizeof d);
            break;
        }
        case 1:  // ordinary magnitudes around the plain/exponential borders
            // The power of ten runs from -25 to 24, which covers both borders at 1e-6 and 1e21.
            d = unit(random) * std::pow(10.0, int(random() % 50) - 25);
            break;
        case 2:  // integers
            // Shifting by 0 to 63 bits varies the size of the integers; without it nearly all
            // would be close to the 64-bit limit.
            d = double(int64_t(random() >> (random() % 64)));
            break;
        default:  // short decimals
            d = double(int64_t(random() % 2000001) - 1000000) / std::pow(10.0, int(random() % 12));
            break;
        }
        // The reference keeps the sign of -0 and cannot lay out NaN or infinity, so these are left
        // to the fixed table above.
        if (std::isnan(d) || std::isinf(d) || d == 0)
            continue;
        std::string ours = NumberText(d), reference = ReferenceNumberText(d);
        if (ours != reference) {
            ++mismatches;
            ADD_FAILURE() << "for " << reference << " got " << ours;
        }
        // Every text reads back as the same number.
        EXPECT_EQ(StringToNumber(ours.c_str(), false), d) << ours;
    }
}

// --- Ownership and equality ----------------------------------------------------

TEST(Value, CopiesShareTheStringAndSelfAssignmentKeepsItAlive)
{
    JS_Value a = JS_Value::String("shared");
    ES_StringBuffer* record = a.GetString();
    EXPECT_EQ(record->RefCount(), 1u);
    {
        JS_Value b = a;
        EXPECT_EQ(b.GetString(), record);
        EXPECT_EQ(record->RefCount(), 2u);
    }
    EXPECT_EQ(record->RefCount(), 1u);
    JS_Value& alias = a;
    // The value holds the only reference here. Releasing the old string before taking the new one
    // would free the text being assigned.
    a = alias;
    EXPECT_EQ(a.GetString(), record);
    EXPECT_STREQ(a.GetStringText(), "shared");
    // Assigning a string that only the target holds to itself by another path.
    a.SetString(a.GetString());
    EXPECT_STREQ(a.GetStringText(), "shared");
    // A count of 2 would mean that setting the same record leaked a reference.
    EXPECT_EQ(record->RefCount(), 1u);
}

TEST(Value, StrictEqualsByTypeAndContent)
{
    JS_Value undefined, null;
    null.SetNull();
    EXPECT_TRUE(StrictEquals(undefined, JS_Value()));
    EXPECT_TRUE(StrictEquals(null, null));
    EXPECT_FALSE(StrictEquals(undefined, null));
    EXPECT_TRUE(StrictEquals(JS_Value::Number(0), JS_Value::Number(-0.0)));
    EXPECT_FALSE(StrictEquals(JS_Value::Number(kNaN), JS_Value::Number(kNaN)));
    EXPECT_FALSE(StrictEquals(JS_Value::Number(1), JS_Value::String("1")));
    // The two values hold separate records, so equality has to come from the characters and not
    // from the pointers.
    EXPECT_TRUE(StrictEquals(JS_Value::String("ab"), JS_Value::String("ab")));
    EXPECT_FALSE(StrictEquals(JS_Value::String("ab"), JS_Value::String("abc")));
    EXPECT_TRUE(StrictEquals(JS_Value::Boolean(true), JS_Value::Boolean(true)));
    EXPECT_FALSE(StrictEquals(JS_Value::Boolean(true), JS_Value::Boolean(false)));
    JS_Value empty_record;
    // A string value may have no record at all, and it then has to behave as the empty string.
    empty_record.SetString(nullptr);
    EXPECT_TRUE(StrictEquals(empty_record, JS_Value::String("")));
}

TEST(Value, PrintGivesSourceLikeText)
{
    JS_Value undefined, null;
    null.SetNull();
    struct Case {
        JS_Value value;
        const char* text;
    };
    // Strings get quotes around them, but quotes inside are not escaped, so the output is meant
    // for reading and cannot always be parsed back.
    const Case cases[] = {
        {undefined, "undefined"},
        {null, "null"},
        {JS_Value::Boolean(true), "true"},
        {JS_Value::Number(-2.5), "-2.5"},
        {JS_Value::String("say \"hi\""), "\"say \"hi\"\""},
    };
    for (const Case& c : cases) {
        ES_StringBuffer buffer;
        c.value.Print(buffer);
        EXPECT_STREQ(buffer.Text(), c.text);
    }
}

}  // namespace
