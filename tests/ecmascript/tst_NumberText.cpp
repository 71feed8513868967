// tests/ecmascript/tst_NumberText.cpp
// Number text against fixed cases and against round-trip and shortest-digit references over random doubles; radix text.
#include "lang/ecmascript/runtime/values/ES_NumberText.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double number;
    const char* text;
};

const TextCase kTextCases[] = {
    {0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {-1, "-1"},
    {123, "123"},
    {-1.5, "-1.5"},
    {0.1, "0.1"},
    {0.3, "0.3"},
    {0.1 + 0.2, "0.30000000000000004"},
    {1.0 / 3, "0.3333333333333333"},
    {123.456, "123.456"},
    {0.001, "0.001"},
    {0.000001, "0.000001"},  // decimal point 5 zeros before the first digit: plain
    {0.0000012, "0.0000012"},
    {0.0000001, "1e-7"},  // 6 zeros: exponential
    {1.5e-7, "1.5e-7"},
    {-1.5e-7, "-1.5e-7"},
    {1e20, "100000000000000000000"},  // 21 digits: plain
    {123456789012345680000.0, "123456789012345680000"},
    {1e21, "1e+21"},  // 22 digits: exponential
    {1.5e21, "1.5e+21"},
    {-1e21, "-1e+21"},
    {9007199254740992.0, "9007199254740992"},
    {4294967295.0, "4294967295"},
    {-2147483648.0, "-2147483648"},
    {1e99, "1e+99"},
    {1e100, "1e+100"},  // three exponent digits, no leading zero
    {1.25e-100, "1.25e-100"},
    {1e-99, "1e-99"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {-1.7976931348623157e308, "-1.7976931348623157e+308"},
    {2.2250738585072014e-308, "2.2250738585072014e-308"},
    {5e-324, "5e-324"},
    {-5e-324, "-5e-324"},
    {-1.2345678901234567e-308, "-1.2345678901234567e-308"},
    {kInf, "Infinity"},
    {-kInf, "-Infinity"},
    {kNaN, "NaN"},
};

class NumberTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextCase, WritesTheLanguageText)
{
    const TextCase& c = GetParam();
    char buffer[kNumberTextSize];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(NumberToText(buffer, c.number), buffer);
    EXPECT_STREQ(buffer, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberTextCase, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return tirel::test::NameFromNumber(info.param.number); });

struct DigitsCase {
    double number;
    const char* digits;
    int position;
    bool negative;
};

const DigitsCase kDigitsCases[] = {
    {0, "0", 1, false},
    {-0.0, "0", 1, true},
    {123, "123", 3, false},
    {-0.0015, "15", -2, true},
    {1e21, "1", 22, false},
    {5e-324, "5", -323, false},
    {kInf, "Infinity", 9999, false},
    {-kInf, "Infinity", 9999, true},
    {kNaN, "NaN", 9999, false},
};

class DoubleToDigitsCase : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(DoubleToDigitsCase, GivesDigitsPointAndSign)
{
    const DigitsCase& c = GetParam();
    char digits[kMaxDigits + 1];
    int position = 0;
    bool negative = !c.negative;
    EXPECT_EQ(DoubleToDigits(c.number, digits, &position, &negative), static_cast<int>(std::strlen(c.digits)));
    EXPECT_STREQ(digits, c.digits);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(negative, c.negative);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleToDigitsCase, ::testing::ValuesIn(kDigitsCases),
                         [](const auto& info) { return tirel::test::NameFromNumber(info.param.number); });

uint64_t Bits(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The reference digits: the fewest significant digits printf needs, correctly
// rounded, for strtod to give the double back. Found independently of
// std::to_chars by trying 1 to 17 digits.
std::string PrintfShortestDigits(double d, int* position)
{
    char text[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, d);
        if (std::strtod(text, nullptr) == d)
            break;
    }
    std::string digits;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    *position = std::atoi(p + 1) + 1;
    return digits;
}

// The language layout of digits with the decimal point at position.
std::string LayOut(bool negative, const std::string& digits, int n)
{
    std::string text = negative ? "-" : "";
    const int k = static_cast<int>(digits.size());
    if (k <= n && n <= 21)
        return text + digits + std::string(n - k, '0');
    if (0 < n && n <= 21)
        return text + digits.substr(0, n) + "." + digits.substr(n);
    if (-6 < n && n <= 0)
        return text + "0." + std::string(-n, '0') + digits;
    text += digits.substr(0, 1);
    if (k > 1)
        text += "." + digits.substr(1);
    return text + "e" + (n - 1 < 0 ? "-" : "+") + std::to_string(std::abs(n - 1));
}

// Checks one finite double; counts the cases where printf's correctly rounded
// search needed more digits than the shortest string (possible only just above
// a power of two, where the doubles below are closer together).
void CheckAgainstReferences(double d, int* longerReference)
{
    char buffer[kNumberTextSize];
    NumberToText(buffer, d);
    SCOPED_TRACE(buffer);
    // Reads back as the very same double (a zero of either sign reads as 0).
    char* end = nullptr;
    const double back = std::strtod(buffer, &end);
    ASSERT_EQ(*end, '\0');
    if (d == 0)
        ASSERT_EQ(back, 0.0);
    else
        ASSERT_EQ(Bits(back), Bits(d));

    // Same digits as std::to_chars' shortest form.
    char shortest[40];
    char* stop = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(d), std::chars_format::scientific).ptr;
    std::string toCharsDigits;
    for (char* p = shortest; p < stop && *p != 'e'; ++p)
        if (*p != '.')
            toCharsDigits += *p;
    char digits[kMaxDigits + 1];
    int position = 0;
    bool negative = false;
    DoubleToDigits(d, digits, &position, &negative);
    ASSERT_EQ(toCharsDigits, digits);

    // Same text as the printf reference laid out by the language's rules.
    int referencePosition = 0;
    const std::string reference = PrintfShortestDigits(std::fabs(d), &referencePosition);
    if (reference.size() == std::strlen(digits)) {
        ASSERT_EQ(LayOut(d < 0, reference, referencePosition), buffer);
    } else {
        ASSERT_GT(reference.size(), std::strlen(digits));
        ++*longerReference;
    }
}

