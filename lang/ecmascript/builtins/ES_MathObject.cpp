// lang/ecmascript/builtins/ES_MathObject.cpp
// The Math constants and functions: one-argument and two-argument functions, max and min, and random numbers.
#include "lang/ecmascript/builtins/ES_MathObject.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>

namespace {
enum OneArgument {
    MATH_ABS = 0,
    MATH_ACOS,
    MATH_ASIN,
    MATH_ATAN,
    MATH_CEIL,
    MATH_COS,
    MATH_EXP,
    MATH_FLOOR,
    MATH_LOG,
    MATH_ROUND,
    MATH_SIN,
    MATH_SQRT,
    MATH_TAN
};
enum TwoArguments {
    MATH_ATAN2 = 0,
    MATH_POW = 1
};
enum Extreme {
    MATH_MAX = 0,
    MATH_MIN = 1
};

double OneArgumentFunction(int selector, double x)
{
    switch (selector) {
    case MATH_ABS:
        return std::fabs(x);
    case MATH_ACOS:
        return std::acos(x);
    case MATH_ASIN:
        return std::asin(x);
    case MATH_ATAN:
        return std::atan(x);
    case MATH_CEIL:
        return std::ceil(x);
    case MATH_COS:
        return std::cos(x);
    case MATH_EXP:
        return std::exp(x);
    case MATH_FLOOR:
        return std::floor(x);
    case MATH_LOG:
        return std::log(x);
    case MATH_ROUND:
        return ES_MathObject::Round(x);
    case MATH_SIN:
        return std::sin(x);
    case MATH_SQRT:
        return std::sqrt(x);
    case MATH_TAN:
        return std::tan(x);
    default:
        return ES_NaN;
    }
}

int MathOneArgument(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    if (ES_ArgumentCount(caller) == 0)
        return ES_ReturnNumber(state, ES_NaN);
    int r = ES_NumberArguments(context, caller, state, 1);
    if (r != 0)
        return r;
    return ES_ReturnNumber(state, OneArgumentFunction(selector, state.values[0].GetNumber()));
}

int MathTwoArguments(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    if (ES_ArgumentCount(caller) < 2)
        return ES_ReturnNumber(state, ES_NaN);
    int r = ES_NumberArguments(context, caller, state, 2);
    if (r != 0)
        return r;
    double y = state.values[0].GetNumber(), x = state.values[1].GetNumber();
    return ES_ReturnNumber(state, selector == MATH_ATAN2 ? std::atan2(y, x) : ES_MathObject::Pow(y, x));
}

int MathExtreme(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    uint32_t count = ES_ArgumentCount(caller);
    if (count == 0)
        return ES_ReturnNumber(state, selector == MATH_MAX ? -ES_Infinity : ES_Infinity);
    // Every argument is converted, in order, even after a NaN.
    int r = ES_NumberArguments(context, caller, state, count);
    if (r != 0)
        return r;
    double result = state.values[0].GetNumber();
    for (uint32_t i = 1; i < count && !std::isnan(result); ++i) {
        double v = state.values[i].GetNumber();
        if (std::isnan(v)) {
            result = v;
        } else if (v == result && v == 0) {
            // +0 is larger than -0.
            if (selector == MATH_MAX ? !std::signbit(v) : std::signbit(v))
                result = v;
        } else if (selector == MATH_MAX ? v > result : v < result) {
            result = v;
        }
    }
    return ES_ReturnNumber(state, result);
}

int MathRandom(ES_Context*, JS_State&, JS_State& state, int)
{
    return ES_ReturnNumber(state, ES_MathObject::Random());
}

// The generator (xoshiro256**): seeded once per process from the system's
// random source, so that no page can predict its sequence from a known seed.
struct RandomState {
    uint64_t s[4] = {};
    bool seeded = false;
};
RandomState g_random;

uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void SeedRandom()
{
    uint64_t seed[4] = {};
    ssize_t got = getrandom(seed, sizeof seed, GRND_NONBLOCK);
    if (got != ssize_t(sizeof seed)) {
        // Without the system call: the device, then the clock and the
        // process as a last resort (still unknown to a page).
        int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            got = read(fd, seed, sizeof seed);
            close(fd);
        }
        if (got != ssize_t(sizeof seed)) {
            uint64_t x = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (uint64_t(getpid()) << 32) ^ uint64_t(reinterpret_cast<uintptr_t>(&got));
            for (uint64_t& word : seed)
                word ^= SplitMix(x);
        }
    }
    // Spread the seed so that no state word is zero.
    uint64_t x = seed[0] ^ seed[1] ^ seed[2] ^ seed[3];
    for (int i = 0; i < 4; ++i)
        g_random.s[i] = seed[i] ^ SplitMix(x);
    g_random.seeded = true;
}