TEST(NumberText, RandomBitPatternsRoundTripWithShortestDigits)
{
    std::mt19937_64 random(20261221);
    int longerReference = 0;
    int checked = 0;
    while (checked < 100000) {
        const uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        CheckAgainstReferences(d, &longerReference);
        if (HasFatalFailure())
            return;
        ++checked;
    }
    EXPECT_LT(longerReference, 100);
}

// Numbers of everyday size, where the plain layouts and the edges between the
// layouts are taken: integers, decimal fractions, and values from 1e-8 to 1e23.
TEST(NumberText, RandomEverydayNumbersRoundTripInEveryLayout)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-8, 23);
    std::uniform_int_distribution<int64_t> integer(-(int64_t(1) << 53), int64_t(1) << 53);
    std::uniform_int_distribution<int> scale(0, 10);
    int longerReference = 0;
    for (int i = 0; i < 30000; ++i) {
        CheckAgainstReferences(std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1), &longerReference);
        CheckAgainstReferences(static_cast<double>(integer(random)), &longerReference);
        CheckAgainstReferences(static_cast<double>(integer(random) % 100000) / std::pow(10.0, scale(random)),
                               &longerReference);
        if (HasFatalFailure())
            return;
    }
    EXPECT_LT(longerReference, 30);
}

struct RadixCase {
    double number;
    double radix;
    const char* text;
};

const RadixCase kRadixCases[] = {
    {255, 16, "ff"},
    {0, 2, "0"},
    {-0.0, 2, "0"},
    {-5, 2, "-101"},
    {2.7, 2, "11"},  // rounded to the nearest integer
    {2.5, 2, "11"},  // halves away from zero
    {-2.5, 2, "-11"},
    {0.4, 16, "0"},
    {-0.4, 16, "0"},
    {10, 10.2, "10"},  // the radix is rounded too
    {0.5, 10, "0.5"},  // radix 10 is the decimal text
    {1e21, 10, "1e+21"},
    {35, 36, "z"},
    {36, 36, "10"},
    {8, 1.5, "1000"},  // 1.5 rounds to 2
    {-2147483648.0, 16, "-80000000"},
    {2147483647.0, 36, "zik0zj"},
    {4294967296.0, 16, "100000000"},
    {18446744073709551615.0, 16, "10000000000000000"},  // 2^64
    {1e21, 16, "3635c9adc5dea00000"},
    {9007199254740993.0, 2, "100000000000000000000000000000000000000000000000000000"},
    {kNaN, 2, "NaN"},
    {kInf, 16, "Infinity"},
    {-kInf, 36, "-Infinity"},
};

class RadixTextCase : public ::testing::TestWithParam<RadixCase> {};

TEST_P(RadixTextCase, WritesDigitsOfTheRoundedNumber)
{
    const RadixCase& c = GetParam();
    char buffer[kRadixTextSize];
    EXPECT_EQ(NumberToRadixText(buffer, sizeof buffer, c.number, c.radix), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadixTextCase, ::testing::ValuesIn(kRadixCases), [](const auto& info) {
    return tirel::test::NameFromNumber(info.param.number) + "_radix_" + tirel::test::NameFromNumber(info.param.radix);
});

TEST(RadixText, RadixOutsideTwoToThirtySixIsAnErrorAndWritesNothing)
{
    const double radixes[] = {0, 1, 1.49, 36.5, 37, -2, 1e300, -kInf, kInf, kNaN};
    for (double radix : radixes) {
        char buffer[kRadixTextSize];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(NumberToRadixText(buffer, sizeof buffer, 255, radix), -1) << radix;
        EXPECT_EQ(buffer[0], 'x') << radix;
    }
}

TEST(RadixText, TextThatDoesNotFitIsAnErrorAndWritesNothing)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(NumberToRadixText(buffer, 8, 255, 2), -1);  // 8 digits and the NUL
    EXPECT_EQ(NumberToRadixText(buffer, 8, -kInf, 2), -1);
    EXPECT_EQ(NumberToRadixText(buffer, 8, 1.2345678e-7, 10), -1);
    EXPECT_EQ(NumberToRadixText(buffer, 0, 1, 2), -1);
    EXPECT_EQ(std::string(buffer, 8), "xxxxxxxx");
    EXPECT_EQ(NumberToRadixText(buffer, 8, 127, 2), 7);
    EXPECT_STREQ(buffer, "1111111");
}

// Every radix over large integers: the digits read back with strtoull, and the
// extreme double gives its full 1024 binary digits.
TEST(RadixText, LargeNumbersReadBackInEveryRadix)
{
    std::mt19937_64 random(36);
    for (int radix = 2; radix <= 36; ++radix) {
        for (int i = 0; i < 200; ++i) {
            if (radix == 10)
                break;  // radix 10 is the shortest decimal text, checked above
            const uint64_t value = random() >> (i % 64);
            const double d = static_cast<double>(value);
            if (d >= 18446744073709551616.0)
                continue;
            char buffer[kRadixTextSize];
            ASSERT_GT(NumberToRadixText(buffer, sizeof buffer, -d, radix), 0);
            EXPECT_EQ(std::strtoull(buffer + (d != 0), nullptr, radix), static_cast<uint64_t>(d))
                << buffer << " radix " << radix;
        }
    }
    char buffer[kRadixTextSize];
    const double largest = std::numeric_limits<double>::max();
    ASSERT_EQ(NumberToRadixText(buffer, sizeof buffer, -largest, 2), 1025);
    EXPECT_EQ(std::string(buffer), "-" + std::string(53, '1') + std::string(971, '0'));
    // 2^100 in radix 32: digit 1 and twenty zeros; 3 * 2^200 = 12 * 8^66 in radix 8.
    ASSERT_EQ(NumberToRadixText(buffer, sizeof buffer, std::ldexp(1, 100), 32), 21);
    EXPECT_EQ(std::string(buffer), "1" + std::string(20, '0'));
    ASSERT_EQ(NumberToRadixText(buffer, sizeof buffer, std::ldexp(3, 200), 8), 68);
    EXPECT_EQ(std::string(buffer), "14" + std::string(66, '0'));
}

}  // namespace