uint64_t Rotate(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

uint64_t NextRandom()
{
    if (!g_random.seeded)
        SeedRandom();
    uint64_t* s = g_random.s;
    uint64_t result = Rotate(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotate(s[3], 45);
    return result;
}
}  // namespace

const ES_BuiltinSpec ES_MathObject::kFunctions[] = {
    {"abs", MathOneArgument, 1, MATH_ABS, ES_BUILTIN_DONT_ENUM},
    {"acos", MathOneArgument, 1, MATH_ACOS, ES_BUILTIN_DONT_ENUM},
    {"asin", MathOneArgument, 1, MATH_ASIN, ES_BUILTIN_DONT_ENUM},
    {"atan", MathOneArgument, 1, MATH_ATAN, ES_BUILTIN_DONT_ENUM},
    {"atan2", MathTwoArguments, 2, MATH_ATAN2, ES_BUILTIN_DONT_ENUM},
    {"ceil", MathOneArgument, 1, MATH_CEIL, ES_BUILTIN_DONT_ENUM},
    {"cos", MathOneArgument, 1, MATH_COS, ES_BUILTIN_DONT_ENUM},
    {"exp", MathOneArgument, 1, MATH_EXP, ES_BUILTIN_DONT_ENUM},
    {"floor", MathOneArgument, 1, MATH_FLOOR, ES_BUILTIN_DONT_ENUM},
    {"log", MathOneArgument, 1, MATH_LOG, ES_BUILTIN_DONT_ENUM},
    {"max", MathExtreme, 2, MATH_MAX, ES_BUILTIN_DONT_ENUM},
    {"min", MathExtreme, 2, MATH_MIN, ES_BUILTIN_DONT_ENUM},
    {"pow", MathTwoArguments, 2, MATH_POW, ES_BUILTIN_DONT_ENUM},
    {"random", MathRandom, 0, -1, ES_BUILTIN_DONT_ENUM},
    {"round", MathOneArgument, 1, MATH_ROUND, ES_BUILTIN_DONT_ENUM},
    {"sin", MathOneArgument, 1, MATH_SIN, ES_BUILTIN_DONT_ENUM},
    {"sqrt", MathOneArgument, 1, MATH_SQRT, ES_BUILTIN_DONT_ENUM},
    {"tan", MathOneArgument, 1, MATH_TAN, ES_BUILTIN_DONT_ENUM},
};
const uint32_t ES_MathObject::kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

ES_MathObject::ES_MathObject(ES_GlobalObject* owner, ES_Object* prototype_object)
    : ES_NativeObject(owner, prototype_object, "Math")
{
    static const struct {
        const char* name;
        double value;
    } kConstants[] = {
        {"E", 2.718281828459045},      {"LN10", 2.302585092994046},     {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634}, {"LOG10E", 0.4342944819032518},  {"PI", 3.141592653589793},
        {"SQRT2", 1.4142135623730951}, {"SQRT1_2", 0.7071067811865476},
    };
    for (const auto& constant : kConstants)
        ES_Object::PutByText(this, nullptr, constant.name, JS_Value::Number(constant.value), nullptr, true, true, true);
    InstallBuiltinTable(this, kFunctions, kFunctionCount, owner);
}

ES_MathObject::~ES_MathObject() = default;

double ES_MathObject::Round(double x)
{
    if (std::isnan(x))
        return x;
    if (x > 0 || x < -0.5) {
        // The sum in extended precision: the largest double below 0.5 plus
        // 0.5 would round up to 1 in double precision.
        return double(std::floor((long double)x + 0.5L));
    }
    // From -0.5 to 0: a zero with the sign of x.
    return std::copysign(0.0, x);
}

double ES_MathObject::Pow(double base, double exponent)
{
    // Where the C library differs from the language: a NaN exponent (the C
    // library gives 1 for a base of 1), and a base of +1 or -1 with an
    // infinite exponent (1 there as well).
    if (std::isnan(exponent))
        return ES_NaN;
    if (std::isinf(exponent) && std::fabs(base) == 1)
        return ES_NaN;
    return std::pow(base, exponent);
}

double ES_MathObject::Random()
{
    // The top 53 bits as a fraction of 2^53: from 0 up to, never reaching, 1.
    return double(NextRandom() >> 11) * (1.0 / 9007199254740992.0);
}

bool ES_MathObject::IsOneArgumentEntry(ES_NativeEntry entry)
{
    return entry == MathOneArgument;
}

double ES_MathObject::OneArgument(int selector, double x)
{
    return OneArgumentFunction(selector, x);
}
